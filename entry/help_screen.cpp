/*
 * Builds the text of the help window for four screens and hands it to the window code. A title and
 * a fixed table of key lines are chosen by screen; on an entry page, lines about the field under
 * the cursor can follow the table. Those field lines are wrapped here into a label column and a
 * text column, while table lines go through exactly as written. Nothing is kept between calls.
 */
#include "entry/help_screen.h"

#include <iterator>

#include "screen/help_window.h"
#include "screen/input.h"

namespace fiscora::entry {

namespace {

// These lines are not wrapped on the way to the window, so a new or longer one has to be fitted by
// hand. The explanations start at column 16, the same width the field lines use for their labels.
constexpr const char* kMainMenuLines[] = {
    "Up, Down        the item above or below (round from the last)",
    "Enter           choose the item shown in white",
    "P I C D T F Q   choose an item by its letter in parentheses",
    "Left button     press on an item, release on it to choose it",
    "Ctrl+L          draw the whole screen again",
    "F2 or ?         this help",
    "",
    "The five sections take the entries of the return; (F)orms figures",
    "the return and shows Form 1040, Schedules A, B and D, and the",
    "Worksheets form, Schedules SE and EIC and Form 6251 when it needs",
    "them; (Q)uit offers to save the entries.",
};

// The question mark is not offered here because on an entry page it is an ordinary character that
// starts typing into the field.
constexpr const char* kSectionPageLines[] = {
    "Arrows, Enter   move between the fields (Enter: the next field)",
    "any other key   starts typing into the field under the cursor;",
    "                Enter keeps it, Backspace deletes, Escape leaves it",
    "Escape          the next form of the page, then the next page",
    "F1              print this page",
    "F10 (or F9)     menu mode: the tabs, and Main for the main menu",
    "Left button     on a field: go there; on a tab: open its page",
    "Right button    as Escape",
    "Ctrl+L          draw the whole screen again",
    "F2              this help",
};

constexpr const char* kMenuModeLines[] = {
    "Left, Right     move the highlight over the tabs",
    "Enter           open the highlighted tab",
    "letters         open a tab by its letter shown in white",
    "M               Main: back to the main menu",
    "F10 (or F9)     leave menu mode, back to where you were",
    "F2 or ?         this help",
    "",
    "The mouse chooses tabs outside menu mode: click a tab.",
};

constexpr const char* kViewerLines[] = {
    "Up, Down        scroll one line",
    "Page Up, Down   scroll a screenful (21 lines)",
    "Home, End       the top of the form, its last screenful",
    "Escape          the next form the return needs; the last one stays",
    "F1              print the form shown",
    "F10 (or F9)     menu mode: choose a form, or Main for the main menu",
    "Left button     a tab: that form; a scroll arrow: a line; the bar",
    "                above or below its block: a screenful; held, it",
    "                repeats after 0.4 s every 50 ms",
    "Right button    as Escape",
    "Wheel           three lines a notch",
    "Ctrl+L          draw the whole screen again",
    "F2 or ?         this help",
};

// A label column and a text that goes on below the label column when it
// is longer than the rest of the line.
constexpr size_t kLabelWidth = 16;
constexpr size_t kLineRoom = static_cast<size_t>(screen::kHelpWidth - 2);

// Appends one or more lines; only the first carries the label, the others have 16 blanks in its
// place. The room beside the label must be above zero, or the loop would take nothing off the text
// and never end.
void add_labelled(std::vector<std::string>& lines, std::string_view label, std::string_view text) {
  std::string line(label);
  line.resize(kLabelWidth, ' ');
  const size_t room = kLineRoom - kLabelWidth;
  for (;;) {
    if (text.size() <= room) {
      lines.push_back(line + std::string(text));
      return;
    }
    size_t cut = text.rfind(' ', room);
    // Without a usable blank the word is split at the full room; a cut of 0 would add an empty
    // line and make no progress.
    if (cut == std::string_view::npos || cut == 0) cut = room;
    lines.push_back(line + std::string(text.substr(0, cut)));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // Text that ended in blanks leaves nothing over, and no empty line is added for it.
    if (text.empty()) return;
    line.assign(kLabelWidth, ' ');
  }
}

// The length comes from the array itself, so a table can grow without a count to adjust.
template <size_t N>
std::vector<std::string> lines_of(const char* const (&lines)[N]) {
  return std::vector<std::string>(std::begin(lines), std::end(lines));
}

}  // namespace

// Callers pass false where a typed question mark has to remain input.
bool is_help_key(int key, bool question_mark_too) {
  return key == screen::kKeyF2 || (question_mark_too && key == '?');
}

std::string_view help_title(HelpFor screen) {
  switch (screen) {
    case HelpFor::kMainMenu: return " Help: the main menu ";
    case HelpFor::kSectionPage: return " Help: an entry page ";
    case HelpFor::kMenuMode: return " Help: menu mode (the tabs) ";
    case HelpFor::kViewer: return " Help: the forms ";
  }
  return " Help ";
}

// The field is looked at for the entry page only. A null field or an empty caption, as for a field
// the page does not define, leaves just the key lines.
std::vector<std::string> help_lines(HelpFor screen, const FieldHelp* field) {
  switch (screen) {
    case HelpFor::kMainMenu: return lines_of(kMainMenuLines);
    case HelpFor::kMenuMode: return lines_of(kMenuModeLines);
    case HelpFor::kViewer: return lines_of(kViewerLines);
    case HelpFor::kSectionPage: break;
  }
  std::vector<std::string> lines = lines_of(kSectionPageLines);
  if (field != nullptr && !field->caption.empty()) {
    lines.emplace_back();
    add_labelled(lines, "This field", field->caption);
    add_labelled(lines, "Goes to", field->goes_to);
    if (!field->kind.empty()) add_labelled(lines, "It takes", field->kind);
  }
  return lines;
}

void show_help(screen::Toolkit& tk, HelpFor screen, const FieldHelp* field) {
  screen::show_help_window(tk, help_title(screen), help_lines(screen, field));
}

void show_main_menu_help(screen::Toolkit& tk) { show_help(tk, HelpFor::kMainMenu); }

}  // namespace fiscora::entry
