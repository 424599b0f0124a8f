#include <gtest/gtest.h>

#include <string>

#include "platform/memory_console.h"
#include "screen/drawing.h"
#include "screen/line_input.h"
#include "screen/passing_message.h"

namespace fiscora::screen {
namespace {

constexpr const char* kNamePrompt = " Enter [path], name of file (no extension): ";

struct LineInputTest : ::testing::Test {
  platform::MemoryConsole con;
  Toolkit tk{con};
  void SetUp() override {
    con.screen().set_wrap(false);
    con.screen().set_text_color(15);
    con.screen().set_background(4);
  }
  std::string name_prompt() { return line_input(tk, kNamePrompt, 24, 10, 75); }
};

TEST_F(LineInputTest, ACharacterKeptAsItsStandInIsSaidWhileTheInputLasts) {
  set_standard_window(tk);
  message_line(tk, kMessageRow, " <F1> to print ");
  const std::string help_row = con.text_at(24, 1, 80);
  // "MŁUK": the note stands while the rest of the name is typed.
  con.type("M");
  con.type_stand_in("L");
  con.type("UK");
  EXPECT_THROW(line_input(tk, "", 10, 5, 30, false), platform::ScriptExhausted);
  EXPECT_EQ(std::string(tk.line_buffer.data()), "MLUK");
  EXPECT_NE(con.text_at(24, 1, 80).find(" That character is kept as L "), std::string::npos) << con.text_at(24, 1, 80);
  // The end of the input puts back what the message line showed.
  con.type("\r");
  EXPECT_EQ(line_input(tk, "", 10, 5, 30, false), std::string());
  EXPECT_EQ(con.text_at(24, 1, 80), help_row);
  con.type("x");
  con.type_stand_in("");  // no stand-in: nothing typed, and said so
  con.type("y");
  EXPECT_THROW(line_input(tk, "", 10, 5, 30, false), platform::ScriptExhausted);
  EXPECT_EQ(std::string(tk.line_buffer.data()), "xy");
  EXPECT_NE(con.text_at(24, 1, 80).find(" That character cannot be stored "), std::string::npos)
      << con.text_at(24, 1, 80);
  con.type("z\r");
  EXPECT_EQ(line_input(tk, "", 10, 5, 30, false), std::string("z"));
  EXPECT_EQ(con.text_at(24, 1, 80), help_row);
  EXPECT_FALSE(tk.passing.active);

  // A line drawn anew meanwhile (a question) is never covered by the old one.
  con.type_stand_in("N");
  EXPECT_THROW(line_input(tk, "", 10, 5, 30, false), platform::ScriptExhausted);
  set_standard_window(tk);
  message_line(tk, kMessageRow, " Do you need another form? (Y/N):  ");
  const std::string question_row = con.text_at(24, 1, 80);
  end_passing_message(tk);
  EXPECT_EQ(con.text_at(24, 1, 80), question_row);
}

// The file name prompt is the message line: the note stands on the row
// above while the name is typed, and that row comes back afterwards.
TEST_F(LineInputTest, OnTheMessageLineTheNoteStandsOnTheRowAbove) {
  set_standard_window(tk);
  message_line(tk, kMessageRow - 1, " Make a selection ");
  const std::string row_above = con.text_at(23, 1, 80);
  con.screen().set_text_color(15);
  con.screen().set_background(4);
  con.type("M");
  con.type_stand_in("L");
  con.type("UK");
  EXPECT_THROW(line_input(tk, kNamePrompt, 24, 10, 75, false), platform::ScriptExhausted);
  EXPECT_NE(con.text_at(23, 1, 80).find(" That character is kept as L "), std::string::npos) << con.text_at(23, 1, 80);
  EXPECT_EQ(con.text_at(24, 10, 48), std::string(kNamePrompt) + "MLUK");

  // A whole input: the row above comes back at its end.
  set_standard_window(tk);
  clear_line(tk, kMessageRow - 1, 74);
  message_line(tk, kMessageRow - 1, " Make a selection ");
  con.screen().set_text_color(15);
  con.screen().set_background(4);
  con.type("x");
  con.type_stand_in("");  // no stand-in: nothing typed, and said so
  con.type("y\r");
  EXPECT_EQ(std::string(line_input(tk, kNamePrompt, 24, 10, 75, false)), "xy");
  EXPECT_EQ(con.text_at(23, 1, 80), row_above);
  EXPECT_FALSE(tk.passing.active);
}

TEST_F(LineInputTest, TypedTextWithBackspaceAndEnter) {
  struct Case {
    std::string keys;
    std::string result;
  } cases[] = {
      {"abc\bd\r", "abd"},
      {"\b\bx\r", "x"},
      {"\r", ""},
      {"ab\x1b", "\x1b"},
      {"\x1b", "\x1b"},
      {"a\x01\x0a\tb\x7f\r", "ab"},  // control characters are not text
  };
  for (const Case& c : cases) {
    con.type_later(c.keys);
    EXPECT_EQ(name_prompt(), c.result) << c.keys;
  }
}

TEST_F(LineInputTest, KeysTypedBeforeThePromptAppearedAreDropped) {
  con.type("junk");
  con.type_later("ok\r");
  EXPECT_EQ(name_prompt(), "ok");
}

TEST_F(LineInputTest, AFieldEntryKeepsTheKeysAlreadyWaiting) {
  // The entry's first key comes back from the field navigation, the rest
  // was typed ahead.
  con.push_back_char('J');
  con.type("ohn\r");
  EXPECT_STREQ(line_input(tk, "", 10, 5, 25, false), "John");
}

TEST_F(LineInputTest, FunctionKeysAddNothing) {
  con.type_later("a");
  con.push_code_later(315);  // F1: 0 and its scan code
  con.push_code_later(328);
  con.type_later("b\r");
  EXPECT_EQ(name_prompt(), "ab");
}

TEST_F(LineInputTest, NamePromptShowsInputFromColumn54To74AndKeepsUpTo59Characters) {
  const std::string long_text(70, 'n');
  con.type_later(long_text + "\r");
  EXPECT_EQ(name_prompt(), std::string(59, 'n'));
  EXPECT_EQ(con.text_at(24, 10, 44), kNamePrompt);
  EXPECT_EQ(con.text_at(24, 54, 21), std::string(21, 'n'));
  EXPECT_EQ(con.screen().at(24, 75).ch, ' ');
  EXPECT_EQ(con.screen().at(24, 54).bg, 4);
  // Afterwards: the standard window, the cursor off.
  EXPECT_EQ(con.screen().window().left, 3);
  EXPECT_EQ(con.screen().window().right, 78);
  EXPECT_FALSE(con.screen().cursor_visible());
}

TEST_F(LineInputTest, BackspaceBlanksTheRemovedCharacterOnScreen) {
  con.type_later("xyz\b\b");
  EXPECT_THROW(name_prompt(), platform::ScriptExhausted);
  EXPECT_EQ(con.text_at(24, 54, 3), "x  ");
}

TEST_F(LineInputTest, PromptIsCutAtTheWindowEdge) {
  con.type_later("q\r");
  EXPECT_EQ(std::string(line_input(tk, "0123456789", 5, 1, 6)), "q");
  EXPECT_EQ(con.text_at(5, 1, 6), "01234 ");
}

struct YesNoTest : ::testing::Test {
  platform::MemoryConsole con;
  Toolkit tk{con};
  void SetUp() override {
    set_standard_window(tk);
    con.push_mouse_cell(1, 1, 0);
    con.set_idle_limit(20);
  }
  // The main program's question: answer column 61 of the standard window.
  char ask() { return yes_no_prompt(tk, 23, 61, 'y', 'y', 'n'); }
};

TEST_F(YesNoTest, KeysAnswerInEitherCaseAndOthersAreIgnored) {
  struct Case {
    int keys[4];
    char answer;
  } cases[] = {
      {{'y'}, 'y'}, {{'Y'}, 'y'}, {{'n'}, 'n'}, {{'N'}, 'n'}, {{13, 27, 'x', 'n'}, 'n'}, {{315, 'q', 'Y'}, 'y'},
  };
  for (const Case& c : cases) {
    for (int key : c.keys)
      if (key) con.push_code(key);
    EXPECT_EQ(ask(), c.answer);
  }
}

TEST_F(YesNoTest, EscapeIsAnAnswerWhenTheCallerOffersIt) {
  con.push_code(27);
  EXPECT_EQ(yes_no_prompt(tk, 23, 55, 'y', 27, 'n'), 27);
  // The main program's questions: y, y, n, and Escape as a fourth answer,
  // while a click on the "/" still answers y.
  con.push_code(27);
  EXPECT_EQ(yes_no_prompt(tk, 23, 61, 'y', 'y', 'n', true), 27);
  con.push_mouse_cell(58, 24, 0);
  con.push_mouse_cell(58, 24, 1);
  EXPECT_EQ(yes_no_prompt(tk, 23, 61, 'y', 'y', 'n', true), 'y');
  EXPECT_FALSE(con.screen().cursor_visible());
}

TEST_F(YesNoTest, ClicksOnYSlashAndN) {
  // Answer column 61 of the window is screen column 63; Y, / and N are 6, 5, 4 left of it.
  struct Case {
    int col;
    int buttons;
    char answer;
  } cases[] = {{57, 1, 'y'}, {58, 1, 'y'}, {59, 1, 'n'}, {10, 2, 'n'}};
  for (const Case& c : cases) {
    con.push_mouse_cell(c.col, 24, 0);
    con.push_mouse_cell(c.col, 24, c.buttons);
    con.push_mouse_cell(c.col, 24, 0);
    EXPECT_EQ(ask(), c.answer) << c.col;
  }
}

TEST_F(YesNoTest, BothButtonsOrAClickElsewhereDoNothing) {
  con.push_mouse_cell(57, 24, 3);
  con.push_mouse_cell(57, 24, 0);
  con.push_mouse_cell(60, 24, 1);
  con.push_mouse_cell(57, 23, 1);
  EXPECT_THROW(ask(), platform::ScriptExhausted);
  EXPECT_TRUE(con.screen().cursor_visible());
}

TEST_F(YesNoTest, CursorIsOffAfterwardsAndTheTextColourIsTheCurrentOne) {
  tk.drawing.current_text_colour = 1;
  con.push_code('n');
  ask();
  EXPECT_FALSE(con.screen().cursor_visible());
  EXPECT_EQ(con.screen().text_color(), 1);
  EXPECT_LT(con.mouse_visibility(), 0);
}

}  // namespace
}  // namespace fiscora::screen
