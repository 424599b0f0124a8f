#include "platform/printer_destination.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/cp437.h"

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

// A file jobs can be appended to: an existing file or device we may write,
// or a new file in a directory we may write.
bool can_append(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return false;
    return ::access(path.c_str(), W_OK) == 0;
  }
  const size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string(1, '.') : path.substr(0, slash);
  if (dir.empty()) dir.assign(1, '/');
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir.c_str(), W_OK | X_OK) == 0;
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

PrinterDestination::PrinterDestination(std::string setting) {
  if (!setting.empty() && setting[0] == '|') {
    pipe_ = true;
    target_ = setting.substr(1);
  } else if (!setting.empty()) {
    target_ = std::move(setting);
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
    : pipe_(other.pipe_), target_(std::move(other.target_)), job_(other.job_) {
  other.job_ = nullptr;
}

PrinterDestination::~PrinterDestination() { end_job(); }

uint8_t PrinterDestination::status() const {
  constexpr uint8_t kReady = 0x90;
  constexpr uint8_t kNotReady = 0x08;
  if (job_ != nullptr) return kReady;
  if (target_.empty()) return kNotReady;
  if (pipe_) return program_exists(command_program(target_), path_variable()) ? kReady : kNotReady;
  return can_append(target_) ? kReady : kNotReady;
}

bool PrinterDestination::write(std::string_view cp437) {
  if (job_ == nullptr) {
    if (target_.empty()) return false;
    job_ = pipe_ ? ::popen(target_.c_str(), "w") : std::fopen(target_.c_str(), "a");
    if (job_ == nullptr) return false;
  }
  const std::string text = printer_text(cp437);
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), job_) != text.size()) return false;
  return std::fflush(job_) == 0;
}

void PrinterDestination::end_job() {
  if (job_ == nullptr) return;
  if (pipe_) {
    ::pclose(job_);
  } else {
    std::fclose(job_);
  }
  job_ = nullptr;
}

}  // namespace fiscora::platform
