// The four return form templates in data/: read slot by slot as the form
// viewer reads them, then checked for what the viewer, the printer and the
// fill-ins rely on: the line count and the end mark, the marker column, the
// page heading, text inside the visible columns, printed pages that fit a
// sheet, and blank space at every position a fill-in writes or the highlight
// pass redraws (the tables below list them per form).

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSlots = 310;
constexpr int kSlotChars = 79;  // characters of a slot; byte 80 is the terminator
constexpr int kMaxLineChars = 78;
constexpr int kMinLineCount = 22;     // 21 text lines and the end mark
constexpr int kLastVisibleColumn = 76;  // the form window shows template columns 1..76
constexpr int kHeadingLines = 4;
// A printed page is at most one 11-inch sheet at 6 lines per inch.
constexpr int kSheetLines = 66;

// ---------------------------------------------------------------------------
// The test's own reader: the viewer's loading steps, literally.

struct Template {
  std::array<std::array<char, kSlotChars + 1>, kSlots> slot{};
  int count = 0;
  bool opened = false;

  char at(int line, int col) const { return slot[static_cast<std::size_t>(line)][static_cast<std::size_t>(col)]; }
  std::string text(int line, int col, int width) const {
    return std::string(&slot[static_cast<std::size_t>(line)][static_cast<std::size_t>(col)],
                       static_cast<std::size_t>(width));
  }
  bool is_mark(int line) const { return at(line, 0) == '^'; }
  bool is_end_mark(int line) const { return at(line, 0) == '^' && at(line, 1) == '^'; }
};

std::string data_path(const char* name) { return std::string(FISCORA_SOURCE_DIR) + "/data/" + name; }

Template load_template(const char* name) {
  Template t;
  std::FILE* f = std::fopen(data_path(name).c_str(), "r");
  if (f == nullptr) return t;
  t.opened = true;
  for (int i = 0; i < kSlots && !std::feof(f); ++i) {
    auto& s = t.slot[static_cast<std::size_t>(i)];
    s.fill(' ');
    s[kSlotChars] = '\0';
    char buf[kSlotChars + 1] = {};
    if (std::fgets(buf, sizeof buf, f) == nullptr) buf[0] = '\0';
    const std::size_t len = std::strlen(buf);
    if (len == 0) continue;
    if (buf[0] != '\n') std::memcpy(s.data(), buf, len - 1);
    ++t.count;
    if (buf[0] == '^' && buf[1] == '^') break;
  }
  std::fclose(f);
  return t;
}

std::string read_bytes(const char* name) {
  std::string bytes;
  std::FILE* f = std::fopen(data_path(name).c_str(), "rb");
  if (f == nullptr) return bytes;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

// ---------------------------------------------------------------------------
// The forms.

struct FormFile {
  const char* file;
  int heading_start;
  const char* title;  // found in the heading lines (case-insensitive)
};

constexpr std::array<FormFile, 8> kForms{{
    {"F104092.TMP", 0, "form 1040"},
    {"SCHEDA92.TMP", 0, "schedule a"},
    {"SCHEDB92.TMP", 4, "schedule b"},
    {"SCHEDD92.TMP", 0, "schedule d"},
    {"WORKSH92.TMP", 0, "worksheets"},
    {"SCHDSE92.TMP", 0, "schedule se"},
    {"SCHEIC92.TMP", 0, "schedule eic"},
    {"F625192.TMP", 0, "form 6251"},
}};

// A position a fill-in writes, or an area the highlight pass redraws.
struct Area {
  int line;
  int col;
  int width;
};

// Amounts are printed with "%12.2lf" and shown as, at the widest, a negative
// amount in the millions: "(1,234,567.89)", 14 characters ending one column
// right of the amount column's right edge E.
constexpr int kAmountWidth = 14;
Area amount(int line, int edge) { return {line, edge - 12, kAmountWidth}; }

constexpr int kRight = 75;
constexpr int kInner = 58;
constexpr int kLeft = 37;

// The name line of the schedules: "%c. %s & %c. %s" of two initials and two
// last names of up to 20 characters, written from column 2; the social
// security number (11 characters) at column 64.
constexpr int kNameWidth = 1 + 2 + 20 + 3 + 1 + 2 + 20;
void add_name_line(std::vector<Area>& areas, int line) {
  areas.push_back({line, 2, kNameWidth});
  areas.push_back({line, 64, 11});
}

// --- Form 1040 ---

struct AmountPlacement {
  int line;
  int edge;
};

// Lines 7 to 31 (income_lines entries 0..29), then 32 to 64 (tax_lines entries 0..30).
constexpr AmountPlacement kForm1040Amounts[] = {
    {61, kRight},  {62, kRight},  {65, kInner},  {66, kRight},  {68, kRight},  {69, kRight},  {70, kRight},
    {71, kRight},  {72, kRight},  {73, kRight},  {74, kInner},  {75, kRight},  {76, kInner},  {77, kRight},
    {79, kRight},  {80, kRight},  {81, kRight},  {82, kInner},  {83, kRight},  {84, kRight},  {87, kRight},
    {90, kInner},  {91, kInner},  {92, kInner},  {94, kInner},  {96, kInner},  {98, kInner},  {99, kInner},
    {101, kRight}, {108, kRight},
    {111, kRight}, {134, kRight}, {135, kRight}, {139, kRight}, {141, kRight}, {145, kInner}, {145, kRight},
    {147, kRight}, {148, kRight}, {152, kInner}, {154, kInner}, {156, kInner}, {159, kInner}, {160, kRight},
    {162, kRight}, {165, kRight}, {166, kRight}, {168, kRight}, {170, kRight}, {172, kRight}, {174, kRight},
    {175, kRight}, {179, kInner}, {181, kInner}, {182, kInner}, {184, kInner}, {186, kInner}, {188, kInner},
    {190, kRight}, {194, kRight}, {204, kRight},
};

// Personal Information entries, exemption counts and check marks, with the
// highlight widths.
constexpr Area kForm1040Entries[] = {
    // names and social security numbers, address, city and ZIP code
    {6, 3, 20}, {6, 25, 1}, {6, 38, 20}, {6, 58, 11},
    {8, 3, 20}, {8, 25, 1}, {8, 38, 20}, {8, 58, 11},
    {10, 3, 43}, {10, 58, 12}, {12, 3, 43}, {12, 58, 5},
    // Presidential Election Campaign, filing status, boxes 6a and 6b
    {14, 59, 1}, {14, 68, 1}, {15, 59, 1}, {15, 68, 1},
    {18, 7, 1}, {19, 7, 1}, {20, 7, 1}, {22, 7, 1}, {24, 21, 40}, {25, 7, 1}, {25, 70, 4},
    {28, 7, 1}, {31, 7, 1},
    // exemption counts
    {52, 74, 2}, {54, 74, 2}, {55, 74, 2}, {56, 74, 2}, {58, 74, 2},
    // line 33 marks and the box count of line 33a
    {112, 20, 1}, {112, 47, 1}, {113, 20, 1}, {113, 47, 1}, {117, 48, 1}, {121, 48, 1}, {115, 48, 2},
    // line 38 and line 39 boxes, the Forms 1099 box of line 54
    {143, 11, 1}, {143, 27, 1}, {144, 11, 1}, {144, 31, 1}, {147, 11, 1}, {147, 28, 1}, {179, 40, 1},
};

// The five fields of a line 6c dependent row: name, under age 1, social
// security number, relationship, months lived in the home.
constexpr Area kDependentColumns[] = {{0, 7, 25}, {0, 29, 1}, {0, 34, 11}, {0, 48, 13}, {0, 72, 2}};
constexpr int kFirstDependentLine = 37;
constexpr int kDependentRows = 12;

std::vector<Area> form1040_areas() {
  std::vector<Area> areas(std::begin(kForm1040Entries), std::end(kForm1040Entries));
  for (int row = 0; row < kDependentRows; ++row)
    for (const Area& c : kDependentColumns) areas.push_back({kFirstDependentLine + row, c.col, c.width});
  for (const auto& a : kForm1040Amounts) areas.push_back(amount(a.line, a.edge));
  return areas;
}

// --- Schedule A ---

// Lines 1 to 26 (schedule_a_lines entries 0..26).
constexpr AmountPlacement kScheduleAAmounts[] = {
    {9, kInner},  {11, kLeft},  {12, kInner}, {14, kRight}, {17, kInner}, {18, kInner}, {22, kInner},
    {23, kRight}, {27, kInner}, {35, kInner}, {37, kInner}, {39, kInner}, {40, kRight}, {46, kInner},
    {48, kInner}, {49, kInner}, {50, kRight}, {54, kRight}, {58, kRight}, {66, kInner}, {71, kInner},
    {72, kInner}, {74, kLeft},  {75, kInner}, {77, kRight}, {82, kRight}, {90, kRight},
};

std::vector<Area> schedule_a_areas() {
  std::vector<Area> areas;
  add_name_line(areas, 5);
  for (int line = 32; line <= 35; ++line) areas.push_back({line, 7, 34});  // payees of line 9b
  for (const auto& a : kScheduleAAmounts) areas.push_back(amount(a.line, a.edge));
  areas.push_back(amount(45, kInner));  // the gift carryover to 1993
  return areas;
}

// The sheets append up to 136 lines behind the template: each
// 32 rows, the rule and the end mark (the title takes the old end mark).
constexpr int kMostSheetLines = 4 * 34;

// --- Schedule B ---

// Lines 2, 3, 4, 6, 7, 8, 9, 10 (schedule_b_lines entries 0..7).
constexpr AmountPlacement kScheduleBAmounts[] = {
    {38, kRight}, {42, kRight}, {44, kRight}, {71, kRight}, {73, kInner}, {74, kInner}, {75, kRight}, {77, kRight},
};

// Interest payers on lines 22..37, dividend payers on lines 55..70: the
// payer from column 7, the amount ending at column 75.
constexpr int kPayerLists[][2] = {{22, 37}, {55, 70}};

std::vector<Area> schedule_b_areas() {
  std::vector<Area> areas;
  add_name_line(areas, 2);
  for (const auto& list : kPayerLists)
    for (int line = list[0]; line <= list[1]; ++line) areas.push_back({line, 7, 75 - 7 + 1});
  for (const auto& a : kScheduleBAmounts) areas.push_back(amount(a.line, a.edge));
  return areas;
}

// --- Schedule D ---

// Right edges of columns (d), (e), (f), (g).
int schedule_d_edge(char column) {
  switch (column) {
    case 'd': return 21;
    case 'e': return 39;
    case 'f': return 57;
    default: return 75;
  }
}

struct ColumnPlacement {
  int line;
  const char* columns;
};

// Entries 0 to 35; the gain-or-loss items (lines 43, 46, 87, 90) go to (f)
// when negative and to (g) otherwise, so both must be free. Then the maximum
// capital gains rate worksheet (entries 36..44) and the capital loss
// carryover worksheet (entries 45..60).
constexpr ColumnPlacement kScheduleDAmounts[] = {
    {30, "dfg"}, {33, "d"},   {36, "defg"}, {39, "g"},  {41, "g"},  {43, "fg"}, {46, "fg"}, {48, "f"},
    {50, "fg"},  {52, "g"},   {74, "dfg"},  {77, "d"},  {80, "defg"}, {83, "g"}, {85, "g"}, {87, "fg"},
    {90, "fg"},  {91, "g"},   {92, "g"},    {94, "f"},  {96, "fg"}, {98, "g"},  {104, "g"}, {111, "g"},
    {126, "g"},  {127, "g"},  {128, "g"},   {132, "g"}, {133, "g"}, {134, "g"}, {137, "g"}, {138, "g"},
    {140, "g"},
    {145, "g"},  {146, "g"},  {147, "g"},   {148, "g"}, {151, "g"}, {152, "f"}, {153, "f"}, {154, "g"},
    {157, "g"},  {160, "g"},  {161, "f"},   {163, "e"}, {165, "e"}, {167, "f"}, {168, "g"}, {171, "g"},
};

// The totals of the continuation areas, right-aligned on E without the
// shift for negative amounts.
constexpr ColumnPlacement kScheduleDTotals[] = {{200, "dfg"}, {222, "dfg"}, {263, "defg"}, {301, "defg"}};

// Transaction rows, highlighted in full: on the form and in the
// continuation areas.
constexpr int kTransactionRows[][2] = {{15, 28}, {59, 72}, {185, 198}, {207, 220}, {234, 261}, {272, 299}};

std::vector<Area> schedule_d_areas() {
  std::vector<Area> areas;
  add_name_line(areas, 5);
  // An amount is written from E - 12 to E + 1 and highlighted from E - 11 to E + 2.
  for (const auto& p : kScheduleDAmounts)
    for (const char* c = p.columns; *c != '\0'; ++c) areas.push_back({p.line, schedule_d_edge(*c) - 12, 15});
  // A total is written from E - 13 to E and highlighted from E - 11 to E + 2.
  for (const auto& p : kScheduleDTotals)
    for (const char* c = p.columns; *c != '\0'; ++c) areas.push_back({p.line, schedule_d_edge(*c) - 13, 16});
  for (const auto& rows : kTransactionRows)
    for (int line = rows[0]; line <= rows[1]; ++line) areas.push_back({line, 1, kSlotChars - 1});
  return areas;
}

// --- Schedule EIC and Form 6251 ---

// Part III lines 1 to 14, right column.
constexpr int kScheduleEicAmountLines[] = {35, 38, 39, 42, 43, 46, 48, 51, 52, 54, 57, 60, 61, 63};

std::vector<Area> schedule_eic_areas() {
  std::vector<Area> areas;
  add_name_line(areas, 5);
  areas.push_back({18, 74, 2});   // the number of qualifying children
  areas.push_back({19, 14, 62});  // what the credit came to
  // Part II: name, year, the two boxes, number, relationship, months.
  for (const int line : {28, 29}) {
    for (const Area& a : {Area{line, 5, 20}, Area{line, 26, 4}, Area{line, 36, 1}, Area{line, 43, 1}, Area{line, 46, 11},
                          Area{line, 59, 13}, Area{line, 73, 2}}) {
      areas.push_back(a);
    }
  }
  for (const int line : kScheduleEicAmountLines) areas.push_back(amount(line, kRight));
  return areas;
}

// Lines 1 to 28 and the exemption worksheet's lines 1 to 6, right column.
constexpr int kForm6251AmountLines[] = {11, 13, 14, 16, 18, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 34, 36,
                                        40, 41, 42, 44, 50, 52, 53, 54, 56, 58, 61, 64, 65, 66, 68, 69, 71};

std::vector<Area> form_6251_areas() {
  std::vector<Area> areas;
  add_name_line(areas, 5);
  for (const int line : kForm6251AmountLines) areas.push_back(amount(line, kRight));
  return areas;
}

// ---------------------------------------------------------------------------

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

void expect_blank(const Template& t, const Area& a) {
  ASSERT_GE(a.col, 0);
  ASSERT_LE(a.col + a.width, kSlotChars);
  ASSERT_LT(a.line, t.count - 1) << "line " << a.line << " is not a text line of the template";
  const std::string s = t.text(a.line, a.col, a.width);
  EXPECT_EQ(s.find_first_not_of(' '), std::string::npos)
      << "line " << a.line << ", columns " << a.col << ".." << a.col + a.width - 1 << ": \"" << s << "\"";
}

void expect_areas_blank(const char* file, const std::vector<Area>& areas) {
  SCOPED_TRACE(file);
  const Template t = load_template(file);
  ASSERT_TRUE(t.opened);
  for (const Area& a : areas) expect_blank(t, a);
}

TEST(FormTemplates, FilesArePlainTextLinesThatFitTheSlot) {
  for (const FormFile& form : kForms) {
    SCOPED_TRACE(form.file);
    const std::string bytes = read_bytes(form.file);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\n');
    int line = 0;
    int length = 0;
    for (const char ch : bytes) {
      if (ch == '\n') {
        ++line;
        length = 0;
        continue;
      }
      // Printable ASCII only: no tab (it would shift every column), no
      // carriage return, no multi-byte characters.
      EXPECT_TRUE(ch >= ' ' && ch <= '~') << "line " << line << ": byte " << static_cast<int>(ch);
      ++length;
      EXPECT_LE(length, kMaxLineChars) << "line " << line;
    }
    // Nothing follows the end mark: the viewer reads every line of the file.
    EXPECT_EQ(line, load_template(form.file).count);
  }
}

TEST(FormTemplates, LoadWithTheEndMarkAsLastLine) {
  for (const FormFile& form : kForms) {
    SCOPED_TRACE(form.file);
    const Template t = load_template(form.file);
    ASSERT_TRUE(t.opened);
    EXPECT_GE(t.count, kMinLineCount);
    EXPECT_LE(t.count, kSlots);
    ASSERT_GT(t.count, 0);
    EXPECT_TRUE(t.is_end_mark(t.count - 1));
    for (int line = 0; line < t.count; ++line) {
      // The marker column holds a blank or a page mark, nothing else.
      EXPECT_TRUE(t.at(line, 0) == ' ' || t.at(line, 0) == '^') << "line " << line;
      if (line < t.count - 1) {
        EXPECT_FALSE(t.is_end_mark(line)) << "line " << line;
      }
    }
  }
}

TEST(FormTemplates, HeadingLinesNameTheForm) {
  for (const FormFile& form : kForms) {
    SCOPED_TRACE(form.file);
    const Template t = load_template(form.file);
    ASSERT_GE(t.count, form.heading_start + kHeadingLines + 1);
    std::string heading;
    for (int line = form.heading_start; line < form.heading_start + kHeadingLines; ++line) {
      EXPECT_FALSE(t.is_mark(line)) << "line " << line;
      EXPECT_NE(t.text(line, 1, kSlotChars - 1).find_first_not_of(' '), std::string::npos) << "line " << line;
      heading += t.text(line, 0, kSlotChars);
    }
    EXPECT_NE(lower(heading).find(form.title), std::string::npos);
  }
}

TEST(FormTemplates, TextStaysInTheVisibleColumns) {
  for (const FormFile& form : kForms) {
    SCOPED_TRACE(form.file);
    const Template t = load_template(form.file);
    for (int line = 0; line < t.count; ++line) {
      const std::string hidden = t.text(line, kLastVisibleColumn + 1, kSlotChars - kLastVisibleColumn - 1);
      EXPECT_EQ(hidden.find_first_not_of(' '), std::string::npos) << "line " << line << ": \"" << hidden << "\"";
    }
  }
}

// Printing: the first page holds the lines before the first page mark; a page
// that begins at a mark starts with two empty lines, the four heading lines
// and the mark line; every page ends with two empty lines and the footer.
TEST(FormTemplates, PrintedPagesFitOneSheet) {
  for (const FormFile& form : kForms) {
    SCOPED_TRACE(form.file);
    const Template t = load_template(form.file);
    int page_start = 0;
    int page_lines = 0;
    for (int line = 0; line < t.count; ++line) {
      if (!t.is_mark(line)) {
        ++page_lines;
        continue;
      }
      EXPECT_LE(page_lines + 3, kSheetLines) << "page ending at line " << line << ", begun at line " << page_start;
      page_start = line;
      page_lines = 2 + kHeadingLines + 1;
    }
  }
}

TEST(FormTemplates, ScheduleEicAndForm6251HaveBlankSpaceAtEveryPlacement) {
  expect_areas_blank("SCHEIC92.TMP", schedule_eic_areas());
  expect_areas_blank("F625192.TMP", form_6251_areas());
}

TEST(FormTemplates, Form1040HasBlankSpaceAtEveryPlacement) { expect_areas_blank("F104092.TMP", form1040_areas()); }

TEST(FormTemplates, ScheduleAHasBlankSpaceAtEveryPlacement) {
  expect_areas_blank("SCHEDA92.TMP", schedule_a_areas());
}

TEST(FormTemplates, ScheduleALeavesRoomForTheSheets) {
  const Template t = load_template("SCHEDA92.TMP");
  ASSERT_TRUE(t.opened);
  EXPECT_LE(t.count + kMostSheetLines, kSlots);
}

TEST(FormTemplates, ScheduleBHasBlankSpaceAtEveryPlacement) {
  expect_areas_blank("SCHEDB92.TMP", schedule_b_areas());
}

TEST(FormTemplates, ScheduleDHasBlankSpaceAtEveryPlacement) {
  expect_areas_blank("SCHEDD92.TMP", schedule_d_areas());
}

// Schedule SE: the name line and the amounts of lines 1 to 15 on the right
// column; a second person's copy repeats lines 4 to the end mark.
TEST(FormTemplates, ScheduleSEHasBlankSpaceAtEveryPlacement) {
  std::vector<Area> areas;
  add_name_line(areas, 5);
  for (int line : {11, 13, 14, 16, 17, 19, 21, 23, 24, 26, 28, 30, 31, 33, 35}) areas.push_back(amount(line, kRight));
  expect_areas_blank("SCHDSE92.TMP", areas);
  const Template t = load_template("SCHDSE92.TMP");
  EXPECT_LE(2 * t.count - 4, kSlots);
}

// The Worksheets form: the name line and the list of the worksheets used.
TEST(FormTemplates, WorksheetsFormHasBlankSpaceForItsEntries) {
  std::vector<Area> areas;
  add_name_line(areas, 5);
  areas.push_back({7, 33, 44});
  expect_areas_blank("WORKSH92.TMP", areas);
}

TEST(FormTemplates, ScheduleDHoldsTheContinuationAreaBeforeItsEndMark) {
  const Template t = load_template("SCHEDD92.TMP");
  EXPECT_GE(t.count - 1, 302);  // lines 0..301 are text lines
  EXPECT_LE(t.count, kSlots);
}

}  // namespace
