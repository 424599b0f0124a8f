#include "platform/pdf/text_pdf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/pdf_text.h"

namespace fiscora::platform {
namespace {

namespace fs = std::filesystem;

struct TextPdfTest : ::testing::Test {
  TextPdfTest() {
    std::string pattern = (fs::temp_directory_path() / "fiscora-pdf-test.XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
  }
  ~TextPdfTest() override { fs::remove_all(dir); }

  // The printout set as PDF into a file; its path.
  std::string write(std::string_view printout, const PdfDocumentInfo& info = {}) {
    std::string pdf;
    std::string error;
    EXPECT_TRUE(write_text_pdf(printout_pages(printout), info, pdf, error)) << error;
    const std::string path = dir + "/out.pdf";
    std::ofstream(path, std::ios::binary) << pdf;
    return path;
  }

  std::string rebuilt(const std::string& path) {
    std::string text;
    std::string error;
    EXPECT_TRUE(testing::rebuild_pdf_text(path, text, error)) << error;
    return text;
  }

  std::string dir;
};

TEST(PrintoutPages, FormFeedsEndPagesAndLongPagesGoOn) {
  std::string long_page;
  for (int i = 0; i < 70; ++i) long_page += "x\n";
  struct Case {
    std::string text;
    std::vector<size_t> lines_per_page;
  };
  const Case cases[] = {
      {"", {}},
      {"\n\n", {}},                         // only line ends after the last form feed: no page
      {"a\nb\n", {2}},                      // no form feed: the rest is a page
      {"a\n\fb\n\f", {1, 1}},               // every form feed ends a page
      {"a\f\f", {1, 0}},                    // a form feed alone still ejects a page
      {"\n\n  x\n", {3}},                   // leading empty lines belong to the page
      {"a\r\n\f", {1}},                     // carriage returns are dropped; no line after the last line feed
      {long_page + "\f", {66, 4}},          // continuous paper past 66 lines
      {std::string(3, '\n') + "  \f", {4}}, // blanks before a form feed: a page
  };
  for (const Case& c : cases) {
    const std::vector<PdfPage> pages = printout_pages(c.text);
    std::vector<size_t> sizes;
    for (const PdfPage& p : pages) sizes.push_back(p.size());
    EXPECT_EQ(sizes, c.lines_per_page) << "text: " << ::testing::PrintToString(c.text);
  }
  EXPECT_EQ(printout_pages("a\r\n")[0][0], "a");
}

TEST_F(TextPdfTest, WordsRebuildTheTextAtTheirLinesAndColumns) {
  // Rules of box-drawing characters, shades, accented letters, marks that
  // are markup in XML, words that touch the margins, empty lines, the last
  // line and the last column of a page; text past column 80 is not shown.
  std::string page1;
  page1 += "\n\n";
  page1 += "X" + std::string(78, ' ') + "Y\n";
  page1 += " Form 1040  Department of the Treasury - Internal Revenue Service\n";
  page1 += "\u250c\u2500\u2500\u2500\u2510  \u2550\u2550\u2550 \u2591\u2592\u2593\u2588  \u00e4\u00e9\u00f1 \u00bd <&> \"q\" 'a'\n";
  page1 += "   1 [X] Single         12,345.67        (5.00)\n";
  page1 += "\n";
  page1 += std::string(80, '-') + "CUT\n";
  std::string page2;
  for (int i = 0; i < 65; ++i) page2 += i % 7 == 0 ? std::to_string(i) + "\n" : "\n";
  page2 += std::string(15, ' ') + "*** TRANSFER FORM NOT TO BE FILED WITH THE IRS ***";
  const std::string printout = page1 + "\f" + page2 + "\f";

  const std::string path = write(printout);
  std::string expected = testing::normalized_printout(printout);
  const size_t cut = expected.find("CUT");
  ASSERT_NE(cut, std::string::npos);
  expected.erase(cut, 3);
  EXPECT_EQ(rebuilt(path), expected);
  EXPECT_EQ(testing::pdf_info(path, "Pages"), "2");
}

TEST_F(TextPdfTest, FontIsMonospacedAndEmbeddedAsASubset) {
  const std::string path = write("Form 1040 \u2500\u2500\n\f");
  const std::vector<std::string> fonts = testing::pdf_font_lines(path);
  ASSERT_FALSE(fonts.empty()) << "pdffonts listed no font";
  for (const std::string& line : fonts) {
    // pdffonts' columns: name, type, encoding, then "emb" and "sub".
    ASSERT_GE(line.size(), 79u) << line;
    const std::string name = line.substr(0, line.find(' '));
    EXPECT_NE(name.find("DejaVuSansMono"), std::string::npos) << line;
    EXPECT_EQ(line.substr(72, 3), "yes") << "not embedded: " << line;
    EXPECT_EQ(line.substr(76, 3), "yes") << "not a subset: " << line;
  }
}

TEST_F(TextPdfTest, DocumentInformationIsKept) {
  const PdfDocumentInfo info{"Form 1040", "Grace M Hopper \u00e4", "FISCORA 92 1.0"};
  const std::string path = write("x\f", info);
  EXPECT_EQ(testing::pdf_info(path, "Title"), info.title);
  EXPECT_EQ(testing::pdf_info(path, "Author"), info.author);
  EXPECT_EQ(testing::pdf_info(path, "Creator"), info.creator);
}

TEST(TextPdfWriter, RefusesWhenTheBytesCannotGoOutOrThereIsNoPage) {
  size_t taken = 0;
  TextPdfWriter failing([&taken](std::string_view bytes) {
    taken += bytes.size();
    return taken < 200;  // the disk fills up early
  }, {});
  ASSERT_TRUE(failing.ok()) << failing.error();
  const std::vector<PdfPage> pages = printout_pages("a\fb\f");
  for (const PdfPage& page : pages) failing.add_page(page);
  EXPECT_FALSE(failing.finish());
  EXPECT_FALSE(failing.error().empty());

  std::string pdf;
  std::string error;
  EXPECT_FALSE(write_text_pdf({}, {}, pdf, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(pdf.empty());
}

}  // namespace
}  // namespace fiscora::platform
