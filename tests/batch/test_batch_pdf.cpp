// fiscora-forms --pdf: the pages of the printout as a PDF, read back with
// poppler's tools.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/batch/batch_run.h"
#include "tests/support/pdf_text.h"

namespace {

namespace fs = std::filesystem;
using fiscora::testing::kFixtures;
using fiscora::testing::slurp;

struct BatchPdfTest : fiscora::testing::BatchRun {
  fs::path pdf;
  void SetUp() override {
    BatchRun::SetUp();
    fs::create_directories(scratch / "pdf");
    pdf = scratch / "pdf" / "out.pdf";
  }
  std::string rebuilt(const fs::path& path) {
    std::string text;
    std::string error;
    EXPECT_TRUE(fiscora::testing::rebuild_pdf_text(path.string(), text, error)) << error;
    return text;
  }
  // Files in the PDF's directory other than the PDF: a temporary file left behind.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch / "pdf"))
      if (entry.path() != pdf) names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(BatchPdfTest, EveryFormOfTheFixturesRebuildsThePrintoutPageForPage) {
  for (const char* file : {"single.dat", "joint.dat", "full.dat"}) {
    for (const std::string form : {"", "--form 1040 ", "--form A ", "--form B ", "--form D "}) {
      const std::string what = form + file;
      ASSERT_EQ(run(what), 0) << what << err;
      const std::string printout = out;
      ASSERT_EQ(run("--pdf '" + pdf.string() + "' " + what), 0) << what << err;
      EXPECT_EQ(out, "") << what;
      EXPECT_EQ(rebuilt(pdf), fiscora::testing::normalized_printout(printout)) << what;
      const auto form_feeds = std::count(printout.begin(), printout.end(), '\f');
      EXPECT_EQ(fiscora::testing::pdf_info(pdf.string(), "Pages"), std::to_string(form_feeds)) << what;
      EXPECT_TRUE(leftovers().empty()) << what;
    }
  }
  // The font of the last one, embedded as a subset.
  const std::vector<std::string> fonts = fiscora::testing::pdf_font_lines(pdf.string());
  ASSERT_FALSE(fonts.empty());
  for (const std::string& line : fonts) {
    EXPECT_NE(line.find("DejaVuSansMono"), std::string::npos) << line;
    ASSERT_GE(line.size(), 79u) << line;
    EXPECT_EQ(line.substr(72, 7), "yes yes") << line;
  }
}

// The Worksheets form and Schedule SE go into the PDF as they print.
TEST_F(BatchPdfTest, TheWorksheetsFormAndScheduleSEPageForPage) {
  for (const std::string form : {"", "--form W ", "--form SE "}) {
    const std::string what = form + "worksheets.dat";
    ASSERT_EQ(run(what), 0) << what << err;
    const std::string printout = out;
    ASSERT_EQ(run("--pdf '" + pdf.string() + "' " + what), 0) << what << err;
    EXPECT_EQ(rebuilt(pdf), fiscora::testing::normalized_printout(printout)) << what;
    const auto form_feeds = std::count(printout.begin(), printout.end(), '\f');
    EXPECT_EQ(fiscora::testing::pdf_info(pdf.string(), "Pages"), std::to_string(form_feeds)) << what;
  }
  ASSERT_EQ(run("--pdf '" + pdf.string() + "' worksheets.dat"), 0) << err;
  EXPECT_EQ(fiscora::testing::pdf_info(pdf.string(), "Title"),
            "Form 1040, Schedule A, Schedule B, Schedule D, Worksheets, Schedule SE");
}

TEST_F(BatchPdfTest, DocumentInformationNamesProgramFormsAndTaxpayers) {
  ASSERT_EQ(run("--pdf '" + pdf.string() + "' --form 1040 joint.dat"), 0) << err;
  EXPECT_EQ(fiscora::testing::pdf_info(pdf.string(), "Title"), "Form 1040");
  EXPECT_EQ(fiscora::testing::pdf_info(pdf.string(), "Author"), "Carl Diaz");
  EXPECT_EQ(fiscora::testing::pdf_info(pdf.string(), "Creator"), "FISCORA 92 " FISCORA_VERSION);
  // Two returns, all forms: each taxpayer once, as their first form names them.
  ASSERT_EQ(run("--pdf '" + pdf.string() + "' joint.dat full.dat joint.dat"), 0) << err;
  EXPECT_EQ(fiscora::testing::pdf_info(pdf.string(), "Title"), "Form 1040, Schedule A, Schedule B, Schedule D");
  EXPECT_EQ(fiscora::testing::pdf_info(pdf.string(), "Author"), "Carl Diaz; Grace M Hopper");
  // A schedule alone: the name as its name line has it.
  ASSERT_EQ(run("--pdf '" + pdf.string() + "' --form B full.dat"), 0) << err;
  EXPECT_EQ(fiscora::testing::pdf_info(pdf.string(), "Author"), "G. Hopper");
}

TEST_F(BatchPdfTest, ScheduleEicAndForm6251GoIntoThePdfWhenNeeded) {
  for (const char* what : {"eic.dat", "amt.dat", "--form EIC eic.dat", "--form 6251 amt.dat"}) {
    ASSERT_EQ(run(what), 0) << what << err;
    const std::string printout = out;
    ASSERT_EQ(run("--pdf '" + pdf.string() + "' " + what), 0) << what << err;
    EXPECT_EQ(rebuilt(pdf), fiscora::testing::normalized_printout(printout)) << what;
  }
  ASSERT_EQ(run("--pdf '" + pdf.string() + "' eic.dat amt.dat"), 0) << err;
  EXPECT_EQ(fiscora::testing::pdf_info(pdf.string(), "Title"),
            "Form 1040, Schedule A, Schedule B, Schedule D, Worksheets, Schedule EIC, Form 6251");
}

TEST_F(BatchPdfTest, StandardOutputAndFilesThatCannotBeDone) {
  ASSERT_EQ(run("--pdf - --form D full.dat"), 0) << err;
  ASSERT_TRUE(out.starts_with("%PDF-")) << out.substr(0, 20);
  { std::ofstream(pdf, std::ios::binary) << out; }
  ASSERT_EQ(run("--form D full.dat"), 0) << err;
  EXPECT_EQ(rebuilt(pdf), fiscora::testing::normalized_printout(out));

  // The other files are still done; the status tells of the one that was not.
  ASSERT_EQ(run("--form 1040 single.dat"), 0) << err;
  const std::string single = out;
  EXPECT_EQ(run("--pdf '" + pdf.string() + "' --form 1040 missing.dat single.dat"), 1);
  EXPECT_NE(err.find("missing.dat"), std::string::npos) << err;
  EXPECT_EQ(rebuilt(pdf), fiscora::testing::normalized_printout(single));
  // Nothing at all to print: no PDF.
  fs::remove(pdf);
  EXPECT_EQ(run("--pdf '" + pdf.string() + "' missing.dat foreign.dat"), 1);
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(BatchPdfTest, AFailingWriteLeavesNoPdf) {
  // The directory is not there.
  EXPECT_EQ(run("--pdf '" + (scratch / "none" / "out.pdf").string() + "' full.dat"), 1);
  EXPECT_NE(err.find("none/out.pdf"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(scratch / "none"));

  // The disk fills up half way: a file size limit of 20 to 40 KB (blocks
  // of 512 or 1024 bytes, as the shell counts them) stops the PDF of all
  // four forms, of some 50 KB. An older PDF of that name stays as it was
  // and no temporary file is left.
  { std::ofstream(pdf) << "older"; }
  EXPECT_EQ(run("--pdf '" + pdf.string() + "' full.dat", "trap '' XFSZ; ulimit -f 40; "), 1);
  EXPECT_NE(err.find("out.pdf"), std::string::npos) << err;
  EXPECT_EQ(slurp(pdf), "older");
  EXPECT_TRUE(leftovers().empty());

  // The name is a directory: it cannot be replaced.
  fs::remove(pdf);
  fs::create_directory(pdf);
  EXPECT_EQ(run("--pdf '" + pdf.string() + "' full.dat"), 1);
  EXPECT_TRUE(fs::is_directory(pdf) && fs::is_empty(pdf));
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(BatchPdfTest, BadUsage) {
  for (const char* args : {"--pdf", "--pdf '' full.dat", "--pdf out.pdf", "--values --pdf out.pdf full.dat"}) {
    EXPECT_EQ(run(args), 2) << args;
    EXPECT_NE(err.find("usage"), std::string::npos) << args;
  }
  EXPECT_FALSE(fs::exists(kFixtures / "out.pdf"));
}

}  // namespace
