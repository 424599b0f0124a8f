// One copy of one page for one person: its field definitions and its
// values in the field store, read and written only through checked
// coordinates, and its place on the screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "screen/toolkit.h"
#include "store/field_store.h"

namespace fiscora::entry {

// The page area of the standard text window: screen text line i stands at
// window row kPageTop + i, a field at row r and col c at window row
// kPageTop + r, column kPageLeft + c (screen row 7 + r, column 5 + c).
inline constexpr int kPageTop = 6;
inline constexpr int kPageLeft = 3;
// Window rows and columns are screen rows - 1 and screen columns - 2.
inline constexpr int kWindowTop = 2;
inline constexpr int kWindowLeft = 3;

inline constexpr int kIncomeSection = 1;
inline constexpr int kPersonalSection = 0;
inline constexpr int kDeductionsSection = 3;

// The field definitions of one page.
struct PageLayout {
  const store::FieldStore* store = nullptr;
  int section = 0;
  int page = 0;

  const store::SectionDefinition& definition() const { return store->definitions[section]; }
  // Fields the page defines (0..30).
  int field_count() const { return std::clamp<int>(definition().field_count[page], 0, store::kMaxFields); }
  // The page's field range, kept inside the defined fields; last < first
  // when the page has none.
  int first() const { return std::clamp<int>(definition().field_range[page][0], 0, std::max(field_count() - 1, 0)); }
  int last() const {
    const int count = field_count();
    if (count == 0) return -1;
    return std::clamp<int>(definition().field_range[page][1], first(), count - 1);
  }
  bool defined(int f) const { return f >= 0 && f < field_count(); }
  // Definition entries of field f; -1 for a field the page does not define.
  int row(int f) const { return defined(f) ? definition().row[page][f] : -1; }
  int col(int f) const { return defined(f) ? definition().col[page][f] : -1; }
  int type(int f) const { return defined(f) ? definition().type[page][f] : -1; }
  int length(int f) const { return defined(f) ? std::max<int>(definition().length[page][f], 0) : 0; }
  // Line i (0..15) of the page's screen text.
  std::string_view screen_line(int i) const {
    if (i < 0 || i >= store::kScreenLines) return {};
    const auto& line = definition().screen_text[page][i];
    return {line.data(), strnlen(line.data(), line.size())};
  }
};

// The values of one copy of a page for one person.
struct PageCopy : PageLayout {
  store::FieldStore* values = nullptr;
  int person = 0;
  int copy = 0;

  PageCopy() = default;
  PageCopy(store::FieldStore& s, int section_, int page_, int person_, int copy_)
      : PageLayout{&s, section_, page_}, values(&s), person(person_), copy(copy_) {}

  std::string_view value(int f) const { return store::value_view(*values, section, page, person, copy, f); }
  void set(int f, std::string_view text) const { store::set_value(*values, section, page, person, copy, f, text); }

  // A copy whose values are all empty; on Income pages field 0 (the
  // person's social security number, written whenever the copy is shown)
  // does not count.
  bool empty() const {
    for (int f = section == kIncomeSection ? 1 : 0; f < field_count(); ++f)
      if (!value(f).empty()) return false;
    return true;
  }
};

// A run of n blanks (at most a screen row).
constexpr std::string_view blanks(int n) {
  constexpr std::string_view kRow =
      "                                                                                ";
  return kRow.substr(0, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(kRow.size()))));
}

// Writes `text` at (row, col) of the current window in the console's
// current colours, clipped to the window: what falls outside is dropped.
void put_clipped(screen::Toolkit& tk, int row, int col, std::string_view text);

// The columns, relative to a field's col, that its shown value can reach:
// an amount's display form ends in the field's eleventh column (a closing
// parenthesis in the twelfth) and may start left of the field (the
// 12-character 1,000,000.00 one column, a 14-character negative two),
// while the line input uses the field's own length.
struct FieldReach {
  int first;
  int last;
};
FieldReach field_reach(int type, int length);
// The same for a page total, whose sum can have one digit more than any
// entry: 13 characters, two columns left of the field.
FieldReach total_reach();

// Blanks every column field f's value can reach, then shows its stored
// value as the page shows it (nothing for the empty text and "0.00"), in
// colour 1 on 7.
void show_field(screen::Toolkit& tk, const PageCopy& values, int f);

// Writes a field value at its place in the page area (window row
// kPageTop + row, column kPageLeft + col), amounts right-aligned so that
// their last digit stands in the field's eleventh column and a closing
// parenthesis in the twelfth.
void put_value(screen::Toolkit& tk, const PageLayout& page, int f, std::string_view text);

}  // namespace fiscora::entry
