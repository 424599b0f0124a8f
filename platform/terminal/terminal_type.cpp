/*
 * Words the reason a terminal could not be set up. The errno left by curses goes through
 * resource_shortage first, and its result decides whether terminal_setup_problem names a system
 * shortage or falls back to describing TERM.
 */
#include "platform/terminal/terminal_type.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fiscora::platform::terminal {

namespace {

// TERM comes from outside: control characters are shown as '?' so that the
// message cannot move the cursor or change the terminal.
std::string printable(const char* text) {
  std::string shown;
  // Stops at 64 bytes, so an overlong TERM cannot swamp the message.
  for (const char* p = text; *p != '\0' && shown.size() < 64; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    shown += (c < 32 || c == 127) ? '?' : static_cast<char>(c);
  }
  return shown;
}

}  // namespace

std::string terminal_type_problem(const char* term, bool known) {
  const std::string suggestion = std::string("; try TERM=") + kSuggestedTerm;
  if (term == nullptr) return "TERM is not set" + suggestion;
  if (*term == '\0') return "TERM is empty" + suggestion;
  const std::string value = "TERM=" + printable(term);
  if (!known) return "the terminal type " + value + " is not known" + suggestion;
  return "the terminal type " + value + " cannot place the cursor" + suggestion;
}

std::string system_words(int error) {
  std::string words = std::strerror(error);
  // Lowers the initial to fit mid-sentence, unless a second capital marks an acronym: "Too many
  // open files" becomes "too many open files".
  if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z' && (words.size() < 2 || words[1] < 'A' || words[1] > 'Z'))
    words[0] = static_cast<char>(words[0] - 'A' + 'a');
  return words;
}

std::string terminal_setup_problem(const char* term, bool known, int shortage) {
  if (shortage != 0) return "the terminal cannot be set up: " + system_words(shortage);
  return terminal_type_problem(term, known);
}

int resource_shortage(int error) {
  if (error == EMFILE || error == ENFILE || error == ENOMEM) return error;
  // Duplicating standard input briefly takes a descriptor, which reveals a full table even when
  // `error` says something else; a closed standard input (EBADF) counts as no shortage.
  const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return errno == EMFILE || errno == ENFILE ? errno : 0;
  ::close(fd);
  return 0;
}

}  // namespace fiscora::platform::terminal
