// Control bytes in a return's texts print as the glyphs the screen shows
// for them (code page 437): in the text printout, in the PDF's text and in
// its document information, never as controls that end a line or page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/batch/batch_run.h"
#include "tests/support/pdf_text.h"

namespace {

namespace fs = std::filesystem;
using fiscora::testing::kFixtures;
using fiscora::testing::slurp;

using BatchControlBytesTest = fiscora::testing::BatchRun;

TEST_F(BatchControlBytesTest, ControlsInNamesPrintAsTheirGlyphs) {
  // joint.dat with the taxpayer's first name "Carl" made of controls.
  std::string joint = slurp(kFixtures / "joint.dat");
  const std::string first = "  0  0  0 Carl\r\n";
  ASSERT_NE(joint.find(first), std::string::npos);
  const struct {
    char byte;
    const char* glyph;
  } controls[] = {{'\f', "\u2640"}, {'\r', "\u266A"}, {'\x1B', "\u2190"}, {'\x7F', "\u2302"}, {'\x01', "\u263A"}};
  std::string name = "C";
  std::string shown = "C";
  for (const auto& c : controls) {
    name += c.byte;
    shown += c.glyph;
  }
  joint.replace(joint.find(first), first.size(), "  0  0  0 " + name + "\r\n");
  const fs::path file = scratch / "controls.dat";
  std::ofstream(file, std::ios::binary) << joint;

  ASSERT_EQ(run("--form 1040 joint.dat"), 0) << err;
  const std::string plain = out;
  ASSERT_EQ(run("--form 1040 '" + file.string() + "'"), 0) << err;
  EXPECT_NE(out.find(shown), std::string::npos);
  // The same lines and pages as with a plain name.
  for (const char layout : {'\n', '\f', '\r', '\x1B'}) {
    EXPECT_EQ(std::count(out.begin(), out.end(), layout), std::count(plain.begin(), plain.end(), layout))
        << static_cast<int>(layout);
  }

  const fs::path pdf = scratch / "out.pdf";
  ASSERT_EQ(run("--pdf '" + pdf.string() + "' --form 1040 '" + file.string() + "'"), 0) << err;
  EXPECT_EQ(fiscora::testing::pdf_info(pdf.string(), "Pages"),
            std::to_string(std::count(plain.begin(), plain.end(), '\f')));
  EXPECT_NE(fiscora::testing::pdf_info(pdf.string(), "Author").find(shown), std::string::npos)
      << fiscora::testing::pdf_info(pdf.string(), "Author");
  std::string text;
  std::string error;
  ASSERT_TRUE(fiscora::testing::rebuild_pdf_text(pdf.string(), text, error)) << error;
  EXPECT_NE(text.find(shown), std::string::npos);
}

}  // namespace
