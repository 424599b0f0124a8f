/*
 * Turns code page 437 print text into jobs for one of three targets: a file that is appended to, a
 * shell command fed through a pipe, or a new PDF file. The setting picks the target once, in the
 * constructor. The first write opens a job, and later writes add to it until end_job closes it,
 * reports the outcome and clears the job's state. Files and commands receive UTF-8 as it is
 * written, while PDF text is collected and only drawn at the end. A failure on the way is kept in
 * job_failed_ and failure_, which turn further writes away and feed the outcome.
 */
#include "platform/printer_destination.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/cp437.h"
#include "platform/cp437_text.h"
#include "platform/pdf/text_pdf.h"
#include "platform/process.h"

namespace fiscora::platform {

namespace {

// Leading byte first, then six bits in each following byte. U+2500 takes the three-byte branch:
// 0xE0 | 2, 0x80 | 0x14 and 0x80 | 0 give E2 94 80.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Directories usually carry execute permission too, so the regular file test is what keeps them
// out. stat follows symbolic links, so a link to a program counts.
bool is_executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A problem as few words for the message line.
std::string problem_words(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "no such directory";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "read-only file system";
    case EISDIR: return "is a directory";
    case ENOSPC: return "disk full";
    default: break;
  }
  std::string words = std::strerror(error);
  // Only an ASCII capital at the start is lowered, to match the fixed phrases above: "Input/output
  // error" becomes "input/output error".
  if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z') words[0] = static_cast<char>(words[0] - 'A' + 'a');
  return words;
}

// The shell that runs print command lines.
constexpr const char* kShell = "/bin/sh";
// How often a waiting job asks its watch.
constexpr int kWatchStepMs = 10;
// A cancelled command's time to end before SIGKILL; a command stopped
// because the program ends gets less, so that the program ends within a
// second.
constexpr int kCancelGraceMs = 2000;
constexpr int kStopGraceMs = 200;

// Returns "" when the directory cannot be named, for instance because it was removed;
// absolute_path then leaves its path relative. Going through c_str() drops the unused rest of the
// buffer.
std::string current_directory() {
  std::string here(4096, '\0');
  if (::getcwd(here.data(), here.size()) == nullptr) return "";
  return here.c_str();
}

// `path` from the root, as it is reached from the current directory.
std::string absolute_path(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  const std::string here = current_directory();
  return here.empty() ? path : here + "/" + path;
}

constexpr std::string_view kPdfExtension = ".pdf";
// Numbered names tried for one job before giving up.
constexpr int kMostPdfNames = 9999;

// Letter case does not matter, and something must stand before the extension: "a.PDF" passes,
// while ".pdf" fails the length test and "out/.pdf" fails the final test for a slash.
bool ends_in_pdf(std::string_view path) {
  if (path.size() <= kPdfExtension.size()) return false;
  const std::string_view ext = path.substr(path.size() - kPdfExtension.size());
  for (size_t i = 0; i < ext.size(); ++i) {
    const char c = ext[i] >= 'A' && ext[i] <= 'Z' ? static_cast<char>(ext[i] - 'A' + 'a') : ext[i];
    if (c != kPdfExtension[i]) return false;
  }
  return path[path.size() - kPdfExtension.size() - 1] != '/';
}

// write may take only part of the bytes, so the rest is offered again until none is left. A result
// of 0 counts as a failure, which keeps the loop from spinning without progress.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Only an unset PATH gets the fallback. One that is set but empty stays empty, and program_exists
// reads that as the current directory.
std::string path_variable() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? std::string(path) : std::string("/usr/bin:/bin");
}

}  // namespace

// NUL is a marker here and never printed: it makes a line control right after it a glyph, and
// alone it vanishes. Unmarked line controls pass through as controls, other control bytes and
// those from 127 up become their glyphs, and the rest is ASCII already. Nothing is carried over
// between calls, so a marker and its control must arrive in the same string.
std::string printer_text(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (size_t i = 0; i < cp437.size(); ++i) {
    const auto byte = static_cast<uint8_t>(cp437[i]);
    if (byte == 0) {
      // A line control marked as a line's text prints as its glyph.
      if (i + 1 < cp437.size() && is_line_control(cp437[i + 1])) {
        // The increment consumes the control byte together with its marker; otherwise the next
        // round would send it again as a real control.
        append_utf8(out, cp437_to_unicode(static_cast<uint8_t>(cp437[++i])));
      }
      continue;
    }
    if (byte >= 127 || (byte < 32 && !is_line_control(cp437[i]))) {
      append_utf8(out, cp437_to_unicode(byte));
    } else {
      out.push_back(cp437[i]);
    }
  }
  return out;
}

// Looks only at the directory, not at the file: "out.pdf" checks ".", "/out.pdf" checks "/".
// Making an entry needs both write and search permission there. An empty result means no problem.
std::string new_file_problem(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string(1, '.') : path.substr(0, slash);
  if (dir.empty()) dir.assign(1, '/');
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return problem_words(errno);
  if (!S_ISDIR(st.st_mode)) return problem_words(ENOTDIR);
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return problem_words(errno);
  return "";
}

// An existing file is judged by its own write permission, since appending does not change its
// directory. ENOENT can also mean that the directory is missing, which new_file_problem then
// reports.
std::string append_problem(const std::string& path) {
  if (path.empty()) return problem_words(ENOENT);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return problem_words(EISDIR);
    return ::access(path.c_str(), W_OK) == 0 ? "" : problem_words(errno);
  }
  // Not there yet: made in its directory.
  if (errno != ENOENT) return problem_words(errno);
  return new_file_problem(path);
}

// A name with a slash is taken as a path and not searched for. An empty entry in the list stands
// for the current directory. The loop runs while pos is at most the size so that a trailing colon
// counts: in "/bin:" the second round starts at 5, the size, and tries "./" plus the program.
bool program_exists(const std::string& program, std::string_view path_list) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return is_executable_file(program);
  size_t pos = 0;
  while (pos <= path_list.size()) {
    size_t end = path_list.find(':', pos);
    if (end == std::string_view::npos) end = path_list.size();
    std::string candidate(path_list.substr(pos, end - pos));
    if (candidate.empty()) candidate.assign(1, '.');
    candidate.push_back('/');
    candidate.append(program);
    if (is_executable_file(candidate)) return true;
    pos = end + 1;
  }
  return false;
}

// Takes UTF-8 and returns code page 437, so `limit` counts characters of the result. "lp: café"
// followed by blank lines gives "lp: caf" and the single byte 0x82. Blanks are trimmed after the
// cut, so the result can be shorter than the limit, and it is empty when no line has text.
std::string failure_line(std::string_view text, size_t limit) {
  // The last line with anything but blanks in it: where a command says
  // what finally went wrong.
  size_t begin = 0;
  std::string_view line;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view here = text.substr(begin, end - begin);
    if (here.find_first_not_of(" \t\r") != std::string_view::npos) line = here;
    begin = end + 1;
  }
  std::string out;
  size_t i = 0;
  while (i < line.size() && out.size() < limit) {
    const auto byte = static_cast<uint8_t>(line[i]);
    if (byte < 0x80) {
      out.push_back(byte >= 0x20 && byte != 0x7F ? static_cast<char>(byte) : ' ');
      ++i;
      continue;
    }
    // UTF-8: the character when code page 437 has it.
    size_t need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    char32_t cp = need == 4 ? (byte & 0x07u) : need == 3 ? (byte & 0x0Fu) : (byte & 0x1Fu);
    // A lone continuation byte has need 1 and is invalid at once; a sequence running past the end
    // of the line is invalid too, so the loop below never reads beyond it.
    bool valid = need > 1 && i + need <= line.size();
    for (size_t k = 1; valid && k < need; ++k) {
      const auto c = static_cast<uint8_t>(line[i + k]);
      valid = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    const std::optional<uint8_t> mapped = valid ? unicode_to_cp437(cp) : std::nullopt;
    // Characters whose code would lie below 0x20 become '?' as well, so the result holds no
    // control bytes from this branch.
    out.push_back(mapped && *mapped >= 0x20 ? static_cast<char>(*mapped) : '?');
    // After a broken sequence only one byte is skipped, so that a good character right behind it
    // is still found.
    i += valid ? need : 1;
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const size_t last = out.find_last_not_of(' ');
  return out.substr(first, last - first + 1);
}

// Number 1 is the plain name; 3 turns "a.pdf" into "a-3.pdf". The last four characters are taken
// as the extension unchecked, so the path must already end in one; its letter case is kept.
std::string numbered_pdf_path(const std::string& path, int n) {
  if (n <= 1 || path.size() < kPdfExtension.size()) return path;
  const size_t ext = path.size() - kPdfExtension.size();
  return path.substr(0, ext) + "-" + std::to_string(n) + path.substr(ext);
}

// Returns the name actually used, or an empty string with `error` set.
std::string write_new_numbered_file(const std::string& path, std::string_view bytes, std::string& error) {
  for (int n = 1; n <= kMostPdfNames; ++n) {
    const std::string name = numbered_pdf_path(path, n);
    // O_EXCL tests and creates in one step, so an existing file is never overwritten, even when
    // two programs try the same name at once. Only EEXIST moves on to the next number; other
    // errors would most likely meet each name alike.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = std::strerror(errno);
      return {};
    }
    bool written = write_all(fd, bytes);
    // Saved at once because close and unlink below may change errno. The first failure is the one
    // reported.
    int saved_errno = errno;
    // Some write errors only show when the data is forced to the disk, so the file counts as
    // written only after this.
    if (written && ::fsync(fd) != 0) {
      written = false;
      saved_errno = errno;
    }
    if (::close(fd) != 0 && written) {
      written = false;
      saved_errno = errno;
    }
    if (written) return name;
    ::unlink(name.c_str());  // ours: O_EXCL made it
    error = std::strerror(saved_errno != 0 ? saved_errno : EIO);
    return {};
  }
  error = "every numbered name is taken";
  return {};
}

// A leading '|' makes the rest a command line, a name ending in .pdf makes PDF files, and any
// other name is a file to append to. An empty setting means lp when PATH has it; otherwise kind_
// keeps its initial value. A plain file's name stays relative and is resolved again whenever a job
// opens.
PrinterDestination::PrinterDestination(std::string setting) {
  if (!setting.empty() && setting[0] == '|') {
    kind_ = Kind::kCommand;
    target_ = setting.substr(1);
  } else if (!setting.empty()) {
    kind_ = ends_in_pdf(setting) ? Kind::kPdf : Kind::kFile;
    target_ = std::move(setting);
    // PDF files land where the name pointed when the program started,
    // whatever directory the program works in later.
    if (kind_ == Kind::kPdf) target_ = absolute_path(target_);
  } else if (program_exists("lp", path_variable())) {
    kind_ = Kind::kCommand;
    target_ = "lp";
    default_lp_ = true;
  }
}

// An unset variable and an empty one lead to the same choice.
PrinterDestination PrinterDestination::from_environment() {
  const char* setting = std::getenv("FISCORA_PRINTER");
  return PrinterDestination(setting != nullptr ? std::string(setting) : std::string());
}

PrinterDestination::PrinterDestination(PrinterDestination&& other) noexcept
    : kind_(other.kind_),
      default_lp_(other.default_lp_),
      target_(std::move(other.target_)),
      watch_(std::move(other.watch_)),
      cancelled_(other.cancelled_),
      command_status_(other.command_status_),
      file_(other.file_),
      pipe_fd_(other.pipe_fd_),
      child_(other.child_),
      error_fd_(other.error_fd_),
      job_open_(other.job_open_),
      job_failed_(other.job_failed_),
      failure_(std::move(other.failure_)),
      log_path_(std::move(other.log_path_)),
      own_log_(other.own_log_),
      pdf_text_(std::move(other.pdf_text_)),
      job_name_(std::move(other.job_name_)) {
  // The source gives up what it owned. Its destructor runs finish(), which would otherwise stop
  // the moved command, close the moved file and delete a log that now belongs to the new object.
  other.file_ = nullptr;
  other.pipe_fd_ = other.child_ = other.error_fd_ = -1;
  other.job_open_ = false;
  other.own_log_ = false;
}

PrinterDestination::~PrinterDestination() { finish(); }

// When the path is the one already in use, the file and its ownership both stay, so finish() still
// removes a log made here.
void PrinterDestination::set_log_path(std::string path) {
  // A log made for want of one is not needed any more.
  if (own_log_ && path != log_path_) {
    ::unlink(log_path_.c_str());
    own_log_ = false;
  }
  log_path_ = std::move(path);
}

// The order matters. A running command is stopped first, because end_job would otherwise wait for
// it to end by itself; an open file or PDF job is completed, with its outcome dropped. The log
// goes last, since end_job still appends to it. A second call finds nothing left to do.
void PrinterDestination::finish() {
  if (child_ >= 0) stop_command(Wait::kStop);
  (void)end_job();
  if (own_log_) {
    ::unlink(log_path_.c_str());
    own_log_ = false;
    log_path_.clear();
  }
}

// An open job answers ready without another look at the target, even if it has failed; its failure
// comes out through end_job. For a command only the shell is checked, as the command line itself
// is not examined before it runs. For a PDF the directory is enough, since a taken name just gets
// a number.
uint8_t PrinterDestination::status() const {
  constexpr uint8_t kReady = 0x90;
  constexpr uint8_t kNotReady = 0x08;
  if (job_open_) return kReady;
  switch (kind_) {
    case Kind::kNone: return kNotReady;
    case Kind::kFile: return append_problem(target_).empty() ? kReady : kNotReady;
    case Kind::kCommand: return is_executable_file(kShell) ? kReady : kNotReady;
    case Kind::kPdf: return new_file_problem(target_).empty() ? kReady : kNotReady;
  }
  return kNotReady;
}

// Must agree with status(): for each kind the text is empty exactly when status() reports ready.
std::string PrinterDestination::problem() const {
  if (job_open_) return "";
  switch (kind_) {
    case Kind::kNone: return "no lp installed";
    case Kind::kFile: return append_problem(target_);
    case Kind::kCommand: return is_executable_file(kShell) ? "" : "no /bin/sh";
    case Kind::kPdf: return new_file_problem(target_);
  }
  return "";
}

// When it fails, errno is still that of mkstemp, and start_command puts it into its message.
bool PrinterDestination::ensure_log() {
  if (!log_path_.empty()) return true;
  // A relative TMPDIR is ignored in favour of /tmp, so the log's path does not depend on the
  // working directory.
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (tmp != nullptr && tmp[0] == '/' ? std::string(tmp) : std::string("/tmp")) +
                        "/fiscora-print-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  ::close(fd);
  log_path_ = pattern;
  own_log_ = true;
  return true;
}

// Sets up the command's three streams: a pipe for the job, the log for its output and an unnamed
// file for its errors. On failure it closes what it opened, leaves the reason in failure_ and
// keeps child_ negative.
bool PrinterDestination::start_command() {
  if (!ensure_log()) {
    failure_ = std::string("no log for the print command: ") + std::strerror(errno);
    return false;
  }
  const int log = ::open(log_path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (log < 0) {
    failure_ = std::string("cannot open the print log: ") + std::strerror(errno);
    return false;
  }
  // The command's standard error goes to an unnamed file first, so that
  // its first line can be shown when the job fails.
  const size_t slash = log_path_.rfind('/');
  // The maximum keeps the slash of a log in the root: "/print.log" gives "/", not an empty name. A
  // name without a slash gives ".".
  const std::string dir = slash == std::string::npos ? "." : log_path_.substr(0, std::max<size_t>(slash, 1));
  int err = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // Not every file system supports O_TMPFILE. The fallback makes a named file and unlinks it at
  // once, so it too disappears when its last descriptor is closed.
  if (err < 0) {
    std::string pattern = dir + "/.fiscora-print-error-XXXXXX";
    err = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (err >= 0) ::unlink(pattern.c_str());
  }
  int fds[2] = {-1, -1};
  if (err < 0 || ::pipe2(fds, O_CLOEXEC) != 0) {
    failure_ = std::string("cannot start the print command: ") + std::strerror(errno);
    ::close(log);
    if (err >= 0) ::close(err);
    return false;
  }
  std::string spawn_error;
  // The descriptors are close-on-exec, so the command does not inherit the pipe's write end, which
  // would keep it from ever seeing the end of the job. The read end is closed here afterwards;
  // while it stayed open, writing to a command that has gone would not fail.
  child_ = spawn_child({kShell, "-c", target_}, fds[0], log, err, spawn_error, true);
  ::close(fds[0]);
  ::close(log);
  if (child_ < 0) {
    failure_ = "cannot start /bin/sh: " + spawn_error;
    ::close(fds[1]);
    ::close(err);
    return false;
  }
  // The job is written without blocking, so that the program stays with
  // the user while the command is slow to read.
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  pipe_fd_ = fds[1];
  error_fd_ = err;
  return true;
}

bool PrinterDestination::open_job() {
  // Set before the attempt, so that a job that could not be opened still exists: later writes are
  // refused instead of trying again, and end_job reports why.
  job_open_ = true;
  job_failed_ = false;
  cancelled_ = false;
  command_status_ = -1;
  failure_.clear();
  bool opened = false;
  switch (kind_) {
    case Kind::kNone: failure_ = "no printer"; break;
    case Kind::kFile:
      file_ = std::fopen(target_.c_str(), "a");
      if (file_ == nullptr) failure_ = target_ + ": " + std::strerror(errno);
      opened = file_ != nullptr;
      break;
    case Kind::kCommand: opened = start_command(); break;
    case Kind::kPdf:
      pdf_text_.clear();
      opened = true;
      break;
  }
  if (!opened) job_failed_ = true;
  return opened;
}

bool PrinterDestination::write(std::string_view cp437) {
  if (!job_open_ && !open_job()) return false;
  if (job_failed_) return false;
  if (kind_ == Kind::kPdf) {
    // The PDF is made when the job ends, from all of its text.
    pdf_text_.append(cp437);
    return true;
  }
  const std::string text = printer_text(cp437);
  if (kind_ == Kind::kFile) {
    // Flushing on each write makes an error such as a full disk show up in the call that caused
    // it.
    if ((!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) ||
        std::fflush(file_) != 0) {
      failure_ = target_ + ": " + std::strerror(errno);
      job_failed_ = true;
    }
    return !job_failed_;
  }
  return write_command(text);
}

// Returns false once the command has been stopped, with child_ at -1 and job_failed_ set. A watch
// is handed the time and nothing sleeps here in that case, so the watch itself has to let it pass;
// without one the pause is made here.
bool PrinterDestination::keep_waiting(int ms) {
  const Wait answer = watch_ ? watch_(ms) : Wait::kGoOn;
  if (answer == Wait::kGoOn) {
    if (!watch_) {
      const timespec pause{0, static_cast<long>(ms) * 1000000L};
      ::nanosleep(&pause, nullptr);
    }
    return true;
  }
  stop_command(answer);
  return false;
}

// The job stays open afterwards; end_job is still needed to report it as cancelled and reset the
// state.
void PrinterDestination::cancel_job() {
  if (kind_ == Kind::kCommand && child_ >= 0) stop_command(Wait::kCancel);
}

void PrinterDestination::stop_command(Wait why) {
  if (child_ < 0) return;
  if (why == Wait::kCancel) {
    cancelled_ = true;
    // The command gets its time to end as asked; a stop request that
    // comes meanwhile ends it at once.
    command_status_ = stop_child_group(child_, kCancelGraceMs, [this](int ms) {
      return !watch_ || watch_(ms) != Wait::kStop;
    });
  } else {
    command_status_ = stop_child_group(child_, kStopGraceMs, [](int ms) {
      const timespec pause{0, static_cast<long>(ms) * 1000000L};
      ::nanosleep(&pause, nullptr);
      return true;
    });
  }
  // From here on nothing may poll or stop that process again. The status stays in command_status_
  // for end_command, and job_failed_ ends a write loop that is still running.
  child_ = -1;
  job_failed_ = true;
  if (pipe_fd_ >= 0) ::close(pipe_fd_);
  pipe_fd_ = -1;
}

bool PrinterDestination::write_command(std::string_view text) {
  // A command that stopped reading must not end the program with SIGPIPE:
  // the signal is held back while writing and a pending one taken away.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  size_t done = 0;
  while (done < text.size() && !job_failed_) {
    const ssize_t n = ::write(pipe_fd_, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The command has not taken what it was given yet.
      if (!keep_waiting(kWatchStepMs)) break;
      continue;
    }
    failure_ = "the print command did not take the whole job";
    job_failed_ = true;
  }
  // A SIGPIPE raised above must be taken away before the old mask returns, or it would be
  // delivered then. If the caller had the signal blocked already, a pending one may be its own and
  // is left alone. The zero timeout makes this a check without waiting.
  if (job_failed_ && !sigismember(&before, SIGPIPE)) {
    const timespec none{0, 0};
    while (::sigtimedwait(&pipe_signal, nullptr, &none) == SIGPIPE) {
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return !job_failed_;
}

PrintOutcome PrinterDestination::end_command() {
  PrintOutcome outcome;
  // Closing the pipe is how the command learns that the job is complete; one that reads to the end
  // would never finish if this came after the wait.
  if (pipe_fd_ >= 0) ::close(pipe_fd_);
  pipe_fd_ = -1;
  // Worked out before the wait clears child_. A command stopped earlier has no child left but
  // shows in cancelled_ or command_status_; when none of the three holds, the start itself failed.
  const bool started = child_ >= 0 || cancelled_ || command_status_ >= 0;
  int status = command_status_;
  while (child_ >= 0) {
    status = poll_child(child_);
    if (status >= 0) {
      child_ = -1;
      break;
    }
    // Stopped instead of waited for: the status is the stop's.
    if (!keep_waiting(kWatchStepMs)) status = command_status_;
  }
  // What the command wrote to its standard error goes into the log after
  // what it wrote to its standard output.
  std::string errors;
  if (error_fd_ >= 0) {
    char buffer[4096];
    ssize_t n = 0;
    off_t at = 0;
    // pread takes its own offset, so the position the command left in the shared file does not
    // matter. `errors` stops growing once it holds 4096 bytes, and the reason is taken from that
    // part; the second pass starts again at 0 for the log.
    while ((n = ::pread(error_fd_, buffer, sizeof buffer, at)) > 0) {
      if (errors.size() < 4096) errors.append(buffer, static_cast<size_t>(std::min<ssize_t>(n, 4096)));
      at += n;
    }
    const int log = ::open(log_path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (log >= 0) {
      at = 0;
      while ((n = ::pread(error_fd_, buffer, sizeof buffer, at)) > 0) {
        if (::write(log, buffer, static_cast<size_t>(n)) != n) break;
        at += n;
      }
      ::close(log);
    }
    ::close(error_fd_);
    error_fd_ = -1;
  }
  // Tested first because stopping a command also sets job_failed_; a cancelled job is reported as
  // such, without a reason.
  if (cancelled_) {
    outcome.failed = true;
    outcome.cancelled = true;
    return outcome;
  }
  if (!started) {
    outcome.failed = true;
    outcome.reason = failure_;
    return outcome;
  }
  // A command may end with status 0 without having read the whole job. That still fails, with
  // exit_status -1 and, if its errors say nothing, the reason from failure_. With status 3 and no
  // error text, exit_status is 3 and the reason stays empty.
  if (status != 0 || job_failed_) {
    outcome.failed = true;
    outcome.exit_status = status != 0 ? status : -1;
    outcome.reason = failure_line(errors, 200);
    if (outcome.reason.empty() && status == 0) outcome.reason = failure_;
    return outcome;
  }
  outcome.printed_to = default_lp_ ? PrintedTo::kLp : PrintedTo::kCommand;
  return outcome;
}

PrintOutcome PrinterDestination::end_pdf() {
  PrintOutcome outcome;
  PdfDocumentInfo info;
  // Names are text only: every control byte in them is its glyph.
  info.title = cp437_as_utf8(job_name_.document);
  info.author = cp437_as_utf8(job_name_.taxpayer);
  // printout_pages returns views into this string, so it has to live until the PDF is written.
  const std::string text = printer_text(pdf_text_);
  pdf_text_.clear();
  std::string pdf;
  std::string error;
  // The document is complete in memory before a file is made, so a job with no pages or a drawing
  // error leaves no file behind. Either step failing leaves outcome.file empty and `error` set.
  if (write_text_pdf(printout_pages(text), info, pdf, error)) outcome.file = write_new_numbered_file(target_, pdf, error);
  if (outcome.file.empty()) {
    outcome.failed = true;
    outcome.reason = failure_line(error, 200);
  } else {
    outcome.printed_to = PrintedTo::kFile;
  }
  return outcome;
}

// Without an open job the outcome is a default one, so calling it twice does no harm.
PrintOutcome PrinterDestination::end_job() {
  if (!job_open_) return {};
  job_open_ = false;
  PrintOutcome outcome;
  if (kind_ == Kind::kCommand) {
    outcome = end_command();
  } else if (kind_ == Kind::kPdf) {
    outcome = end_pdf();
    // Cleared so that the next PDF does not carry this job's title and author.
    job_name_ = {};
  } else {
    // fclose can bring up a late write error. It counts only when the job had not failed yet, so
    // that the first reason is kept.
    if (file_ != nullptr && std::fclose(file_) != 0 && !job_failed_) {
      failure_ = target_ + ": " + std::strerror(errno);
      job_failed_ = true;
    }
    file_ = nullptr;
    outcome.failed = job_failed_;
    outcome.reason = job_failed_ ? failure_line(failure_, 200) : std::string();
    if (!job_failed_) {
      outcome.printed_to = PrintedTo::kFile;
      outcome.file = absolute_path(target_);
    }
  }
  job_failed_ = false;
  cancelled_ = false;
  command_status_ = -1;
  failure_.clear();
  return outcome;
}

}  // namespace fiscora::platform
