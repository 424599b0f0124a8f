#include <vector>

#include "entry/field_navigation.h"
#include "entry_fixture.h"

namespace fiscora::entry {
namespace {

using testing::EntryFixture;

constexpr int kSection = 3;  // Deductions: seven tabs

struct NavigationTest : EntryFixture {
  TabBarState tabs;
  void SetUp() override {
    EntryFixture::SetUp();
    // Page 0: two fields to a row at columns 10 and 40.
    define_page(kSection, 0, {{2, 10, 5, 0}, {2, 40, 5, 0}, {3, 10, 5, 0}, {3, 40, 5, 0}, {4, 10, 5, 0},
                              {4, 40, 5, 0}, {5, 10, 5, 0}});
    // Page 1: a field at column 35 above a row at 10, 30, 50; one at 5 above
    // another such row; then two single fields.
    define_page(kSection, 1, {{1, 35, 3, 0}, {2, 10, 3, 0}, {2, 30, 3, 0}, {2, 50, 3, 0}, {3, 5, 3, 0},
                              {4, 10, 3, 0}, {4, 30, 3, 0}, {4, 50, 3, 0}, {5, 1, 3, 0}, {6, 1, 3, 0}});
    // Page 2: the same fields, the range ending at field 8.
    store->definitions[kSection].row[2] = store->definitions[kSection].row[1];
    store->definitions[kSection].col[2] = store->definitions[kSection].col[1];
    store->definitions[kSection].length[2] = store->definitions[kSection].length[1];
    store->definitions[kSection].field_count[2] = 10;
    store->definitions[kSection].field_range[2] = {0, 8};
    // Page 3: eight fields in the first row, one in the second, range from 1.
    define_page(kSection, 3, {{0, 0, 2, 0}, {1, 1, 2, 0}, {1, 5, 2, 0}, {1, 9, 2, 0}, {1, 13, 2, 0}, {1, 17, 2, 0},
                              {1, 21, 2, 0}, {1, 25, 2, 0}, {1, 29, 2, 0}, {2, 50, 2, 0}},
                1, 9);
    tab_bar(tk, tabs, kSection, kTabBarNormal, 0);
    screen::set_standard_window(tk);
  }
  int16_t navigate(int page, int current) {
    return field_navigation(tk, tabs, *store, kSection, static_cast<int16_t>(page), static_cast<int16_t>(current));
  }
  // Where the cursor stands: the field whose place it is on, or -1.
  int cursor_field(int page) {
    const PageLayout layout{store.get(), kSection, page};
    for (int f = 0; f < layout.field_count(); ++f)
      if (con.screen().cursor_screen_row() == 7 + layout.row(f) &&
          con.screen().cursor_screen_col() == 5 + layout.col(f))
        return f;
    return -1;
  }
};

TEST_F(NavigationTest, ArrowsAndEnterMoveTheCursor) {
  constexpr int kUp = 328, kDown = 336, kLeft = 331, kRight = 333, kEnter = 13;
  struct Case {
    int page;
    int start;
    std::vector<int> keys;
    int field;
  } cases[] = {
      {0, -1, {}, 0},
      {0, 1, {kDown}, 3},  // column 40 to column 40
      {0, 0, {kDown}, 2},  // column 10 to column 10
      {0, 3, {kUp}, 1},
      {0, 2, {kUp}, 0},
      {0, 0, {kUp, kLeft}, 0},     // nothing before the first field
      {0, 6, {kRight, kEnter}, 6},  // nor after the last
      {0, 4, {kEnter, kEnter}, 6},
      {0, 5, {kDown}, 5},  // the second-to-last field: Down does nothing
      {0, 4, {kDown}, 4},  // nor from the last row but one when only the last field follows
      {1, 0, {kDown}, 2},  // from column 35 to the field at 30 of 10, 30, 50
      {1, 4, {kDown}, 5},  // from column 5 to the field at 10
      {1, 2, {kUp}, 0},
      {1, 8, {kDown}, 8},  // second-to-last, the last field in the next row
      {2, 5, {kDown}, 5},  // the only field after the row is the range's last
      {3, 8, {kUp}, 6},    // first row of the range: only to its sixth field
      {3, 3, {kUp}, 3},
      {3, 1, {kUp}, 1},
      {3, 9, {kUp}, 6},  // the row above is looked at for six fields only
      {3, 2, {kDown}, 2},
  };
  for (const Case& c : cases) {
    for (int key : c.keys) con.push_code(key);
    con.push_code(27);
    EXPECT_EQ(navigate(c.page, c.start), kNavigationNext);
    EXPECT_EQ(cursor_field(c.page), c.field) << "page " << c.page << " from " << c.start;
  }
  EXPECT_FALSE(con.screen().cursor_visible());
}

TEST_F(NavigationTest, KeysThatEndTheWait) {
  con.push_code(315);
  EXPECT_EQ(navigate(0, 2), kNavigationPrint);
  EXPECT_FALSE(con.keys_left());
  // A typed character edits the field under the cursor and comes first in
  // the input; keys typed after it stay waiting behind it.
  con.push_code(336);
  con.type("ab");
  EXPECT_EQ(navigate(0, 0), 2);
  EXPECT_EQ(con.read_char(), 'a');
  EXPECT_EQ(con.read_char(), 'b');
  // Function and cursor keys without a use here are ignored.
  con.push_code(319);
  con.push_code(329);
  con.type("z");
  EXPECT_EQ(navigate(0, 1), 1);
  EXPECT_EQ(con.read_char(), 'z');
  EXPECT_LT(con.mouse_visibility(), 0);
}

TEST_F(NavigationTest, ClicksOnFieldsAndTabs) {
  // Page 0 field 1 (row 2, col 40, length 5): screen row 9, columns 45..49.
  struct Case {
    int col;
    int row;
    int buttons;
    int result;
  } cases[] = {
      {49, 9, 1, 1},  // the field's last column
      {45, 9, 1, 1},
      {15, 12, 1, 6},
      {9, 1, 1, kNavigationTab + 0},   // " Medical "
      {8, 1, 1, kNavigationTab + 0},   // the column left of it
      {75, 1, 1, kNavigationTab + 6},  // " Main "
      {33, 20, 2, kNavigationNext},    // the right button anywhere
  };
  for (const Case& c : cases) {
    click(c.col, c.row, c.buttons);
    EXPECT_EQ(navigate(0, -1), c.result) << c.col << "," << c.row;
  }
  // Next to a field, right of the last tab, both buttons, a press while moving: nothing.
  click(50, 9);
  click(76, 1);
  click(45, 9, 3);
  con.push_mouse_cell(46, 9, 1);
  con.push_mouse_cell(46, 9, 0);
  con.push_code_later(27);
  EXPECT_EQ(navigate(0, -1), kNavigationNext);
}

TEST_F(NavigationTest, MenuModeChoosesTabsByHotLetter) {
  constexpr int kMenu = 552, kLeft = 331, kRight = 333, kEnter = 13;
  struct Case {
    std::vector<int> keys;
    int tab;
  } cases[] = {
      {{'e'}, 0},
      {{'s'}, 5},
      {{'m'}, 6},
      {{'M'}, 6},
      {{'x', 315, 'l'}, 4},
      {{kEnter}, 0},
      {{kRight, kRight, kEnter}, 2},
      {{kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kLeft, kEnter}, 5},  // stops at " Main "
      {{kLeft, kEnter}, 0},
  };
  for (const Case& c : cases) {
    con.push_code(kMenu);
    for (int key : c.keys) con.push_code(key);
    EXPECT_EQ(navigate(0, 3), kNavigationTab + c.tab);
    // The bar is drawn normally again.
    EXPECT_EQ(con.screen().at(1, 11).fg, 0);
    EXPECT_EQ(con.screen().at(1, 11).bg, 7);
  }
}

TEST_F(NavigationTest, MenuKeyAgainGoesBackToTheField) {
  con.push_code(552);
  con.push_code(333);
  con.push_code(552);
  con.push_code(336);
  con.push_code(27);
  EXPECT_EQ(navigate(0, 1), kNavigationNext);
  EXPECT_EQ(cursor_field(0), 3);
  EXPECT_EQ(con.screen().at(1, 20).bg, 7);  // " Taxes " no longer highlighted
  EXPECT_EQ(con.screen().window().left, 3);
}

}  // namespace
}  // namespace fiscora::entry
