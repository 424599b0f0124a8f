#include <string>
#include <vector>

#include "entry/field_being_typed.h"
#include "entry/section_editor.h"
#include "entry_fixture.h"

namespace fiscora::entry {
namespace {

using testing::EntryFixture;

constexpr int kMenuKey = 552;
constexpr int kRight = 333;
constexpr int kBackspace = 8;

// The editor is stopped in the middle of typing a value (the script ends
// before Enter), and what was typed is kept as Enter would have kept it.
struct FieldBeingTypedTest : EntryFixture {
  FieldBeingTyped typing;
  void SetUp() override {
    EntryFixture::SetUp();
    load_delivered_files();
    set_ssn(results.taxpayer_ssn, "111-11-1111");
    results.filing_status = 1;
  }
  // Runs the Income editor over `keys` until it waits for more.
  void type_into_income(const std::vector<int>& keys, const std::string& text) {
    for (int key : keys) con.push_code(key);
    con.type(text);
    int16_t selection = 1;
    EXPECT_THROW(section_editor(tk, *store, results, selection, 1, &typing), platform::ScriptExhausted);
  }
  std::string value(int page, int f) { return std::string(copy_of(1, page, 0, 0).value(f)); }
};

TEST_F(FieldBeingTypedTest, TextIsKeptWhenEnterWouldTakeIt) {
  struct Case {
    const char* what;
    std::vector<int> keys;  // to the field
    std::string typed;
    int page;
    int field;
    const char* kept;  // the value afterwards (the old one "7.00" or "Old" when refused)
  } cases[] = {
      {"text", {}, "Bo", 0, 1, "Bo"},
      {"amount, in display form", {kRight}, "1234.5", 0, 2, "1,234.50"},
      {"negative amount where the line takes none", {kRight}, "-5", 0, 2, "7.00"},
      {"character an amount does not admit", {kRight}, "12a", 0, 2, "7.00"},
      {"amount of a million", {kRight}, "1000000", 0, 2, "7.00"},
      {"negative amount where the line takes it", {kMenuKey, 'o', kRight, kRight}, "-5", 3, 3, "(5.00)"},
      {"everything typed taken back", {}, std::string("x") + char(kBackspace), 0, 1, "Old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    copy_of(1, 0, 0, 0).set(1, "Old");
    copy_of(1, 0, 0, 0).set(2, "7.00");
    copy_of(1, 3, 0, 0).set(3, "7.00");
    type_into_income(c.keys, c.typed);
    ASSERT_TRUE(typing.active);
    EXPECT_EQ(typing.page, c.page);
    EXPECT_EQ(typing.field, c.field);
    const bool stored = keep_field_being_typed(tk, *store, results, typing);
    EXPECT_EQ(value(c.page, c.field), c.kept);
    EXPECT_EQ(stored, value(c.page, c.field) != "7.00" && value(c.page, c.field) != "Old");
  }
}

TEST_F(FieldBeingTypedTest, NothingIsKeptOnceTheEntryEnded) {
  type_into_income({}, "Bo\rAl\x1b");
  EXPECT_EQ(value(0, 1), "Bo");
  EXPECT_FALSE(typing.active);
  EXPECT_FALSE(keep_field_being_typed(tk, *store, results, typing));
  EXPECT_EQ(value(0, 1), "Bo");
}

}  // namespace
}  // namespace fiscora::entry
