#include "forms/form_viewer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "entry/help_screen.h"
#include "entry/section_editor.h"
#include "entry/tab_bar.h"
#include "forms/form_printing.h"
#include "forms/form_table.h"
#include "forms/printout_title.h"
#include "screen/drawing.h"
#include "screen/held_button.h"
#include "screen/input.h"
#include "screen/passing_message.h"
#include "screen/printer_check.h"
#include "tax/compute_section.h"

namespace fiscora::forms {

namespace {

constexpr int16_t kSelectionPersonal = 0;
constexpr int16_t kSelectionMainMenu = 6;
constexpr int kMessageLineWidth = 74;
constexpr int kScreenMessageRow = 24;

// The form window: screen rows 3..23, columns 3..78. Window column c shows
// template column c, so columns 1..76 of a line are visible.
constexpr int kFormTop = 3;
constexpr int kFormLeft = 3;
constexpr int kFormBottom = 23;
constexpr int kFormRight = 78;
constexpr int kFormRows = kFormBottom - kFormTop + 1;
constexpr int kVisibleColumns = kFormRight - kFormLeft + 1;
// The top line stops where the last window row shows the line before the end mark.
constexpr int kWindowLines = kFormRows + 1;

// The scroll bar in screen column 80.
constexpr int kScrollColumn = 80;
constexpr int kUpArrowRow = 2;
constexpr int kDownArrowRow = 24;
constexpr int kTrackTop = 3;
constexpr int kTrackBottom = 23;
constexpr int kThumbStep = 20;  // lines per thumb row
constexpr int kWheelLines = 3;  // lines per notch of the mouse wheel
constexpr uint8_t kUpArrow = 24;
constexpr uint8_t kDownArrow = 25;
constexpr uint8_t kThumb = 219;
constexpr uint8_t kTrack = 176;

constexpr int kFormColour = 0;
constexpr int kHighlightColour = 1;
constexpr int kFormBackground = 7;
constexpr int kLineClearBackground = 6;

// A sheet row's "Total" keeps the form colour.
constexpr int kTotalCol = 57;
constexpr std::string_view kTotalWord = "Total";

class Viewer {
 public:
  Viewer(screen::Toolkit& tk, const store::FieldStore& store, tax::ComputationResults& results,
         int16_t& selection, const char* template_dir, FilledForm& form)
      : tk_(tk), store_(store), results_(results), selection_(selection), dir_(template_dir), form_(form) {}

  int run() {
    screen::set_standard_window(tk_);
    screen::clear_line(tk_, screen::kMessageRow, kMessageLineWidth);
    screen::message_line(tk_, screen::kMessageRow, kLoadingMessage);
    screen::set_full_window(tk_);
    tk_.drawing.window_background = kLineClearBackground;
    entry::tab_bar(tk_, tabs_, entry::kFormsTabGroup, entry::kTabBarNormal, 0);

    // The entries the computation needs, as the last personal information
    // stage left them.
    if (std::strncmp(results_.taxpayer_ssn.data(), "99", results_.taxpayer_ssn.size()) == 0 ||
        results_.filing_status == 0) {
      screen::set_full_window(tk_);
      const int length = screen::message_line(tk_, kScreenMessageRow, entry::kStartCheckMessage);
      if (tk_.console.read_char() == 0) (void)tk_.console.read_char();
      screen::clear_line(tk_, kScreenMessageRow, length);
      screen::set_standard_window(tk_);
      selection_ = kSelectionPersonal;
      return 0;
    }

    screen::set_full_window(tk_);
    set_colour(kFormColour);
    put_cell(kUpArrowRow, kUpArrow);
    put_cell(kTrackTop, kThumb);
    for (int row = kTrackTop + 1; row <= kTrackBottom; ++row) put_cell(row, kTrack);
    put_cell(kDownArrowRow, kDownArrow);

    tax::compute_all(store_, results_);
    // Wheel turns made before the viewer opened are not its to act on.
    (void)screen::mouse_wheel(tk_);

    form_index_ = 0;
    Next next = Next::kLoading;
    for (;;) {
      switch (next) {
        case Next::kLoading: next = load(); break;
        case Next::kDrawing: next = draw(); break;
        case Next::kWaiting: next = wait_pass(); break;
        case Next::kLeave: return 0;
      }
    }
  }

 private:
  enum class Next { kLoading, kDrawing, kWaiting, kLeave };

  void set_colour(int colour) {
    tk_.drawing.current_text_colour = static_cast<int16_t>(colour);
    tk_.screen().set_text_color(colour);
  }

  // A character of the scroll bar; the text window is the full screen.
  void put_cell(int row, uint8_t ch) {
    tk_.screen().go_to(row, kScrollColumn);
    tk_.screen().put_char(ch);
  }

  void form_window() {
    auto& scr = tk_.screen();
    scr.set_window(kFormTop, kFormLeft, kFormBottom, kFormRight);
    scr.set_background(kFormBackground);
    set_colour(kFormColour);
  }

  // The help line, or the first time in the run the hint in its place.
  void help_line() {
    if (!tk_.hints.viewer_shown) {
      tk_.hints.viewer_shown = true;
      screen::show_until_key(tk_, kViewerHint, kFormHelpLine, kViewerHintMs);
    } else {
      screen::drop_passing_message(tk_);
      screen::message_line(tk_, screen::kMessageRow, kFormHelpLine);
    }
    form_window();
  }

  int max_top() const { return std::max(0, form_.lines.line_count - kWindowLines); }

  // The characters of a template line that the window shows from column
  // `col` on, at most `width`; lines past the template and the end mark
  // show nothing.
  std::string_view shown(int line, int col, int width) const {
    const TemplateBuffer& lines = form_.lines;
    if (line >= lines.line_count || lines.is_end_mark(line)) return {};
    const std::string_view text = lines.line(line);
    const int last = std::min(static_cast<int>(text.size()), kVisibleColumns + 1);
    if (col < 1 || col >= last || width <= 0) return {};
    return text.substr(static_cast<size_t>(col), static_cast<size_t>(std::min(width, last - col)));
  }

  Next load() {
    screen::set_standard_window(tk_);
    screen::clear_line(tk_, screen::kMessageRow, kMessageLineWidth);
    screen::message_line(tk_, screen::kMessageRow, kLoadingMessage);
    if (form_index_ == kLeaveForms) {
      selection_ = kSelectionMainMenu;
      return Next::kLeave;
    }
    screen::clear_line(tk_, screen::kMessageRow, kMessageLineWidth);
    if (load_form(form_index_, dir_, store_, results_, form_) != 0) {
      // The form stays empty; the viewer goes on with it.
      std::array<char, 80> message{};
      std::snprintf(message.data(), message.size(), " *** Cannot open the form file %s *** ",
                    kFormTable[static_cast<size_t>(form_index_)].template_file);
      screen::message_line(tk_, screen::kMessageRow, message.data());
      form_window();
    } else {
      help_line();
    }
    top_ = 0;
    screen::pointer_show(tk_);
    return Next::kDrawing;
  }

  Next draw() {
    auto& scr = tk_.screen();
    screen::pointer_hide(tk_);
    scr.set_background(kFormBackground);
    set_colour(kFormColour);
    std::array<char, kVisibleColumns> row{};
    for (int r = 1; r <= kFormRows; ++r) {
      row.fill(' ');
      const std::string_view text = shown(top_ + r - 1, 1, kVisibleColumns);
      std::copy(text.begin(), text.end(), row.begin());
      scr.go_to(r, 1);
      scr.write(std::string_view(row.data(), row.size()));
    }
    const HighlightTable& highlights = form_.highlights;
    for (int i = 0; i < highlights.count; ++i) {
      const HighlightArea& area = highlights.areas[static_cast<size_t>(i)];
      if (area.line < top_ || area.line > top_ + kFormRows - 1) continue;
      const int r = area.line - top_ + 1;
      set_colour(kHighlightColour);
      scr.go_to(r, area.col);
      scr.write(shown(area.line, area.col, area.width));
      if (area.sheet_row && shown(area.line, kTotalCol, static_cast<int>(kTotalWord.size())) == kTotalWord) {
        set_colour(kFormColour);
        scr.go_to(r, kTotalCol);
        scr.write(kTotalWord);
      }
    }
    set_colour(kFormColour);
    screen::pointer_show(tk_);

    const int thumb = top_ / kThumbStep + kTrackTop;
    if (thumb != thumb_row_) {
      screen::pointer_hide(tk_);
      screen::set_full_window(tk_);
      set_colour(kFormColour);
      put_cell(thumb_row_, kTrack);
      put_cell(thumb, kThumb);
      form_window();
      thumb_row_ = thumb;
      screen::pointer_show(tk_);
    }
    return Next::kWaiting;
  }

  bool line_up() {
    if (top_ <= 0) return false;
    --top_;
    return true;
  }
  bool line_down() {
    if (top_ >= max_top()) return false;
    ++top_;
    return true;
  }
  bool page_up() {
    if (top_ == 0) return false;
    top_ = top_ > kFormRows ? top_ - kFormRows : 0;
    return true;
  }
  bool page_down() {
    const int last = max_top();
    if (top_ >= last) return false;
    top_ = std::min(top_ + kFormRows, last);
    return true;
  }
  // Home and End: the first line, and the last screenful (where Page Down stops).
  bool to_first() {
    if (top_ == 0) return false;
    top_ = 0;
    return true;
  }
  bool to_last() {
    if (top_ >= max_top()) return false;
    top_ = max_top();
    return true;
  }

  // Escape and the right button: the next form the return needs; the last
  // one stays.
  Next next_form() {
    for (int next = form_index_ + 1; next <= kLastForm; ++next) {
      if (!form_needed(next, results_)) continue;
      screen::pointer_hide(tk_);
      form_index_ = next;
      return Next::kLoading;
    }
    return Next::kDrawing;
  }

  // A tab chosen: its form, " Main ", or for a form the return does not
  // need a message and the form shown stays.
  Next choose_form(int j) {
    if (j < kForms && !form_needed(j, results_)) {
      std::array<char, 80> message{};
      std::snprintf(message.data(), message.size(), " *** This return needs no %s *** ", form_title(j));
      screen::set_standard_window(tk_);
      screen::clear_line(tk_, screen::kMessageRow, kMessageLineWidth);
      screen::message_line(tk_, screen::kMessageRow, message.data());
      form_window();
      return Next::kDrawing;
    }
    screen::pointer_hide(tk_);
    form_index_ = j;
    return Next::kLoading;
  }

  // One pass of the waiting loop: at most one key and one mouse state. A
  // pass that moved the form draws it before its pause, so that what the
  // key or the button did shows at once; the pause then paces the next
  // pass.
  Next wait_pass() {
    const int before = top_;
    const int key = screen::read_key_code(tk_);
    if (entry::is_help_key(key, true)) {
      entry::show_help(tk_, entry::HelpFor::kViewer);
      return Next::kWaiting;
    }
    switch (key) {
      case screen::kKeyUp:
        if (!line_up()) return Next::kWaiting;
        break;
      case screen::kKeyDown:
        if (!line_down()) return Next::kWaiting;
        break;
      case screen::kKeyPageUp:
        if (!page_up()) return Next::kWaiting;
        break;
      case screen::kKeyPageDown:
        if (!page_down()) return Next::kWaiting;
        break;
      case screen::kKeyHome:
        if (!to_first()) return Next::kWaiting;
        break;
      case screen::kKeyEnd:
        if (!to_last()) return Next::kWaiting;
        break;
      case screen::kMenuKey: {
        const int chosen = menu_mode();
        if (chosen >= 0) return choose_form(chosen);
        form_window();
        return Next::kDrawing;
      }
      case screen::kKeyEscape: return next_form();
      case screen::kKeyF1: print(); break;
      default: break;
    }

    // The last reported state counts in every pass, so that a held button
    // repeats its action, at the keyboard's pace.
    screen::MouseEvent event;
    if (screen::mouse_poll(tk_, event)) mouse_ = event;
    const bool button_due = screen::held_button_due(held_, mouse_.buttons, tk_.console.now_ms());
    // The wheel scrolls three lines a notch, within the same limits.
    if (const int notches = screen::mouse_wheel(tk_); notches != 0) {
      top_ = std::clamp(top_ + notches * kWheelLines, 0, max_top());
      if (top_ != before) return Next::kDrawing;
    }
    if (!button_due) {
      // nothing to do for the mouse in this pass
    } else if (mouse_.buttons == 1) {
      if (mouse_.row == 1) {
        const int j = entry::tab_at_column(entry::kFormsTabGroup, mouse_.col);
        if (j >= 0) return choose_form(j);
      } else if (mouse_.col == kScrollColumn) {
        if (mouse_.row == kUpArrowRow) {
          line_up();
        } else if (mouse_.row == kDownArrowRow) {
          line_down();
        } else if (mouse_.row > kUpArrowRow && mouse_.row < kDownArrowRow) {
          if (mouse_.row > thumb_row_) page_down();
          if (mouse_.row < thumb_row_) page_up();
        }
      }
    } else if (mouse_.buttons == 2) {
      return next_form();
    }
    if (top_ != before) draw();
    tk_.console.pause_ms(kPassPauseMs);
    return Next::kWaiting;
  }

  static int to_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

  // The tabs chosen from the keyboard: the tab chosen, or -1 when the menu
  // key left menu mode. The menu key is reported once per press, so there
  // is no release to wait for.
  int menu_mode() {
    constexpr int kGroup = entry::kFormsTabGroup;
    const int last = entry::last_tab(kGroup);
    int h = 0;
    entry::tab_bar(tk_, tabs_, kGroup, entry::kTabBarMenu, 0);
    for (;;) {
      int key = screen::read_key_code(tk_);
      if (key == screen::kKeyNone) continue;
      if (entry::is_help_key(key, true)) {
        entry::show_help(tk_, entry::HelpFor::kMenuMode);
        continue;
      }
      if (key == screen::kMenuKey) {
        entry::tab_bar(tk_, tabs_, kGroup, entry::kTabBarNormal, 0);
        return -1;
      }
      const entry::Tab& current = entry::kTabTable[kGroup].tabs[static_cast<size_t>(h)];
      if (key == screen::kKeyEnter) key = static_cast<unsigned char>(current.label[current.hot]);
      if (key == screen::kKeyRight && h < last) {
        entry::tab_bar(tk_, tabs_, kGroup, entry::kTabBarMenu, static_cast<int16_t>(++h));
      } else if (key == screen::kKeyLeft && h > 0) {
        entry::tab_bar(tk_, tabs_, kGroup, entry::kTabBarMenu, static_cast<int16_t>(--h));
      }
      if (key < 1 || key > 255) continue;
      for (int j = 0; j <= last; ++j) {
        const entry::Tab& tab = entry::kTabTable[kGroup].tabs[static_cast<size_t>(j)];
        if (to_lower(key) != to_lower(static_cast<unsigned char>(tab.label[tab.hot]))) continue;
        entry::tab_bar(tk_, tabs_, kGroup, entry::kTabBarNormal, 0);
        screen::set_standard_window(tk_);
        screen::pointer_hide(tk_);
        return j;
      }
    }
  }

  // The form on the printer, one print job; the printer is checked before
  // every line, and Escape stops (a print command's job is cancelled).
  void print() {
    const int heading = heading_start(form_index_);
    screen::set_standard_window(tk_);
    const int ready = screen::printer_check(tk_);
    help_line();
    if (ready != 0) return;

    platform::Console& con = tk_.console;
    screen::set_standard_window(tk_);
    con.printer_name_job({form_title(form_index_), name_on_form(form_index_, form_.lines)});
    std::string bytes;
    for (int line = 0; line < form_.lines.line_count; ++line) {
      screen::clear_line(tk_, screen::kMessageRow, kMessageLineWidth);
      screen::message_line(tk_, screen::kMessageRow, kFormPrintingMessage);
      if (screen::printer_check(tk_) != 0) break;
      if (screen::read_key_code_at_once(tk_) == screen::kKeyEscape) {
        con.printer_cancel_job();
        break;
      }
      bytes.clear();
      append_print_line(form_.lines, heading, line, bytes);
      if (!con.printer_write(bytes)) break;
    }
    if (screen::end_print_job(tk_, kFormHelpLine)) {
      help_line();
    } else {
      form_window();
    }
  }

  screen::Toolkit& tk_;
  const store::FieldStore& store_;
  tax::ComputationResults& results_;
  int16_t& selection_;
  const char* dir_;
  FilledForm& form_;
  entry::TabBarState tabs_;
  int form_index_ = 0;
  int top_ = 0;
  int thumb_row_ = kTrackTop;
  screen::MouseEvent mouse_{};
  screen::HeldButton held_;
};

}  // namespace

int form_viewer(screen::Toolkit& tk, const store::FieldStore& store, tax::ComputationResults& results,
                int16_t& current_selection, const char* template_dir) {
  FilledForm form;
  Viewer viewer(tk, store, results, current_selection, template_dir, form);
  const int result = viewer.run();
  screen::drop_passing_message(tk);
  return result;
}

}  // namespace fiscora::forms
