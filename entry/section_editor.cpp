/*
 * Runs the entry of one section. run calls run_page for one page after another; run_page picks
 * person and copy, draws them and hands over to field_loop, which moves between fields and edits
 * them until a navigation code ends the pass. That code goes back to run_page, which turns it into
 * the next copy, person or page, or the end. Accepted entries go straight into the field store,
 * and the results decide whether the editor may start and whether the spouse is shown.
 */
#include "entry/section_editor.h"

#include <cstring>
#include <string_view>

#include "entry/field_input.h"
#include "entry/field_navigation.h"
#include "entry/field_rules.h"
#include "entry/page_copy.h"
#include "entry/page_printout.h"
#include "entry/tab_bar.h"
#include "screen/drawing.h"
#include "screen/line_input.h"
#include "screen/passing_message.h"
#include "tax/compute_section.h"

namespace fiscora::entry {

namespace {

constexpr int kMessageLineWidth = 74;
constexpr int kQuestionAnswerColumn = 55;
constexpr int kPageTextLines = 16;
constexpr char kEscape = 27;

// The comparison includes the end of the text, so a number that merely begins with 99 is not taken
// for the missing one.
bool is_no_value(const tax::SsnText& ssn) { return std::strncmp(ssn.data(), "99", ssn.size()) == 0; }

// Lives for one call of section_editor. It holds references to the caller's objects; selection_ is
// the caller's own variable, so writing it reports the next screen.
class Editor {
 public:
  Editor(screen::Toolkit& tk, store::FieldStore& store, tax::ComputationResults& results, int16_t& selection,
         int16_t section, FieldBeingTyped* typing)
      : tk_(tk), store_(store), results_(results), selection_(selection), section_(section), typing_(typing) {}

  int run() {
    // Personal Information is exempt because the number and filing status that the check wants are
    // entered there.
    if (section_ != kPersonalSection && !start_check()) return 0;
    set_up_screen();
    int page = 0;
    for (;;) {
      page = run_page(page);
      if (page < 0) return 0;
    }
  }

 private:
  int pages() const { return store::kPagesPerSection[section_]; }
  int copies() const { return store::kCopiesPerSection[section_]; }

  // The spouse's copies are shown on a joint return with a spouse number.
  bool spouse_shown() const {
    return store::kPersonsPerSection[section_] == 2 && !is_no_value(results_.spouse_ssn) &&
           results_.filing_status == 2;
  }

  bool start_check() {
    if (!is_no_value(results_.taxpayer_ssn) && results_.filing_status != 0) return true;
    screen::set_standard_window(tk_);
    const int length = screen::message_line(tk_, screen::kMessageRow, kStartCheckMessage);
    // Any key: a function or cursor key comes as 0 and its scan code.
    if (tk_.console.read_char() == 0) (void)tk_.console.read_char();
    screen::clear_line(tk_, screen::kMessageRow, length);
    selection_ = kPersonalSection;
    return false;
  }

  void set_up_screen() {
    tk_.drawing.window_background = 6;
    // tab_bar leaves its one-row window current, so the standard window has to be set after it.
    tab_bar(tk_, tabs_, section_, kTabBarNormal, 0);
    screen::set_standard_window(tk_);
    screen::prepare_window(tk_, 15, 7, kPageTop, 13, kPageLeft, 69);
  }

  // Shows the pages from `page` on until the user leaves through a tab:
  // the page a tab opens, or -1 when the editor is done.
  int run_page(int page) {
    // Set when the user refused a further copy on the last page and is sent back one copy. That
    // copy can be empty too, and without the flag the question would come up again at once.
    bool declined = false;
    int person = 0;
    int copy = 0;
    for (;;) {
      const PageCopy values(store_, section_, page, person, copy);
      // The rules run over these pages before the copy is tested for being empty and drawn, so
      // both steps see what the rules leave in it.
      if (section_ == kPersonalSection && page >= 2 && page <= 4)
        for (int f = 0; f < values.field_count(); ++f) field_rules(tk_, values, results_, f, amount_format_);

      // The first copy is shown without asking. With copy 2 empty and the answer not y, the editor
      // goes to the spouse's first copy, else to the next page, else back to copy 1.
      if (values.empty() && copy != 0 && !declined) {
        screen::message_line(tk_, screen::kMessageRow, kAnotherCopyQuestion);
        const char answer = screen::yes_no_prompt(tk_, screen::kMessageRow, kQuestionAnswerColumn, 'y', kEscape, 'n');
        if (answer != 'y') {
          if (person == 0 && spouse_shown()) {
            person = 1;
            copy = 0;
          } else if (page < pages() - 1) {
            return page + 1;
          } else {
            --copy;
            declined = true;
          }
          continue;
        }
      }
      declined = false;
      screen::clear_line(tk_, screen::kMessageRow, kMessageLineWidth);

      draw(values);
      const int result = field_loop(values);
      // Done before the result is looked at, so the results are up to date also when the user
      // leaves through a tab.
      if (section_ == kPersonalSection) tax::compute_section(0, store_, results_);
      screen::clear_line(tk_, screen::kMessageRow, kMessageLineWidth);

      if (result >= kNavigationTab && result < kNavigationPrint) {
        const int k = result - kNavigationTab;
        // A tab number beyond the section's tabs is ignored and the same copy is shown again.
        if (k >= kTabTable[section_].count) continue;
        const int tab_page = kTabTable[section_].tabs[k].page;
        if (tab_page == kMainTabPage || tab_page < 0 || tab_page >= pages()) {
          screen::clear_line(tk_, screen::kMessageRow, kMessageLineWidth);
          selection_ = kSelectionMainMenu;
          return -1;
        }
        // Person and copy are local to run_page, so a page opened from a tab starts with the
        // taxpayer's first copy.
        return tab_page;
      }
      // Next: the following copy, the spouse, the next page; the last copy
      // of the last page is shown again.
      if (copy < copies() - 1) {
        ++copy;
      } else if (person == 0 && spouse_shown()) {
        person = 1;
        copy = 0;
      } else if (page < pages() - 1) {
        return page + 1;
      }
    }
  }

  void draw(const PageCopy& values) {
    auto& scr = tk_.screen();
    tk_.drawing.current_text_colour = 0;
    scr.set_text_color(0);
    scr.set_background(7);
    for (int i = 0; i < kPageTextLines; ++i) {
      if (i == kPageTextLines - 1) scr.set_background(6);
      scr.set_text_color(0);
      // The screen text goes first and the values on top of it; the other way round the text would
      // cover them.
      put_clipped(tk_, kPageTop + i, kPageLeft, values.screen_line(i));
    }
    screen::draw_logo(tk_);
    tk_.drawing.current_text_colour = 1;
    scr.set_text_color(1);
    scr.set_background(7);
    for (int f = 0; f < values.field_count(); ++f) {
      // Has to precede the read of the value, since field 0 is refreshed from the results at each
      // drawing.
      if (section_ == kIncomeSection && f == 0) values.set(0, person_ssn(results_, values.person));
      const std::string_view value = values.value(f);
      if (value.empty() || value == "0.00") continue;
      put_value(tk_, values, f, value);
    }
  }

  // The help line, or the first time in the run the hint in its place.
  void show_help_line() {
    // A message still standing for its time or until a key is not overwritten by the help line.
    if (screen::passing_message_active(tk_)) return;
    if (!tk_.hints.entry_shown) {
      tk_.hints.entry_shown = true;
      screen::show_until_key(tk_, kEntryHint, kHelpLine, kHintMs);
      return;
    }
    screen::message_line(tk_, screen::kMessageRow, kHelpLine);
  }

  int field_loop(const PageCopy& values) {
    const int first = values.first();
    const int last = values.last();
    // -1 means that no field is chosen yet; field_navigation is given it as it is, without the
    // step to the next field.
    int current = -1;
    const int help_length = static_cast<int>(std::strlen(kHelpLine));
    while (current < kNavigationNext) {
      show_help_line();
      // After field 2 navigation resumes at field 3; on the last field it stays there.
      if (current != -1 && current < last) ++current;
      current = field_navigation(tk_, tabs_, store_, section_, static_cast<int16_t>(values.page),
                                 static_cast<int16_t>(current));
      if (current == kNavigationPrint) {
        entry_page_printout(tk_, values, results_);
        // The print code is used up here and does not reach run_page; navigation starts over with
        // no field chosen.
        current = -1;
        continue;
      }
      // A navigation code ends the loop, while a field outside the page's range is passed over
      // without being edited.
      if (current >= kNavigationNext || current < first || current > last) continue;
      if (edit(values, current)) screen::clear_line(tk_, screen::kMessageRow, help_length);
    }
    return current;
  }

  // Edits field f; true when an entry was stored.
  bool edit(const PageCopy& values, int f) {
    const int type = values.type(f);
    const char* name = type_name(type);
    // field_input works in screen coordinates, not window ones: a field at row 4, column 10 is
    // typed at screen row 11, column 15.
    const int row = kWindowTop + kPageTop - 1 + values.row(f);
    const int col = kWindowLeft + kPageLeft - 1 + values.col(f);
    int result;
    // Stays active through repeated input after a refused amount and is switched off once the
    // input is over, whatever its outcome.
    if (typing_ != nullptr) *typing_ = FieldBeingTyped{true, section_, values.page, values.person, values.copy, f};
    const bool negatives = accepts_negative_amounts(section_, values.page, f);
    for (;;) {
      result = field_input(tk_, input_results_, amount_format_, name, row, col, values.length(f), negatives);
      // Only an accepted negative amount in a field that takes none repeats the input; it is
      // refused before anything is stored.
      if (result != 0 || type != store::kAmount || negatives || amount_format_.last_amount >= 0) break;
      screen::show_until_key(tk_, kRefusedNegative, kHelpLine);
    }
    if (typing_ != nullptr) typing_->active = false;
    if (result != 0) {
      // Nothing was stored: the field shows its value again, not what the
      // input left in its place.
      show_field(tk_, values, f);
      return false;
    }
    values.set(f, accepted_text(input_results_, name));
    // Runs after the value is stored, because the rules get the page copy and the field number,
    // not the typed text.
    field_rules(tk_, values, results_, f, amount_format_);
    return true;
  }

  screen::Toolkit& tk_;
  store::FieldStore& store_;
  tax::ComputationResults& results_;
  int16_t& selection_;
  int16_t section_;
  FieldBeingTyped* typing_;
  // The field input's accepted texts and the formatter of amounts and
  // totals, for as long as the editor runs.
  FieldInputResults input_results_;
  // Shared by the field input and the rules; edit reads the last amount from it to check the sign.
  AmountFormat amount_format_;
  // Passed to tab_bar and to field_navigation, so both work on the same record of what the bar
  // shows.
  TabBarState tabs_;
};

}  // namespace

// Numbers count from 0: on Income this is the fourth page, fields 3 to 6. edit uses the answer
// both for the input and for its own check of the sign.
bool accepts_negative_amounts(int section, int page, int field) {
  if (section == kIncomeSection) return page == 3 && field >= 3 && field <= 6;
  if (section == 2) return (page == 4 || page == 5) && (field == 2 || field == 3);
  return false;
}

int section_editor(screen::Toolkit& tk, store::FieldStore& store, tax::ComputationResults& results,
                   int16_t& current_selection, int16_t section, FieldBeingTyped* typing) {
  // The section indexes the tab table and the store's tables, so a number outside them is turned
  // away before an Editor exists.
  if (section < 0 || section >= store::kSections) {
    current_selection = kSelectionMainMenu;
    return 0;
  }
  // This value remains unless the start check fails or the user leaves through a tab to the main
  // menu.
  current_selection = section;
  const int result = Editor(tk, store, results, current_selection, section, typing).run();
  // The entry hint can still be waiting for its key or its time when the editor ends.
  screen::drop_passing_message(tk);
  return result;
}

}  // namespace fiscora::entry
