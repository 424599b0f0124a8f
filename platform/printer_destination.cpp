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
#include <optional>

#include "platform/cp437.h"
#include "platform/cp437_text.h"
#include "platform/pdf/text_pdf.h"
#include "platform/process.h"

namespace fiscora::platform {

namespace {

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

bool is_executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A directory in which we may make the file `path`.
bool directory_takes_new_file(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string(1, '.') : path.substr(0, slash);
  if (dir.empty()) dir.assign(1, '/');
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// A file jobs can be appended to: an existing file or device we may write,
// or a new file in a directory we may write.
bool can_append(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return false;
    return ::access(path.c_str(), W_OK) == 0;
  }
  return directory_takes_new_file(path);
}

constexpr std::string_view kPdfExtension = ".pdf";
// Numbered names tried for one job before giving up.
constexpr int kMostPdfNames = 9999;

bool ends_in_pdf(std::string_view path) {
  if (path.size() <= kPdfExtension.size()) return false;
  const std::string_view ext = path.substr(path.size() - kPdfExtension.size());
  for (size_t i = 0; i < ext.size(); ++i) {
    const char c = ext[i] >= 'A' && ext[i] <= 'Z' ? static_cast<char>(ext[i] - 'A' + 'a') : ext[i];
    if (c != kPdfExtension[i]) return false;
  }
  return path[path.size() - kPdfExtension.size() - 1] != '/';
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string path_variable() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? std::string(path) : std::string("/usr/bin:/bin");
}

}  // namespace

std::string printer_text(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (size_t i = 0; i < cp437.size(); ++i) {
    const auto byte = static_cast<uint8_t>(cp437[i]);
    if (byte == 0) {
      // A line control marked as a line's text prints as its glyph.
      if (i + 1 < cp437.size() && is_line_control(cp437[i + 1])) {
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

std::string command_program(std::string_view command) {
  size_t start = 0;
  while (start < command.size() && (command[start] == ' ' || command[start] == '\t')) ++start;
  size_t end = start;
  while (end < command.size() && command[end] != ' ' && command[end] != '\t' && command[end] != ';' &&
         command[end] != '|' && command[end] != '<' && command[end] != '>' && command[end] != '&')
    ++end;
  return std::string(command.substr(start, end - start));
}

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

std::string failure_line(std::string_view text, size_t limit) {
  // The first line with anything but blanks in it.
  size_t begin = 0;
  std::string_view line;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(begin, end - begin);
    if (line.find_first_not_of(" \t\r") != std::string_view::npos) break;
    line = {};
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
    bool valid = need > 1 && i + need <= line.size();
    for (size_t k = 1; valid && k < need; ++k) {
      const auto c = static_cast<uint8_t>(line[i + k]);
      valid = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    const std::optional<uint8_t> mapped = valid ? unicode_to_cp437(cp) : std::nullopt;
    out.push_back(mapped && *mapped >= 0x20 ? static_cast<char>(*mapped) : '?');
    i += valid ? need : 1;
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const size_t last = out.find_last_not_of(' ');
  return out.substr(first, last - first + 1);
}

std::string numbered_pdf_path(const std::string& path, int n) {
  if (n <= 1 || path.size() < kPdfExtension.size()) return path;
  const size_t ext = path.size() - kPdfExtension.size();
  return path.substr(0, ext) + "-" + std::to_string(n) + path.substr(ext);
}

std::string write_new_numbered_file(const std::string& path, std::string_view bytes, std::string& error) {
  for (int n = 1; n <= kMostPdfNames; ++n) {
    const std::string name = numbered_pdf_path(path, n);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = std::strerror(errno);
      return {};
    }
    bool written = write_all(fd, bytes);
    int saved_errno = errno;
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

PrinterDestination::PrinterDestination(std::string setting) {
  if (!setting.empty() && setting[0] == '|') {
    kind_ = Kind::kCommand;
    target_ = setting.substr(1);
  } else if (!setting.empty()) {
    kind_ = ends_in_pdf(setting) ? Kind::kPdf : Kind::kFile;
    target_ = std::move(setting);
    // PDF files land where the name pointed when the program started,
    // whatever directory the program works in later.
    if (kind_ == Kind::kPdf && target_[0] != '/') {
      std::string here(4096, '\0');
      if (::getcwd(here.data(), here.size()) != nullptr) target_ = here.c_str() + std::string("/") + target_;
    }
  } else if (program_exists("lp", path_variable())) {
    kind_ = Kind::kCommand;
    target_ = "lp";
  }
}

PrinterDestination PrinterDestination::from_environment() {
  const char* setting = std::getenv("FISCORA_PRINTER");
  return PrinterDestination(setting != nullptr ? std::string(setting) : std::string());
}

PrinterDestination::PrinterDestination(PrinterDestination&& other) noexcept
    : kind_(other.kind_),
      target_(std::move(other.target_)),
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
  other.file_ = nullptr;
  other.pipe_fd_ = other.child_ = other.error_fd_ = -1;
  other.job_open_ = false;
  other.own_log_ = false;
}

PrinterDestination::~PrinterDestination() { finish(); }

void PrinterDestination::set_log_path(std::string path) {
  // A log made for want of one is not needed any more.
  if (own_log_ && path != log_path_) {
    ::unlink(log_path_.c_str());
    own_log_ = false;
  }
  log_path_ = std::move(path);
}

void PrinterDestination::finish() {
  (void)end_job();
  if (own_log_) {
    ::unlink(log_path_.c_str());
    own_log_ = false;
    log_path_.clear();
  }
}

uint8_t PrinterDestination::status() const {
  constexpr uint8_t kReady = 0x90;
  constexpr uint8_t kNotReady = 0x08;
  if (job_open_) return kReady;
  switch (kind_) {
    case Kind::kNone: return kNotReady;
    case Kind::kFile: return can_append(target_) ? kReady : kNotReady;
    case Kind::kCommand: return program_exists(command_program(target_), path_variable()) ? kReady : kNotReady;
    case Kind::kPdf: return directory_takes_new_file(target_) ? kReady : kNotReady;
  }
  return kNotReady;
}

bool PrinterDestination::ensure_log() {
  if (!log_path_.empty()) return true;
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
  const std::string dir = slash == std::string::npos ? "." : log_path_.substr(0, std::max<size_t>(slash, 1));
  int err = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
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
  child_ = spawn_child({"/bin/sh", "-c", target_}, fds[0], log, err, spawn_error);
  ::close(fds[0]);
  ::close(log);
  if (child_ < 0) {
    failure_ = "cannot start /bin/sh: " + spawn_error;
    ::close(fds[1]);
    ::close(err);
    return false;
  }
  pipe_fd_ = fds[1];
  error_fd_ = err;
  return true;
}

bool PrinterDestination::open_job() {
  job_open_ = true;
  job_failed_ = false;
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
    if ((!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) ||
        std::fflush(file_) != 0) {
      failure_ = target_ + ": " + std::strerror(errno);
      job_failed_ = true;
    }
    return !job_failed_;
  }
  // A command that stopped reading must not end the program with SIGPIPE:
  // the signal is held back while writing and a pending one taken away.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(pipe_fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure_ = "the print command did not take the whole job";
      job_failed_ = true;
      break;
    }
    done += static_cast<size_t>(n);
  }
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
  if (pipe_fd_ >= 0) ::close(pipe_fd_);
  pipe_fd_ = -1;
  int status = 0;
  if (child_ >= 0) status = wait_child(child_);
  const bool started = child_ >= 0;
  child_ = -1;
  // What the command wrote to its standard error goes into the log after
  // what it wrote to its standard output.
  std::string errors;
  if (error_fd_ >= 0) {
    char buffer[4096];
    ssize_t n = 0;
    off_t at = 0;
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
  if (!started) {
    outcome.failed = true;
    outcome.reason = failure_;
    return outcome;
  }
  if (status != 0 || job_failed_) {
    outcome.failed = true;
    outcome.reason = failure_line(errors, 200);
    if (outcome.reason.empty()) {
      outcome.reason = status > 128 ? "ended by signal " + std::to_string(status - 128)
                       : status != 0 ? "exit status " + std::to_string(status)
                                     : failure_;
    }
  }
  return outcome;
}

PrintOutcome PrinterDestination::end_pdf() {
  PrintOutcome outcome;
  PdfDocumentInfo info;
  // Names are text only: every control byte in them is its glyph.
  info.title = cp437_as_utf8(job_name_.document);
  info.author = cp437_as_utf8(job_name_.taxpayer);
  const std::string text = printer_text(pdf_text_);
  pdf_text_.clear();
  std::string pdf;
  std::string error;
  if (write_text_pdf(printout_pages(text), info, pdf, error)) outcome.file = write_new_numbered_file(target_, pdf, error);
  if (outcome.file.empty()) {
    outcome.failed = true;
    outcome.reason = failure_line(error, 200);
  }
  return outcome;
}

PrintOutcome PrinterDestination::end_job() {
  if (!job_open_) return {};
  job_open_ = false;
  PrintOutcome outcome;
  if (kind_ == Kind::kCommand) {
    outcome = end_command();
  } else if (kind_ == Kind::kPdf) {
    outcome = end_pdf();
    job_name_ = {};
  } else {
    if (file_ != nullptr && std::fclose(file_) != 0 && !job_failed_) {
      failure_ = target_ + ": " + std::strerror(errno);
      job_failed_ = true;
    }
    file_ = nullptr;
    outcome.failed = job_failed_;
    outcome.reason = job_failed_ ? failure_line(failure_, 200) : std::string();
  }
  job_failed_ = false;
  failure_.clear();
  return outcome;
}

}  // namespace fiscora::platform
