// The help screen of the entry pages on the in-memory console: F2 lists the
// page's keys with the field under the cursor, its caption and form line;
// menu mode has its own list (also on ?); closing it leaves the screen as
// it was. The table knows every field the delivered pages let the cursor
// reach.
#include "entry/help_screen.h"

#include <string>
#include <vector>

#include "entry/section_editor.h"
#include "entry_fixture.h"
#include "screen/help_window.h"
#include "tests/support/screen_checks.h"

namespace fiscora::entry {
namespace {

using fiscora::testing::screen_rows;
using fiscora::testing::screen_state;

constexpr int kRight = screen::kKeyRight;
constexpr int kF2 = screen::kKeyF2;
constexpr int kMenuKey = screen::kMenuKey;

struct HelpScreenTest : testing::DeliveredPagesFixture {
  // Runs the editor of `section` on the keys until the script is used up.
  void run(int section, const std::vector<int>& keys) {
    // A pass over a Personal Information page figures stage 0 anew.
    single_taxpayer();
    for (int key : keys) con.push_code(key);
    selection = static_cast<int16_t>(section);
    try {
      (void)section_editor(tk, *store, results, selection, static_cast<int16_t>(section));
      ADD_FAILURE() << "the editor returned";
    } catch (const platform::ScriptExhausted&) {
    }
  }
  bool shows(const std::string& text) const { return screen_rows(con).find(text) != std::string::npos; }
};

// The field under the cursor: the first of the range, or where the arrows
// took it; a long caption goes on in the text column.
TEST_F(HelpScreenTest, AnEntryPageListsItsKeysAndTheFieldUnderTheCursor) {
  struct Case {
    int section;
    std::vector<int> keys;  // before F2
    std::vector<std::string> field_lines;
  } cases[] = {
      {1, {}, {"This field      Employer's name", "Goes to         no form line; kept with the return",
               "It takes        text"}},
      {1, {kRight, kRight}, {"This field      Box 10: wages, tips and other compensation",
                             "Goes to         Form 1040, line 7", "It takes        an amount in dollars and cents"}},
      {0, {27, kRight, kRight, kRight, kRight, kRight, kRight, kRight},
       {"This field      You were 65 or older", "Goes to         Form 1040, line 33a",
        "It takes        a check box: X checks it"}},
      {1, {kRight, kRight, kRight, kRight, kRight, kRight, kRight},
       {"This field      Box 10: wages, tips and other compensation"}},  // the second statement
      {2, {kRight, kRight, kRight}, {"This field      (d) Sales price", "Goes to         Schedule D, line 1a, column (d)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    std::vector<int> keys = c.keys;
    keys.push_back(kF2);
    run(c.section, keys);
    EXPECT_TRUE(shows(std::string(help_title(HelpFor::kSectionPage)))) << screen_rows(con);
    EXPECT_TRUE(shows("F1              print this page"));
    EXPECT_TRUE(shows("F10 (or F9)     menu mode: the tabs, and Main for the main menu"));
    for (const std::string& line : c.field_lines) EXPECT_TRUE(shows(line)) << line << "\n" << screen_rows(con);
    con.discard_input(false);
  }
  // A caption longer than its column goes on below it.
  const PageLayout capital{store.get(), 2, 4};
  const FieldHelp help = field_help(capital, 2);
  const std::vector<std::string> lines = help_lines(HelpFor::kSectionPage, &help);
  const auto at = std::find(lines.begin(), lines.end(), "This field      Net short-term gain or (loss) from partnerships, S");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at + 1), "                corporations, fiduciaries");
  for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<size_t>(screen::kHelpWidth - 2)) << line;
}

TEST_F(HelpScreenTest, MenuModeHasItsOwnListOnF2AndOnQuestionMark) {
  for (int key : {kF2, static_cast<int>('?')}) {
    SCOPED_TRACE(key);
    run(1, {kMenuKey, kRight, key});
    EXPECT_TRUE(shows(std::string(help_title(HelpFor::kMenuMode))));
    EXPECT_TRUE(shows("Left, Right     move the highlight over the tabs"));
    EXPECT_FALSE(shows("This field"));
    con.discard_input(false);
  }
}

// The same keys without the help, and with it opened and closed again
// (Escape, F2): the same screen, the cursor in the same place; the keys
// after it act on the page as before.
TEST_F(HelpScreenTest, ClosingTheHelpLeavesTheScreenAsItWas) {
  struct Case {
    const char* what;
    std::vector<int> before;
    std::vector<int> open_close;
    std::vector<int> after;
  } cases[] = {
      {"entry page, Escape", {kRight, kRight}, {kF2, 27}, {kRight}},
      {"entry page, F2", {kRight}, {kF2, kF2}, {'7', 13}},
      {"menu mode, ?", {kMenuKey, kRight}, {'?', 27}, {kRight}},
      {"menu mode, F2", {kMenuKey}, {kF2, kF2}, {kRight, kRight}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> plain = c.before;
    plain.insert(plain.end(), c.after.begin(), c.after.end());
    std::vector<int> with_help = c.before;
    with_help.insert(with_help.end(), c.open_close.begin(), c.open_close.end());
    with_help.insert(with_help.end(), c.after.begin(), c.after.end());

    auto fresh = [&] {
      store = std::make_unique<store::FieldStore>();
      load_delivered_files();
      tk.hints = {};
      tk.passing = {};
    };
    fresh();
    run(1, plain);
    const auto expected = screen_state(con);
    const std::string values = std::string(store::value_view(*store, 1, 0, 0, 0, 2));
    fresh();
    run(1, with_help);
    EXPECT_TRUE(screen_state(con) == expected) << screen_rows(con);
    EXPECT_EQ(std::string(store::value_view(*store, 1, 0, 0, 0, 2)), values);
  }
}

// Every field the cursor can reach on the delivered pages has its caption
// and form line in the table.
TEST_F(HelpScreenTest, TheTableKnowsEveryFieldOfTheDeliveredPages) {
  int fields = 0;
  for (int s = 0; s < store::kSections; ++s) {
    for (int p = 0; p < store::kPagesPerSection[s]; ++p) {
      const PageLayout page{store.get(), s, p};
      for (int f = page.first(); f <= page.last(); ++f) {
        EXPECT_TRUE(field_help_known(s, p, f)) << "section " << s << " page " << p << " field " << f;
        const FieldHelp help = field_help(page, f);
        EXPECT_FALSE(help.caption.empty());
        EXPECT_FALSE(help.goes_to.empty());
        EXPECT_FALSE(help.kind.empty());
        ++fields;
      }
    }
  }
  EXPECT_GT(fields, 0);
  // A field the table does not know is named by the page text to its left.
  define_page(4, 0, {{2, 60, 12, store::kAmount}});
  set_screen_line(4, 0, 2, " 99 Something new . . . . . . . . .");
  store->definitions[4].field_count[0] = 5;
  store->definitions[4].row[0][4] = 2;
  store->definitions[4].col[0][4] = 60;
  store->definitions[4].type[0][4] = store::kAmount;
  const FieldHelp unknown = field_help(PageLayout{store.get(), 4, 0}, 4);
  EXPECT_EQ(unknown.caption, "99 Something new");
  EXPECT_EQ(unknown.goes_to, "no form line known for it");
}

}  // namespace
}  // namespace fiscora::entry
