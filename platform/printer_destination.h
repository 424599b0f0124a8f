// Where print jobs go on this system. The environment variable
// FISCORA_PRINTER names a file that jobs are appended to, or, starting with
// "|", a shell command line (run as /bin/sh -c LINE, in a process group of
// its own) that each job is piped to, such as "|lp -d office". A name ending in ".pdf" makes every job a PDF file of
// its own: the name itself first, then NAME-2.pdf, NAME-3.pdf and so on,
// never over a file that is already there (a relative name is taken from
// the directory current when the destination is made). Without a setting
// jobs go to "|lp" when lp is found along PATH; otherwise there is no
// printer. Jobs arrive as code page 437 and leave as UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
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
  // error) when not: a file or a PDF whose place takes it, a command when
  // /bin/sh can be run. Starts nothing.
  uint8_t status() const;
  // Why status() says not ready, in a few words ("no such directory",
  // "permission denied", "no lp installed"); "" when it is ready or no
  // reason is known.
  std::string problem() const;

  // What the program does while a print command keeps it waiting (its
  // input is full, or the job is written and it has not ended): the watch
  // may wait up to the given milliseconds for the user and answers whether
  // to go on waiting, to cancel the job as the user asked (SIGTERM to the
  // command's process group, SIGKILL two seconds later) or to stop it at
  // once because the program is ending. Without a watch the program only
  // waits.
  enum class Wait { kGoOn, kCancel, kStop };
  using Watch = std::function<Wait(int ms)>;
  void set_watch(Watch watch) { watch_ = std::move(watch); }
  // Adds bytes to the current job, starting one if none is open. False
  // when the destination cannot be opened or refuses the bytes; the job
  // then counts as failed.
  bool write(std::string_view cp437);
  // Ends the current job: closes the file, or closes the command's input
  // and waits for it, or writes the PDF (the outcome then names its file).
  // A command that could not be started, stopped taking the job or exited
  // with a status other than 0 failed, as did a PDF that could not be
  // written.
  PrintOutcome end_job();
  // The user stopped the open job before its end: a print command is
  // stopped as when cancelled while it waits (before it has the whole job)
  // and end_job reports the job cancelled; a file or a PDF keeps what was
  // written so far.
  void cancel_job();
  // Names the open job or the next one (the document information of a PDF).
  void name_job(const PrintJobName& name) { job_name_ = name; }

  // The file that collects what print commands write to their standard
  // output and standard error. Without one, the first job makes a log of
  // its own in TMPDIR, removed again with the destination (or by finish).
  void set_log_path(std::string path);
  const std::string& log_path() const { return log_path_; }
  // Ends a job still open (a print command still running is stopped at
  // once: the program is ending) and removes a log made for want of one.
  void finish();

  bool is_pipe() const { return kind_ == Kind::kCommand; }
  bool is_pdf() const { return kind_ == Kind::kPdf; }
  // No destination was given and no lp was found.
  bool missing() const { return kind_ == Kind::kNone; }
  // The file name or the command; empty when there is no printer.
  const std::string& target() const { return target_; }

 private:
  enum class Kind { kNone, kFile, kCommand, kPdf };
  bool open_job();
  bool start_command();
  bool ensure_log();
  bool write_command(std::string_view text);
  // Asks the watch while waiting for the command; false when the job was
  // stopped instead (the command is reaped then).
  bool keep_waiting(int ms);
  void stop_command(Wait why);
  PrintOutcome end_command();
  PrintOutcome end_pdf();

  Kind kind_ = Kind::kNone;
  // No destination was given and lp was found: jobs are "sent to lp".
  bool default_lp_ = false;
  std::string target_;
  Watch watch_;
  // The user cancelled the open job.
  bool cancelled_ = false;
  // The command's status once it was reaped while the job was open.
  int command_status_ = -1;
  std::FILE* file_ = nullptr;  // kFile: the open job
  // kCommand: the open job's input, its process and its standard error
  // (an unnamed file, copied into the log when the job ends).
  int pipe_fd_ = -1;
  int child_ = -1;
  int error_fd_ = -1;
  bool job_open_ = false;
  bool job_failed_ = false;
  std::string failure_;
  std::string log_path_;
  bool own_log_ = false;
  // kPdf: the open job's text (the PDF is made when it ends) and its name.
  std::string pdf_text_;
  PrintJobName job_name_;
};

// The name of the n-th PDF made for `path` (ending in ".pdf"): the path
// itself for n = 1, else the path with "-n" before its extension.
std::string numbered_pdf_path(const std::string& path, int n);
// Writes `bytes` to a new file at the first numbered name of `path` that
// does not exist yet. The name written, or "" with `error` set; a file
// that could not be written completely is removed again.
std::string write_new_numbered_file(const std::string& path, std::string_view bytes, std::string& error);

// The reason a print job failed, for the message line: the last line of
// `text` that holds anything, as printable code page 437 characters (UTF-8
// decoded where it can be, anything else as "?"), at most `limit` long.
std::string failure_line(std::string_view text, size_t limit);

// Printer text for code page 437 bytes: bytes 127..255 and the glyphs
// 1..31 become their UTF-8 characters, except line feed, carriage return
// and form feed, which stay controls unless marked as text by a NUL before
// them (see mark_line_controls in cp437_text.h): then they too become
// their glyphs. Any other byte 0 is dropped.
std::string printer_text(std::string_view cp437);

// True when `program` is an executable file: as a path when it holds a
// "/", otherwise along `path_list` (colon-separated, as PATH).
bool program_exists(const std::string& program, std::string_view path_list);

// Why a file cannot be appended to (or made) at `path`, in a few words, or
// "" when it can.
std::string append_problem(const std::string& path);
// The same for a new file in the directory of `path`.
std::string new_file_problem(const std::string& path);

}  // namespace fiscora::platform
