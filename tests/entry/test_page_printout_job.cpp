// An entry page print job: named by the page title and the taxpayer, and
// the file a PDF printer made of it shown until a key.
#include <string>

#include "entry/page_printout.h"
#include "entry_fixture.h"
#include "screen/input.h"

namespace fiscora::entry {
namespace {

using testing::EntryFixture;

struct PrintoutJobTest : EntryFixture {
  void SetUp() override {
    EntryFixture::SetUp();
    define_page(0, 0, {{1, 1, 20, 0}, {1, 25, 1, 0}, {1, 38, 20, 0}}, 0, 2);
    define_page(1, 0, {{1, 26, 11, 4}, {3, 1, 18, 0}}, 1, 1);
    set_screen_line(1, 0, 0, " Wages,   salaries, tips " + std::string(20, static_cast<char>(196)));
  }
};

TEST_F(PrintoutJobTest, NamedByPageTitleAndTaxpayer) {
  const struct {
    const char* first;
    const char* initial;
    const char* last;
    std::string taxpayer;
  } cases[] = {
      {"Grace", "M", "Hopper", "Grace M Hopper"},
      {"Grace", "", "van  Hopper", "Grace van Hopper"},  // no initial; blanks inside made one
      {"", "", "", ""},
      {"99", "", "Hopper", "Hopper"},  // "99" stands for no value, as on Form 1040
  };
  for (const auto& c : cases) {
    const PageCopy personal = copy_of(0, 0);
    personal.set(0, c.first);
    personal.set(1, c.initial);
    personal.set(2, c.last);
    EXPECT_EQ(entry_page_printout(tk, copy_of(1, 0), results), 0);
    ASSERT_FALSE(con.print_job_names().empty());
    EXPECT_EQ(con.print_job_names().back().document, "Wages, salaries, tips");
    EXPECT_EQ(con.print_job_names().back().taxpayer, c.taxpayer);
  }
}

TEST_F(PrintoutJobTest, TheFileWrittenIsShownUntilTheNextKey) {
  con.set_job_file("/tmp/return.pdf");
  EXPECT_EQ(entry_page_printout(tk, copy_of(1, 0), results), 0);
  EXPECT_NE(screen_text(24, 1, 80).find(" *** Printed to /tmp/return.pdf *** "), std::string::npos)
      << screen_text(24, 1, 80);
  // The next key read puts the help line back; the key is still the editor's.
  con.type("q");
  EXPECT_EQ(screen::read_key_code(tk), 'q');
  EXPECT_EQ(screen_text(24, 8, 66), kHelpLine);

  // A plain printer writes no file: the help line comes back at once.
  con.set_job_file("");
  EXPECT_EQ(entry_page_printout(tk, copy_of(1, 0), results), 0);
  EXPECT_EQ(screen_text(24, 8, 66), kHelpLine);
}

}  // namespace
}  // namespace fiscora::entry
