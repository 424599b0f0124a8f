// The console on a real terminal: ncursesw draws the 80x25 cell buffer at
// the top-left of the terminal (CP437 shown as Unicode in a UTF-8 locale,
// otherwise in the locale's character set, the terminal's line-drawing set
// or ASCII stand-ins; PC colours mapped to the terminal's, or monochrome
// with NO_COLOR), and the terminal's bytes are read directly from standard
// input and decoded into PC key presses and mouse states. A terminal of 24
// rows shows the screen without its 25th row, the bottom frame line;
// smaller ones get a notice, and input is dropped while it shows. Ctrl+L
// sends the whole screen again. Ctrl+Z (SIGTSTP) gives the terminal back
// whole and stops the program; when it is continued it takes the terminal
// again and sends the whole screen.
//
// Only one TerminalConsole may exist at a time: it owns the process's
// signal handlers for interruption, hang-up, job control, resizing and
// crashes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/input_decoder.h"
#include "platform/key_queue.h"
#include "platform/printer_destination.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/mouse_fifo.h"
#include "platform/terminal/screen_diff.h"
#include "platform/terminal/screen_writer.h"

struct screen;  // ncurses' SCREEN

namespace fiscora::platform {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal (alternate screen, input modes, signals).
  // Check ok(): without a usable terminal nothing was changed, and the
  // first input poll reports error() on standard error and ends the
  // process with status 129, as after a hang-up.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  bool ok() const { return active_; }
  // Why the terminal could not be used, when ok() is false.
  const std::string& error() const { return error_; }

  int set_video_mode(VideoMode mode) override;
  bool key_waiting() override;
  bool key_ready() override;
  KeyPress read_key() override { return keys_.read_key(); }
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
  uint64_t now_ms() override;
  void pause_ms(int ms) override;
  uint8_t printer_status() override { return printer_.status(); }
  bool printer_write(const std::string& bytes) override;
  PrintOutcome printer_end_job() override;
  void printer_cancel_job() override { printer_.cancel_job(); }
  std::string printer_problem() override { return printer_.problem(); }
  void printer_name_job(const PrintJobName& name) override { printer_.name_job(name); }
  bool printer_missing() override { return printer_.missing(); }
  void set_printer_log(const std::string& path) override { printer_.set_log_path(path); }
  int mouse_wheel() override;
  uint8_t disk_read_sector(int drive, int track, int head, int sector) override;
  void restore() override;

 private:
  // Sends what changed on the screen (or the size notice) to the terminal.
  void flush();
  // The same through curses, for terminals the screen writer does not know.
  void flush_curses(int cursor_visible, int cursor_row, int cursor_col);
  void paint_runs();
  void draw_notice();
  void take_terminal_size();
  // Waits up to timeout_ms (-1: no limit) for input, then reads and decodes
  // all that is there. A pending Escape shortens the wait to its deadline.
  // True when input or a wake-up (signal) came.
  bool pump(int timeout_ms) { return pump_us(timeout_ms < 0 ? -1 : int64_t{timeout_ms} * 1000); }
  bool pump_us(int64_t timeout_us);
  uint64_t now_us();
  void read_available();
  void deliver(const std::vector<InputEvent>& events);
  void take_mouse_report(const InputEvent& event);
  // Drops the mouse states queued while the program was not polling,
  // keeping the latest as the state a poll sees. (Wheel turns are dropped
  // at the end of a key read only: a polling loop's pause is followed by
  // its look at the wheel.)
  void settle_mouse();
  void build_glyphs();
  // While a print command keeps the program waiting: the screen stays
  // current, Escape or a press of the right button cancels the job, and a
  // stop signal or a hang-up stops it at once (the termination follows at
  // the next input poll).
  PrinterDestination::Wait watch_print_job(int ms);
  // Runs the termination when a stop signal or a hang-up was seen, and the
  // job stop (SIGTSTP) and continuation (SIGCONT).
  void check_signals();
  void give_terminal_back();
  // Gives the terminal back and stops the process; once continued, takes
  // the terminal again.
  void stop_as_job();
  // The program's modes, screen and mouse reports set again and the whole
  // screen sent anew.
  void take_terminal_again();
  [[noreturn]] void terminate(int signal_number);
  terminal::ColourDepth depth() const { return mono_forced_ ? terminal::ColourDepth::kMono : depth_; }

  bool active_ = false;
  // The terminal could not be taken over: the first input poll ends the
  // program as a hang-up would, instead of letting it poll for ever.
  bool unusable_ = false;
  std::string error_;
  ::screen* curses_screen_ = nullptr;
  terminal::ColourDepth depth_ = terminal::ColourDepth::kMono;
  bool mono_forced_ = false;

  // What the terminal shows.
  terminal::CellGrid shown_{};
  uint64_t shown_generation_ = 0;
  bool repaint_ = true;
  bool too_small_ = false;
  // Screen rows the terminal shows: 25, or 24 without the bottom frame line.
  int shown_rows_ = kScreenRows;
  // How each CP437 byte is drawn: a character of the terminal's character
  // set and the attributes it needs (the line-drawing set's).
  struct Glyph {
    wchar_t ch = L' ';
    unsigned attrs = 0;
  };
  Glyph glyphs_[256];
  bool notice_shown_ = false;
  int shown_cursor_visible_ = -1;  // -1 unknown
  int shown_cursor_row_ = 0;
  int shown_cursor_col_ = 0;

  InputDecoder decoder_;
  std::vector<InputEvent> events_;
  KeyQueue keys_;
  terminal::MouseFifo mouse_queue_;
  bool mouse_present_ = false;
  bool mouse_reporting_ = false;
  MouseRaw mouse_{};
  // The newest state taken from the terminal (queued or reported).
  MouseRaw mouse_latest_{};
  int wheel_ = 0;
  int mouse_visibility_ = -1;
  int mouse_min_y_ = 0;
  int mouse_max_y_ = kScreenRows * 8 - 1;
  // Presses of the right button taken from the terminal, counted for the
  // watch of a print job: a press since the job's first line cancels it.
  uint64_t right_presses_ = 0;
  bool printing_ = false;
  uint64_t right_presses_before_job_ = 0;

  // Set by the wait of key_waiting(), cleared by any other look at the
  // input: the mouse read that follows need not poll again.
  bool just_waited_ = false;

  // Sends the screen on ANSI terminals in a UTF-8 locale; without it the
  // screen goes through curses.
  std::unique_ptr<terminal::ScreenWriter> writer_;
  std::string out_;

  // When the last pause was due to end (microseconds of the clock).
  uint64_t paced_until_us_ = 0;
  bool terminating_ = false;
  uint64_t clock_start_ns_ = 0;
  PrinterDestination printer_;
};

}  // namespace fiscora::platform
