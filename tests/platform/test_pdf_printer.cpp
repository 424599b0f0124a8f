// The printer destination that makes a PDF file of every print job.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/printer_destination.h"
#include "tests/support/pdf_text.h"

namespace fiscora::platform {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kReady = 0x90;
constexpr uint8_t kNotReady = 0x08;

struct PdfPrinterTest : ::testing::Test {
  PdfPrinterTest() {
    std::string pattern = (fs::temp_directory_path() / "fiscora_pdf_printer_XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
  }
  ~PdfPrinterTest() override { fs::remove_all(dir); }

  std::string rebuilt(const std::string& path) {
    std::string text;
    std::string error;
    EXPECT_TRUE(testing::rebuild_pdf_text(path, text, error)) << error;
    return text;
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir;
};

TEST(PdfPrinterNames, NumberedBeforeTheExtension) {
  EXPECT_EQ(numbered_pdf_path("/d/return.pdf", 1), "/d/return.pdf");
  EXPECT_EQ(numbered_pdf_path("/d/return.pdf", 2), "/d/return-2.pdf");
  EXPECT_EQ(numbered_pdf_path("a.b.PDF", 12), "a.b-12.PDF");
  // Which settings make PDFs: a name ending in ".pdf" in any case, never a command.
  const struct {
    const char* setting;
    bool pdf;
  } cases[] = {{"/d/return.pdf", true}, {"out.PDF", true}, {"x.Pdf", true},     {"|lp x.pdf", false},
               {"/d/.pdf", false},      {".pdf", false},   {"notes.pdf.txt", false}, {"/d/pdf", false}};
  for (const auto& c : cases) EXPECT_EQ(PrinterDestination(c.setting).is_pdf(), c.pdf) << c.setting;
}

TEST_F(PdfPrinterTest, EveryJobIsAFileOfItsOwnNeverOverAnExistingOne) {
  const std::string path = dir + "/return.pdf";
  PrinterDestination printer(path);
  ASSERT_TRUE(printer.is_pdf());
  EXPECT_EQ(printer.status(), kReady);

  // A job written in pieces, as the form viewer writes it line by line; the
  // name in code page 437 (0x84 is a-umlaut, 0xC4 a rule).
  const std::string job1 = "\n\n Form 1040 \xC4\xC4\xC4\n A Gr\x84ta\n\n\n\f\n\n page two\f";
  printer.name_job({"Form 1040", "Gr\x84ta M Hopper"});
  for (size_t at = 0; at < job1.size(); at += 7) EXPECT_TRUE(printer.write(job1.substr(at, 7)));
  const PrintOutcome first = printer.end_job();
  EXPECT_FALSE(first.failed) << first.reason;
  EXPECT_EQ(first.file, path);
  EXPECT_EQ(rebuilt(path), testing::normalized_printout(printer_text(job1)));
  EXPECT_EQ(testing::pdf_info(path, "Pages"), "2");
  EXPECT_EQ(testing::pdf_info(path, "Title"), "Form 1040");
  EXPECT_EQ(testing::pdf_info(path, "Author"), "Gr\u00e4ta M Hopper");
  EXPECT_EQ(testing::pdf_info(path, "Creator"), "FISCORA 92 " FISCORA_VERSION);

  // A file someone else left under the next name is skipped, not replaced.
  { std::ofstream(dir + "/return-2.pdf") << "keep"; }
  const std::string job2 = "\n\n  Wages\n";
  EXPECT_TRUE(printer.write(job2));
  EXPECT_EQ(printer.end_job().file, dir + "/return-3.pdf");
  EXPECT_EQ(rebuilt(dir + "/return-3.pdf"), testing::normalized_printout(job2));
  EXPECT_EQ(testing::pdf_info(dir + "/return-3.pdf", "Title"), "");  // a job nobody named
  std::ifstream kept(dir + "/return-2.pdf");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "keep");

  // A new run starts again at the given name and goes on past its files.
  PrinterDestination again(path);
  EXPECT_TRUE(again.write("x\f"));
  EXPECT_EQ(again.end_job().file, dir + "/return-4.pdf");
  EXPECT_EQ(again.end_job().file, "");  // no job open: nothing written
  EXPECT_EQ(files(), (std::vector<std::string>{"return-2.pdf", "return-3.pdf", "return-4.pdf", "return.pdf"}));
}

TEST_F(PdfPrinterTest, ReadyOnlyWhenTheDirectoryCanTakeTheFile) {
  EXPECT_EQ(PrinterDestination(dir + "/missing/return.pdf").status(), kNotReady);
  { std::ofstream(dir + "/plain") << ""; }
  EXPECT_EQ(PrinterDestination(dir + "/plain/return.pdf").status(), kNotReady);
  // The file itself being there already does not matter: the next name is taken.
  { std::ofstream(dir + "/return.pdf") << ""; }
  EXPECT_EQ(PrinterDestination(dir + "/return.pdf").status(), kReady);
}

TEST_F(PdfPrinterTest, ARelativeNameStaysWhereItPointedAtTheStart) {
  const fs::path start = fs::current_path();
  fs::current_path(dir);
  PrinterDestination printer("out/return.pdf");
  fs::create_directory("out");
  fs::create_directory("elsewhere");
  fs::current_path("elsewhere");
  EXPECT_EQ(printer.status(), kReady);
  EXPECT_TRUE(printer.write("x\f"));
  const PrintOutcome outcome = printer.end_job();
  fs::current_path(start);
  EXPECT_EQ(outcome.file, dir + "/out/return.pdf");
  EXPECT_TRUE(fs::exists(dir + "/out/return.pdf"));
}

TEST_F(PdfPrinterTest, AJobThatCannotBeWrittenLeavesNoFileAndSaysWhy) {
  // The directory goes away between the check and the end of the job.
  const std::string sub = dir + "/sub";
  fs::create_directory(sub);
  PrinterDestination gone(sub + "/return.pdf");
  EXPECT_EQ(gone.status(), kReady);
  EXPECT_TRUE(gone.write("page\f"));
  fs::remove(sub);
  const PrintOutcome gone_outcome = gone.end_job();
  EXPECT_TRUE(gone_outcome.failed);
  EXPECT_EQ(gone_outcome.file, "");
  EXPECT_NE(gone_outcome.reason, "");

  // The disk fills up while the PDF is written.
  PrinterDestination full(dir + "/return.pdf");
  EXPECT_TRUE(full.write(std::string(60, 'x') + "\n\f"));
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 2048;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const PrintOutcome full_outcome = full.end_job();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, SIG_DFL);
  EXPECT_TRUE(full_outcome.failed);
  EXPECT_EQ(full_outcome.file, "");
  EXPECT_NE(full_outcome.reason, "");
  EXPECT_TRUE(files().empty());

  // A job of nothing but blank lines makes no page and so no file.
  PrinterDestination blank(dir + "/return.pdf");
  EXPECT_TRUE(blank.write("\n\n   \n"));
  const PrintOutcome blank_outcome = blank.end_job();
  EXPECT_TRUE(blank_outcome.failed);
  EXPECT_NE(blank_outcome.reason, "");
  EXPECT_TRUE(files().empty());
}

}  // namespace
}  // namespace fiscora::platform
