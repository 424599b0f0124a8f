#include "platform/terminal/terminal_type.h"

namespace fiscora::platform::terminal {

namespace {

// TERM comes from outside: control characters are shown as '?' so that the
// message cannot move the cursor or change the terminal.
std::string printable(const char* text) {
  std::string shown;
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

}  // namespace fiscora::platform::terminal
