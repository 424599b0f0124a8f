// How the form viewer names its print jobs and reports where a job went:
// on the real templates, with the names the fill-ins write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/form_table.h"
#include "forms/form_viewer.h"
#include "forms/printout_title.h"
#include "platform/memory_console.h"
#include "screen/input.h"
#include "tests/forms/forms_fixture.h"

namespace fiscora::forms {
namespace {

constexpr int kF1 = 315, kEscape = 27;

TEST(NameOnForm, AsTheFillInsWriteIt) {
  testing::Return ret;
  ret.joint_return();
  ret.personal(0, 2, "PUBLIC   JR");  // blanks inside a part become one
  ret.compute();
  const std::string dir = std::string(FISCORA_SOURCE_DIR) + "/data";
  const char* expected[] = {"JOHN Q PUBLIC JR", "J. PUBLIC JR & M. PUBLIC", "J. PUBLIC JR & M. PUBLIC",
                            "J. PUBLIC JR & M. PUBLIC"};
  for (int form = 0; form < kForms; ++form) {
    FilledForm filled;
    ASSERT_EQ(load_form(form, dir.c_str(), *ret.store, ret.results, filled), 0);
    EXPECT_EQ(name_on_form(form, filled.lines), expected[form]) << form_title(form);
  }
  // A form with no name written and an index that is no form.
  FilledForm blank;
  testing::blank_template(30, blank.lines);
  EXPECT_EQ(name_on_form(0, blank.lines), "");
  EXPECT_EQ(name_on_form(7, blank.lines), "");
  EXPECT_STREQ(form_title(3), "Schedule D");
  EXPECT_STREQ(form_title(4), "");
}

// Remembers the message row whenever a key is awaited.
struct WatchedConsole : platform::MemoryConsole {
  std::vector<std::string> rows_at_reads;
  int read_char() override {
    rows_at_reads.push_back(text_at(24, 3, 76));
    return MemoryConsole::read_char();
  }
};

TEST(FormViewerPrintJob, NamedByFormAndTaxpayerAndItsFileShownUntilAKey) {
  WatchedConsole con;
  screen::Toolkit tk{con};
  con.screen().set_wrap(false);
  con.set_idle_limit(40);
  testing::Return ret;
  ret.single_taxpayer();
  tax::compute_section(0, *ret.store, ret.results);
  const std::string dir = std::string(FISCORA_SOURCE_DIR) + "/data";
  int16_t selection = 5;

  con.set_print_job_outcome({"/home/jq/return-2.pdf", ""});
  // Keys that come long after the printing: the first one ends the
  // message and is taken by it, Escape goes on to Schedule A.
  constexpr uint64_t kLater = 1000000;
  con.push_code(kF1);
  con.type_at(kLater, "x");
  con.push_code_at(kLater, kEscape);
  con.push_code_at(kLater, kF1);
  con.type_at(2 * kLater, "y");
  try {
    form_viewer(tk, *ret.store, ret.results, selection, dir.c_str());
  } catch (const platform::ScriptExhausted&) {
  }
  ASSERT_EQ(con.print_job_names().size(), 2u);
  EXPECT_EQ(con.print_job_names()[0].document, "Form 1040");
  EXPECT_EQ(con.print_job_names()[0].taxpayer, "JOHN Q PUBLIC");
  EXPECT_EQ(con.print_job_names()[1].document, "Schedule A");  // Escape went on to it
  EXPECT_EQ(con.print_job_names()[1].taxpayer, "J. PUBLIC");
  ASSERT_FALSE(con.rows_at_reads.empty());
  EXPECT_NE(con.rows_at_reads[0].find(" *** Printed to /home/jq/return-2.pdf, press a key *** "), std::string::npos)
      << con.rows_at_reads[0];
  // After the last job's message the help line is back.
  EXPECT_NE(con.text_at(24, 1, 80).find("<F1> to print"), std::string::npos) << con.text_at(24, 1, 80);
}

}  // namespace
}  // namespace fiscora::forms
