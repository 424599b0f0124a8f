// The platform's services as the program sees them: the text screen, the
// keyboard, the mouse driver, the clock, the printer, the diskette service
// and child processes. Two implementations: the terminal (ncursesw) and an
// in-memory console for tests. Nothing above this layer touches the
// terminal, the clock, processes or the printer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/screen_buffer.h"

namespace fiscora::platform {

// A key as a PC keyboard reports it: scan code, character (0 for function,
// cursor and keypad keys) and the shift flags held with it (bit 0 right
// Shift, bit 1 left Shift, bit 2 Ctrl, bit 3 Alt, bit 5 Num Lock).
struct KeyPress {
  uint8_t scan = 0;
  uint8_t ch = 0;
  uint8_t shift = 0;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

inline constexpr uint8_t kShiftRight = 0x01;
inline constexpr uint8_t kShiftLeft = 0x02;
inline constexpr uint8_t kShiftCtrl = 0x04;
inline constexpr uint8_t kShiftAlt = 0x08;
inline constexpr uint8_t kShiftNumLock = 0x20;
// The shift-state word that means "Alt held alone, Num Lock on" (the menu key).
inline constexpr uint16_t kMenuKeyShiftWord = 0x0228;

// Raw state of the mouse driver: virtual pixels, 8 per cell, and buttons
// (bit 0 left, bit 1 right, bit 2 middle).
struct MouseRaw {
  int x = 0;
  int y = 0;
  int buttons = 0;
  friend bool operator==(const MouseRaw&, const MouseRaw&) = default;
};

enum class VideoMode { kColour80x25, kMono80x25, kStartMode };

// Printer status byte bits.
inline constexpr uint8_t kPrinterTimeout = 0x01;
inline constexpr uint8_t kPrinterIoError = 0x08;
inline constexpr uint8_t kPrinterSelected = 0x10;
inline constexpr uint8_t kPrinterOutOfPaper = 0x20;
inline constexpr uint8_t kPrinterNotBusy = 0x80;

// Where a print job that did not fail went.
enum class PrintedTo { kUnknown, kFile, kLp, kCommand };

// How a print job ended.
struct PrintOutcome {
  bool failed = false;
  // The user cancelled the job while the print command ran; it counts as
  // failed, with no reason.
  bool cancelled = false;
  // Why, when it failed: the last line the command wrote to its standard
  // error, or why it could not be started. Code page 437 text, printable
  // characters only.
  std::string reason;
  // A print command's exit status when it failed with one (128 plus the
  // signal that ended it), else -1.
  int exit_status = -1;
  // The file the job was written to (a file that collects the jobs, or the
  // PDF made of it); empty for the others.
  std::string file;
  PrintedTo printed_to = PrintedTo::kUnknown;
};

// What a print job is, for destinations that keep a name with it (the
// document information of a PDF): what is printed and the taxpayer's name,
// both in code page 437.
struct PrintJobName {
  std::string document;
  std::string taxpayer;
};

class Console {
 public:
  virtual ~Console() = default;

  // --- text screen -------------------------------------------------------
  ScreenBuffer& screen() { return screen_; }
  const ScreenBuffer& screen() const { return screen_; }
  // Sets a video mode and reports the number of text rows it gives.
  virtual int set_video_mode(VideoMode mode) = 0;

  // --- keyboard ------------------------------------------------------------
  // True when a key is waiting. For the polling loops of the screens: when
  // none is, the terminal sleeps until input arrives or the screen must be
  // drawn anew (a resize), and only a few milliseconds while a mouse button
  // is held, so that an idle screen costs nothing and a held button still
  // repeats.
  virtual bool key_waiting() = 0;
  // True when a key is waiting. Only looks and never waits: for loops that
  // go on with work of their own between looks, such as printing.
  virtual bool key_ready() = 0;
  // The idle waits of key_waiting() end by this time of the clock (now_ms)
  // at the latest, for something due then on screen; 0: no such time.
  void wake_at(uint64_t ms) { wake_at_ms_ = ms; }
  // Takes the next key; only valid after key_waiting() or key_ready()
  // returned true.
  virtual KeyPress read_key() = 0;
  // The shift-state word: function number 2 in the high byte, flags low.
  virtual uint16_t shift_state() = 0;
  // Blocking read of one character without echo: a character key gives its
  // character; a function, cursor or keypad key gives 0 and then its scan
  // code on the next call. A pushed-back character comes first. The mouse
  // is a state: presses and releases made while the program waited here
  // are not reported afterwards, only where the pointer is and which
  // buttons are held when the read ends. The same holds for pause_ms.
  virtual int read_char() = 0;
  // Pushes one character back for the next read_char (a second push before
  // it is read replaces it).
  virtual void push_back_char(int ch) = 0;
  // Drops every key waiting in the keyboard (the pushed-back one included
  // unless keep_pushed_back is set).
  virtual void discard_input(bool keep_pushed_back) = 0;
  // When the key last read (by read_key or read_char, or pushed back after
  // it) ends the keys typed for a character code page 437 lacks: true, with
  // the letters it was kept as in `stand_in` ("" when it could not be kept
  // and the key is one that nothing acts on).
  virtual bool last_key_stood_in(std::string& stand_in) { (void)stand_in; return false; }

  // --- mouse driver --------------------------------------------------------
  // Reset: the number of buttons, or 0 when there is no mouse.
  virtual int mouse_reset() = 0;
  virtual void mouse_show() = 0;
  virtual void mouse_hide() = 0;
  virtual MouseRaw mouse_read() = 0;
  virtual void mouse_set_position(int x, int y) = 0;
  virtual void mouse_set_vertical_range(int min_y, int max_y) = 0;
  // Notches the wheel turned since the last call (negative: away from the
  // user), taken once. Turns made while a blocking key read held the
  // program are not counted.
  virtual int mouse_wheel() { return 0; }

  // --- clock ---------------------------------------------------------------
  // Milliseconds since an arbitrary start; the in-memory clock moves only
  // when a test or a pause advances it.
  virtual uint64_t now_ms() = 0;
  // A real-time wait; it keeps the screen current.
  virtual void pause_ms(int ms) = 0;

  // --- printer -------------------------------------------------------------
  // Status byte of the first printer.
  virtual uint8_t printer_status() = 0;
  // Writes bytes of a print job; the job opens with the first write.
  // False when the printer refused the output.
  virtual bool printer_write(const std::string& bytes) = 0;
  // Ends the current print job, if any, and tells whether it printed.
  virtual PrintOutcome printer_end_job() = 0;
  // The user stopped the open job before its end (Escape between its
  // lines): a print command is stopped as when cancelled while it runs
  // (lp, which takes a job whole, prints none of it) and the job ends as
  // cancelled; a file keeps the lines written so far.
  virtual void printer_cancel_job() {}
  // Names the job that is open or that the next write opens.
  virtual void printer_name_job(const PrintJobName& name) { (void)name; }
  // True when no printer was set up at all (no destination given and no
  // system print command found), so that the user can be told how to set
  // one up.
  virtual bool printer_missing() { return false; }
  // Why the printer is not ready, in a few words ("no such directory"),
  // or "" when no reason is known.
  virtual std::string printer_problem() { return {}; }
  // Where the output of print commands is kept (their standard output and
  // standard error never reach the screen).
  virtual void set_printer_log(const std::string& path) { (void)path; }

  // --- diskette service ----------------------------------------------------
  // Reads one sector of drive 0 (A) or 1 (B); returns the status byte.
  virtual uint8_t disk_read_sector(int drive, int track, int head, int sector) = 0;

  // --- termination ---------------------------------------------------------
  // Called from the input polls (never from a signal handler) when the
  // terminal hung up or the process was asked to stop; it gets the signal
  // number. After it returns the console restores the terminal and the
  // process exits.
  void set_termination_handler(std::function<void(int)> handler) { on_terminate_ = std::move(handler); }
  // Gives the terminal back as it was (alternate screen off, modes, mouse
  // reporting off). Safe to call more than once.
  virtual void restore() = 0;

 protected:
  ScreenBuffer screen_;
  std::function<void(int)> on_terminate_;
  uint64_t wake_at_ms_ = 0;
};

}  // namespace fiscora::platform
