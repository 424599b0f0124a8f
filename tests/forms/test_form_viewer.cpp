// The form viewer on the in-memory console: entry check, drawing with the
// highlight pass, scrolling by keys and the scroll bar, held buttons,
// switching forms by Escape, tabs and menu mode, and printing.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "forms/form_printing.h"
#include "forms/form_table.h"
#include "forms/form_viewer.h"
#include "platform/memory_console.h"
#include "screen/drawing.h"
#include "screen/input.h"
#include "screen/printer_check.h"
#include "tests/forms/forms_fixture.h"
#include "tests/support/screen_checks.h"

namespace fiscora::forms {
namespace {

using testing::ScratchDir;

constexpr int kUp = 328, kDown = 336, kPageUp = 329, kPageDown = 337, kMenu = 552, kF1 = 315, kEscape = 27;
constexpr int kEnter = 13, kRight = 333;

// The in-memory console with a printer whose status follows a script, one
// entry per query (the last entry stays); it notes the clock at every write
// to the printer and the first window row at every pause.
struct TestConsole : platform::MemoryConsole {
  std::vector<uint8_t> printer_statuses;
  std::vector<uint64_t> write_times;
  std::vector<std::string> rows_at_pauses;
  std::vector<uint64_t> pause_times;
  void pause_ms(int ms) override {
    rows_at_pauses.push_back(text_at(3, 3, 76));
    pause_times.push_back(now_ms());
    MemoryConsole::pause_ms(ms);
  }
  int printer_queries = 0;
  bool printer_write(const std::string& bytes) override {
    write_times.push_back(now_ms());
    return MemoryConsole::printer_write(bytes);
  }
  uint8_t printer_status() override {
    ++printer_queries;
    if (printer_statuses.empty()) return MemoryConsole::printer_status();
    return printer_statuses[std::min(static_cast<size_t>(printer_queries - 1), printer_statuses.size() - 1)];
  }
};

bool testing_colours(const platform::MemoryConsole& con, int row, int col, int length, int fg, int bg) {
  return ::fiscora::testing::colours_are(con, row, col, length, fg, bg);
}

// A template whose line i reads "<tag>-<i>" from column 1 and is otherwise
// blank; the lines `marks` are page marks.
std::string numbered_template(const std::string& tag, int lines, const std::set<int>& marks = {}) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::string line = (marks.contains(i) ? "^" : " ") + tag + "-" + std::to_string(i);
    text += line + std::string(78 - line.size(), ' ') + "\n";
  }
  return text + "^^\n";
}

struct FormViewer : ::testing::Test {
  TestConsole con;
  screen::Toolkit tk{con};
  testing::Return ret;
  ScratchDir scratch;
  int16_t selection = 5;
  bool exhausted = false;

  void SetUp() override {
    con.screen().set_wrap(false);
    con.set_idle_limit(40);
    screen::MouseEvent event;
    screen::mouse_position(tk, event);  // the mouse is set up before anything is scripted
    ret.single_taxpayer();
    tax::compute_section(0, *ret.store, ret.results);
    templates({230, 100, 80, 305});
  }
  // The four schedules' templates of `lines` lines; the Worksheets form,
  // Schedules SE and EIC and Form 6251 get 40.
  void templates(std::array<int, 4> lines) {
    const char* tags[] = {"F1040", "SCHA", "SCHB", "SCHD", "WKS", "SCHSE", "SCHEIC", "F6251"};
    static_assert(std::size(tags) == kForms);
    for (int f = 0; f < kForms; ++f) {
      const int count = f < 4 ? lines[static_cast<size_t>(f)] : 40;
      scratch.write(kFormTable[static_cast<size_t>(f)].template_file, numbered_template(tags[f], count));
    }
  }
  void keys(std::initializer_list<int> codes) {
    for (int code : codes) con.push_code(code);
  }
  // Runs the viewer until it returns or the script is used up.
  void run() {
    try {
      EXPECT_EQ(form_viewer(tk, *ret.store, ret.results, selection, scratch.dir().c_str()), 0);
    } catch (const platform::ScriptExhausted&) {
      exhausted = true;
    }
  }
  // The filled-in form as the viewer holds it.
  FilledForm form(int index) {
    FilledForm f;
    load_form(index, scratch.dir().c_str(), *ret.store, ret.results, f);
    return f;
  }
  std::string row(int screen_row) const { return con.text_at(screen_row, 3, 76); }
  // True when the window shows form `index` from line `top`, every row.
  ::testing::AssertionResult shows(int index, int top) {
    const FilledForm f = form(index);
    for (int r = 0; r < 21; ++r) {
      std::string expected(76, ' ');
      const std::string_view line = f.lines.line(top + r);
      if (top + r < f.lines.line_count && !f.lines.is_end_mark(top + r))
        expected = std::string(line.substr(1, 76));
      if (row(3 + r) != expected)
        return ::testing::AssertionFailure() << "row " << 3 + r << ": \"" << row(3 + r) << "\" expected \""
                                             << expected << "\"";
    }
    return ::testing::AssertionSuccess();
  }
  int thumb_row() const {
    int found = 0;
    for (int r = 3; r <= 23; ++r) {
      const uint8_t ch = con.screen().at(r, 80).ch;
      if (ch == 219) found = found == 0 ? r : -1;
      else if (ch != 176) return -2;
    }
    return found;
  }
  int fg(int screen_row, int col) const { return con.screen().at(screen_row, col).fg; }
  // The message line where the help line stands, centred in the standard text window.
  std::string help_line_shown() const {
    const int length = static_cast<int>(std::string_view(kFormHelpLine).size());
    return con.text_at(24, (76 - length) / 2 + 3, length);
  }
};

TEST_F(FormViewer, EntryCheckSendsTheUserToPersonalInformation) {
  ret.set(1, 0, 0, 0, 3, "1,000.00");  // wages the computation would take
  const tax::ComputationResults stage0 = ret.results;
  for (int missing = 0; missing < 2; ++missing) {
    tax::ComputationResults before;  // no stage run: the number is still "99"
    if (missing == 1) {
      before = stage0;
      before.filing_status = 0;
    }
    ret.results = before;
    selection = 5;
    con.type("x");
    run();
    EXPECT_FALSE(exhausted);
    EXPECT_EQ(selection, 0);
    EXPECT_EQ(ret.results.income_lines[0], 0.0);  // nothing computed
    EXPECT_FALSE(con.keys_left());                // the key was waited for
    EXPECT_EQ(con.text_at(24, 1, 80), std::string(80, ' '));  // the message is cleared again
  }
}

TEST_F(FormViewer, OpensForm1040WithTabBarScrollBarAndHighlights) {
  run();
  EXPECT_TRUE(exhausted);
  EXPECT_EQ(con.text_at(1, 8, 7), " F1040 ");  // margin 5, start 2, from screen column 2
  EXPECT_EQ(con.text_at(1, 71, 6), " Main ");
  // The first form of the run shows the hint in the help line's place.
  const int hint_length = static_cast<int>(std::string_view(kViewerHint).size());
  EXPECT_EQ(con.text_at(24, (76 - hint_length) / 2 + 3, hint_length), kViewerHint);
  EXPECT_EQ(con.screen().at(2, 80).ch, 24);
  EXPECT_EQ(con.screen().at(24, 80).ch, 25);
  EXPECT_EQ(thumb_row(), 3);
  EXPECT_TRUE(shows(0, 0));
  EXPECT_EQ(con.text_at(9, 5, 4), "JOHN");
  // Form text black on light grey, the areas of the highlight table blue.
  EXPECT_TRUE(testing_colours(con, 3, 3, 76, 0, 7));
  EXPECT_TRUE(testing_colours(con, 9, 5, 20, 1, 7));  // line 6 from column 3, 20 wide
  EXPECT_EQ(fg(9, 4), 0);
  EXPECT_EQ(fg(9, 25), 0);
  EXPECT_TRUE(testing_colours(con, 9, 60, 11, 1, 7));  // the number
}

TEST_F(FormViewer, ScrollLimitsOfTheKeys) {
  struct Case {
    int lines;  // before the end mark
    std::vector<int> codes;
    int top;
  };
  const std::vector<Case> cases = {
      {21, {kDown, kPageDown, kDown}, 0},             // 22 lines with the end mark: no scrolling
      {100, {kPageDown, kPageDown, kPageDown}, 63},
      {100, {kPageDown, kPageDown, kPageDown, kPageDown, kPageDown}, 79},  // line 99 in the last row
      {100, {kPageDown, kPageDown, kPageDown, kPageDown, kPageUp}, 58},
      {100, {kPageDown, kDown, kPageUp}, 1},          // from 22
      {100, {kPageDown, kPageUp, kPageUp}, 0},        // from 21
      {100, {kDown, kDown, kDown, kPageUp, kUp}, 0},  // from 3
      // End stops where Page Down stops; Home goes back to the top.
      {100, {screen::kKeyEnd}, 79},
      {100, {screen::kKeyEnd, kPageDown, kDown, kUp}, 78},
      {100, {kPageDown, kPageDown, screen::kKeyHome}, 0},
      {100, {screen::kKeyEnd, screen::kKeyHome, kUp}, 0},
      {21, {screen::kKeyEnd, kDown}, 0},
  };
  for (const Case& c : cases) {
    templates({c.lines, 100, 80, 305});
    for (int code : c.codes) con.push_code(code);
    exhausted = false;
    run();
    EXPECT_TRUE(exhausted);
    EXPECT_TRUE(shows(0, c.top)) << c.lines << " lines, " << c.codes.size() << " keys";
  }
}

TEST_F(FormViewer, ThumbMovesEveryTwentyLines) {
  struct Case {
    int downs;
    int thumb;
  };
  for (const Case& c : {Case{19, 3}, Case{20, 4}, Case{39, 4}, Case{40, 5}}) {
    for (int i = 0; i < c.downs; ++i) con.push_code(kDown);
    run();
    EXPECT_EQ(thumb_row(), c.thumb) << c.downs;
  }
}

TEST_F(FormViewer, ScrollBarArrowsAndTrack) {
  struct Case {
    std::vector<std::array<int, 3>> mouse;  // column, row, buttons
    int top;
  };
  const std::vector<Case> cases = {
      {{{80, 24, 1}}, 79},                           // held on the down arrow: to the end
      {{{80, 24, 1}, {80, 24, 0}, {80, 2, 1}, {80, 2, 0}}, 0},
      {{{80, 10, 1}, {80, 10, 0}}, 21},              // below the thumb: a page down
      {{{80, 10, 1}}, 79},                           // held: page by page until the end
      {{{80, 23, 1}, {80, 23, 0}, {80, 4, 1}, {80, 4, 0}}, 21},  // the thumb row itself does nothing
      {{{80, 23, 1}, {80, 23, 0}, {80, 23, 1}, {80, 23, 0}, {80, 3, 1}, {80, 3, 0}}, 21},  // above: a page up
      {{{79, 24, 1}, {80, 24, 3}, {80, 24, 4}}, 0},  // not the arrow, not the left button alone
  };
  templates({100, 100, 80, 305});
  con.set_idle_limit(400);  // a held button polls without new input, 6 s of the clock
  for (const Case& c : cases) {
    con.push_mouse_cell(1, 12, 0);  // the button of the case before released
    for (const auto& m : c.mouse) con.push_mouse_cell(m[0], m[1], m[2]);
    exhausted = false;
    run();
    EXPECT_TRUE(exhausted);
    EXPECT_TRUE(shows(0, c.top)) << c.mouse.size() << " states";
  }
}

TEST_F(FormViewer, EscapeAndTheRightButtonAdvanceAndStopAtScheduleD) {
  keys({kEscape});
  run();
  EXPECT_TRUE(shows(1, 0));
  keys({kEscape, kEscape, kEscape, kEscape, kEscape});
  run();
  EXPECT_TRUE(exhausted);
  EXPECT_EQ(selection, 5);
  EXPECT_TRUE(shows(3, 0));
  // Held, the right button goes on one form per pass and stays on Schedule D.
  con.push_mouse_cell(40, 12, 2);
  run();
  EXPECT_TRUE(shows(3, 0));
  EXPECT_EQ(selection, 5);
}

TEST_F(FormViewer, TabClicksChooseFormsReloadAndLeave) {
  // " SchedB " at columns 23..30 (margin 5, start 17), the current form
  // again from the top, " Main " at 71..76.
  con.push_mouse_cell(26, 1, 1);
  con.push_mouse_cell(26, 1, 0);
  run();
  EXPECT_TRUE(shows(2, 0));
  EXPECT_TRUE(testing_colours(con, 5, 3, 76, 1, 7));  // Schedule B's name line, in full

  keys({kPageDown});
  con.push_mouse_cell(1, 12, 0);  // read with the key; the click comes in the next pass
  con.push_mouse_cell(10, 1, 1);
  con.push_mouse_cell(10, 1, 0);
  run();
  EXPECT_TRUE(shows(0, 0));

  exhausted = false;
  con.push_mouse_cell(72, 1, 1);
  con.push_mouse_cell(72, 1, 0);
  run();
  EXPECT_FALSE(exhausted);
  EXPECT_EQ(selection, 6);
  EXPECT_LT(con.mouse_visibility(), 0);  // the pointer is hidden on the way out
}

TEST_F(FormViewer, MenuModeChoosesByHotLetterOrEnter) {
  struct Case {
    std::vector<int> codes;
    int form;  // -1: left the viewer
  };
  const std::vector<Case> cases = {
      {{kMenu, 'd'}, 3},
      {{kMenu, 'B'}, 2},
      {{kMenu, kRight, kEnter}, 1},
      {{kMenu, kEscape, kMenu, kEscape}, 1},  // Escape does nothing in menu mode; after it, the next form
      {{kMenu, 'm'}, -1},
      {{kMenu, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kEnter}, -1},  // the last Right stays on Main
  };
  for (const Case& c : cases) {
    selection = 5;
    exhausted = false;
    for (int code : c.codes) con.push_code(code);
    run();
    if (c.form < 0) {
      EXPECT_FALSE(exhausted) << c.codes.size();
      EXPECT_EQ(selection, 6);
    } else {
      EXPECT_TRUE(exhausted);
      EXPECT_TRUE(shows(c.form, 0)) << c.codes.size();
      EXPECT_TRUE(testing_colours(con, 1, 24, 7, 0, 7));  // the tab bar drawn normally again
    }
  }
}

TEST_F(FormViewer, TheHintGivesWayToTheHelpLineAfterAKeyOrFiveSeconds) {
  keys({kDown});
  run();
  EXPECT_EQ(help_line_shown(), kFormHelpLine);
  // Once a run: the next viewer shows the help line at once.
  run();
  EXPECT_EQ(help_line_shown(), kFormHelpLine);
  tk.hints = screen::FirstTimeHints{};
  con.set_idle_limit(450);  // more than five seconds of passes
  run();
  EXPECT_EQ(help_line_shown(), kFormHelpLine);
}

TEST_F(FormViewer, TheWheelScrollsThreeLinesANotchWithinTheLimits) {
  struct Case {
    std::vector<int> notches;  // one turn per 100 ms
    int top;
  } cases[] = {
      {{1}, 3}, {{2}, 6}, {{1, 1, -1}, 3}, {{-1}, 0}, {{3, -5}, 0}, {{80}, 209},  // 230 lines and the end mark: at most 209
  };
  for (const Case& c : cases) {
    uint64_t at = con.now_ms() + 100;
    for (int n : c.notches) {
      con.turn_wheel_at(at, n);
      at += 100;
    }
    con.set_idle_limit(40 + static_cast<int>(c.notches.size()) * 10);
    run();
    EXPECT_TRUE(shows(0, c.top)) << c.notches.size() << " " << c.notches[0];
  }
  // Turns made before the viewer opened do nothing.
  con.turn_wheel(5);
  run();
  EXPECT_TRUE(shows(0, 0));
}

TEST_F(FormViewer, F1PrintsTheFormAsOneJob) {
  templates({60, 100, 30, 305});
  scratch.write("SCHEDB92.TMP", numbered_template("SCHB", 30, {15, 25}));
  keys({kEscape, kEscape, kPageDown, kF1});
  run();
  ASSERT_EQ(con.print_jobs().size(), 1u);
  std::string expected;
  ASSERT_TRUE(print_form_text(2, scratch.dir().c_str(), *ret.store, ret.results, expected));
  EXPECT_EQ(con.print_jobs()[0], expected);
  EXPECT_NE(expected.find("\f\n\n SCHB-4 "), std::string::npos);
  EXPECT_TRUE(shows(2, 9));  // the form stays where it was
  EXPECT_EQ(help_line_shown(), kFormHelpLine);
}

TEST_F(FormViewer, AMoveIsOnScreenBeforeThePassPauses) {
  // Keys and a held button on the down arrow: each pass that moves the form
  // shows the new top line by the time it pauses.
  keys({kDown, kDown, kPageDown});
  run();
  ASSERT_GE(con.rows_at_pauses.size(), 3u);
  EXPECT_EQ(con.rows_at_pauses[0].substr(0, 8), "F1040-1 ");
  EXPECT_EQ(con.rows_at_pauses[1].substr(0, 8), "F1040-2 ");
  EXPECT_EQ(con.rows_at_pauses[2].substr(0, 8), "F1040-23");

  con.rows_at_pauses.clear();
  con.push_mouse_cell(80, 24, 1);
  run();
  ASSERT_GE(con.rows_at_pauses.size(), 2u);
  EXPECT_EQ(con.rows_at_pauses[0].substr(0, 8), "F1040-1 ");
  EXPECT_EQ(con.rows_at_pauses[1].substr(0, 8), "F1040-1 ");  // the repeat waits
}

// A button held on the down arrow scrolls once at the press, again 0.4 s
// later and then every 50 ms, by the console's clock however often the
// loop passes: at a pass at time t after the press, 1 + the number of
// repeats due by then (at 400, 450, 500 ... ms).
TEST_F(FormViewer, AHeldButtonRepeatsAtTheKeyboardsPace) {
  templates({300, 100, 80, 305});
  con.set_idle_limit(80);  // 80 passes of the clock after the press: over a second
  con.push_mouse_cell(80, 24, 1);
  run();
  ASSERT_GE(con.pause_times.size(), 60u);
  const uint64_t pressed = con.pause_times[0];
  ASSERT_GT(con.pause_times.back() - pressed, 1000u);
  const FilledForm filled = form(0);
  for (size_t i = 0; i < con.pause_times.size(); ++i) {
    const uint64_t t = con.pause_times[i] - pressed;
    const uint64_t lines = 1 + (t >= 400 ? 1 + (t - 400) / 50 : 0);
    EXPECT_EQ(con.rows_at_pauses[i], filled.lines.line(static_cast<int>(lines)).substr(1, 76)) << t << " ms";
  }
}

// A click held 0.3 s, over twenty passes, and released: one line, on the
// left button on the track one page, on the right button one form.
TEST_F(FormViewer, AShortClickActsOnce) {
  templates({300, 100, 80, 305});
  struct Case {
    int col, row, buttons;
    int form, top;
  };
  for (const Case& c : {Case{80, 24, 1, 0, 1}, Case{80, 20, 1, 0, 21}, Case{40, 12, 2, 1, 0}}) {
    SCOPED_TRACE(c.row);
    con.pause_times.clear();
    for (int pass = 0; pass < 20; ++pass) con.push_mouse_cell(c.col, c.row, c.buttons);
    con.push_mouse_cell(c.col, c.row, 0);
    run();
    ASSERT_GE(con.pause_times.size(), 20u);
    EXPECT_LE(con.pause_times[19] - con.pause_times[0], 399u);
    EXPECT_TRUE(shows(c.form, c.top));
  }
}

// F2 or ? in the viewer, and in its menu mode: their help windows; closed
// again, the form is where it was and the keys after it scroll on.
TEST_F(FormViewer, HelpWindowsOfTheViewerAndItsMenuModeCloseAsTheyWere) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    const char* title;
    const char* line;
  } cases[] = {
      {"viewer, F2", {kPageDown, screen::kKeyF2}, " Help: the forms ", "Home, End       the top of the form, its last screenful"},
      {"viewer, ?", {'?'}, " Help: the forms ", "F1              print the form shown"},
      // Escape goes on past Schedule D to the Worksheets form and Schedule SE.
      {"viewer, Escape's line", {'?'}, " Help: the forms ",
       "Escape          the next form the return needs; the last one stays"},
      {"menu mode, ?", {kMenu, kRight, '?'}, " Help: menu mode (the tabs) ", "M               Main: back to the main menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int code : c.keys) con.push_code(code);
    run();
    EXPECT_TRUE(exhausted);
    const std::string shown = ::fiscora::testing::screen_rows(con);
    EXPECT_NE(shown.find(c.title), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.line), std::string::npos) << shown;
  }
  struct Closing {
    std::vector<int> plain;
    std::vector<int> with_help;
  } closings[] = {
      {{kPageDown, kDown}, {kPageDown, screen::kKeyF2, kEscape, kDown}},
      {{kDown, kMenu, kRight}, {kDown, kMenu, '?', screen::kKeyF2, kRight}},
  };
  for (const Closing& c : closings) {
    for (int code : c.plain) con.push_code(code);
    run();
    const auto expected = ::fiscora::testing::screen_state(con);
    for (int code : c.with_help) con.push_code(code);
    run();
    EXPECT_TRUE(::fiscora::testing::screen_state(con) == expected) << ::fiscora::testing::screen_rows(con);
  }
}

TEST_F(FormViewer, PrintingWaitsOnlyForThePrinterPauses) {
  // The look for Escape between lines must not wait for input: from line
  // to line the clock moves by exactly one printer check.
  const uint64_t check_start = con.now_ms();
  ASSERT_EQ(screen::printer_check(tk), 0);
  const uint64_t one_check = con.now_ms() - check_start;
  ASSERT_GT(one_check, 0u);
  keys({kF1});
  run();
  ASSERT_EQ(con.write_times.size(), 231u);  // 230 lines and the end mark
  for (size_t i = 1; i < con.write_times.size(); ++i)
    ASSERT_EQ(con.write_times[i] - con.write_times[i - 1], one_check) << "line " << i;
}

TEST_F(FormViewer, PrintingStopsAtEscapeOrWhenThePrinterIsGivenUp) {
  // Escape while the lines go out: what was printed stays, nothing is added.
  keys({kF1});
  con.push_code_at(con.now_ms() + 60, kEscape);
  run();
  ASSERT_EQ(con.print_jobs().size(), 1u);
  std::string full;
  ASSERT_TRUE(print_form_text(0, scratch.dir().c_str(), *ret.store, ret.results, full));
  const std::string& job = con.print_jobs()[0];
  EXPECT_GT(job.size(), 0u);
  EXPECT_LT(job.size(), full.size());
  EXPECT_EQ(full.substr(0, job.size()), job);
  EXPECT_TRUE(shows(0, 0));

  // To a print command, Escape between the lines cancels the job: nothing
  // of it is printed, and the message line says so.
  con.set_job_sent_to(platform::PrintedTo::kCommand);
  keys({kF1});
  con.push_code_at(con.now_ms() + 60, kEscape);
  run();
  EXPECT_NE(con.text_at(24, 1, 80).find(" *** Print job cancelled *** "), std::string::npos) << con.text_at(24, 1, 80);
  EXPECT_TRUE(shows(0, 0));
  con.set_job_sent_to(platform::PrintedTo::kUnknown);
  const size_t jobs = con.print_jobs().size();

  // A printer that is not ready, and Escape at its message: nothing at all.
  con.set_printer_status(0);
  keys({kF1, kEscape});
  run();
  EXPECT_EQ(con.print_jobs().size(), jobs);
  EXPECT_TRUE(shows(0, 0));
}

TEST_F(FormViewer, AFormWhoseTemplateIsMissingShowsEmpty) {
  std::filesystem::remove(scratch.path / "F104092.TMP");
  run();
  EXPECT_TRUE(exhausted);
  EXPECT_TRUE(shows(0, 0));
  EXPECT_EQ(row(3), std::string(76, ' '));
  EXPECT_NE(con.text_at(24, 1, 80).find("F104092.TMP"), std::string::npos);
  keys({kDown, kPageDown, kF1, kEscape});
  run();
  EXPECT_TRUE(shows(1, 0));
  EXPECT_TRUE(con.print_jobs().empty());
}

TEST_F(FormViewer, ScheduleASheetRowsAreBlueButTheirTotalWord) {
  templates({230, 30, 80, 305});
  ret.set(3, 9, 0, 0, 0, "UNION DUES");
  ret.set(3, 9, 0, 0, 1, "500.00");
  ret.set(3, 9, 0, 0, 16, "500.00");
  keys({kEscape, kPageDown});
  run();
  EXPECT_TRUE(shows(1, 12));  // 34 lines: the title at 30, the row at 31
  EXPECT_EQ(con.text_at(22, 9, 10), "UNION DUES");
  EXPECT_TRUE(testing_colours(con, 22, 3, 56, 1, 7));
  EXPECT_EQ(con.text_at(22, 59, 5), "Total");
  EXPECT_TRUE(testing_colours(con, 22, 59, 5, 0, 7));
  EXPECT_TRUE(testing_colours(con, 22, 64, 13, 1, 7));
  EXPECT_TRUE(testing_colours(con, 21, 3, 76, 0, 7));  // the title line
}

}  // namespace
}  // namespace fiscora::forms

namespace fiscora::forms {
namespace {

// Business income: Schedule SE and the Worksheets form follow Schedule D.
TEST_F(FormViewer, EscapeGoesOnToTheWorksheetsAndScheduleSEWhenTheReturnNeedsThem) {
  ret.set(1, 3, 0, 0, 3, "30,000.00");
  keys({kEscape, kEscape, kEscape, kEscape});
  run();
  EXPECT_TRUE(exhausted);
  EXPECT_TRUE(shows(kWorksheetsForm, 0));
  keys({kEscape, kEscape, kEscape, kEscape, kEscape, kEscape});
  run();
  EXPECT_TRUE(shows(kScheduleSEForm, 0));  // and stays there
}

// " SchedSE " at columns 51..59 (margin 5, start 45): without
// self-employment tax the tab says so and the form shown stays.
TEST_F(FormViewer, TheTabOfAFormTheReturnDoesNotNeedSaysSo) {
  con.push_mouse_cell(58, 1, 1);
  con.push_mouse_cell(58, 1, 0);
  run();
  EXPECT_TRUE(exhausted);
  EXPECT_TRUE(shows(0, 0));
  EXPECT_NE(con.text_at(24, 1, 80).find(" *** This return needs no Schedule SE *** "), std::string::npos)
      << con.text_at(24, 1, 80);
}

// A head of household with a child of 12 and wages of 10,000: Escape goes
// on through the Worksheets form to Schedule EIC, past Schedule SE, and
// stays there; " 6251 " (columns 65..70, margin 5, start 59) says the
// return needs no Form 6251.
TEST_F(FormViewer, EscapeGoesOnToScheduleEicAndForm6251IsNotNeeded) {
  ret.personal(1, 0, "");
  ret.personal(1, 3, "X");
  ret.personal(2, 2, "KIM PUBLIC");
  ret.personal(2, 6, "12");
  ret.personal(2, 23, "1980");
  ret.set(1, 0, 0, 0, 3, "10,000.00");
  keys({kEscape, kEscape, kEscape, kEscape});
  run();
  EXPECT_TRUE(shows(kWorksheetsForm, 0));
  keys({kEscape, kEscape, kEscape, kEscape, kEscape, kEscape});
  run();
  EXPECT_TRUE(shows(kScheduleEICForm, 0));
  EXPECT_EQ(ret.results.tax_lines[tax::tax_line::earned_income_credit], 1324);
  con.push_mouse_cell(67, 1, 1);
  con.push_mouse_cell(67, 1, 0);
  run();
  EXPECT_TRUE(shows(0, 0));
  EXPECT_NE(con.text_at(24, 1, 80).find(" *** This return needs no Form 6251 *** "), std::string::npos)
      << con.text_at(24, 1, 80);
}

}  // namespace
}  // namespace fiscora::forms
