// Where print jobs go on this system. The environment variable
// FISCORA_PRINTER names a file that jobs are appended to, or, starting with
// "|", a command (run through /bin/sh) that each job is piped to, such as
// "|lp -d office". Without it jobs go to "|lp" when lp is found along PATH;
// otherwise there is no printer. Jobs arrive as code page 437 and leave as
// UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace fiscora::platform {

class PrinterDestination {
 public:
  // `setting` as FISCORA_PRINTER would give it; empty means none was given.
  explicit PrinterDestination(std::string setting);
  // Takes the setting from FISCORA_PRINTER.
  static PrinterDestination from_environment();
  ~PrinterDestination();
  PrinterDestination(PrinterDestination&& other) noexcept;
  PrinterDestination& operator=(PrinterDestination&&) = delete;
  PrinterDestination(const PrinterDestination&) = delete;
  PrinterDestination& operator=(const PrinterDestination&) = delete;

  // 0x90 (not busy, selected) when a job could be started now, 0x08 (I/O
  // error) when not. Starts nothing.
  uint8_t status() const;
  // Adds bytes to the current job, starting one if none is open. False
  // when the destination cannot be opened or refuses the bytes.
  bool write(std::string_view cp437);
  // Ends the current job (closes the file or waits for the command).
  void end_job();

  bool is_pipe() const { return pipe_; }
  // The file name or the command; empty when there is no printer.
  const std::string& target() const { return target_; }

 private:
  bool pipe_ = false;
  std::string target_;
  std::FILE* job_ = nullptr;
};

// Printer text for code page 437 bytes: bytes 128..255 and the glyphs
// 1..31 become their UTF-8 characters, except line feed, carriage return
// and form feed, which stay controls; byte 0 is dropped.
std::string printer_text(std::string_view cp437);

// The program a shell command line starts: its first word.
std::string command_program(std::string_view command);
// True when `program` is an executable file: as a path when it holds a
// "/", otherwise along `path_list` (colon-separated, as PATH).
bool program_exists(const std::string& program, std::string_view path_list);

}  // namespace fiscora::platform
