/*
 * Checks an entry page on paper, first as the lines build_print_lines makes, then as the job
 * entry_page_printout sends. SetUp lays out one page whose fields meet different rules of the
 * printout, and the tests share it. The queued printer statuses decide how far a job gets, since
 * the printer is asked once at the start and once before each line.
 */
#include <string>
#include <vector>

#include "entry/page_printout.h"
#include "entry_fixture.h"

namespace fiscora::entry {
namespace {

using testing::EntryFixture;

const std::string kRuleRun(20, static_cast<char>(196));

struct PrintoutTest : EntryFixture {
  void SetUp() override {
    EntryFixture::SetUp();
    // Field 0 lies outside the range 1 to 6 and gets no value here; the printout fills in a
    // person's number. Field 5 stands beyond the end of row 4's text and field 6 below row 13, the
    // last one printed, so neither appears on paper.
    define_page(1, 0,
                {{1, 26, 11, 4}, {3, 1, 18, 0}, {3, 40, 14, 3}, {6, 40, 12, 3}, {7, 40, 12, 3}, {4, 40, 10, 0},
                 {14, 1, 10, 0}},
                1, 6);
    set_screen_line(1, 0, 0, " Wages, salaries, tips " + kRuleRun);
    for (int i = 1; i < 16; ++i) set_screen_line(1, 0, i, " Line " + std::to_string(i) + std::string(66, '.'));
    for (int i : {2, 5, 13}) set_screen_line(1, 0, i, " " + kRuleRun);
    set_screen_line(1, 0, 4, " " + std::string(29, 'x'));  // 30 characters
    set_ssn(results.taxpayer_ssn, "111-11-1111");
    set_ssn(results.spouse_ssn, "222-22-2222");
    const PageCopy page = copy_of(1, 0, 1, 2);
    page.set(1, "Acme Tools");
    page.set(2, "(5.00)");
    page.set(3, "1,234.00");
    page.set(4, "0.00");
    page.set(5, "hidden");
    page.set(6, "row 14");
  }
  // Splits a job at its line feeds. Text after the last one is not returned, so the check on from
  // fails if there is some.
  std::vector<std::string> job_lines(size_t job = 0) {
    std::vector<std::string> lines;
    const std::string& text = con.print_jobs().at(job);
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
      lines.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size()) << "every line ends with a line feed";
    return lines;
  }
};

TEST_F(PrintoutTest, PrintLinesHoldTheTitleTheTextAndTheValues) {
  PrintLines lines;
  build_print_lines(copy_of(1, 0, 1, 2), results, lines);
  const auto line = [&](int i) { return std::string(lines[static_cast<size_t>(i)].data()); };
  // The title begins in column 7. Other rows move five columns right: column 26 prints at 31, and
  // the last digit of an amount at 40 + 5 + 10 = 55.
  EXPECT_EQ(line(0), std::string(7, ' ') + "Wages, salaries, tips" + std::string(52, ' '));
  // The spouse's number in field 0 (col 26 of row 1).
  EXPECT_EQ(line(1).substr(31, 11), "222-22-2222");
  EXPECT_EQ(line(1).substr(0, 12), "      Line 1");
  EXPECT_EQ(line(1).size(), 80u);
  for (int i : {2, 5, 13}) EXPECT_EQ(line(i), std::string(80, ' ')) << i;
  EXPECT_EQ(line(3).substr(6, 10), "Acme Tools");
  // A negative amount at col 40: last digit at 55, closing parenthesis at 56.
  EXPECT_EQ(line(3).substr(51, 6), "(5.00)");
  EXPECT_EQ(line(6).substr(48, 8), "1,234.00");
  EXPECT_EQ(line(6).substr(56, 1), ".");  // the text goes on after it
  EXPECT_EQ(line(7).substr(40, 20), std::string(20, '.'));  // 0.00 stays blank
  // Line 4 ends with its text: the value further right is not printed.
  EXPECT_EQ(line(4), std::string(6, ' ') + std::string(29, 'x'));
  // Building the lines also stored the number in field 0, and a new copy_of reads the same stored
  // values.
  EXPECT_EQ(copy_of(1, 0, 1, 2).value(0), "222-22-2222");
}

TEST_F(PrintoutTest, OnePrintJobOfFourteenLines) {
  con.type("q");
  EXPECT_EQ(entry_page_printout(tk, copy_of(1, 0, 0, 2), results), 0);
  ASSERT_EQ(con.print_jobs().size(), 1u);
  const std::string& job = con.print_jobs()[0];
  EXPECT_EQ(job.substr(0, 2), "\n\n");
  EXPECT_EQ(job.find('\f'), std::string::npos);
  const std::vector<std::string> lines = job_lines();
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[3].substr(31, 11), "111-11-1111");
  EXPECT_EQ(lines[15], std::string(80, ' '));  // print line 13, a rule
  EXPECT_EQ(con.printer_queries, 15);
  // The help line is back and the key typed meanwhile is still there.
  EXPECT_EQ(screen_text(24, 8, 66), kHelpLine);
  EXPECT_EQ(con.read_char(), 'q');
}

TEST_F(PrintoutTest, EscapeAtThePrinterMessage) {
  // At the first check: nothing printed.
  con.printer_statuses = {0x10};
  con.type("\x1b");
  EXPECT_EQ(entry_page_printout(tk, copy_of(1, 0), results), -1);
  EXPECT_TRUE(con.print_jobs().empty());
  EXPECT_EQ(screen_text(24, 8, 66), kHelpLine);
  // Before line 7: lines 0 to 6 printed, the job ended.
  con.printer_queries = 0;
  con.printer_statuses = std::vector<uint8_t>(8, 0x90);
  con.printer_statuses.push_back(0x30);
  con.type("\x1b");
  EXPECT_EQ(entry_page_printout(tk, copy_of(1, 0), results), 0);
  ASSERT_EQ(con.print_jobs().size(), 1u);
  EXPECT_EQ(job_lines().size(), 2u + 7u);
  con.printer_statuses.clear();
  EXPECT_EQ(entry_page_printout(tk, copy_of(1, 0), results), 0);
  EXPECT_EQ(con.print_jobs().size(), 2u);
}

}  // namespace
}  // namespace fiscora::entry
