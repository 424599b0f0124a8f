// The five delivered section definition files, page by page: the fields the
// computation and the forms read (index and type), the length limits of the
// field input and of the forms' areas, the store's limits, the page geometry
// (visible area, blank text under every field, no overlaps), ranges and
// totals, and screen text that covers a previous page and prints cleanly.
//
// The files are read by a small reader of this test that follows the
// loading rules literally (every field-definition line resets the count,
// offsets are taken when the count line is read); where the store's loader
// is present, its tables must agree with this reader's.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "entry/section_editor.h"
#include "store/field_store.h"

#if __has_include("store/definition_loader.h")
#include "store/definition_loader.h"
#define FISCORA_HAVE_DEFINITION_LOADER 1
#endif

namespace {

using fiscora::store::kAlpha;
using fiscora::store::kAmount;
using fiscora::store::kCheck;
using fiscora::store::kMaxFields;
using fiscora::store::kMaxPages;
using fiscora::store::kNumber;
using fiscora::store::kPagesPerSection;
using fiscora::store::kScreenLines;
using fiscora::store::kSections;
using fiscora::store::kSsNumber;

constexpr std::array<const char*, kSections> kFileNames{"pform.tmp", "iform.tmp", "cform.tmp", "dform.tmp",
                                                        "tform.tmp"};

// The page is drawn at column 3 of the 76-column standard text window, so 74
// characters of a line are visible.
constexpr int kVisibleWidth = 74;
// The entry page printout copies positions 1..69 of screen text lines 1..13.
constexpr int kPrintedFirst = 1;
constexpr int kPrintedLast = 69;
constexpr int kPrintedRows = 14;
constexpr char kRule = static_cast<char>(196);  // code page 437 single horizontal line
constexpr int kLineChars = 127;                 // longer lines are read in pieces
constexpr int kMaxLines = 1000;
constexpr int kCopyBlock = 300;

// ---------------------------------------------------------------------------
// The test's own reader.

struct Page {
  int form_lines = 0;    // FORM lines that named this page
  int screen_lines = 0;  // screen line counter when the field block opened
  std::array<std::string, kScreenLines> text;
  std::array<int, kMaxFields> row{}, col{}, length{}, type{};
  std::array<int, 2> range{};
  int count = 0;
  std::array<int, kMaxFields + 1> offset{};
};

struct SectionFile {
  bool opened = false;
  int lines = 0;
  std::array<Page, kMaxPages> pages;
  std::vector<std::string> problems;  // anything outside the format's limits or its strict form
};

int leading_number(const char* s) {
  while (*s == ' ') ++s;
  int n = 0;
  while (*s >= '0' && *s <= '9' && n < 100000) n = n * 10 + (*s++ - '0');
  return n;
}

bool is_number_word(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One field-definition line, as the loading rules take it, plus a check of
// its strict form: keyword, single blanks, digits, line end.
void field_line(SectionFile& file, Page& page, const std::string& line, std::vector<std::string>& keywords,
                const std::string& where) {
  page.count = 0;
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ' ') {
      words.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::string& keyword = words[0];
  int* destination = &page.count;
  int capacity = 1;
  if (keyword == "row") {
    destination = page.row.data(), capacity = kMaxFields;
  } else if (keyword == "col") {
    destination = page.col.data(), capacity = kMaxFields;
  } else if (keyword == "length") {
    destination = page.length.data(), capacity = kMaxFields;
  } else if (keyword == "type") {
    destination = page.type.data(), capacity = kMaxFields;
  } else if (keyword == "range") {
    destination = page.range.data(), capacity = 2;
  }
  keywords.push_back(destination == &page.count ? std::string("count") : keyword);

  std::string last = words.back();
  if (last.empty() || last.back() != '\n') {
    file.problems.push_back(where + ": field-definition line without line end");
  } else {
    last.pop_back();
  }
  const int numbers = static_cast<int>(words.size()) - 1;
  if (numbers > capacity) file.problems.push_back(where + ": more numbers than the line's table holds");
  if (keyword == "range" && numbers != 2) file.problems.push_back(where + ": range needs two numbers");
  for (int n = 1; n <= numbers; ++n) {
    const std::string w = n == numbers ? last : words[n];
    if (!is_number_word(w)) file.problems.push_back(where + ": word \"" + w + "\" is not a number");
    if (n <= capacity) destination[n - 1] = leading_number(words[n].c_str());
  }
  if (page.count != 0) {
    for (int f = 1; f <= std::min(page.count, kMaxFields); ++f) {
      page.offset[f] = page.offset[f - 1] + page.length[f - 1] + 1;
    }
  }
}

SectionFile read_section_file(const std::string& path, int section) {
  SectionFile file;
  std::FILE* fp = std::fopen(path.c_str(), "r");
  if (fp == nullptr) return file;
  file.opened = true;
  int page_number = -1;
  int screen_line = 0;
  bool field_block = false;
  std::vector<std::string> keywords;
  char buf[kLineChars + 1];
  for (;;) {
    std::memset(buf, 0, sizeof buf);
    if (std::fgets(buf, sizeof buf, fp) == nullptr) break;
    ++file.lines;
    if (file.lines > kMaxLines) {
      file.problems.push_back("more than 1000 lines");
      break;
    }
    const std::string line(buf);
    const std::string where = "line " + std::to_string(file.lines);
    if (line.empty() || line.back() != '\n') file.problems.push_back(where + ": longer than 126 characters or unended");
    if (line.compare(0, 4, "FORM") == 0) {
      if (field_block) file.problems.push_back(where + ": FORM line inside a field block");
      page_number = leading_number(line.c_str() + 4);
      screen_line = 0;
      if (page_number >= kPagesPerSection[section]) {
        file.problems.push_back(where + ": page number beyond the section's pages");
        page_number = -1;
      } else {
        ++file.pages[page_number].form_lines;
      }
      continue;
    }
    if (page_number < 0) {
      file.problems.push_back(where + ": line outside a page");
      continue;
    }
    Page& page = file.pages[page_number];
    if (!field_block) {
      if (line[0] == '^') {
        if (line.compare(0, 2, "^^") == 0) file.problems.push_back(where + ": \"^^\" in screen text");
        field_block = true;
        page.screen_lines = screen_line;
        keywords.clear();
        continue;
      }
      if (line.size() > 1) {
        if (screen_line >= kScreenLines) {
          file.problems.push_back(where + ": more than 16 screen text lines");
        } else if (line.size() - 1 > 79) {
          file.problems.push_back(where + ": screen text line longer than 79 characters");
        } else {
          page.text[screen_line] = line.substr(0, line.size() - 1);
        }
      }
      ++screen_line;
      continue;
    }
    if (line.compare(0, 2, "^^") == 0) {
      field_block = false;
      // The block's order: each table line once, and the count line last.
      const std::vector<std::string> expected{"row", "col", "length", "type", "range", "count"};
      std::vector<std::string> sorted_keywords = keywords;
      std::sort(sorted_keywords.begin(), sorted_keywords.end());
      std::vector<std::string> sorted_expected = expected;
      std::sort(sorted_expected.begin(), sorted_expected.end());
      if (sorted_keywords != sorted_expected || keywords.back() != "count") {
        file.problems.push_back(where + ": field block needs row, col, length, type, range once and the count last");
      }
      continue;
    }
    field_line(file, page, line, keywords, where);
  }
  std::fclose(fp);
  if (field_block) file.problems.push_back("last field block not closed by ^^");
  return file;
}

// ---------------------------------------------------------------------------
// What the rest of the program expects of the files.

// Fields first..last, every step-th, of one page have this type.
struct CatalogueRun {
  int section, page, first, last, step, type;
};

std::vector<CatalogueRun> catalogue() {
  std::vector<CatalogueRun> runs{
      // Personal Information: label, status, exemptions.
      {0, 0, 0, 2, 1, kAlpha},
      {0, 0, 3, 3, 1, kSsNumber},
      {0, 0, 4, 6, 1, kAlpha},
      {0, 0, 7, 7, 1, kSsNumber},
      {0, 0, 8, 11, 1, kAlpha},
      {0, 0, 12, 15, 1, kCheck},
      {0, 1, 0, 3, 1, kCheck},
      {0, 1, 4, 4, 1, kAlpha},
      {0, 1, 5, 5, 1, kCheck},
      {0, 1, 6, 6, 1, kAlpha},
      {0, 1, 7, 12, 1, kCheck},
      {0, 2, 0, 1, 1, kCheck},
      // Income: field 0 shows the person's number on every page.
      {1, 0, 2, 3, 1, kAmount},
      {1, 0, 7, 8, 1, kAmount},
      {1, 1, 1, 5, 4, kAlpha},
      {1, 1, 2, 4, 1, kAmount},
      {1, 1, 6, 8, 1, kAmount},
      {1, 2, 1, 6, 5, kAlpha},
      {1, 2, 2, 5, 1, kAmount},
      {1, 2, 7, 10, 1, kAmount},
      {1, 3, 1, 14, 1, kAmount},
      {1, 4, 1, 5, 1, kAmount},
      // Capital Gains: other items.
      {2, 4, 0, 4, 1, kAmount},
      {2, 5, 0, 5, 1, kAmount},
      // Deductions: the pages without a list.
      {3, 5, 0, 0, 1, kAlpha},
      {3, 5, 1, 3, 1, kAmount},
      {3, 7, 12, 13, 1, kAmount},
      {3, 8, 0, 1, 1, kAmount},
      // Tax Adjustments.
      {4, 0, 0, 3, 1, kAmount},
      {4, 1, 0, 3, 1, kAmount},
      {4, 2, 0, 5, 1, kAmount},
      {4, 3, 0, 5, 1, kAmount},
      {4, 3, 6, 6, 1, kAmount},  // health insurance premiums for Schedule EIC
      // Schedule EIC facts of the line 6c children, per row behind the
      // rows' fields: "S" (student) or "D" (disabled), the year of birth.
      {0, 2, 22, 28, 2, kAlpha},
      {0, 2, 23, 29, 2, kNumber},
      {0, 3, 20, 26, 2, kAlpha},
      {0, 3, 21, 27, 2, kNumber},
  };
  for (int page = 0; page < 5; ++page) runs.push_back({1, page, 0, 0, 1, kSsNumber});
  // Dependent rows of line 6c: name, under age 1, number, relationship, months.
  for (int page = 2; page <= 4; ++page) {
    const int first = page == 2 ? 2 : 0;
    runs.push_back({0, page, first, first + 15, 5, kAlpha});
    runs.push_back({0, page, first + 1, first + 16, 5, kCheck});
    runs.push_back({0, page, first + 2, first + 17, 5, kSsNumber});
    runs.push_back({0, page, first + 3, first + 18, 5, kAlpha});
    runs.push_back({0, page, first + 4, first + 19, 5, kNumber});
  }
  // One transaction per copy.
  for (int page = 0; page <= 3; ++page) {
    runs.push_back({2, page, 0, 2, 1, kAlpha});
    runs.push_back({2, page, 3, 4, 1, kAmount});
    runs.push_back({2, page, 5, 5, 1, kAlpha});
    runs.push_back({2, page, 6, 6, 1, kAmount});
  }
  // List pages: description and amount rows, the total last.
  for (int page : {0, 1, 2, 3, 4, 6, 9, 10, 11}) {
    runs.push_back({3, page, 0, 14, 2, kAlpha});
    runs.push_back({3, page, 1, 15, 2, kAmount});
    runs.push_back({3, page, 16, 16, 1, kAmount});
  }
  runs.push_back({3, 7, 0, 10, 2, kAlpha});
  runs.push_back({3, 7, 1, 11, 2, kAmount});
  return runs;
}

// The list pages of Deductions and the field that holds their total.
struct TotalPage {
  int page, total, last_summed;
};
constexpr std::array<TotalPage, 10> kTotalPages{{{0, 16, 15},
                                                 {1, 16, 15},
                                                 {2, 16, 15},
                                                 {3, 16, 15},
                                                 {4, 16, 15},
                                                 {6, 16, 15},
                                                 {7, 13, 11},
                                                 {9, 16, 15},
                                                 {10, 16, 15},
                                                 {11, 16, 15}}};

const TotalPage* total_page(int section, int page) {
  if (section != 3) return nullptr;
  for (const TotalPage& t : kTotalPages) {
    if (t.page == page) return &t;
  }
  return nullptr;
}

// Amount fields where the editor takes negative amounts: the editor's own rule.
bool accepts_negative(int section, int page, int field) {
  return fiscora::entry::accepts_negative_amounts(section, page, field);
}

// Widest text each area of the forms takes.
struct WidthLimit {
  int section, page, first, last, step, max_length;
  const char* area;
};

std::vector<WidthLimit> width_limits() {
  std::vector<WidthLimit> limits{
      {0, 0, 0, 0, 1, 20, "Form 1040 name, first part"},
      {0, 0, 1, 1, 1, 1, "Form 1040 name, second part"},
      {0, 0, 2, 2, 1, 20, "Form 1040 name, last part"},
      {0, 0, 4, 4, 1, 20, "Form 1040 spouse's name, first part"},
      {0, 0, 5, 5, 1, 1, "Form 1040 spouse's name, second part"},
      {0, 0, 6, 6, 1, 20, "Form 1040 spouse's name, last part"},
      {0, 0, 8, 8, 1, 43, "Form 1040 home address"},
      {0, 0, 9, 9, 1, 12, "Form 1040 apartment number"},
      {0, 0, 10, 10, 1, 43, "Form 1040 city line"},
      {0, 0, 11, 11, 1, 5, "Form 1040 city line, right entry"},
      {0, 1, 4, 4, 1, 40, "Form 1040 filing status name"},
      {0, 1, 6, 6, 1, 4, "Form 1040 year spouse died"},
      // A Schedule B payer at column 7 keeps a blank before an amount text
      // of 12 characters ending at column 75.
      {1, 1, 1, 5, 4, 56, "Schedule B interest payer"},
      {1, 2, 1, 6, 5, 56, "Schedule B dividend payer"},
      // Schedule A: payees at columns 7 to 40; sheet descriptions at column 7
      // keep a blank before an amount text of 12 characters ending at 39.
      {3, 5, 0, 0, 1, 34, "Schedule A payee of line 9b"},
      {3, 7, 0, 10, 2, 20, "Schedule A list description"},
  };
  for (int page = 2; page <= 4; ++page) {
    const int first = page == 2 ? 2 : 0;
    limits.push_back({0, page, first, first + 15, 5, 25, "Form 1040 dependent's name"});
    limits.push_back({0, page, first + 3, first + 18, 5, 13, "Form 1040 dependent's relationship"});
    limits.push_back({0, page, first + 4, first + 19, 5, 2, "Form 1040 months lived in your home"});
  }
  // Schedule D: the date at column 44 keeps a blank before the one at
  // column 62, which ends at column 78 at the latest.
  for (int page = 0; page <= 3; ++page) {
    limits.push_back({2, page, 5, 5, 1, 17, "Schedule D date at column 44"});
    limits.push_back({2, page, 2, 2, 1, 17, "Schedule D date at column 62"});
  }
  for (int page : {0, 1, 2, 3, 4, 6, 9, 10, 11}) {
    limits.push_back({3, page, 0, 14, 2, 20, "Schedule A list description"});
  }
  return limits;
}

// ---------------------------------------------------------------------------

std::string data_path(int section) { return std::string(FISCORA_SOURCE_DIR) + "/data/" + kFileNames[section]; }

std::string place(int section, int page, int field = -1) {
  std::string s = std::string(kFileNames[section]) + " page " + std::to_string(page);
  if (field >= 0) s += " field " + std::to_string(field);
  return s;
}

// The columns a field can be drawn in: an amount is right-aligned so that a
// 12-character text (14 in parentheses) starts one (two) columns left of its
// col, and it is typed into its whole length; other fields cover their length.
struct Extent {
  int first, end;
};

Extent extent(int section, int page_number, const Page& page, int f) {
  if (page.type[f] != kAmount) return {page.col[f], page.col[f] + page.length[f]};
  const bool negative = accepts_negative(section, page_number, f);
  const int needed = std::max(page.length[f], negative ? 14 : 12);
  return {page.col[f] - (negative ? 2 : 1), page.col[f] + needed};
}

bool is_rule_line(const std::string& line) { return line.find(kRule, 1) != std::string::npos; }

class SectionFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    files_ = new std::array<SectionFile, kSections>;
    for (int s = 0; s < kSections; ++s) (*files_)[s] = read_section_file(data_path(s), s);
  }
  static void TearDownTestSuite() {
    delete files_;
    files_ = nullptr;
  }
  static const SectionFile& file(int section) { return (*files_)[section]; }
  static const Page& page(int section, int p) { return (*files_)[section].pages[p]; }

  static std::array<SectionFile, kSections>* files_;
};

std::array<SectionFile, kSections>* SectionFiles::files_ = nullptr;

TEST_F(SectionFiles, AreWellFormedWithEveryPageOnce) {
  for (int s = 0; s < kSections; ++s) {
    SCOPED_TRACE(kFileNames[s]);
    ASSERT_TRUE(file(s).opened) << data_path(s);
    for (const std::string& problem : file(s).problems) ADD_FAILURE() << problem;
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      EXPECT_EQ(page(s, p).form_lines, 1) << place(s, p);
      EXPECT_EQ(page(s, p).screen_lines, kScreenLines) << place(s, p);
    }
  }
}

TEST_F(SectionFiles, HoldEveryCatalogueFieldAtItsIndexWithItsType) {
  for (const CatalogueRun& run : catalogue()) {
    const Page& pg = page(run.section, run.page);
    for (int f = run.first; f <= run.last; f += run.step) {
      ASSERT_LT(f, pg.count) << place(run.section, run.page, f) << " missing";
      EXPECT_EQ(pg.type[f], run.type) << place(run.section, run.page, f);
    }
  }
}

TEST_F(SectionFiles, KeepFieldsWithinTheStoreLimits) {
  for (int s = 0; s < kSections; ++s) {
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      const Page& pg = page(s, p);
      EXPECT_GT(pg.count, 0) << place(s, p);
      EXPECT_LE(pg.count, kMaxFields) << place(s, p);
      EXPECT_LE(pg.offset[std::min(pg.count, kMaxFields)], kCopyBlock) << place(s, p) << " end offset";
    }
  }
}

TEST_F(SectionFiles, KeepLengthsWithinWhatTheFieldInputTakes) {
  for (int s = 0; s < kSections; ++s) {
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      const Page& pg = page(s, p);
      for (int f = 0; f < pg.count; ++f) {
        SCOPED_TRACE(place(s, p, f));
        const int len = pg.length[f];
        switch (pg.type[f]) {
          case kAlpha:
          case kNumber:
            EXPECT_GE(len, 1);
            EXPECT_LE(len, 59);
            break;
          case kCheck:
            EXPECT_EQ(len, 1);
            break;
          case kSsNumber:
            EXPECT_EQ(len, 11);
            break;
          case kAmount:
            EXPECT_GE(len, accepts_negative(s, p, f) ? 14 : 12);
            EXPECT_LE(len, 15);
            break;
          default:
            ADD_FAILURE() << "type code " << pg.type[f];
        }
      }
    }
  }
  // The fields that accept negative amounts are amounts.
  for (int s = 0; s < kSections; ++s)
    for (int p = 0; p < kPagesPerSection[s]; ++p)
      for (int f = 0; f < kMaxFields; ++f) {
        if (!accepts_negative(s, p, f)) continue;
        ASSERT_LT(f, page(s, p).count) << place(s, p, f) << " missing";
        EXPECT_EQ(page(s, p).type[f], kAmount) << place(s, p, f);
      }
}

TEST_F(SectionFiles, KeepTextsWithinTheirAreasOnTheForms) {
  for (const WidthLimit& limit : width_limits()) {
    for (int f = limit.first; f <= limit.last; f += limit.step) {
      EXPECT_LE(page(limit.section, limit.page).length[f], limit.max_length)
          << place(limit.section, limit.page, f) << ": " << limit.area;
    }
  }
  // Schedule D writes "second part, blank, first part" from column 7; it must
  // end before the date at column 44.
  for (int p = 0; p <= 3; ++p) {
    EXPECT_LE(page(2, p).length[1] + 1 + page(2, p).length[0], 36) << place(2, p) << " description";
  }
}

TEST_F(SectionFiles, HaveScreenTextThatCoversThePageAndPrints) {
  for (int s = 0; s < kSections; ++s) {
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      const Page& pg = page(s, p);
      for (int i = 0; i < kScreenLines; ++i) {
        const std::string& line = pg.text[i];
        SCOPED_TRACE(place(s, p) + " screen line " + std::to_string(i));
        EXPECT_EQ(static_cast<int>(line.size()), kVisibleWidth) << "[" << line << "]";
        if (i == 0 || i >= kPrintedRows || is_rule_line(line)) continue;
        // The printout drops position 0 and everything after position 69.
        EXPECT_EQ(line[0], ' ');
        if (static_cast<int>(line.size()) > kPrintedLast + 1) {
          EXPECT_EQ(line.find_first_not_of(' ', kPrintedLast + 1), std::string::npos) << "[" << line << "]";
        }
      }
      // Line 0 is the title: a blank, the title, a blank and a rule.
      const std::string& title = pg.text[0];
      const size_t rule = title.find(std::string(" ") + kRule);
      EXPECT_EQ(title[0], ' ') << place(s, p);
      ASSERT_NE(rule, std::string::npos) << place(s, p) << " has no title rule";
      EXPECT_GT(rule, 1u) << place(s, p) << " has an empty title";
      EXPECT_EQ(title.find_first_not_of(kRule, rule + 1), std::string::npos) << place(s, p);
    }
  }
}

TEST_F(SectionFiles, PlaceEveryFieldOnBlankVisibleTextWithoutOverlap) {
  for (int s = 0; s < kSections; ++s) {
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      const Page& pg = page(s, p);
      for (int f = 0; f < pg.count; ++f) {
        SCOPED_TRACE(place(s, p, f));
        const int r = pg.row[f];
        // Rows 1..13: below the title and within the printed rows.
        ASSERT_GE(r, 1);
        ASSERT_LT(r, kPrintedRows);
        const Extent e = extent(s, p, pg, f);
        EXPECT_GE(e.first, kPrintedFirst);
        EXPECT_LE(e.end, kVisibleWidth);
        const std::string& line = pg.text[r];
        EXPECT_FALSE(is_rule_line(line)) << "a rule line is not printed";
        for (int c = std::max(e.first, 0); c < std::min(e.end, static_cast<int>(line.size())); ++c) {
          EXPECT_EQ(line[c], ' ') << "caption under the field at column " << c << ": [" << line << "]";
        }
        for (int g = 0; g < f; ++g) {
          if (pg.row[g] != r) continue;
          const Extent o = extent(s, p, pg, g);
          EXPECT_TRUE(e.end <= o.first || o.end <= e.first) << "overlaps field " << g;
        }
      }
    }
  }
}

// Fields added to a page after its first fields, at new indices so that
// stored returns read as before: (section, page, first added field). They
// run on the rows of the fields before them, as a reading order of their own.
struct AddedFields {
  int section, page, first;
};
constexpr AddedFields kAddedFields[] = {{0, 2, 22}, {0, 3, 20}};

TEST_F(SectionFiles, KeepFieldOrderInReadingOrderForTheArrowKeys) {
  // Up and Down search the neighbouring rows in index order, so a page's
  // fields run row by row, left to right.
  for (int s = 0; s < kSections; ++s) {
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      const Page& pg = page(s, p);
      for (int f = 1; f < pg.count; ++f) {
        const bool starts_added = std::any_of(std::begin(kAddedFields), std::end(kAddedFields),
                                              [&](const AddedFields& a) { return a.section == s && a.page == p && a.first == f; });
        if (starts_added) continue;
        const bool later_row = pg.row[f] > pg.row[f - 1];
        const bool same_row_right = pg.row[f] == pg.row[f - 1] && pg.col[f] > pg.col[f - 1];
        EXPECT_TRUE(later_row || same_row_right) << place(s, p, f);
      }
    }
  }
}

TEST_F(SectionFiles, HaveRangesOverWhatTheUserTypesAndTotalsOutside) {
  for (int s = 0; s < kSections; ++s) {
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      const Page& pg = page(s, p);
      SCOPED_TRACE(place(s, p));
      // Income field 0 shows the person's number; a list page's last field
      // shows its total. Everything else is typed.
      const int first = s == 1 ? 1 : 0;
      const TotalPage* total = total_page(s, p);
      const int last = total != nullptr ? total->total - 1 : pg.count - 1;
      EXPECT_EQ(pg.range[0], first);
      EXPECT_EQ(pg.range[1], last);
      if (total == nullptr) continue;
      // The total is the page's last field and adds the odd fields up to the
      // range's end: the amount rows, and on page 7 not the carryover.
      EXPECT_EQ(pg.count, total->total + 1);
      int highest_odd = pg.range[1] % 2 == 1 ? pg.range[1] : pg.range[1] - 1;
      EXPECT_EQ(highest_odd, total->last_summed);
      for (int f = 1; f <= highest_odd; f += 2) {
        EXPECT_EQ(pg.type[f], kAmount) << "field " << f;
        EXPECT_EQ(pg.type[f - 1], kAlpha) << "field " << f - 1;
        EXPECT_EQ(pg.row[f - 1], pg.row[f]) << "row of field " << f;
      }
      // Totals line up under the amounts they add.
      EXPECT_EQ(pg.col[total->total], pg.col[1]);
    }
  }
}

#ifdef FISCORA_HAVE_DEFINITION_LOADER
TEST_F(SectionFiles, LoadThroughTheStoreLoaderToTheSameTables) {
  auto store = std::make_unique<fiscora::store::FieldStore>();
  for (int s = 0; s < kSections; ++s) {
    const std::string path = data_path(s);
    EXPECT_EQ(fiscora::store::load_section_definition_file(*store, path.c_str(), s), kScreenLines)
        << kFileNames[s] << ": screen line counter at the end";
    const auto& def = store->definitions[s];
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      SCOPED_TRACE(place(s, p));
      const Page& pg = page(s, p);
      ASSERT_EQ(def.field_count[p], pg.count);
      EXPECT_EQ(def.field_range[p][0], pg.range[0]);
      EXPECT_EQ(def.field_range[p][1], pg.range[1]);
      for (int f = 0; f < pg.count; ++f) {
        EXPECT_EQ(def.row[p][f], pg.row[f]) << "field " << f;
        EXPECT_EQ(def.col[p][f], pg.col[f]) << "field " << f;
        EXPECT_EQ(def.length[p][f], pg.length[f]) << "field " << f;
        EXPECT_EQ(def.type[p][f], pg.type[f]) << "field " << f;
      }
      for (int f = 0; f <= pg.count; ++f) EXPECT_EQ(def.offset[p][f], pg.offset[f]) << "offset " << f;
      for (int i = 0; i < kScreenLines; ++i) {
        EXPECT_EQ(std::string(def.screen_text[p][i].data()), pg.text[i]) << "screen line " << i;
      }
    }
  }
}
#endif

}  // namespace
