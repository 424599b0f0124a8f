// The printed transfer copy: ordinary lines as they stand, the footer and
// form feed at every page mark and at the end mark, the heading lines at
// the top of every page that begins at a page mark.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "forms/form_printing.h"
#include "forms/form_table.h"
#include "platform/cp437_text.h"
#include "platform/printer_destination.h"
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

// The UTF-8 printout: the same layout, every line converted or, where the
// fill-in left it as the template has it, copied from the template's
// lines made once; a control byte in a line prints as its glyph.
TEST(FormPrinting, Utf8PrintoutAsTheCodePagePrintoutPrints) {
  TemplateBuffer parsed;
  load_template_text("H0 \xC9\xCD\nH1\nH2\nH3\nH4\nH5\nH6\nH7\nbody \xB3\n^second \xC4 page\nmore\n^^\n", parsed);
  const PrintoutLines lines(parsed);
  const struct {
    const char* what;
    int line;
    int col;
    char byte;
  } changes[] = {
      {"nothing changed", -1, 0, 0},
      {"a heading line", 1, 5, 'X'},
      {"the page mark line", 9, 12, '\x82'},
      {"an ordinary line, a form feed in it", 8, 3, '\f'},
      {"a carriage return in a heading", 0, 1, '\r'},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    TemplateBuffer filled = parsed;
    if (c.line >= 0) filled.slots[static_cast<size_t>(c.line)][static_cast<size_t>(c.col)] = c.byte;
    for (int heading : {0, 4}) {
      std::string cp437;
      append_form_printout(filled, heading, cp437);
      const std::string expected = platform::printer_text(cp437);
      std::string converted(form_printout_utf8_bound(filled, heading), '\0');
      converted.resize(static_cast<size_t>(put_form_printout_utf8(filled, heading, converted.data()) - converted.data()));
      std::string copied(form_printout_utf8_bound(filled, heading), '\0');
      copied.resize(static_cast<size_t>(put_form_printout_utf8(filled, heading, copied.data(), &lines) - copied.data()));
      EXPECT_EQ(converted, expected);
      EXPECT_EQ(copied, expected);
      EXPECT_EQ(std::count(expected.begin(), expected.end(), '\f'), 2);
    }
  }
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

namespace fiscora::forms {
namespace {

// The delivered templates, filled in from a computed return with all four
// Schedule A sheets: every page ends with the footer and a form feed.
TEST(FormPrinting, DeliveredTemplatesPrintWholePages) {
  testing::Return ret;
  ret.joint_return();
  ret.set(1, 0, 0, 0, 3, "52,000.00");
  ret.set(1, 1, 0, 0, 1, "FIRST BANK");
  ret.set(1, 1, 0, 0, 2, "310.00");
  ret.set(2, 0, 0, 0, 0, "100 SH XYZ");
  ret.set(2, 0, 0, 0, 3, "3,000.00");
  ret.set(2, 0, 0, 0, 6, "3,600.00");
  for (int page : {3, 9, 10, 11}) {
    ret.set(3, page, 0, 0, 0, "ITEM");
    ret.set(3, page, 0, 0, 1, "900.00");
    ret.set(3, page, 0, 0, 16, "900.00");
  }
  ret.compute();
  const std::string dir = std::string(FISCORA_SOURCE_DIR) + "/data";
  for (int form = 0; form < kForms; ++form) {
    std::string out;
    ASSERT_TRUE(print_form_text(form, dir.c_str(), *ret.store, ret.results, out)) << form;
    FilledForm filled;
    ASSERT_EQ(load_form(form, dir.c_str(), *ret.store, ret.results, filled), 0);
    int marks = 0;
    for (int line = 0; line < filled.lines.line_count; ++line) marks += filled.lines.is_page_mark(line);
    size_t footers = 0;
    for (size_t at = out.find(kTransferFooter); at != std::string::npos; at = out.find(kTransferFooter, at + 1))
      ++footers;
    EXPECT_EQ(footers, static_cast<size_t>(marks)) << form;
    EXPECT_TRUE(filled.lines.is_end_mark(filled.lines.line_count - 1)) << form;
    EXPECT_EQ(out.back(), '\f') << form;
    // Each of Schedule A's four sheets adds a page.
    TemplateBuffer blank;
    load_template_file((dir + "/" + kFormTable[static_cast<size_t>(form)].template_file).c_str(), blank);
    int blank_marks = 0;
    for (int line = 0; line < blank.line_count; ++line) blank_marks += blank.is_page_mark(line);
    EXPECT_EQ(marks, blank_marks + (form == 1 ? 4 : 0)) << form;
  }
}

}  // namespace
}  // namespace fiscora::forms
