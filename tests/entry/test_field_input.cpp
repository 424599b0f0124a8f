/*
 * Runs field_input on keys queued beforehand, then looks at the return value, the accepted text in
 * results and the cells on the screen. Enter ends an entry and gives 0 if it is accepted; a
 * refused one shows its reason and the input starts over within the same call; Escape gives -1. A
 * script must therefore end in an accepted entry or Escape, or the call runs out of keys and
 * throws ScriptExhausted.
 */
#include <string>

#include "entry/field_input.h"
#include "entry/page_printout.h"
#include "entry_fixture.h"

namespace fiscora::entry {
namespace {

using testing::EntryFixture;

constexpr int kRow = 10;
constexpr int kCol = 20;

struct FieldInputTest : EntryFixture {
  FieldInputResults results;
  AmountFormat format;
  int input(const char* type, int length, bool negatives = false) {
    return field_input(tk, results, format, type, kRow, kCol, length, negatives);
  }
};

// 999999.999 rounds up to 1,000,000.00. The last digit stands in the field's eleventh column, so
// the twelve characters begin one column left of the field. The next amount must blank that column
// too, or the old 1 would stay in front of 5.00.
TEST_F(FieldInputTest, ANewAmountLeavesNothingOfTheWidestOneBeforeIt) {
  con.type("999999.999\r");
  ASSERT_EQ(input("amount", 12), 0);
  EXPECT_EQ(screen_text(kRow, kCol - 1, 12), "1,000,000.00");
  con.type("5\r");
  ASSERT_EQ(input("amount", 12), 0);
  EXPECT_EQ(screen_text(kRow, kCol - 1, 13), "        5.00 ");
}

TEST_F(FieldInputTest, EachTypeChecksAndFormsTheText) {
  // keys may hold several entries; text and shown are what the last one leaves. In "123-45\r\r"
  // the first Enter is refused and the second accepts an empty number.
  struct Case {
    const char* type;
    int length;
    std::string keys;
    const char* text;
    std::string shown;  // the field's area afterwards, from its first column
  } cases[] = {
      {"alpha", 20, "John Smith\r", "John Smith", "John Smith"},
      {"alpha", 20, "\r", "", "          "},
      {"alpha", 5, "abcdefg\r", "abcde", "abcde "},
      {"number", 5, "12a\r007\r", "007", "007  "},
      {"number", 5, "\r", "", "     "},
      {"ssnumber", 11, "123456789\r", "123-45-6789", "123-45-6789"},
      {"ssnumber", 11, "1234567890\r", "123-45-6789", "123-45-6789"},  // nine digits fit
      {"ssnumber", 11, "12345\r", "123-45-", "123-45-    "},
      {"ssnumber", 11, "1234\r", "123-4", "123-4      "},
      {"ssnumber", 11, "123\r", "123-", "123-       "},
      {"ssnumber", 11, "12\r", "12", "12         "},
      {"ssnumber", 11, "123-45\r\r", "", "           "},  // dashes are not typed
      {"check", 1, "x\r", "X", "X"},
      {"check", 1, "y\rX\r", "X", "X"},
      {"check", 1, "\r", "", " "},
      {"amount", 12, "3600\r", "3,600.00", "   3,600.00 "},
      {"amount", 12, "\r", "0.00", "       0.00 "},
      {"amount", 14, "-5\r", "(5.00)", "      (5.00)  "},
      {"amount", 12, "999999.99\r", "999,999.99", " 999,999.99 "},
      {"amount", 12, "1000000\r-1000000\r1,000\r12\r", "12.00", "      12.00 "},
      {"amount", 12, "1.2.3\r", "1.20", "       1.20 "},
      {"amount", 12, "-999999\r", "(999,999.00)", "(999,999.00)"},
      {"amount", 12, "-999999.999\r7\r", "7.00", "       7.00 "},  // (1,000,000.00) would not fit
  };
  // The cases share results and the screen, so "\r" after "John Smith" also proves that an empty
  // entry clears the old text from both.
  for (const Case& c : cases) {
    con.type(c.keys);
    EXPECT_EQ(input(c.type, c.length), 0) << c.type << " " << c.keys;
    EXPECT_STREQ(accepted_text(results, c.type), c.text) << c.type << " " << c.keys;
    // shown may reach past the field: "abcde " for length 5 checks that nothing spilled into the
    // sixth column.
    EXPECT_EQ(screen_text(kRow, kCol, static_cast<int>(c.shown.size())), c.shown) << c.type << " " << c.keys;
    EXPECT_FALSE(con.keys_left()) << c.keys;
  }
  EXPECT_EQ(con.screen().at(kRow, kCol).fg, 1);
  EXPECT_EQ(con.screen().at(kRow, kCol + 5).bg, 7);
}

TEST_F(FieldInputTest, NegativeAmountsAreTheCallersToRefuse) {
  con.type("-5\r");
  // negatives is false here, yet -5 is accepted and last_amount keeps its sign, so a caller that
  // wants no negative amounts has to test the number itself.
  EXPECT_EQ(input("amount", 12), 0);
  EXPECT_DOUBLE_EQ(format.last_amount, -5.0);
}

TEST_F(FieldInputTest, EscapeCancelsEveryType) {
  for (const char* type : {"alpha", "number", "ssnumber", "check", "amount"}) {
    con.type("1x\x1b");
    EXPECT_EQ(input(type, 11), -1) << type;
  }
  con.type("\x1b");
  EXPECT_EQ(input("check", 1), -1);
}

TEST_F(FieldInputTest, ARefusedEntrySaysWhyUntilTheNextKey) {
  struct Case {
    const char* type;
    int length;
    const char* refused;
    const char* reason;
    bool negatives = false;
  } cases[] = {
      {"amount", 12, "1,200\r", kRefusedAmount},  {"amount", 12, "12a\r", kRefusedAmount},
      {"amount", 12, "-1000000\r", kRefusedAmount}, {"number", 5, "12a\r", kRefusedNumber},
      {"ssnumber", 11, "123-45\r", kRefusedSsn},   {"check", 1, " \r", kRefusedCheck},
      // Where negative amounts are taken the refusal says the sign may be typed.
      {"amount", 14, "1,200\r", kRefusedSignedAmount, true},
      {"amount", 14, "-1000000\r", kRefusedSignedAmount, true},
  };
  const auto message_row = [&] { return screen_text(24, 3, 76); };
  // An odd blank goes to the right. The subtraction is unsigned, so the text may not exceed 76
  // characters.
  const auto centred = [](const char* text) {
    const std::string t(text);
    const size_t left = (76 - t.size()) / 2;
    return std::string(left, ' ') + t + std::string(76 - left - t.size(), ' ');
  };
  for (const Case& c : cases) {
    screen::message_line(tk, screen::kMessageRow, kHelpLine);
    con.type(c.refused);
    // After the refusal the input waits for a key the script lacks; the throw stops it while the
    // reason is still displayed.
    EXPECT_THROW(input(c.type, c.length, c.negatives), platform::ScriptExhausted) << c.refused;
    EXPECT_EQ(message_row(), centred(c.reason)) << c.type << " " << c.refused;
    EXPECT_LE(std::string(c.reason).size(), 76u);
    // The input starts over; its first key brings the help line back.
    con.type(std::string(c.refused) + "\x1b");
    EXPECT_EQ(input(c.type, c.length, c.negatives), -1);
    EXPECT_EQ(message_row(), centred(kHelpLine)) << c.type << " " << c.refused;
  }
}

TEST_F(FieldInputTest, TypedAheadKeysBelongToTheEntryAndControlKeysAddNothing) {
  // All of it waiting before the input starts, as when pasted.
  con.type("Jo");
  con.push_code(316);  // F2
  // Line feed, tab and code 1 are dropped; only the carriage return ends the entry.
  con.type("h\n\tn\x01\r");
  con.type("next");
  EXPECT_EQ(input("alpha", 20), 0);
  EXPECT_STREQ(results.alpha.data(), "John");
  EXPECT_EQ(con.read_char(), 'n');  // what follows Enter is left for later
}

TEST_F(FieldInputTest, UnknownTypesAreEnteredAsText) {
  con.type("abc\r");
  EXPECT_EQ(input("date", 10), 0);
  EXPECT_STREQ(results.alpha.data(), "abc");
  EXPECT_STREQ(type_name(7), "alpha");
  EXPECT_STREQ(type_name(4), "ssnumber");
}

}  // namespace
}  // namespace fiscora::entry
