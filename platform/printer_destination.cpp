#include "platform/printer_destination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/pdf/text_pdf.h"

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
  for (char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == 0) continue;
    if (byte >= 128 || (byte < 32 && byte != '\n' && byte != '\r' && byte != '\f')) {
      append_utf8(out, cp437_to_unicode(byte));
    } else {
      out.push_back(c);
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
    pipe_ = true;
    target_ = setting.substr(1);
  } else if (!setting.empty()) {
    pdf_ = ends_in_pdf(setting);
    target_ = std::move(setting);
    // PDF files land where the name pointed when the program started,
    // whatever directory the program works in later.
    if (pdf_ && target_[0] != '/') {
      std::string here(4096, '\0');
      if (::getcwd(here.data(), here.size()) != nullptr) target_ = here.c_str() + std::string("/") + target_;
    }
  } else if (program_exists("lp", path_variable())) {
    pipe_ = true;
    target_ = "lp";
  }
}

PrinterDestination PrinterDestination::from_environment() {
  const char* setting = std::getenv("FISCORA_PRINTER");
  return PrinterDestination(setting != nullptr ? std::string(setting) : std::string());
}

PrinterDestination::PrinterDestination(PrinterDestination&& other) noexcept
    : pipe_(other.pipe_),
      pdf_(other.pdf_),
      target_(std::move(other.target_)),
      job_(other.job_),
      pdf_job_open_(other.pdf_job_open_),
      pdf_job_text_(std::move(other.pdf_job_text_)),
      job_name_(std::move(other.job_name_)),
      last_job_(std::move(other.last_job_)) {
  other.job_ = nullptr;
  other.pdf_job_open_ = false;
}

PrinterDestination::~PrinterDestination() { end_job(); }

uint8_t PrinterDestination::status() const {
  constexpr uint8_t kReady = 0x90;
  constexpr uint8_t kNotReady = 0x08;
  if (job_ != nullptr || pdf_job_open_) return kReady;
  if (target_.empty()) return kNotReady;
  if (pdf_) return directory_takes_new_file(target_) ? kReady : kNotReady;
  if (pipe_) return program_exists(command_program(target_), path_variable()) ? kReady : kNotReady;
  return can_append(target_) ? kReady : kNotReady;
}

bool PrinterDestination::write(std::string_view cp437) {
  if (pdf_) {
    // The PDF is made when the job ends, from all of its text.
    pdf_job_open_ = true;
    pdf_job_text_.append(cp437);
    return true;
  }
  if (job_ == nullptr) {
    if (target_.empty()) return false;
    job_ = pipe_ ? ::popen(target_.c_str(), "w") : std::fopen(target_.c_str(), "a");
    if (job_ == nullptr) return false;
  }
  const std::string text = printer_text(cp437);
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), job_) != text.size()) return false;
  return std::fflush(job_) == 0;
}

void PrinterDestination::end_pdf_job() {
  pdf_job_open_ = false;
  last_job_ = {};
  PdfDocumentInfo info;
  info.title = printer_text(job_name_.document);
  info.author = printer_text(job_name_.taxpayer);
  job_name_ = {};
  const std::string text = printer_text(pdf_job_text_);
  pdf_job_text_.clear();
  std::string pdf;
  if (!write_text_pdf(printout_pages(text), info, pdf, last_job_.error)) return;
  last_job_.file = write_new_numbered_file(target_, pdf, last_job_.error);
}

void PrinterDestination::end_job() {
  if (pdf_job_open_) end_pdf_job();
  if (job_ == nullptr) return;
  if (pipe_) {
    ::pclose(job_);
  } else {
    std::fclose(job_);
  }
  job_ = nullptr;
}

}  // namespace fiscora::platform
