// An in-memory console for tests: the screen is the cell buffer itself,
// keys and mouse states are scripted, the clock moves only when the program
// pauses or polls idly, and print jobs are collected.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_queue.h"

namespace fiscora::platform {

// Thrown when the program waits for input that the script does not hold;
// tests use it to stop a loop that would otherwise wait for ever.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("scripted input exhausted") {}
};

class MemoryConsole : public Console {
 public:
  MemoryConsole();

  // --- scripting -----------------------------------------------------------
  // A key code as the program knows it (552 is a menu-key press).
  void push_code(int code);
  void push_key(KeyPress key) { keys_.push(key); }
  // Keys as the terminal gives them for a typed character that code page
  // 437 lacks: its stand-in's letters, or ("" ) a key nothing acts on.
  void type_stand_in(const std::string& stand_in);
  // Each byte as a character key.
  void type(const std::string& text);
  // Keys that arrive at a later time of the clock, so that a discard of
  // waiting input before then does not drop them; a blocking read moves
  // the clock on to them.
  void type_at(uint64_t ms, const std::string& text);
  void push_code_at(uint64_t ms, int code);
  void type_later(const std::string& text) { type_at(clock_ms_ + 1, text); }
  void push_code_later(int code) { push_code_at(clock_ms_ + 1, code); }
  // A mouse state the driver reports from the next read on; states are
  // taken one per read, in order. Cells are 1-based. A blocking character
  // read settles them: the states still scripted when it returns are
  // dropped and the last one is the driver's state (pauses leave them, so
  // that scripts can follow a polling loop pass by pass).
  void push_mouse_cell(int col, int row, int buttons);
  // Turns of the wheel (negative: away from the user), reported by the
  // next mouse_wheel().
  void turn_wheel(int notches) { wheel_ += notches; }
  void turn_wheel_at(uint64_t ms, int notches) { scheduled_wheel_.push_back(Scheduled{ms, notches}); }
  // The next print job fails for `reason`; a missing printer set-up.
  void fail_next_job(std::string reason) { job_failure_ = std::move(reason); }
  // Every job that does not fail is reported written to this file (as a
  // PDF printer reports it); empty for a plain printer.
  void set_job_file(std::string file) { job_file_ = std::move(file); }
  // Every job that does not fail is reported gone to this kind of place
  // (with a job file: a file).
  void set_job_sent_to(PrintedTo place) { job_sent_to_ = place; }
  // The next job is cancelled by the user while the command runs.
  void cancel_next_job() { cancel_next_ = true; }
  // What printer_problem() says.
  void set_printer_problem(std::string problem) { printer_problem_ = std::move(problem); }
  // The name given to each job, by index of print_jobs().
  const std::vector<PrintJobName>& print_job_names() const { return job_names_; }
  void set_printer_missing(bool missing) { printer_missing_ = missing; }
  void set_mouse_present(bool present) { mouse_present_ = present; }
  // Idle polls (no key, no mouse change) allowed before ScriptExhausted.
  void set_idle_limit(int polls) { idle_limit_ = polls; }
  void advance_clock(uint64_t ms) { clock_ms_ += ms; }
  void set_rows_for_mode(int rows) { rows_for_mode_ = rows; }
  void set_printer_status(uint8_t status) { printer_status_ = status; }
  void set_disk_status(uint8_t status) { disk_status_ = status; }

  // --- inspection ----------------------------------------------------------
  std::string text_at(int row, int col, int length) const;
  bool keys_left() const { return !keys_.empty(); }
  int mouse_visibility() const { return mouse_visibility_; }
  const MouseRaw& mouse_now() const { return mouse_; }
  const std::vector<std::string>& print_jobs() const { return jobs_; }
  VideoMode video_mode() const { return mode_; }
  bool restored() const { return restored_; }
  int disk_reads() const { return disk_reads_; }
  const std::string& printer_log() const { return printer_log_; }

  // --- Console -------------------------------------------------------------
  int set_video_mode(VideoMode mode) override;
  bool key_waiting() override;
  bool key_ready() override;
  KeyPress read_key() override;
  uint16_t shift_state() override;
  int read_char() override;
  void push_back_char(int ch) override { keys_.push_back_char(ch); }
  void discard_input(bool keep_pushed_back) override;
  bool last_key_stood_in(std::string& stand_in) override { return keys_.last_stood_in(stand_in); }
  int mouse_reset() override;
  void mouse_show() override;
  void mouse_hide() override;
  MouseRaw mouse_read() override;
  void mouse_set_position(int x, int y) override;
  void mouse_set_vertical_range(int min_y, int max_y) override;
  uint64_t now_ms() override { return clock_ms_; }
  void pause_ms(int ms) override;
  uint8_t printer_status() override { return printer_status_; }
  bool printer_write(const std::string& bytes) override;
  PrintOutcome printer_end_job() override;
  // A job sent to lp or a print command ends as cancelled.
  void printer_cancel_job() override;
  void printer_name_job(const PrintJobName& name) override { next_name_ = name; }
  bool printer_missing() override { return printer_missing_; }
  std::string printer_problem() override { return printer_problem_; }
  void set_printer_log(const std::string& path) override { printer_log_ = path; }
  int mouse_wheel() override;
  uint8_t disk_read_sector(int drive, int track, int head, int sector) override;
  void restore() override { restored_ = true; }

 private:
  void idle_poll();
  // The mouse as a state: what was queued while the program waited in a
  // key read is settled into the state it left.
  void settle_mouse();
  void take_arrived();
  struct Scheduled {
    uint64_t at_ms;
    int code;
  };
  std::deque<Scheduled> scheduled_;
  std::deque<Scheduled> scheduled_wheel_;

  KeyQueue keys_;
  std::deque<MouseRaw> mouse_script_;
  MouseRaw mouse_{};
  bool mouse_present_ = true;
  int mouse_visibility_ = -1;
  int vertical_max_ = kScreenRows * 8 - 1;
  int idle_polls_ = 0;
  int idle_limit_ = 2000;
  uint64_t clock_ms_ = 0;
  int rows_for_mode_ = kScreenRows;
  VideoMode mode_ = VideoMode::kStartMode;
  uint8_t printer_status_ = kPrinterNotBusy | kPrinterSelected;
  uint8_t disk_status_ = 0;
  int disk_reads_ = 0;
  int wheel_ = 0;
  std::string job_failure_;
  std::string job_file_;
  PrintedTo job_sent_to_ = PrintedTo::kUnknown;
  bool cancel_next_ = false;
  std::string printer_problem_;
  std::vector<PrintJobName> job_names_;
  PrintJobName next_name_;
  bool printer_missing_ = false;
  std::string printer_log_;
  std::vector<std::string> jobs_;
  bool job_open_ = false;
  bool restored_ = false;
};

}  // namespace fiscora::platform
