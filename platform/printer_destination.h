// Where print jobs go on this system. The environment variable
// FISCORA_PRINTER names a file that jobs are appended to, or, starting with
// "|", a command (run through /bin/sh) that each job is piped to, such as
// "|lp -d office". A name ending in ".pdf" makes every job a PDF file of
// its own: the name itself first, then NAME-2.pdf, NAME-3.pdf and so on,
// never over a file that is already there (a relative name is taken from
// the directory current when the destination is made). Without a setting jobs go to
// "|lp" when lp is found along PATH; otherwise there is no printer. Jobs
// arrive as code page 437 and leave as UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/console.h"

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
  // Ends the current job (closes the file, waits for the command, or
  // writes the PDF).
  void end_job();
  // Names the open job or the next one (the document information of a PDF).
  void name_job(const PrintJobName& name) { job_name_ = name; }
  // The PDF file the last ended job was written to, or why it was not;
  // empty for the other kinds of destination.
  const PrintJobOutcome& last_job() const { return last_job_; }

  bool is_pipe() const { return pipe_; }
  bool is_pdf() const { return pdf_; }
  // The file name or the command; empty when there is no printer.
  const std::string& target() const { return target_; }

 private:
  void end_pdf_job();

  bool pipe_ = false;
  bool pdf_ = false;
  std::string target_;
  std::FILE* job_ = nullptr;
  // A PDF job: its text until it ends, its name, what the last one left.
  bool pdf_job_open_ = false;
  std::string pdf_job_text_;
  PrintJobName job_name_;
  PrintJobOutcome last_job_;
};

// The name of the n-th PDF made for `path` (ending in ".pdf"): the path
// itself for n = 1, else the path with "-n" before its extension.
std::string numbered_pdf_path(const std::string& path, int n);
// Writes `bytes` to a new file at the first numbered name of `path` that
// does not exist yet. The name written, or "" with `error` set; a file
// that could not be written completely is removed again.
std::string write_new_numbered_file(const std::string& path, std::string_view bytes, std::string& error);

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
