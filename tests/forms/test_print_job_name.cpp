// How the form viewer names its print jobs and reports where a job went:
// on the real templates, with the names the fill-ins write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
  // Schedule SE names only a person with self-employment tax: none here.
  const char* expected[] = {"JOHN Q PUBLIC JR",         "J. PUBLIC JR & M. PUBLIC", "J. PUBLIC JR & M. PUBLIC",
                            "J. PUBLIC JR & M. PUBLIC", "J. PUBLIC JR & M. PUBLIC", "",
                            "J. PUBLIC JR & M. PUBLIC", "J. PUBLIC JR & M. PUBLIC"};
  static_assert(std::size(expected) == kForms);
  for (int form = 0; form < kForms; ++form) {
    FilledForm filled;
    ASSERT_EQ(load_form(form, dir.c_str(), *ret.store, ret.results, filled), 0);
    EXPECT_EQ(name_on_form(form, filled.lines), expected[form]) << form_title(form);
  }
  // A form with no name written and an index that is no form.
  FilledForm blank;
  testing::blank_template(30, blank.lines);
  EXPECT_EQ(name_on_form(0, blank.lines), "");
  EXPECT_EQ(name_on_form(kForms + 1, blank.lines), "");
  EXPECT_STREQ(form_title(3), "Schedule D");
  EXPECT_STREQ(form_title(5), "Schedule SE");
  EXPECT_STREQ(form_title(6), "Schedule EIC");
  EXPECT_STREQ(form_title(7), "Form 6251");
  EXPECT_STREQ(form_title(kForms), "");
}

TEST(FormViewerPrintJob, NamedByFormAndTaxpayerAndItsFileShownUntilAKey) {
  platform::MemoryConsole con;
  screen::Toolkit tk{con};
  con.screen().set_wrap(false);
  con.set_idle_limit(2000);  // room for the polls while Form 1040 prints
  testing::Return ret;
  ret.single_taxpayer();
  tax::compute_section(0, *ret.store, ret.results);
  const std::string dir = std::string(FISCORA_SOURCE_DIR) + "/data";
  int16_t selection = 5;

  con.set_job_file("/home/jq/return-2.pdf");
  con.push_code(kF1);
  try {
    form_viewer(tk, *ret.store, ret.results, selection, dir.c_str());
  } catch (const platform::ScriptExhausted&) {
  }
  EXPECT_NE(con.text_at(24, 1, 80).find(" *** Printed to /home/jq/return-2.pdf *** "), std::string::npos)
      << con.text_at(24, 1, 80);
  // Escape goes on to Schedule A (and puts the help line back); F1 prints it.
  con.push_code(kEscape);
  con.push_code(kF1);
  try {
    form_viewer(tk, *ret.store, ret.results, selection, dir.c_str());
  } catch (const platform::ScriptExhausted&) {
  }
  ASSERT_EQ(con.print_job_names().size(), 2u);
  EXPECT_EQ(con.print_job_names()[0].document, "Form 1040");
  EXPECT_EQ(con.print_job_names()[0].taxpayer, "JOHN Q PUBLIC");
  EXPECT_EQ(con.print_job_names()[1].document, "Schedule A");
  EXPECT_EQ(con.print_job_names()[1].taxpayer, "J. PUBLIC");
}

}  // namespace
}  // namespace fiscora::forms
