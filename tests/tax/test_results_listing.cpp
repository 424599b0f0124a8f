/*
 * Checks the text listing of a ComputationResults: result_entry gives one numbered entry,
 * format_amount turns an amount into text, and write_result_lines writes the whole listing into a
 * caller's buffer. The tests build on one another. format_amount is held against snprintf,
 * result_entry against a written-out table, and the listing then against those two, so that its
 * direct writing cannot drift from them. Several tests repeat the call with different buffer
 * sizes, since the text must not depend on the room left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "tax/results_listing.h"
#include "tests/tax/fixture_store.h"

namespace fiscora::tax {
namespace {

// Joins block, index and value with blanks so that one table row is one string. A nonzero return
// from result_entry means there is no entry with that number, shown here as "none".
std::string entry_line(const ComputationResults& r, int n) {
  ResultEntry e;
  if (result_entry(r, n, e) != 0) return "none";
  return std::string(e.block) + " " + std::to_string(e.index) + " " + e.value;
}

// Numbers run on through the blocks, so an entry's number is the start of its block plus its
// index: income_lines begins at 15 and its element 29 is entry 44. A block that grows by one
// element shifts the numbers of the blocks after it, and this table must then change with it.
TEST(ResultsListing, EveryBlockInFormLineOrder) {
  ComputationResults r;
  r.filing_status = 2;
  r.exemption_counts[4] = 14;
  r.income_lines[29] = -1234.5;
  r.withholding_1099_mark = {'X', '\0'};
  r.tax_lines[30] = 3967;
  r.additional_tax_marks[1] = {'X', '\0'};
  // The second person's lines follow the first person's in one array, so the spouse's tax is at
  // index 25 and has number 213 + 25 = 238.
  r.schedule_se_lines[kSelfEmploymentLines + se_line::tax] = 4238.87;
  r.entered_marks[worksheet_target::self_employment_tax] = {'X', '\0'};
  r.gift_carryover = 5000;
  r.eic_lines[13] = 1324;
  r.eic_children[1] = 8;
  r.eic_young_child_mark = {'X', '\0'};
  r.amt_lines[27] = 12534.32;
  // Mostly the first entry of a block, with some elements inside or at the end. The neighbouring
  // starts also fix the sizes: schedule_d_lines runs from 56 to 120, which is 65 entries, and
  // schedule_a_lines must follow at 121.
  const struct {
    int n;
    const char* line;
  } cases[] = {
      {0, "filing_status 0 2"},
      {1, "taxpayer_ssn 0 99"},  // the start value
      {2, "spouse_ssn 0 99"},
      {3, "line33_marks 0 -"},   // an empty mark
      {8, "line33_marks 5 -"},
      {9, "age_blind_box_count 0 0"},
      {14, "exemption_counts 4 14"},
      {15, "income_lines 0 0.00"},
      {44, "income_lines 29 -1234.50"},
      {45, "schedule_b_lines 0 0.00"},
      {53, "computed_agi 0 0.00"},
      {54, "earned_income 0 0.00"},
      {55, "withholding_1099_mark 0 X"},
      {56, "schedule_d_lines 0 0.00"},
      {120, "schedule_d_lines 64 0.00"},
      {121, "schedule_a_lines 0 0.00"},
      {148, "itemized_deductions 0 0.00"},
      {149, "tax_lines 0 0.00"},
      {179, "tax_lines 30 3967.00"},
      {180, "tax_method_marks 0 -"},
      {184, "additional_tax_marks 0 -"},
      {185, "additional_tax_marks 1 X"},
      {186, "social_security_lines 0 0.00"},
      {197, "ira_lines 0 0.00"},
      {213, "schedule_se_lines 0 0.00"},
      {238, "schedule_se_lines 25 4238.87"},  // the spouse's line 15
      {239, "worksheet_amounts 0 0.00"},
      {246, "entered_marks 0 -"},
      {250, "entered_marks 4 X"},
      {253, "worksheet_marks 0 -"},
      {256, "gift_carryover 0 5000.00"},
      {257, "eic_lines 0 0.00"},
      {270, "eic_lines 13 1324.00"},
      {271, "eic_outcome 0 0"},
      {272, "eic_child_count 0 0"},
      {274, "eic_children 1 8"},
      {275, "eic_young_child_mark 0 X"},
      {276, "amt_lines 0 0.00"},
      {303, "amt_lines 27 12534.32"},
      {309, "amt_lines 33 0.00"},
      {310, "none"},
      {-1, "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(entry_line(r, c.n), c.line) << c.n;
  // The last block starts at 276 and has 34 entries, so 309 is the last valid number and 310 the
  // count.
  EXPECT_EQ(kResultEntries, 310);
}

TEST(ResultsListing, TextsAsTheyStand) {
  ComputationResults r;
  // Twelve bytes: the eleven characters and the closing NUL.
  std::memcpy(r.taxpayer_ssn.data(), "123-45-6789", 12);
  r.spouse_ssn = {};
  // A mark other than X is listed as it is, not turned into an X or a dash.
  r.tax_method_marks[2] = {'?', '\0'};
  r.line33_marks[0] = {'X', 'Y'};  // no closing NUL: cut to the mark's size
  EXPECT_EQ(entry_line(r, 1), "taxpayer_ssn 0 123-45-6789");
  // An empty text is listed as a dash, so the value column is not blank.
  EXPECT_EQ(entry_line(r, 2), "spouse_ssn 0 -");
  EXPECT_EQ(entry_line(r, 182), "tax_method_marks 2 ?");
  EXPECT_EQ(entry_line(r, 3), "line33_marks 0 XY");
}

TEST(FormatAmount, AgreesWithPrintf) {
  const double inf = std::numeric_limits<double>::infinity();
  // Covers signed zeros, amounts that round to zero, exact ties such as 0.125, and decimals that
  // binary cannot hold. 2.675 is stored slightly below its decimal value and prints as 2.67, while
  // a plain multiplication by 100 followed by rounding could give 2.68. Infinities, NaNs and the
  // largest and smallest magnitudes follow.
  const double values[] = {0.0,     -0.0,       0.005,      0.015,     0.125,    0.375,     1.005,
                           2.675,   -0.001,     -0.005,     -2.675,    1e-300,   -1e-300,   3967,
                           26654.5, 1234567.891, 0.1 + 0.2, 99999.995, 1e14 + 0.5, 9.99e14, 1e15,
                           -1e15,   1e20,       -3.5e30,    1e300,     inf,      -inf,      12.345,
                           std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
  // The largest double has 309 digits before the point; with sign, point, two decimals and NUL
  // that is 314 characters, so neither buffer cuts the text.
  char expected[400];
  char got[400];
  for (const double v : values) {
    std::snprintf(expected, sizeof expected, "%.2f", v);
    format_amount(v, got, sizeof got);
    EXPECT_STREQ(got, expected) << v;
  }
  // Sums and products of cent amounts, as the stages make them.
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    // Adds cent amounts from 0 to 999.99 and subtracts every seventh, so that rounding errors
    // build up as in real totals: 0.37 + 0.74 + 1.11 = 2.22 after i = 3. The factors in the loop
    // below then produce fractions of a cent.
    sum += (i % 7 == 0 ? -1 : 1) * (i * 37 % 100000) / 100.0;
    for (const double v : {sum, sum * 0.075, sum * 0.02, sum * 0.28, sum / 3}) {
      std::snprintf(expected, sizeof expected, "%.2f", v);
      format_amount(v, got, sizeof got);
      // ASSERT ends the test at the first mismatch; a systematic error would otherwise report up
      // to 100000 failures.
      ASSERT_STREQ(got, expected) << v;
    }
  }
}

TEST(FormatAmount, CutToTheCapacity) {
  char out[6];
  // Six bytes hold five characters and the NUL. The return value is the length actually written,
  // unlike snprintf, which would return 7 for "1234.50".
  EXPECT_EQ(format_amount(1234.5, out, sizeof out), 5);
  EXPECT_STREQ(out, "1234.");
  EXPECT_EQ(format_amount(1e300, out, sizeof out), 5);
  // With no capacity there is no room even for a NUL, and the length is 0.
  EXPECT_EQ(format_amount(1.0, out, 0), 0);
}

TEST(WriteResultLines, OneTabSeparatedLinePerEntry) {
  testing::Return r;
  r.single_self();
  r.personal(0, 3, "123-45-6789");
  r.set(1, 0, 0, 0, 3, "30,000.00");
  r.run_to(4);
  // Static, to keep 64 KB off the stack.
  static char out[65536];
  const int length = write_result_lines(*r.results, "a.dat", out, sizeof out);
  ASSERT_GT(length, 0);
  // The returned length leaves out the closing NUL, and no NUL stands inside the text.
  EXPECT_EQ(static_cast<size_t>(length), std::strlen(out));
  int lines = 0;
  for (int i = 0; i < length; ++i) lines += out[i] == '\n';
  EXPECT_EQ(lines, kResultEntries);
  const std::string text(out);
  // rfind with position 0 can match only at the start, so this tests the first two lines as a
  // prefix.
  EXPECT_EQ(text.rfind("a.dat\tfiling_status\t0\t1\na.dat\ttaxpayer_ssn\t0\t123-45-6789\n", 0), 0u);
  // Wages of 30000 less the standard deduction of 3600 and 2300 for the one exemption. The newline
  // on each side makes the search match a whole line, not a piece of a longer one.
  EXPECT_NE(text.find("\na.dat\ttax_lines\t4\t24100.00\n"), std::string::npos);
  EXPECT_NE(text.find("\na.dat\ttax_lines\t6\t3967.00\n"), std::string::npos);
  EXPECT_NE(text.find("\na.dat\ttax_method_marks\t0\tX\n"), std::string::npos);
  EXPECT_NE(text.find("\na.dat\texemption_counts\t4\t1\n"), std::string::npos);
  // Every line agrees with the entry of the same number.
  size_t pos = 0;
  // Walks the text line by line; pos is the start of line n and moves past the newline each time.
  // An error from result_entry stops the walk, since the comparison would then use an unset entry.
  for (int n = 0; n < kResultEntries; ++n) {
    const size_t end = text.find('\n', pos);
    ResultEntry e;
    ASSERT_EQ(result_entry(*r.results, n, e), 0);
    EXPECT_EQ(text.substr(pos, end - pos),
              std::string("a.dat\t") + e.block + "\t" + std::to_string(e.index) + "\t" + e.value);
    pos = end + 1;
  }
}

// Amounts written straight into the lines read as format_amount writes
// them, whatever room the buffer leaves.
TEST(WriteResultLines, AmountsAsFormatAmountWritesThem) {
  const double inf = std::numeric_limits<double>::infinity();
  // The amounts sit where the number of digits or the size of an integer type changes. In cents,
  // 42949672.95 is 2^32 - 1 and 42949672.96 is 2^32, so a conversion through 32 bits would fail at
  // the second one.
  const double values[] = {0.0,   -0.0,      0.01,          0.05,          0.5,         0.99,          1,
                           9.99,  10,        99.99,         100,           999.5,       1000,          52000,
                           -3.5,  -0.004,    0.004,         0.005,         26654.5,     999999.99,     1e6,
                           9999999.99, 42949672.95, 42949672.96, 99999999.99, 1e9, 3999999999.99, 4e9,
                           -4e9,  1e10,      1e15,          inf,           -inf,        std::nan(""),  12.345};
  ComputationResults r;
  size_t count = 0;
  // The count runs on into tax_lines, so the two arrays together use each value at least once. The
  // second loop negates them, which brings in the opposite signs.
  for (double& v : r.income_lines) v = values[count++ % std::size(values)];
  for (double& v : r.tax_lines) v = -values[count++ % std::size(values)];
  static char ample[1 << 16];
  const int length = write_result_lines(r, "a.dat", ample, sizeof ample);
  ASSERT_GT(length, 0);
  const std::string text(ample, static_cast<size_t>(length));
  char expected[400];
  for (size_t i = 0; i < r.income_lines.size(); ++i) {
    format_amount(r.income_lines[i], expected, sizeof expected);
    const std::string line = "\na.dat\tincome_lines\t" + std::to_string(i) + "\t" + expected + "\n";
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  for (size_t i = 0; i < r.tax_lines.size(); ++i) {
    format_amount(r.tax_lines[i], expected, sizeof expected);
    const std::string line = "\na.dat\ttax_lines\t" + std::to_string(i) + "\t" + expected + "\n";
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // With just the room each line asks for, the same text.
  for (int room = length + 1; room < length + 4000; room += 97) {
    // Filled with a byte the listing does not produce, so that a place left unwritten shows up in
    // the comparison. The sizes start at the text plus its NUL.
    std::string tight(static_cast<size_t>(room), '\x7f');
    const int n = write_result_lines(r, "a.dat", tight.data(), room);
    // A refusal is accepted here: the writer may ask for more room than a line ends up using. What
    // must not happen is a success with different text.
    if (n < 0) continue;
    EXPECT_EQ(std::string(tight.data(), static_cast<size_t>(n)), text) << room;
  }
}

// Counts and texts written straight into the lines read as result_entry
// gives them: negative and extreme counts, texts that fill their array to
// the end without a NUL, empty texts.
TEST(WriteResultLines, CountsAndTextsAsResultEntryGivesThem) {
  ComputationResults r;
  // The two ends of the 16-bit range; -32768 has no positive counterpart in that type, so negating
  // it before writing the digits needs a wider one.
  r.filing_status = -32768;
  r.age_blind_box_count = 32767;
  r.exemption_counts = {0, -1, 9, 10, 12345};
  r.taxpayer_ssn = {'1', '2', '3', '-', '4', '5', '-', '6', '7', '8', '9', '0'};  // no NUL
  r.spouse_ssn = {};
  // Marks without a NUL give both characters, and a mark that begins with NUL counts as empty
  // whatever follows it, so it is listed as a dash.
  r.line33_marks = {Mark{'X', '\0'}, Mark{'X', 'Y'}, Mark{}, Mark{'\0', 'Y'}, Mark{'*', '\0'}, Mark{'X', '\0'}};
  r.withholding_1099_mark = {'Z', 'Q'};
  r.tax_method_marks = {Mark{}, Mark{'X', '\0'}, Mark{}, Mark{}};
  r.additional_tax_marks = {Mark{'X', 'X'}, Mark{}};
  // The name begins each line, so the long one changes the position and length of all of them and
  // tests the copying of a long prefix.
  for (const char* name : {"a.dat", "a rather long directory name/and a long file name for its return.dat"}) {
    static char ample[1 << 16];
    const int length = write_result_lines(r, name, ample, sizeof ample);
    ASSERT_GT(length, 0);
    const std::string text(ample, static_cast<size_t>(length));
    size_t pos = 0;
    for (int n = 0; n < kResultEntries; ++n) {
      const size_t end = text.find('\n', pos);
      ASSERT_NE(end, std::string::npos);
      ResultEntry e;
      ASSERT_EQ(result_entry(r, n, e), 0);
      EXPECT_EQ(text.substr(pos, end - pos),
                std::string(name) + "\t" + e.block + "\t" + std::to_string(e.index) + "\t" + e.value)
          << name << " " << n;
      pos = end + 1;
    }
    // Nothing may follow the last entry's newline.
    EXPECT_EQ(pos, text.size());
    // Where every line checks its room, the same text.
    bool checked = false;
    for (int room = length + 1; room < length + 16000; room += 97) {
      std::string tight(static_cast<size_t>(room), '\x7f');
      const int n = write_result_lines(r, name, tight.data(), room);
      // Refused sizes are skipped, so the loop could pass without comparing anything; the flag
      // makes sure that at least one size went through.
      if (n < 0) continue;
      checked = true;
      EXPECT_EQ(std::string(tight.data(), static_cast<size_t>(n)), text) << room;
    }
    EXPECT_TRUE(checked) << name;
  }
}

TEST(WriteResultLines, RefusesABufferThatIsTooSmall) {
  ComputationResults r;
  char small[512];
  // Each of the 310 lines starts with the six characters of the name and its tab, already 1860
  // bytes. The result is -1 and not a shortened listing, in contrast to format_amount, which cuts.
  EXPECT_EQ(write_result_lines(r, "a.dat", small, sizeof small), -1);
  EXPECT_EQ(write_result_lines(r, "a.dat", small, 0), -1);
}

}  // namespace
}  // namespace fiscora::tax
