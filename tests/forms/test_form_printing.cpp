// The printed transfer copy: ordinary lines as they stand, the footer and
// form feed at every page mark and at the end mark, the heading lines at
// the top of every page that begins at a page mark.

#include <gtest/gtest.h>

#include <string>

#include "forms/form_printing.h"
#include "forms/form_table.h"
#include "tests/forms/forms_fixture.h"

namespace fiscora::forms {
namespace {

using testing::ScratchDir;

// A line as printed: its 79 characters and a line feed.
std::string printed(const std::string& text) { return text + std::string(79 - text.size(), ' ') + "\n"; }

const std::string kFooter = "\n\n               *** TRANSFER FORM NOT TO BE FILED WITH THE IRS ***\f";

const char* const kTemplate =
    "H0\nH1\nH2\nH3\nH4\nH5\nH6\nH7\n"
    "body\n"
    "^second page\n"
    "more\n"
    "^^\n";

std::string expected_printout(int heading) {
  std::string out;
  for (int i = 0; i < 9; ++i) out += printed(i < 8 ? "H" + std::to_string(i) : "body");
  out += kFooter + "\n\n";
  for (int h = heading; h < heading + 4; ++h) out += printed("H" + std::to_string(h));
  out += printed(" second page");
  out += printed("more");
  return out + kFooter;
}

TEST(FormPrinting, PageMarksEndPagesAndRepeatTheHeading) {
  EXPECT_EQ(kFooter.size(), 2u + 65u + 1u);
  TemplateBuffer buffer;
  load_template_text(kTemplate, buffer);
  for (int heading : {0, 4}) {
    std::string out;
    append_form_printout(buffer, heading, out);
    EXPECT_EQ(out, expected_printout(heading)) << heading;
  }
}

TEST(FormPrinting, OrdinaryLinesKeepColumnZeroAndLinesAppendedBehindAreShorter) {
  TemplateBuffer buffer;
  load_template_text("*x\n^^\n", buffer);
  std::string out;
  append_print_line(buffer, 0, 0, out);
  EXPECT_EQ(out, printed("*x"));
  // A line of 78 characters (as Schedule A appends them) prints as it is.
  buffer.slots[1].fill(' ');
  buffer.slots[1][78] = '\0';
  out.clear();
  append_print_line(buffer, 0, 1, out);
  EXPECT_EQ(out, std::string(78, ' ') + "\n");
}

TEST(FormPrinting, PrintFormTextUsesTheFormsTemplateAndHeading) {
  ScratchDir scratch;
  scratch.write("SCHEDB92.TMP", kTemplate);
  scratch.write("SCHEDD92.TMP", kTemplate);
  testing::Return ret;
  std::string b;
  ASSERT_TRUE(print_form_text(2, scratch.dir().c_str(), *ret.store, ret.results, b));
  std::string d;
  ASSERT_TRUE(print_form_text(3, scratch.dir().c_str(), *ret.store, ret.results, d));
  // The fill-ins write into the body lines; the page structure is the template's.
  EXPECT_NE(b.find("\f\n\n" + printed("H4")), std::string::npos);
  EXPECT_NE(d.find("\f\n\n" + printed("H0")), std::string::npos);
  EXPECT_EQ(b.substr(b.size() - kFooter.size()), kFooter);

  std::string untouched = "kept";
  EXPECT_FALSE(print_form_text(0, scratch.dir().c_str(), *ret.store, ret.results, untouched));
  EXPECT_FALSE(print_form_text(4, scratch.dir().c_str(), *ret.store, ret.results, untouched));
  EXPECT_EQ(untouched, "kept");
}

}  // namespace
}  // namespace fiscora::forms
