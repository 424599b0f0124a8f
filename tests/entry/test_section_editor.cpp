#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "entry/field_input.h"
#include "entry/page_printout.h"
#include "entry/section_editor.h"
#include "entry/tab_bar.h"
#include "entry_fixture.h"
#include "screen/printer_check.h"

namespace fiscora::entry {
namespace {


constexpr int kEscape = 27;
constexpr int kMenuKey = 552;
constexpr int kRight = 333;
constexpr int kLeft = 331;
constexpr int kTab = 9;
constexpr int kF1 = 315;

struct EditorTest : testing::DeliveredPagesFixture {
  // Runs the editor until it returns (true) or waits for input the script
  // does not hold (false); the screen then shows where it waited.
  bool run(int section, std::vector<int> keys = {}) {
    for (int key : keys) con.push_code(key);
    selection = static_cast<int16_t>(section);
    try {
      EXPECT_EQ(section_editor(tk, *store, results, selection, static_cast<int16_t>(section)), 0);
      return true;
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
  }
  std::string shown(int section, int page, int f, int length) {
    const PageLayout layout{store.get(), section, page};
    return screen_text(7 + layout.row(f), 5 + layout.col(f), length);
  }
  // The page's first screen text line is on screen.
  bool page_shown(int section, int page) {
    const PageLayout layout{store.get(), section, page};
    return screen_text(7, 5, 40) == std::string(layout.screen_line(0).substr(0, 40));
  }
  std::string message() { return screen_text(24, 3, 76); }
  bool question_shown() { return screen_text(24, 23, 35) == kAnotherCopyQuestion; }
  bool help_shown() { return screen_text(24, 8, 66) == kHelpLine; }
  // A text centred on the message line, and nothing else there.
  bool message_is(const std::string& text) {
    const int col = (76 - static_cast<int>(text.size())) / 2 + 1;
    return message() == std::string(static_cast<size_t>(col - 1), ' ') + text +
                            std::string(76 - static_cast<size_t>(col - 1) - text.size(), ' ');
  }
  void set(int section, int page, int person, int copy, int f, const char* text) {
    copy_of(section, page, person, copy).set(f, text);
  }
  std::string value(int section, int page, int person, int copy, int f) {
    return std::string(copy_of(section, page, person, copy).value(f));
  }
};

TEST_F(EditorTest, StartCheckSendsTheUserToPersonalInformation) {
  struct Case {
    const char* ssn;
    int filing_status;
  } cases[] = {{"111-11-1111", 0}, {"99", 1}};
  for (const Case& c : cases) {
    set_ssn(results.taxpayer_ssn, c.ssn);
    results.filing_status = static_cast<int16_t>(c.filing_status);
    con.push_code(kF1);  // any key, also a function key
    EXPECT_TRUE(run(1));
    EXPECT_EQ(selection, 0);
    EXPECT_FALSE(con.keys_left());
    EXPECT_EQ(screen_text(1, 1, 80), std::string(80, ' '));  // nothing else drawn
  }
  // The message waits for its key.
  EXPECT_FALSE(run(2));
  EXPECT_EQ(screen_text(24, 7, 68), kStartCheckMessage);
  // Personal Information itself is always entered.
  EXPECT_FALSE(run(0));
  EXPECT_TRUE(page_shown(0, 0));
}

TEST_F(EditorTest, PageIsDrawnUnderTheTabBarWithItsValues) {
  set(1, 0, 0, 0, 1, "Acme Tools");
  set(1, 0, 0, 0, 2, "1,234.00");
  set(1, 0, 0, 0, 3, "0.00");
  EXPECT_FALSE(run(1));
  EXPECT_EQ(screen_text(1, 16, 7), " Wages ");
  EXPECT_TRUE(page_shown(1, 0));
  EXPECT_EQ(shown(1, 0, 0, 11), "111-11-1111");  // the person's number in field 0
  EXPECT_EQ(value(1, 0, 0, 0, 0), "111-11-1111");
  EXPECT_EQ(shown(1, 0, 1, 10), "Acme Tools");
  EXPECT_EQ(shown(1, 0, 2, 11), "   1,234.00");  // last digit in the field's eleventh column
  EXPECT_EQ(shown(1, 0, 3, 12), std::string(12, ' '));
  EXPECT_TRUE(message_is(kEntryHint));  // the first page of the run
  const platform::Cell& text = con.screen().at(7, 5);
  EXPECT_EQ(text.fg, 0);
  EXPECT_EQ(text.bg, 7);
  EXPECT_EQ(con.screen().at(22, 5).bg, 6);  // line 15
  EXPECT_EQ(con.screen().at(15, 6).fg, 1);  // a value
  EXPECT_EQ(con.screen().at(15, 6).bg, 7);
  // The cursor waits on the first field of the range.
  EXPECT_EQ(con.screen().cursor_screen_row(), 15);
  EXPECT_EQ(con.screen().cursor_screen_col(), 6);
}

TEST_F(EditorTest, CopiesThenTheSpouseThenTheNextPage) {
  results.filing_status = 2;
  set_ssn(results.spouse_ssn, "222-22-2222");
  set(1, 0, 0, 0, 1, "TAXCO");
  set(1, 0, 1, 0, 1, "SPOUSECO");

  EXPECT_FALSE(run(1, {kEscape}));
  EXPECT_TRUE(question_shown());
  EXPECT_EQ(shown(1, 0, 1, 5), "TAXCO");  // asked over the copy before

  EXPECT_FALSE(run(1, {kEscape, 'n'}));
  EXPECT_EQ(shown(1, 0, 1, 8), "SPOUSECO");
  EXPECT_EQ(shown(1, 0, 0, 11), "222-22-2222");
  EXPECT_TRUE(help_shown());

  EXPECT_FALSE(run(1, {kEscape, 'n', kEscape, kEscape}));  // Escape answers no as well
  EXPECT_TRUE(page_shown(1, 1));
  EXPECT_EQ(shown(1, 1, 0, 11), "111-11-1111");

  // 'y' opens the empty copy.
  EXPECT_FALSE(run(1, {kEscape, 'y'}));
  EXPECT_EQ(shown(1, 0, 1, 8), std::string(8, ' '));
  EXPECT_TRUE(help_shown());
}

TEST_F(EditorTest, SpouseCopiesOnlyOnAJointReturn) {
  set(1, 0, 0, 0, 1, "TAXCO");
  set(1, 0, 1, 0, 1, "SPOUSECO");
  set_ssn(results.spouse_ssn, "222-22-2222");
  for (int status : {1, 3}) {
    results.filing_status = static_cast<int16_t>(status);
    EXPECT_FALSE(run(1, {kEscape, 'n'}));
    EXPECT_TRUE(page_shown(1, 1)) << status;
  }
  // Once stage 0 has run the numbers may be empty: an empty taxpayer number
  // passes the start check, and an empty spouse number is a spouse number.
  set_ssn(results.taxpayer_ssn, "");
  set_ssn(results.spouse_ssn, "");
  results.filing_status = 2;
  EXPECT_FALSE(run(1, {kEscape, 'n'}));
  EXPECT_EQ(shown(1, 0, 1, 8), "SPOUSECO");
  EXPECT_EQ(shown(1, 0, 0, 11), std::string(11, ' '));
}

TEST_F(EditorTest, LastPageFallsBackToThePreviousCopyAndRedrawsTheLastOne) {
  // " Other-Long " is the last page of Capital Gains.
  EXPECT_FALSE(run(2, {kMenuKey, 'l', kEscape, 'n'}));
  EXPECT_TRUE(page_shown(2, 5));
  EXPECT_TRUE(help_shown());  // copy 0 again, without the question
  EXPECT_FALSE(run(2, {kMenuKey, 'l', kEscape, 'n', kEscape}));
  EXPECT_TRUE(question_shown());

  for (int copy = 0; copy < 14; ++copy) set(2, 5, 0, copy, 0, (std::to_string(copy + 1) + ".00").c_str());
  std::vector<int> keys{kMenuKey, 'l'};
  for (int i = 0; i < 13; ++i) keys.push_back(kEscape);
  EXPECT_FALSE(run(2, keys));
  EXPECT_EQ(shown(2, 5, 0, 11), "      14.00");
  keys.push_back(kEscape);
  keys.push_back(kEscape);
  EXPECT_FALSE(run(2, keys));
  EXPECT_EQ(shown(2, 5, 0, 11), "      14.00");
  EXPECT_TRUE(help_shown());
}

TEST_F(EditorTest, TabsOpenTheFirstCopyOfTheirPageAndMainLeaves) {
  for (int copy = 0; copy < 4; ++copy) set(1, 0, 0, copy, 1, ("W" + std::to_string(copy)).c_str());
  EXPECT_FALSE(run(1, {kEscape, kEscape, kEscape}));
  EXPECT_EQ(shown(1, 0, 1, 2), "W3");
  click(17, 1);  // " Wages ", the page shown
  EXPECT_FALSE(run(1, {kEscape, kEscape, kEscape}));
  EXPECT_EQ(shown(1, 0, 1, 2), "W0");

  click(65, 1);  // " Main "
  EXPECT_TRUE(run(1));
  EXPECT_EQ(selection, kSelectionMainMenu);
  EXPECT_EQ(message(), std::string(76, ' '));
  EXPECT_TRUE(run(3, {kMenuKey, 'm'}));
  EXPECT_EQ(selection, kSelectionMainMenu);
}

TEST_F(EditorTest, EntriesAreStoredAndTheCursorMovesOn) {
  // Typed ahead all at once: nothing of it is lost.
  con.type("John\r12\r");
  EXPECT_FALSE(run(1));
  EXPECT_EQ(value(1, 0, 0, 0, 1), "John");
  EXPECT_EQ(value(1, 0, 0, 0, 2), "12.00");
  EXPECT_EQ(shown(1, 0, 2, 11), "      12.00");
  EXPECT_EQ(con.screen().cursor_screen_col(), 5 + 33);  // on field 3
  // Escape in the input keeps the old value and moves on as well.
  con.type("x\x1b" "3\r");
  EXPECT_FALSE(run(1));
  EXPECT_EQ(value(1, 0, 0, 0, 1), "John");
  EXPECT_EQ(value(1, 0, 0, 0, 2), "3.00");
}

TEST_F(EditorTest, NegativeAmountsOnlyWhereListed) {
  // Wages: refused, the input starts over.
  con.push_code(kRight);
  con.type("-5\r7\r");
  EXPECT_FALSE(run(1));
  EXPECT_EQ(value(1, 0, 0, 0, 2), "7.00");
  // Income " Other ", field 3: stored with its closing parenthesis in the
  // field's twelfth column.
  con.push_code(kMenuKey);
  con.push_code('o');
  con.push_code(kRight);
  con.push_code(kRight);
  con.type("-5\r");
  EXPECT_FALSE(run(1));
  EXPECT_EQ(value(1, 3, 0, 0, 3), "(5.00)");
  EXPECT_EQ(shown(1, 3, 3, 12), "      (5.00)");
  // Alimony received (field 2), the field before them, refuses it.
  con.push_code(kMenuKey);
  con.push_code('o');
  con.push_code(kRight);
  con.type("-5\r7\r");
  EXPECT_FALSE(run(1));
  EXPECT_EQ(value(1, 3, 0, 0, 2), "7.00");
}

// Every amount field of the delivered pages: negative amounts are taken in
// exactly these fields and refused in all others.
TEST_F(EditorTest, NegativeAmountRuleOverEveryAmountField) {
  struct Place {
    int section, page, field;
  };
  constexpr Place kTakesNegative[] = {{1, 3, 3}, {1, 3, 4}, {1, 3, 5}, {1, 3, 6},
                                      {2, 4, 2}, {2, 4, 3}, {2, 5, 2}, {2, 5, 3}};
  const auto listed = [&](int s, int p, int f) {
    return std::any_of(std::begin(kTakesNegative), std::end(kTakesNegative),
                       [&](const Place& n) { return n.section == s && n.page == p && n.field == f; });
  };
  int negative = 0;
  for (int s = 0; s < store::kSections; ++s)
    for (int p = 0; p < store::kPagesPerSection[s]; ++p) {
      const PageLayout layout{store.get(), s, p};
      for (int f = 0; f < layout.field_count(); ++f) {
        if (layout.type(f) != store::kAmount) continue;
        negative += listed(s, p, f) ? 1 : 0;
        EXPECT_EQ(accepts_negative_amounts(s, p, f), listed(s, p, f)) << s << ' ' << p << ' ' << f;
      }
    }
  EXPECT_EQ(negative, static_cast<int>(std::size(kTakesNegative)));  // every listed field is an amount
}

TEST_F(EditorTest, PrintingThePageThenTheFirstFieldAgain) {
  set(1, 0, 0, 0, 1, "Acme");
  con.push_code(kRight);
  con.push_code(kRight);
  con.push_code(kF1);
  con.type("B\r");
  EXPECT_FALSE(run(1));
  ASSERT_EQ(con.print_jobs().size(), 1u);
  EXPECT_NE(con.print_jobs()[0].find("Acme"), std::string::npos);
  EXPECT_EQ(value(1, 0, 0, 0, 1), "B");
}

TEST_F(EditorTest, TheFirstPageOfARunShowsTheHintUntilAKeyOrFiveSeconds) {
  EXPECT_FALSE(run(1));
  EXPECT_TRUE(message_is(kEntryHint));
  con.push_code(kRight);  // a key: the help line
  EXPECT_FALSE(run(1));
  EXPECT_TRUE(help_shown());
  // A run of its own: the hint goes after five seconds without a key.
  tk.hints = screen::FirstTimeHints{};
  con.set_idle_limit(600);  // six seconds of polling
  EXPECT_FALSE(run(1));
  EXPECT_TRUE(help_shown());
}

TEST_F(EditorTest, ACancelledEditShowsTheStoredValueAgain) {
  set(1, 0, 0, 0, 1, "Bob");
  set(1, 0, 0, 0, 2, "1,234.00");
  struct Case {
    std::vector<int> keys;
    int field;
    int length;
    std::string shown;
  } cases[] = {
      {{'A', 'n', 'n', 'a', kEscape}, 1, 10, "Bob       "},
      {{kTab, kEscape}, 1, 10, "Bob       "},       // a stray Tab starts an edit that blanks the field
      {{8, kEscape}, 1, 10, "Bob       "},          // so does Backspace
      {{kRight, '9', kEscape}, 2, 11, "   1,234.00"},
      {{kRight, kRight, '5', kEscape}, 3, 12, std::string(12, ' ')},  // no value: nothing shown
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(run(1, c.keys));
    EXPECT_EQ(shown(1, 0, c.field, c.length), c.shown) << c.keys.size();
    EXPECT_EQ(value(1, 0, 0, 0, 1), "Bob");
    EXPECT_EQ(value(1, 0, 0, 0, 2), "1,234.00");
  }
  // An social security number typed over and cancelled comes back with its dashes.
  set(0, 0, 0, 0, 3, "123-45-6789");
  const PageLayout label{store.get(), 0, 0};
  std::vector<int> keys;
  for (int f = label.first(); f < 3; ++f) keys.push_back(kRight);
  keys.insert(keys.end(), {'5', '5', kEscape});
  EXPECT_FALSE(run(0, keys));
  EXPECT_EQ(shown(0, 0, 3, 11), "123-45-6789");
}

TEST_F(EditorTest, RefusedEntriesSayWhyUntilTheNextKey) {
  struct Case {
    int section;
    std::vector<int> moves;
    std::string typed;
    const char* reason;
  } cases[] = {
      {1, {kRight}, "1,200\r", kRefusedAmount},
      {1, {kRight}, "12a\r", kRefusedAmount},
      {1, {kRight}, "1000000\r", kRefusedAmount},
      {1, {kRight}, "-500\r", kRefusedNegative},  // wages are never negative
  };
  for (const Case& c : cases) {
    // Each script runs the editor from its first field again.
    for (const std::string& then : {std::string(), std::string("7"), std::string("7\r")}) {
      for (int key : c.moves) con.push_code(key);
      con.type(c.typed + then);
      EXPECT_FALSE(run(c.section));
      if (then.empty()) {
        EXPECT_TRUE(message_is(c.reason)) << c.typed << ": " << message();
      } else {
        EXPECT_TRUE(help_shown()) << c.typed;  // the next key brings it back
      }
    }
    EXPECT_EQ(value(1, 0, 0, 0, 2), "7.00") << c.typed;  // the input went on
    set(1, 0, 0, 0, 2, "");
  }
}

TEST_F(EditorTest, ReplacedAmountsAndTotalsLeaveNoCharacterBehind) {
  // Income " Other ", field 3 takes negative amounts: -999,999.999 shows as
  // (1,000,000.00), two columns left of the field.
  const std::vector<int> to_other = {kMenuKey, 'o', kRight, kRight};
  for (int key : to_other) con.push_code(key);
  con.type("-999999.999\r");
  EXPECT_FALSE(run(1));
  EXPECT_EQ(value(1, 3, 0, 0, 3), "(1,000,000.00)");
  EXPECT_EQ(screen_text(7 + PageLayout{store.get(), 1, 3}.row(3), 5 + PageLayout{store.get(), 1, 3}.col(3) - 2, 14),
            "(1,000,000.00)");
  for (int key : to_other) con.push_code(key);
  con.type("5\r");
  EXPECT_FALSE(run(1));
  const PageLayout other{store.get(), 1, 3};
  EXPECT_EQ(screen_text(7 + other.row(3), 5 + other.col(3) - 2, 14), "         5.00 ");
  // A Medical total that shrinks from 1,000,000.00.
  con.push_code(kRight);
  con.type("999999.999\r");
  EXPECT_FALSE(run(3));
  const PageLayout medical{store.get(), 3, 0};
  const int total = medical.field_count() - 1;
  EXPECT_EQ(value(3, 0, 0, 0, total), "1,000,000.00");
  con.push_code(kRight);
  con.type("6\r");
  EXPECT_FALSE(run(3));
  EXPECT_EQ(screen_text(7 + medical.row(total), 5 + medical.col(total) - 2, 14), "         6.00 ");
}

TEST_F(EditorTest, AFailedPrintJobIsReportedUntilTheNextKey) {
  con.fail_next_job("lp: The printer or class does not exist.");
  EXPECT_FALSE(run(1, {kF1}));
  ASSERT_EQ(con.print_jobs().size(), 1u);
  EXPECT_TRUE(message_is(" *** Print failed: lp: The printer or class does not exist. *** ")) << message();
  EXPECT_FALSE(run(1, {kRight}));
  EXPECT_TRUE(help_shown());
}

TEST_F(EditorTest, AClickMadeWhileAKeyWasAwaitedIsNotActedOnLater) {
  // The printer is off line: its message waits for a key, and a right click
  // (next copy) and a left click on field 1 made meanwhile are forgotten.
  con.printer_statuses = {0x08, 0x90};
  const PageLayout wages{store.get(), 1, 0};
  click(5 + wages.col(1), 7 + wages.row(1), 2);
  click(5 + wages.col(1), 7 + wages.row(1), 1);
  EXPECT_FALSE(run(1, {kF1, kEscape}));  // Escape answers the message: no printing
  EXPECT_TRUE(page_shown(1, 0));
  EXPECT_FALSE(question_shown());
  EXPECT_TRUE(con.print_jobs().empty());
}

TEST_F(EditorTest, WithoutAnyPrinterTheMessageSaysHowToSetOneUp) {
  con.printer_statuses = {0x08};
  con.set_printer_missing(true);
  con.set_printer_problem("no lp installed");
  EXPECT_FALSE(run(1, {kF1}));
  EXPECT_NE(screen_text(24, 3, 76).find("Printer not on line: no lp installed"), std::string::npos)
      << screen_text(24, 1, 80);
  const std::string row23 = screen_text(23, 1, 80);
  // Escape gives up; the hint stands on the message line alone until a key.
  EXPECT_FALSE(run(1, {kF1, kEscape}));
  EXPECT_NE(screen_text(24, 3, 76).find(screen::kNoPrinterHint), std::string::npos) << screen_text(24, 1, 80);
  EXPECT_EQ(screen_text(23, 1, 80), row23);
  EXPECT_FALSE(run(1, {kF1, kEscape, 'x'}));
  EXPECT_EQ(screen_text(24, 3, 76).find("FISCORA_PRINTER"), std::string::npos);
}

TEST_F(EditorTest, PersonalInformationRunsStageZeroAfterEachPass) {
  set(0, 2, 0, 0, 1, "X");  // box 6b checked before any filing status
  set(0, 0, 0, 0, 3, "123-45-6789");
  results.filing_status = 0;
  set_ssn(results.taxpayer_ssn, "99");
  // Status page: box 2 (married filing jointly), then on to Exemptions.
  con.push_code(kMenuKey);
  con.push_code('s');
  con.push_code(kRight);
  con.type("x\r");
  con.push_code(kEscape);
  EXPECT_FALSE(run(0));
  EXPECT_EQ(results.filing_status, 2);
  EXPECT_STREQ(results.taxpayer_ssn.data(), "123-45-6789");
  EXPECT_TRUE(page_shown(0, 2));
  EXPECT_EQ(value(0, 2, 0, 0, 1), "X");
  // Single instead: box 6b is cleared when the Exemptions page is set up.
  con.push_code(kMenuKey);
  con.push_code('s');
  con.type("x\r");
  con.push_code(kEscape);
  EXPECT_FALSE(run(0));
  EXPECT_EQ(results.filing_status, 1);
  EXPECT_EQ(value(0, 1, 0, 0, 1), "");
  EXPECT_EQ(value(0, 2, 0, 0, 1), "");
  EXPECT_EQ(shown(0, 2, 1, 1), " ");
}

}  // namespace
}  // namespace fiscora::entry

namespace fiscora::entry {
namespace {

// Definition tables as a broken file or a stray write could leave them:
// the editor draws, navigates, edits and prints without leaving its tables.
// It writes only values of the two copies it shows (taxpayer, Wages page,
// copies 0 and 1); every other value and every definition table, the broken
// one included, stays as it was.
TEST_F(EditorTest, MalformedDefinitionsStayInsideTheTables) {
  constexpr size_t kShownCopies = 2 * store::kCopyBlockBytes;
  uint32_t seed = 12345;
  const auto next = [&](int low, int high) {
    seed = seed * 1103515245u + 12345u;
    return low + static_cast<int>((seed >> 8) % static_cast<uint32_t>(high - low + 1));
  };
  // Marked values around the copies shown, so that a stray write of any
  // byte, a terminator too, shows.
  for (int s = 0; s < store::kSections; ++s)
    for (int i = 0; i < store::kSectionBufferBytes[s]; ++i)
      store->buffer(s)[i] = static_cast<uint8_t>(s == 1 && i < static_cast<int>(kShownCopies) ? 0 : 'A' + i % 26);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    store::SectionDefinition& def = store->definitions[1];
    for (int f = 0; f < store::kMaxFields; ++f) {
      def.row[0][f] = static_cast<int16_t>(next(-3, 20));
      def.col[0][f] = static_cast<int16_t>(next(-10, 90));
      def.length[0][f] = static_cast<int16_t>(next(-2, 80));
      def.type[0][f] = static_cast<int16_t>(next(-1, 6));
      def.offset[0][f] = static_cast<int16_t>(next(-5, 320));
    }
    def.field_count[0] = static_cast<int16_t>(next(-1, 35));
    def.field_range[0] = {static_cast<int16_t>(next(-2, 32)), static_cast<int16_t>(next(-2, 32))};
    def.screen_text[0][0].fill(static_cast<char>(next(1, 255)));
    std::vector<int> keys{336, 336, 328, 331, 'a', 'b', 13, 333, '-', '1', 13, 315, 'x', 13, 27, 'y'};
    click(next(1, 80), next(2, 25));  // below the tab bar: the page stays
    const auto before = std::make_unique<store::FieldStore>(*store);
    EXPECT_FALSE(run(1, keys));
    for (int s = 0; s < store::kSections; ++s) {
      EXPECT_EQ(std::memcmp(&before->definitions[s], &store->definitions[s], sizeof(store::SectionDefinition)), 0)
          << "definitions of section " << s;
      const size_t from = s == 1 ? kShownCopies : 0;
      const size_t size = static_cast<size_t>(store::kSectionBufferBytes[s]);
      EXPECT_EQ(std::memcmp(before->buffer(s) + from, store->buffer(s) + from, size - from), 0)
          << "values of section " << s;
    }
  }
}

}  // namespace
}  // namespace fiscora::entry
