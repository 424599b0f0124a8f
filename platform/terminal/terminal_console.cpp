#include "platform/terminal/terminal_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>

// Curses' function-like macros (clear, erase, move, ...) would capture
// member calls of the same name.
#define NCURSES_NOMACROS 1
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include "platform/cp437.h"
#include "platform/terminal/glyph_fallback.h"
#include "platform/terminal/mouse_report.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal_type.h"

namespace fiscora::platform {

using namespace terminal;

namespace {

// --- state shared with the signal handlers --------------------------------
volatile sig_atomic_t g_stop_signal = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_screen_active = 0;
volatile sig_atomic_t g_stop_asked = 0;  // SIGTSTP: Ctrl+Z or from outside
volatile sig_atomic_t g_continued = 0;   // SIGCONT
int g_wake_pipe[2] = {-1, -1};
struct termios g_saved_termios {};
bool g_instance = false;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGWINCH, SIGPIPE, SIGTSTP, SIGCONT};
constexpr int kHandledCount = 13;
struct sigaction g_previous[kHandledCount] {};
int g_previous_signal[kHandledCount] {};

constexpr char kMouseOn[] = "\x1b[?1003h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1003l\x1b[?1006l\x1b[?1000l";
// Mouse reporting off, attributes reset, cursor visible, normal screen.
constexpr char kCrashRestore[] = "\x1b[?1003l\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l";

// While a mouse button is held the polling loops repeat its action pass by
// pass, so key_waiting() waits for input only this long; otherwise it
// sleeps until input, a resize or a signal comes.
constexpr int kHeldButtonWaitMs = 5;
constexpr size_t kMaxQueuedKeys = 512;
// Ctrl+L: the key that has the whole screen sent again.
constexpr uint8_t kRedrawKey = 12;
constexpr int kMaxWheelNotches = 100;
// The smallest terminal the screen is shown in: every row but the last,
// which holds only the bottom frame line.
constexpr int kMinRows = kScreenRows - 1;

void write_all(const char* data, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
}

void wake() {
  const int saved = errno;
  if (g_wake_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_wake_pipe[1], &byte, 1);
  }
  errno = saved;
}

void on_stop_signal(int sig) {
  if (g_stop_signal == 0) g_stop_signal = sig;
  wake();
}

void on_resize_signal(int /*sig*/) {
  g_resized = 1;
  wake();
}

// The stop is made by the input polls, which give the terminal back first.
void on_job_stop_signal(int /*sig*/) {
  g_stop_asked = 1;
  wake();
}

void on_continue_signal(int /*sig*/) {
  g_continued = 1;
  wake();
}

void on_crash_signal(int sig) {
  if (g_screen_active) {
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, kCrashRestore, sizeof kCrashRestore - 1);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void install(int index, int sig, void (*handler)(int)) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  action.sa_flags = 0;
  g_previous_signal[index] = sig;
  ::sigaction(sig, &action, &g_previous[index]);
}

void install_handlers() {
  int index = 0;
  for (int sig : kStopSignals) install(index++, sig, on_stop_signal);
  for (int sig : kCrashSignals) install(index++, sig, on_crash_signal);
  install(index++, kOtherSignals[0], on_resize_signal);
  install(index++, kOtherSignals[1], SIG_IGN);
  install(index++, kOtherSignals[2], on_job_stop_signal);
  install(index++, kOtherSignals[3], on_continue_signal);
}

void restore_handlers() {
  for (int i = 0; i < kHandledCount; ++i) ::sigaction(g_previous_signal[i], &g_previous[i], nullptr);
}

bool has_capability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1) && value[0] != '\0';
}

bool utf8_codeset() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

std::string capability(const char* name) { return has_capability(name) ? std::string(tigetstr(name)) : std::string(); }

std::string with_number(const char* name, int n) {
  if (!has_capability(name)) return {};
  const char* text = tiparm(tigetstr(name), n);
  return text != nullptr ? std::string(text) : std::string();
}

// The screen writer's control strings, when the terminal is one it can
// drive: ANSI cursor addressing, a pending wrap (or none) at the last
// column, and UTF-8 text.
std::unique_ptr<ScreenWriter> make_screen_writer(ColourDepth depth) {
  if (capability("cup") != "\x1b[%i%p1%d;%p2%dH" || !has_capability("sgr0") || !utf8_codeset()) return nullptr;
  if (tigetflag("am") > 0 && tigetflag("xenl") <= 0) return nullptr;
  TerminalCodes codes;
  const int colours = depth == ColourDepth::k16 ? 16 : depth == ColourDepth::k8 ? 8 : 0;
  for (int i = 0; i < colours; ++i) codes.foreground[static_cast<size_t>(i)] = with_number("setaf", i);
  for (int i = 0; i < 8 && colours > 0; ++i) codes.background[static_cast<size_t>(i)] = with_number("setab", i);
  codes.reset = capability("sgr0");
  codes.bold = capability("bold");
  codes.reverse = capability("rev");
  codes.underline = capability("smul");
  codes.clear = capability("clear");
  if (codes.clear.empty()) codes.clear = "\x1b[H\x1b[2J";
  codes.cursor_hide = capability("civis");
  codes.cursor_show = capability("cnorm");
  codes.scroll_region = capability("csr") == "\x1b[%i%p1%d;%p2%dr";
  codes.scroll_forward = with_number("indn", 1);
  codes.scroll_reverse = with_number("rin", 1);
  codes.scroll_anywhere = !codes.scroll_forward.empty() && !codes.scroll_reverse.empty();
  if (!codes.scroll_anywhere) {
    codes.scroll_forward = capability("ind");
    codes.scroll_reverse = capability("ri");
  }
  // tmux clears in the current background colour, as the terminals it runs
  // in do, though its terminfo entry does not say so.
  const char* term = std::getenv("TERM");
  codes.back_colour_erase = tigetflag("bce") > 0 || (term != nullptr && std::strncmp(term, "tmux", 4) == 0);
  return std::make_unique<ScreenWriter>(std::move(codes), depth);
}

void drain_wake_pipe() {
  char buffer[64];
  while (::read(g_wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

TerminalConsole::TerminalConsole() : printer_(PrinterDestination::from_environment()) {
  printer_.set_watch([this](int ms) { return watch_print_job(ms); });
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  clock_start_ns_ = static_cast<uint64_t>(ts.tv_sec) * 1000000000ULL + static_cast<uint64_t>(ts.tv_nsec);
  // Pauses end when asked, not up to the default 50 microseconds later: a
  // printout pauses before every line.
  ::prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
  invalidate(shown_);
  events_.reserve(64);
  unusable_ = true;

  if (g_instance) {
    error_ = "the terminal is already in use";
    return;
  }
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    error_ = "standard input and output must be a terminal";
    return;
  }
  if (::tcgetattr(STDIN_FILENO, &g_saved_termios) != 0) {
    error_ = std::strerror(errno);
    return;
  }
  // The locale says what the terminal shows and sends: CP437 goes out as
  // Unicode in a UTF-8 locale, otherwise in the locale's own character set
  // as far as it has the characters (build_glyphs), and typed text is read
  // in that set.
  std::setlocale(LC_ALL, "");
  if (!utf8_codeset()) decoder_.set_text_reader(read_locale_text);

  if (::pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    error_ = "the terminal cannot be set up: " + system_words(errno);
    return;
  }
  // Handlers first: ncurses then leaves these signals to us.
  g_stop_signal = 0;
  g_resized = 0;
  g_stop_asked = 0;
  g_continued = 0;
  install_handlers();

  errno = 0;
  curses_screen_ = newterm(nullptr, stdout, stdin);
  const int curses_error = errno;
  if (curses_screen_ != nullptr) set_term(curses_screen_);
  if (curses_screen_ == nullptr || !has_capability("cup")) {
    // Without a descriptor or memory the description cannot be read at
    // all: the type is blamed only when it was read and is unknown.
    const int shortage = curses_screen_ == nullptr ? resource_shortage(curses_error) : 0;
    error_ = terminal_setup_problem(std::getenv("TERM"), curses_screen_ != nullptr, shortage);
    if (curses_screen_ != nullptr) {
      endwin();
      ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
      delscreen(curses_screen_);
      curses_screen_ = nullptr;
    }
    restore_handlers();
    ::close(g_wake_pipe[0]);
    ::close(g_wake_pipe[1]);
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
    return;
  }
  g_instance = true;
  noecho();
  nonl();
  cbreak();
  // Input is read by us; curses must not look at it while updating.
  typeahead(-1);
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  // What curses sends on starting (alternate screen, cleared) goes out
  // before anything else, while the blank it clears to is the terminal's
  // own: with the colours set up first it would write every cell of a blank
  // screen before the first real one.
  wnoutrefresh(stdscr);
  doupdate();

  // NO_COLOR, set and not empty: the monochrome look, whatever the terminal can do.
  const char* no_color = std::getenv("NO_COLOR");
  const bool colour_wanted = no_color == nullptr || no_color[0] == '\0';
  if (colour_wanted && has_colors() && start_color() == OK) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    if (COLORS >= 16 && COLOR_PAIRS >= kPairsFor16) {
      depth_ = ColourDepth::k16;
    } else if (COLORS >= 8 && COLOR_PAIRS >= kPairsFor8) {
      depth_ = ColourDepth::k8;
    }
    const int fg_count = depth_ == ColourDepth::k16 ? 16 : depth_ == ColourDepth::k8 ? 8 : 0;
    for (int fg = 0; fg < fg_count; ++fg)
      for (int bg = 0; bg < 8; ++bg) {
        const int pair = pair_number(fg, bg);
        if (pair != 0) init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
      }
  }

  // Keys as keys: Ctrl+S/Q not flow control, Enter as 13, Ctrl+V and
  // Ctrl+\ delivered too; Ctrl+C still interrupts and Ctrl+Z stops the
  // program as a job (the terminal is given back first).
  struct termios modes {};
  if (::tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP));
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    modes.c_lflag |= ISIG;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  curs_set(0);
  shown_cursor_visible_ = 0;
  build_glyphs();
  writer_ = make_screen_writer(depth_);

  active_ = true;
  unusable_ = false;
  g_screen_active = 1;
  take_terminal_size();
}

TerminalConsole::~TerminalConsole() {
  restore();
  printer_.finish();
}

void TerminalConsole::build_glyphs() {
  const bool unicode = utf8_codeset();
  for (int b = 0; b < 256; ++b) {
    Glyph& glyph = glyphs_[b];
    const char32_t cp = cp437_to_unicode(static_cast<uint8_t>(b));
    glyph.ch = static_cast<wchar_t>(cp);
    glyph.attrs = 0;
    if (unicode || cp < 0x80) continue;
    // The locale's character set, when it has the character.
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    if (std::wcrtomb(bytes, static_cast<wchar_t>(cp), &state) != static_cast<size_t>(-1)) continue;
    // The terminal's line-drawing set; curses gives the ASCII look-alike
    // when the terminal has no such set.
    if (const char letter = acs_letter(static_cast<uint8_t>(b)); letter != 0) {
      const chtype acs = NCURSES_ACS(letter);
      if ((acs & A_CHARTEXT) != 0) {
        glyph.ch = static_cast<wchar_t>(acs & A_CHARTEXT);
        glyph.attrs = static_cast<unsigned>(acs & A_ATTRIBUTES);
        continue;
      }
    }
    glyph.ch = static_cast<wchar_t>(ascii_standin(static_cast<uint8_t>(b)));
  }
}

void TerminalConsole::restore() {
  if (!active_) return;
  active_ = false;
  if (g_screen_active != 0) give_terminal_back();
  delscreen(curses_screen_);
  curses_screen_ = nullptr;
  restore_handlers();
  ::close(g_wake_pipe[0]);
  ::close(g_wake_pipe[1]);
  g_wake_pipe[0] = g_wake_pipe[1] = -1;
  g_instance = false;
}

// --- screen ------------------------------------------------------------------

int TerminalConsole::set_video_mode(VideoMode mode) {
  if (mode != VideoMode::kStartMode) {
    const bool mono = mode == VideoMode::kMono80x25;
    if (mono != mono_forced_) {
      mono_forced_ = mono;
      repaint_ = true;
    }
  }
  return kScreenRows;
}

void TerminalConsole::take_terminal_size() {
  g_resized = 0;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  too_small_ = COLS < kScreenCols || LINES < kMinRows;
  shown_rows_ = LINES >= kScreenRows ? kScreenRows : kMinRows;
  erase();
  clearok(curscr, TRUE);
  repaint_ = true;
  notice_shown_ = false;
  if (writer_) writer_->forget();
}

void TerminalConsole::flush() {
  if (!active_) return;
  if (g_resized) take_terminal_size();
  if (too_small_) {
    if (!notice_shown_) draw_notice();
    return;
  }
  const int cursor_visible = screen_.cursor_visible() ? 1 : 0;
  const int cursor_row = std::clamp(screen_.cursor_screen_row(), 1, shown_rows_);
  const int cursor_col = std::clamp(screen_.cursor_screen_col(), 1, kScreenCols);
  const bool cursor_same = cursor_visible == shown_cursor_visible_ &&
                           (!cursor_visible || (cursor_row == shown_cursor_row_ && cursor_col == shown_cursor_col_));
  if (!repaint_ && screen_.generation() == shown_generation_ && cursor_same) return;
  if (writer_) {
    writer_->set_depth(depth());
    writer_->set_rows(shown_rows_);
    if (repaint_) writer_->forget();
    repaint_ = false;
    out_.clear();
    writer_->frame(screen_, CursorWanted{cursor_visible != 0, cursor_row, cursor_col}, out_);
    write_all(out_.data(), out_.size());
    shown_generation_ = screen_.generation();
    shown_cursor_visible_ = cursor_visible;
    shown_cursor_row_ = cursor_row;
    shown_cursor_col_ = cursor_col;
    return;
  }
  flush_curses(cursor_visible, cursor_row, cursor_col);
}

void TerminalConsole::flush_curses(int cursor_visible, int cursor_row, int cursor_col) {
  if (repaint_) {
    invalidate(shown_);
    repaint_ = false;
  }
  paint_runs();
  shown_generation_ = screen_.generation();
  if (cursor_visible) move(cursor_row - 1, cursor_col - 1);
  if (cursor_visible != shown_cursor_visible_) curs_set(cursor_visible);
  shown_cursor_visible_ = cursor_visible;
  shown_cursor_row_ = cursor_row;
  shown_cursor_col_ = cursor_col;
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalConsole::paint_runs() {
  const RunList list = diff_cells(shown_, screen_);
  const ColourDepth mode = depth();
  cchar_t line[kScreenCols];
  for (int r = 0; r < list.count; ++r) {
    const CellRun& run = list.runs[static_cast<size_t>(r)];
    if (run.row > shown_rows_) continue;
    for (int i = 0; i < run.length; ++i) {
      const Cell& cell = screen_.at(run.row, run.col + i);
      const bool blank = cell.ch == ' ' || cell.ch == 0 || cell.ch == 255;
      const CellStyle style = cell_style(cell.fg, cell.bg, blank, mode);
      const Glyph& glyph = glyphs_[cell.ch];
      attr_t attrs = static_cast<attr_t>(glyph.attrs);
      if (style.bold) attrs |= A_BOLD;
      if (style.reverse) attrs |= A_REVERSE;
      if (style.underline) attrs |= A_UNDERLINE;
      const wchar_t text[2] = {glyph.ch, L'\0'};
      setcchar(&line[i], text, attrs, static_cast<short>(style.pair), nullptr);
    }
    mvadd_wchnstr(run.row - 1, run.col - 1, line, run.length);
  }
}

void TerminalConsole::draw_notice() {
  const SizeNotice notice = layout_size_notice(COLS, LINES);
  if (writer_) {
    out_.clear();
    writer_->clear_for_text(out_);
    for (int i = 0; i < notice.count; ++i) {
      const NoticeLine& line = notice.lines[static_cast<size_t>(i)];
      writer_->text_at(line.row, line.col, line.text, out_);
    }
    write_all(out_.data(), out_.size());
    shown_cursor_visible_ = 0;
    notice_shown_ = true;
    repaint_ = true;
    return;
  }
  erase();
  for (int i = 0; i < notice.count; ++i) {
    const NoticeLine& line = notice.lines[static_cast<size_t>(i)];
    mvaddnstr(line.row, line.col, line.text.c_str(), static_cast<int>(line.text.size()));
  }
  curs_set(0);
  shown_cursor_visible_ = 0;
  wnoutrefresh(stdscr);
  doupdate();
  notice_shown_ = true;
  // The real screen must be sent in full once the terminal is big enough.
  repaint_ = true;
}

// --- input -------------------------------------------------------------------

void TerminalConsole::deliver(const std::vector<InputEvent>& events) {
  if (g_resized) take_terminal_size();
  for (const InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::kKey && event.key.ch == kRedrawKey && event.key.shift == 0) {
      // Whatever else wrote to the terminal is painted over.
      clearok(curscr, TRUE);
      repaint_ = true;
      notice_shown_ = false;
      continue;
    }
    // Under the size notice the screen is hidden: nothing typed or clicked
    // may act on it.
    if (too_small_) continue;
    switch (event.kind) {
      case InputEvent::Kind::kKey:
        if (keys_.size() < kMaxQueuedKeys) keys_.push(event.key);
        break;
      case InputEvent::Kind::kMenuKey:
        if (keys_.size() < kMaxQueuedKeys) keys_.push_menu_key();
        break;
      case InputEvent::Kind::kStandIn: keys_.note_stand_in(event.stand_in); break;
      case InputEvent::Kind::kMouse: take_mouse_report(event); break;
      case InputEvent::Kind::kWheel:
        if (mouse_present_ && event.mouse_col >= 1 && event.mouse_col <= kScreenCols && event.mouse_row >= 1 &&
            event.mouse_row <= shown_rows_)
          wheel_ = std::clamp(wheel_ + event.wheel, -kMaxWheelNotches, kMaxWheelNotches);
        break;
    }
  }
}

void TerminalConsole::take_mouse_report(const InputEvent& event) {
  if (!mouse_present_) return;
  MouseRaw state;
  if (!mouse_state_for_report(event.mouse_col, event.mouse_row, event.mouse_buttons, shown_rows_, mouse_min_y_,
                              mouse_max_y_, mouse_latest_, state))
    return;
  if ((state.buttons & 2) != 0 && (mouse_latest_.buttons & 2) == 0) ++right_presses_;
  mouse_queue_.push(state);
  mouse_latest_ = state;
}

void TerminalConsole::settle_mouse() {
  MouseRaw latest;
  if (mouse_queue_.take_latest(latest)) mouse_ = latest;
  mouse_latest_ = mouse_;
}

void TerminalConsole::read_available() {
  char buffer[512];
  // Bounded, so that a flood of input cannot keep the program here.
  for (int round = 0; round < 64; ++round) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      events_.clear();
      decoder_.feed(std::string_view(buffer, static_cast<size_t>(n)), now_ms(), events_);
      deliver(events_);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // End of input: the terminal is gone.
      if (g_stop_signal == 0) g_stop_signal = SIGHUP;
      return;
    }
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (::poll(&fd, 1, 0) <= 0 || (fd.revents & POLLIN) == 0) {
      if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && g_stop_signal == 0) g_stop_signal = SIGHUP;
      return;
    }
  }
}

bool TerminalConsole::pump_us(int64_t timeout_us) {
  just_waited_ = false;
  if (!active_) return false;
  if (decoder_.pending()) {
    const uint64_t now = now_ms();
    const uint64_t deadline = decoder_.deadline_ms();
    const int64_t until = deadline > now ? static_cast<int64_t>(std::min<uint64_t>(deadline - now, 1000)) * 1000 : 0;
    timeout_us = timeout_us < 0 ? until : std::min(timeout_us, until);
  }
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}};
  timespec wait{timeout_us / 1000000, static_cast<long>(timeout_us % 1000000) * 1000};
  const bool arrived = ::ppoll(fds, 2, timeout_us < 0 ? nullptr : &wait, nullptr) > 0;
  if (arrived) {
    if ((fds[1].revents & POLLIN) != 0) drain_wake_pipe();
    if ((fds[0].revents & POLLIN) != 0) {
      read_available();
    } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && g_stop_signal == 0) {
      g_stop_signal = SIGHUP;
    }
  }
  if (decoder_.pending() && now_ms() >= decoder_.deadline_ms()) {
    events_.clear();
    decoder_.flush_timeout(now_ms(), events_);
    deliver(events_);
  }
  return arrived;
}

PrinterDestination::Wait TerminalConsole::watch_print_job(int ms) {
  using Wait = PrinterDestination::Wait;
  if (g_stop_signal != 0 || terminating_ || unusable_) return Wait::kStop;
  if (!active_) {
    const timespec pause{0, static_cast<long>(ms) * 1000000L};
    ::nanosleep(&pause, nullptr);
    return Wait::kGoOn;
  }
  flush();
  pump(ms);
  if (g_stop_signal != 0) return Wait::kStop;
  if (keys_.take_through_escape()) return Wait::kCancel;
  if (right_presses_ != right_presses_before_job_) {
    // The press that cancels is not a click of the screen after the job.
    settle_mouse();
    return Wait::kCancel;
  }
  return Wait::kGoOn;
}

bool TerminalConsole::printer_write(const std::string& bytes) {
  if (!printing_) right_presses_before_job_ = right_presses_;
  printing_ = true;
  return printer_.write(bytes);
}

PrintOutcome TerminalConsole::printer_end_job() {
  printing_ = false;
  return printer_.end_job();
}

void TerminalConsole::check_signals() {
  if (terminating_) return;
  if (unusable_) {
    const std::string text = "fiscora: " + error_ + "\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    terminate(SIGHUP);
  }
  if (g_stop_signal != 0) terminate(g_stop_signal);
  if (g_stop_asked != 0) stop_as_job();
  if (g_continued != 0) take_terminal_again();
}

void TerminalConsole::give_terminal_back() {
  // Mouse reports off, plain attributes, the cursor shown, the normal screen
  // and the modes the terminal had before.
  if (mouse_reporting_) write_all(kMouseOff, sizeof kMouseOff - 1);
  mouse_reporting_ = false;
  if (writer_) {
    out_.clear();
    writer_->normal_attributes(out_);
    write_all(out_.data(), out_.size());
  }
  curs_set(1);
  endwin();
  g_screen_active = 0;
  // Without an alternate screen the program's screen would stay under the
  // shell's prompt.
  if (!has_capability("smcup") && has_capability("clear")) {
    putp(tigetstr("clear"));
    std::fflush(stdout);
  }
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_termios);
}

void TerminalConsole::stop_as_job() {
  g_stop_asked = 0;
  if (!active_) return;
  give_terminal_back();
  // Stopped as the default action of SIGTSTP would stop it, with the
  // terminal as it was before the program started.
  struct sigaction ours {};
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, &ours);
  g_stop_asked = 0;  // a second Ctrl+Z meanwhile asked for this same stop
  sigset_t only_stop;
  sigemptyset(&only_stop);
  sigaddset(&only_stop, SIGTSTP);
  sigset_t before;
  ::sigprocmask(SIG_UNBLOCK, &only_stop, &before);
  ::raise(SIGTSTP);
  // Here again after SIGCONT.
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);
  g_continued = 1;
  take_terminal_again();
}

void TerminalConsole::take_terminal_again() {
  g_continued = 0;
  if (!active_) return;
  // After a stop from outside (SIGSTOP) the shell may have set its own
  // modes and written over the screen; after stop_as_job the terminal is
  // the shell's. Either way the program's modes, the alternate screen and
  // the mouse reports are set again and everything is sent anew.
  reset_prog_mode();
  if (g_screen_active == 0) {
    if (writer_) {
      // The writer sends the whole screen itself: only the alternate
      // screen is asked for again.
      if (has_capability("smcup")) putp(tigetstr("smcup"));
    } else {
      // Back from endwin: curses starts again with its next update.
      clearok(curscr, TRUE);
      wnoutrefresh(stdscr);
      doupdate();
    }
    g_screen_active = 1;
  }
  curs_set(0);
  std::fflush(stdout);
  shown_cursor_visible_ = -1;
  if (mouse_present_) {
    write_all(kMouseOn, sizeof kMouseOn - 1);
    mouse_reporting_ = true;
  }
  take_terminal_size();
  flush();
}

void TerminalConsole::terminate(int signal_number) {
  terminating_ = true;
  if (on_terminate_) on_terminate_(signal_number);
  restore();
  printer_.finish();
  std::exit(128 + signal_number);
}

bool TerminalConsole::key_waiting() {
  check_signals();
  if (keys_.key_waiting()) return true;
  if (terminating_ || !active_) return false;
  // A menu-key press or mouse states still to be taken: no waiting.
  if (!keys_.empty() || !mouse_queue_.empty()) {
    pump(0);
    return keys_.key_waiting();
  }
  flush();
  // Idle, the program sleeps here until something happens; a held button
  // keeps the passes going, and something due on screen ends the sleep.
  int64_t wait_us = mouse_.buttons != 0 ? int64_t{kHeldButtonWaitMs} * 1000 : -1;
  if (wake_at_ms_ != 0) {
    const uint64_t now = now_us();
    const uint64_t due = wake_at_ms_ * 1000;
    const int64_t until = due > now ? static_cast<int64_t>(due - now) : 0;
    wait_us = wait_us < 0 ? until : std::min(wait_us, until);
  }
  pump_us(wait_us);
  // The wait took in everything the terminal had sent, mouse reports too.
  just_waited_ = true;
  check_signals();
  return keys_.key_waiting();
}

bool TerminalConsole::key_ready() {
  check_signals();
  if (keys_.key_waiting()) return true;
  if (terminating_ || !active_) return false;
  pump(0);
  check_signals();
  return keys_.key_waiting();
}

uint16_t TerminalConsole::shift_state() {
  check_signals();
  return keys_.shift_state();
}

int TerminalConsole::read_char() {
  for (;;) {
    check_signals();
    if (auto ch = keys_.read_char()) {
      settle_mouse();
      wheel_ = 0;
      return *ch;
    }
    // While terminating, or without a terminal, nothing more will come.
    if (terminating_ || !active_) return 27;
    pump(0);
    if (auto ch = keys_.read_char()) {
      settle_mouse();
      wheel_ = 0;
      return *ch;
    }
    flush();
    pump(-1);
  }
}

void TerminalConsole::discard_input(bool keep_pushed_back) {
  pump(0);
  keys_.discard(keep_pushed_back);
}

void TerminalConsole::pause_ms(int ms) {
  flush();
  // Pauses that follow one another closely keep a steady pace: each ends
  // one length after the end of the one before was due, so that the time
  // the system takes to wake the program does not add up over the lines of
  // a printout or the passes of a held button.
  const uint64_t length = static_cast<uint64_t>(std::max(ms, 0)) * 1000;
  const uint64_t start = now_us();
  uint64_t deadline = start + length;
  if (paced_until_us_ != 0 && start < paced_until_us_ + length) deadline = paced_until_us_ + length;
  paced_until_us_ = deadline;
  for (;;) {
    check_signals();
    const uint64_t now = now_us();
    if (now >= deadline || !active_ || terminating_) break;
    pump_us(static_cast<int64_t>(std::min<uint64_t>(deadline - now, 1000000)));
    if (g_resized || repaint_) flush();
  }
  settle_mouse();
}

int TerminalConsole::mouse_wheel() {
  const int notches = wheel_;
  wheel_ = 0;
  return notches;
}

uint64_t TerminalConsole::now_us() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t ns = static_cast<uint64_t>(ts.tv_sec) * 1000000000ULL + static_cast<uint64_t>(ts.tv_nsec);
  return (ns - clock_start_ns_) / 1000ULL;
}

uint64_t TerminalConsole::now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t ns = static_cast<uint64_t>(ts.tv_sec) * 1000000000ULL + static_cast<uint64_t>(ts.tv_nsec);
  return (ns - clock_start_ns_) / 1000000ULL;
}

// --- mouse -------------------------------------------------------------------

int TerminalConsole::mouse_reset() {
  mouse_present_ = false;
  mouse_queue_.clear();
  mouse_latest_ = mouse_;
  wheel_ = 0;
  mouse_visibility_ = -1;
  if (!active_) return 0;
  const char* no_mouse = std::getenv("FISCORA_NO_MOUSE");
  if (no_mouse != nullptr && no_mouse[0] != '\0' && std::strcmp(no_mouse, "0") != 0) return 0;
  // Terminals that can report the mouse say so with the kmous capability.
  // The Linux console's entry has it too, for a mouse daemon that speaks
  // neither any-motion tracking nor SGR reports: no mouse there.
  if (!has_capability("kmous")) return 0;
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strncmp(term, "linux", 5) == 0) return 0;
  if (!mouse_reporting_) write_all(kMouseOn, sizeof kMouseOn - 1);
  mouse_reporting_ = true;
  mouse_present_ = true;
  return 3;
}

void TerminalConsole::mouse_show() {
  if (mouse_present_ && mouse_visibility_ < 0) ++mouse_visibility_;
}

void TerminalConsole::mouse_hide() {
  if (mouse_present_) --mouse_visibility_;
}

MouseRaw TerminalConsole::mouse_read() {
  check_signals();
  if (!mouse_present_) return MouseRaw{};
  flush();
  // Polled keys and mouse come back to back: right after a wait for a key
  // a second look at the terminal finds nothing new. Each look costs a
  // system call, which is most of what an idle page costs.
  if (!just_waited_) pump(0);
  just_waited_ = false;
  MouseRaw next;
  if (mouse_queue_.pop(mouse_, next)) mouse_ = next;
  return mouse_;
}

void TerminalConsole::mouse_set_position(int x, int y) {
  if (!mouse_present_) return;
  mouse_.x = std::clamp(x, 0, kScreenCols * 8 - 1);
  mouse_.y = std::clamp(y, mouse_min_y_, mouse_max_y_);
  if (mouse_queue_.empty()) mouse_latest_ = mouse_;
}

void TerminalConsole::mouse_set_vertical_range(int min_y, int max_y) {
  if (min_y > max_y) std::swap(min_y, max_y);
  mouse_min_y_ = std::max(min_y, 0);
  mouse_max_y_ = std::max(max_y, mouse_min_y_);
  mouse_.y = std::clamp(mouse_.y, mouse_min_y_, mouse_max_y_);
}

// --- diskette ----------------------------------------------------------------

uint8_t TerminalConsole::disk_read_sector(int /*drive*/, int /*track*/, int /*head*/, int /*sector*/) {
  // No diskette drives here: the drive check always succeeds.
  return 0;
}

}  // namespace fiscora::platform
