/*
 * Finds the caption of an entry field, the form line its value goes to and the kind of value it
 * takes. look_up first tries the compact tables for pages that repeat a few columns (dependents,
 * capital gains transactions, deduction lists) and then searches kEntries for single fields.
 * field_help adds the kind from the field's type and, when look_up finds nothing, falls back on
 * the text printed left of the field on the page. field_help_known asks the same look_up, so it
 * tells whether a field has a table answer. The tables are constant and nothing is kept between
 * calls.
 */
#include "entry/field_help.h"

#include <array>
#include <iterator>

#include "store/field_store.h"

namespace fiscora::entry {

namespace {

// Fields first, first + step, ... up to last of one page share a caption
// and a form line (the two statements of a wage form, the payer rows).
struct Entry {
  // Sections, pages and fields count from 0. The numbers must fit int8_t: a constant above 127 in
  // kEntries would not compile, since braces forbid narrowing.
  int8_t section;
  int8_t page;
  int8_t first;
  int8_t last;
  // Must not be 0, since look_up takes a remainder by it; a lone field uses 1. With first 2, last
  // 7 and step 5 an entry covers fields 2 and 7 and leaves 3 to 6 to other entries.
  int8_t step;
  const char* caption;
  const char* goes_to;
};

constexpr const char* kNotOnAForm = "no form line; kept with the return";
constexpr const char* kPersonsNumber = "no form line; shows whose form this is (from the Label page)";
// Used by entries of kEntries and, for the transaction field with an empty column, by look_up, so
// an edit here changes the help of both.
constexpr const char* kWithheld = "Form 1040, line 54";

// The dependents of line 6c: rows of five fields on the Exemptions page
// (after boxes 6a and 6b) and on the two pages after it.
constexpr int kExemptionsPage = 2;
constexpr int kLastDependentsPage = 4;
// Four rows of five fields make 20 fields a page, and three pages make room for twelve dependents.
constexpr int kDependentRows = 4;
// Indexed by page minus kExemptionsPage, so it needs one number for each page up to
// kLastDependentsPage. The rows take fields 2 to 21 on page 2 and 0 to 19 on pages 3 and 4; the
// child fields in kEntries begin right after them, at 22 on page 2 and 20 on page 3.
constexpr int kFirstDependentField[] = {2, 0, 0};  // pages 2, 3, 4
struct DependentField {
  const char* caption;
  const char* goes_to;
};
// Kept in the order of the fields within a row, because look_up picks the element by remainder.
// Adding or removing one changes kDependentFieldsPerRow and with it the place of every later row.
constexpr DependentField kDependentFields[] = {
    {"Dependent's name", "Form 1040, line 6c, column (1)"},
    {"Dependent under age 1", "Form 1040, line 6c, column (2)"},
    {"Dependent's social security number", "Form 1040, line 6c, column (3)"},
    {"Dependent's relationship to you", "Form 1040, line 6c, column (4)"},
    {"Months the dependent lived in your home", "Form 1040, line 6c, column (5)"},
};
constexpr int kDependentFieldsPerRow = static_cast<int>(std::size(kDependentFields));

// The capital gains transaction pages: the same seven fields, to the line
// of their page; the column is added to the line ("" for a field that
// goes elsewhere).
struct TransactionField {
  const char* caption;
  // Appended as it stands to the page's line, hence the leading comma and blank.
  const char* column;
};
// Indexed by the field number itself, so the order must be that of the page: field 3 is the sales
// price, field 6 the cost.
constexpr TransactionField kTransactionFields[] = {
    {"(a) Description: kind of property", ", column (a)"},
    {"(a) Description: quantity", ", column (a)"},
    {"(c) Date sold", ", column (c)"},
    {"(d) Sales price", ", column (d)"},
    {"Federal income tax withheld", ""},
    {"(b) Date acquired", ", column (b)"},
    {"(e) Cost or other basis", ", column (e)"},
};
// Indexed by page, 0 to 3. The array's size also decides which pages look_up treats as transaction
// pages; pages 4 and 5 of the section lie beyond it and are found in kEntries.
constexpr const char* kTransactionLines[] = {"Schedule D, line 1a", "Schedule D-1, line 1d", "Schedule D, line 9a",
                                             "Schedule D-1, line 9d"};

// The deduction list pages: rows of a description and an amount, and the
// total the page figures in the field after them.
struct ListPage {
  int page;
  // Each row takes two fields, the description at the even number and the amount at the odd one
  // after it. Eight rows fill fields 0 to 15, which puts the total in field 16.
  int rows;
  const char* descriptions;  // where the descriptions go
  const char* line;          // where the total goes
};
// Pages 5 and 8 are left out because they hold single fields, which kEntries lists.
constexpr ListPage kListPages[] = {
    {0, 8, kNotOnAForm, "Schedule A, line 1"},
    {1, 8, kNotOnAForm, "Schedule A, line 5"},
    {2, 8, kNotOnAForm, "Schedule A, line 6"},
    {3, 8, "SHEET A-1, printed with Schedule A", "Schedule A, line 7"},
    {4, 8, kNotOnAForm, "Schedule A, line 9a"},
    {6, 8, kNotOnAForm, "Schedule A, line 13"},
    {7, 6, kNotOnAForm, "Schedule A, line 14"},
    {9, 8, "SHEET A-2, printed with Schedule A", "Schedule A, line 19"},
    {10, 8, "SHEET A-3, printed with Schedule A", "Schedule A, line 20"},
    {11, 8, "SHEET A-4, printed with Schedule A", "Schedule A, line 25"},
};
// Rows of the last list whose description may carry the * of an item
// exempt from the overall limit.
constexpr int kExemptListPage = 11;
// Counted from the top of the page: f / 2 below 4 picks the descriptions in fields 0, 2, 4 and 6.
constexpr int kExemptRows = 4;
constexpr int kCapitalGainsSection = 2;
// Page 7: the carryover comes between the rows and the total.
constexpr int kCarryoverListPage = 7;
// Six rows end at field 11 and the carryover is field 12, so the total is field 13 rather than 2 *
// rows = 12.
constexpr int kListRowsTotalOfPage7 = 13;

// Searched from the top, and the first match wins. An entry for a field that the tables above
// already answer would never be reached, so a change to a dependents' row, a transaction page or a
// list row belongs in those tables.
constexpr Entry kEntries[] = {
    // Personal Information: Label.
    {0, 0, 0, 0, 1, "Your first name", "Form 1040, label; its initial on Schedules A, B and D"},
    {0, 0, 1, 1, 1, "Your middle initial", "Form 1040, label"},
    {0, 0, 2, 2, 1, "Your last name", "Form 1040, label; Schedules A, B and D"},
    {0, 0, 3, 3, 1, "Your social security number", "Form 1040, label; Schedules A, B and D"},
    {0, 0, 4, 4, 1, "Spouse's first name", "Form 1040, label; its initial on Schedules A, B and D"},
    {0, 0, 5, 5, 1, "Spouse's middle initial", "Form 1040, label"},
    {0, 0, 6, 6, 1, "Spouse's last name", "Form 1040, label; Schedules A, B and D"},
    {0, 0, 7, 7, 1, "Spouse's social security number", "Form 1040, label"},
    {0, 0, 8, 8, 1, "Home address (number and street or P.O. box)", "Form 1040, label"},
    {0, 0, 9, 9, 1, "Apartment number", "Form 1040, label"},
    {0, 0, 10, 10, 1, "City, town or post office, state", "Form 1040, label"},
    {0, 0, 11, 11, 1, "ZIP code", "Form 1040, label"},
    {0, 0, 12, 12, 1, "Presidential Election Campaign: you, Yes", "Form 1040, Presidential Election Campaign"},
    {0, 0, 13, 13, 1, "Presidential Election Campaign: spouse, Yes", "Form 1040, Presidential Election Campaign"},
    {0, 0, 14, 14, 1, "Presidential Election Campaign: you, No", "Form 1040, Presidential Election Campaign"},
    {0, 0, 15, 15, 1, "Presidential Election Campaign: spouse, No", "Form 1040, Presidential Election Campaign"},
    // Status.
    {0, 1, 0, 0, 1, "Filing status 1: single", "Form 1040, line 1"},
    {0, 1, 1, 1, 1, "Filing status 2: married filing joint return", "Form 1040, line 2"},
    {0, 1, 2, 2, 1, "Filing status 3: married filing separate return", "Form 1040, line 3"},
    {0, 1, 3, 3, 1, "Filing status 4: head of household", "Form 1040, line 4"},
    {0, 1, 4, 4, 1, "Head of household: the qualifying child's name", "Form 1040, line 4"},
    {0, 1, 5, 5, 1, "Filing status 5: qualifying widow(er)", "Form 1040, line 5"},
    {0, 1, 6, 6, 1, "Qualifying widow(er): the year the spouse died", "Form 1040, line 5"},
    {0, 1, 7, 7, 1, "You were 65 or older", "Form 1040, line 33a"},
    {0, 1, 8, 8, 1, "You are blind", "Form 1040, line 33a"},
    {0, 1, 9, 9, 1, "Your spouse was 65 or older", "Form 1040, line 33a"},
    {0, 1, 10, 10, 1, "Your spouse is blind", "Form 1040, line 33a"},
    {0, 1, 11, 11, 1, "Someone can claim you as a dependent", "Form 1040, line 33b"},
    {0, 1, 12, 12, 1, "Separate return and the spouse itemizes, or dual-status alien", "Form 1040, line 33c"},
    // Exemptions: boxes 6a and 6b; the dependents' rows follow (below).
    {0, 2, 0, 0, 1, "Exemption for yourself", "Form 1040, line 6a"},
    {0, 2, 1, 1, 1, "Exemption for your spouse", "Form 1040, line 6b"},
    // Earned income credit: a letter and a year of birth for each child row
    // of line 6c on the Exemptions page and the page after it.
    {0, 2, 22, 28, 2, "Child: S if a student, D if disabled", "Schedule EIC, Part I (qualifying child)"},
    {0, 2, 23, 29, 2, "Child's year of birth", "Schedule EIC, Part I (qualifying child)"},
    {0, 3, 20, 26, 2, "Child: S if a student, D if disabled", "Schedule EIC, Part I (qualifying child)"},
    {0, 3, 21, 27, 2, "Child's year of birth", "Schedule EIC, Part I (qualifying child)"},
    // Income: field 0 of every page is the person's number.
    {1, 0, 0, 0, 1, "Social security number", kPersonsNumber},
    {1, 0, 1, 6, 5, "Employer's name", kNotOnAForm},
    {1, 0, 2, 7, 5, "Box 9: federal income tax withheld", kWithheld},
    {1, 0, 3, 8, 5, "Box 10: wages, tips and other compensation", "Form 1040, line 7"},
    {1, 0, 4, 9, 5, "Box 11: social security tax withheld", kNotOnAForm},
    {1, 0, 5, 10, 5, "Box 15: Medicare tax withheld", kNotOnAForm},
    {1, 0, 11, 11, 1, "Box 6: pension plan (covered at work)", "IRA deduction worksheet (Form 1040, lines 24a and 24b)"},
    {1, 1, 0, 0, 1, "Social security number", kPersonsNumber},
    {1, 1, 1, 5, 4, "Name of payer (* tax-exempt, ** excludable savings bond interest)",
     "Schedule B, line 1 (rows with * or ** are not listed)"},
    {1, 1, 2, 6, 4, "Box 1: interest income",
     "Schedule B, line 1 and Form 1040, line 8a; a * row: line 8b; a ** row: Schedule B, line 3"},
    {1, 1, 3, 7, 4, "Box 2: penalty on early withdrawal of savings", "Form 1040, line 28"},
    {1, 1, 4, 8, 4, "Box 4: federal income tax withheld", kWithheld},
    {1, 2, 0, 0, 1, "Social security number", kPersonsNumber},
    {1, 2, 1, 6, 5, "Name of payer", "Schedule B, line 5"},
    {1, 2, 2, 7, 5, "Box 1a: gross dividends", "Schedule B, line 5"},
    {1, 2, 3, 8, 5, "Box 1c: capital gain distributions", "Schedule B, line 7; Schedule D, line 14"},
    {1, 2, 4, 9, 5, "Box 1d: nontaxable distributions", "Schedule B, line 8"},
    {1, 2, 5, 10, 5, "Box 2: federal income tax withheld", kWithheld},
    {1, 3, 0, 0, 1, "Social security number", kPersonsNumber},
    {1, 3, 1, 1, 1, "Taxable refunds of state and local income taxes", "Form 1040, line 10"},
    {1, 3, 2, 2, 1, "Alimony received", "Form 1040, line 11"},
    {1, 3, 3, 3, 1, "Business income or (loss)", "Form 1040, line 12; Schedule SE, line 2"},
    {1, 3, 4, 4, 1, "Other gains or (losses)", "Form 1040, line 15"},
    {1, 3, 5, 5, 1, "Rents, royalties, partnerships, estates, trusts", "Form 1040, line 18"},
    {1, 3, 6, 6, 1, "Farm income or (loss)", "Form 1040, line 19; Schedule SE, line 1"},
    {1, 3, 7, 7, 1, "Unemployment compensation", "Form 1040, line 20"},
    {1, 3, 8, 8, 1, "Other income", "Form 1040, line 22"},
    {1, 3, 9, 9, 1, "IRA distributions: total amount", "Form 1040, line 16a"},
    {1, 3, 10, 10, 1, "Pensions and annuities: total amount", "Form 1040, line 17a"},
    {1, 3, 11, 11, 1, "Social security benefits: total amount", "Form 1040, line 21a"},
    {1, 3, 12, 12, 1, "IRA distributions: taxable amount", "Form 1040, line 16b"},
    {1, 3, 13, 13, 1, "Pensions and annuities: taxable amount", "Form 1040, line 17b"},
    {1, 3, 14, 14, 1, "Social security benefits: taxable amount", "Form 1040, line 21b"},
    {1, 3, 15, 15, 1, "Separate return: lived with your spouse at any time in 1992",
     "Social security benefits and IRA worksheets"},
    {1, 4, 0, 0, 1, "Social security number", kPersonsNumber},
    {1, 4, 1, 1, 1, "IRA deduction", "Form 1040, line 24a (your form) or 24b (your spouse's)"},
    {1, 4, 2, 2, 1, "One-half of self-employment tax", "Form 1040, line 25"},
    {1, 4, 3, 3, 1, "Self-employed health insurance deduction", "Form 1040, line 26"},
    {1, 4, 4, 4, 1, "Keogh retirement plan and self-employed SEP deduction", "Form 1040, line 27"},
    {1, 4, 5, 5, 1, "Alimony paid", "Form 1040, line 29"},
    {1, 4, 6, 6, 1, "IRA contributions for 1992", "IRA deduction worksheet (Form 1040, line 24a or 24b)"},
    // Capital Gains.
    {2, 4, 0, 0, 1, "Short-term gain from the sale of your home, Form 2119", "Schedule D, line 2"},
    {2, 4, 1, 1, 1, "Short-term gain from installment sales, Form 6252", "Schedule D, line 3"},
    {2, 4, 2, 2, 1, "Net short-term gain or (loss) from partnerships, S corporations, fiduciaries",
     "Schedule D, line 4"},
    {2, 4, 3, 3, 1, "Short-term gain or (loss) from Forms 4684, 6781 and 8824", "Schedule D, line 5"},
    {2, 4, 4, 4, 1, "Short-term capital loss carryover from 1991", "Schedule D, line 6"},
    {2, 5, 0, 0, 1, "Long-term gain from the sale of your home, Form 2119", "Schedule D, line 10"},
    {2, 5, 1, 1, 1, "Long-term gain from installment sales, Form 6252", "Schedule D, line 11"},
    {2, 5, 2, 2, 1, "Net long-term gain or (loss) from partnerships, S corporations, fiduciaries",
     "Schedule D, line 12"},
    {2, 5, 3, 3, 1, "Long-term gain or (loss) from Forms 4684, 6781 and 8824", "Schedule D, line 13"},
    {2, 5, 4, 4, 1, "Gain from Form 4797", "Schedule D, line 15"},
    {2, 5, 5, 5, 1, "Long-term capital loss carryover from 1991", "Schedule D, line 16"},
    // Deductions (Itemized).
    {3, 5, 0, 0, 1, "Name and address of the person you paid interest to", "Schedule A, below line 9b"},
    {3, 5, 1, 1, 1, "Home mortgage interest not reported on Form 1098", "Schedule A, line 9b"},
    {3, 5, 2, 2, 1, "Points not reported on Form 1098", "Schedule A, line 10"},
    {3, 5, 3, 3, 1, "Investment interest", "Schedule A, line 11"},
    {3, 7, 12, 12, 1, "Carryover from the prior year", "Schedule A, line 15"},
    {3, 8, 0, 0, 1, "Casualty or theft loss(es)", "Schedule A, line 17"},
    {3, 8, 1, 1, 1, "Moving expenses", "Schedule A, line 18"},
    // Tax Adjustments.
    {4, 0, 0, 0, 1, "Tax entered instead of the figured tax", "Form 1040, line 38"},
    {4, 0, 1, 1, 1, "Amount from Form(s) 8814, added to the tax", "Form 1040, line 38"},
    {4, 0, 2, 2, 1, "Additional taxes from Form 4970", "Form 1040, line 39"},
    {4, 0, 3, 3, 1, "Additional taxes from Form 4972", "Form 1040, line 39"},
    {4, 1, 0, 0, 1, "Credit for child and dependent care expenses", "Form 1040, line 41"},
    {4, 1, 1, 1, 1, "Credit for the elderly or the disabled", "Form 1040, line 42"},
    {4, 1, 2, 2, 1, "Foreign tax credit", "Form 1040, line 43"},
    {4, 1, 3, 3, 1, "Other credits", "Form 1040, line 44"},
    {4, 2, 0, 0, 1, "Self-employment tax", "Form 1040, line 47"},
    {4, 2, 1, 1, 1, "Alternative minimum tax", "Form 1040, line 48"},
    {4, 2, 2, 2, 1, "Recapture taxes", "Form 1040, line 49"},
    {4, 2, 3, 3, 1, "Social security and Medicare tax on unreported tips", "Form 1040, line 50"},
    {4, 2, 4, 4, 1, "Tax on an IRA or a qualified retirement plan", "Form 1040, line 51"},
    {4, 2, 5, 5, 1, "Advance earned income credit payments", "Form 1040, line 52"},
    {4, 3, 0, 0, 1, "Further federal income tax withheld (Forms 1099, W-2G)", "Form 1040, line 54"},
    {4, 3, 1, 1, 1, "1992 estimated tax payments", "Form 1040, line 55"},
    {4, 3, 2, 2, 1, "Earned income credit", "Form 1040, line 56"},
    {4, 3, 3, 3, 1, "Amount paid with Form 4868", "Form 1040, line 57"},
    {4, 3, 4, 4, 1, "Excess social security, Medicare and RRTA tax withheld", "Form 1040, line 58"},
    {4, 3, 5, 5, 1, "Other payments", "Form 1040, line 59"},
    {4, 3, 6, 6, 1, "Health insurance premiums paid for a qualifying child", "Schedule EIC (health insurance credit)"},
};

// The caption and the form line of a field the tables know; false for
// any other.
bool look_up(int section, int page, int f, std::string& caption, std::string& goes_to) {
  // Only fields inside the rows are answered here. The others on these pages, such as boxes 6a and
  // 6b and the child fields, go on to kEntries.
  if (section == kPersonalSection && page >= kExemptionsPage && page <= kLastDependentsPage) {
    // Position counted from the first row's first field. Page 2, field 11 gives d = 9, which is
    // the second row (9 / 5 = 1) and column 4, the months lived in the home. Fields 0 and 1 of
    // page 2 give a negative d and fail the test below.
    const int d = f - kFirstDependentField[page - kExemptionsPage];
    if (d >= 0 && d < kDependentRows * kDependentFieldsPerRow) {
      const DependentField& column = kDependentFields[d % kDependentFieldsPerRow];
      caption = column.caption;
      goes_to = column.goes_to;
      return true;
    }
  }
  // This branch is final for its pages: a field beyond the seven returns false at once and
  // kEntries is not searched.
  if (section == kCapitalGainsSection && page >= 0 && page < static_cast<int>(std::size(kTransactionLines))) {
    if (f < 0 || f >= static_cast<int>(std::size(kTransactionFields))) return false;
    const TransactionField& field = kTransactionFields[f];
    caption = field.caption;
    goes_to = field.column[0] == '\0' ? kWithheld : std::string(kTransactionLines[page]) + field.column;
    return true;
  }
  if (section == kDeductionsSection) {
    for (const ListPage& list : kListPages) {
      if (list.page != page) continue;
      const int total = page == kCarryoverListPage ? kListRowsTotalOfPage7 : 2 * list.rows;
      // On page 7 field 12 is neither a row's field (0 to 11) nor the total (13), so it leaves the
      // loop unanswered and kEntries supplies the carryover.
      if (f >= 0 && f < 2 * list.rows) {
        // Field 5, for example, is the amount of the third row and field 4 its description.
        const bool amount = f % 2 == 1;
        caption = amount ? "Amount of the row" : "Description of the row";
        if (!amount && page == kExemptListPage && f / 2 < kExemptRows) caption += " (a leading * exempts it from the overall limit)";
        goes_to = amount ? std::string("the page's total, to ") + list.line : list.descriptions;
        return true;
      }
      if (f == total) {
        caption = "Total of the rows (figured)";
        goes_to = list.line;
        return true;
      }
    }
  }
  for (const Entry& e : kEntries) {
    // The remainder is taken only once f is known to be at least first, so it is not negative. For
    // first 22, last 28, step 2 the fields 22, 24, 26 and 28 match, while 23 is left to the entry
    // that follows.
    if (e.section != section || e.page != page || f < e.first || f > e.last || (f - e.first) % e.step != 0) continue;
    caption = e.caption;
    goes_to = e.goes_to;
    return true;
  }
  // Neither string has been touched when this is reached; field_help relies on that when it goes
  // on to its fallback.
  return false;
}

// What a type of field takes.
constexpr std::array<std::string_view, 5> kKinds{
    "text", "a number (digits)", "a check box: X checks it", "an amount in dollars and cents",
    "a social security number (nine digits)"};

// The page text left of the field on its line, without leader dots and
// blanks; the text of a list row's number ("1.") is no caption.
std::string text_left_of(const PageLayout& page, int f) {
  const std::string_view line = page.screen_line(page.row(f));
  // The column is held within the line at both ends: a negative one gives no text, and one past
  // the end gives the whole line.
  std::string_view text = line.substr(0, std::min(line.size(), static_cast<size_t>(std::max(page.col(f), 0))));
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.remove_suffix(1);
  // The caption is the last run of text before the field: from the last
  // gap of two blanks on.
  const size_t gap = text.rfind("  ");
  // Trailing dots and blanks are already gone, so the gap found is not the one just before the
  // field. From "1.  Interest paid ...." the loop above leaves "1.  Interest paid", and dropping
  // everything through the gap leaves "Interest paid".
  if (gap != std::string_view::npos) text.remove_prefix(gap + 2);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // Empty when nothing but dots and blanks stands before the field; field_help then numbers the
  // field instead.
  return std::string(text);
}

}  // namespace

// Takes bare coordinates and does not ask whether the page defines such a field. The two texts are
// filled only to be dropped; sharing look_up keeps this answer in step with field_help.
bool field_help_known(int section, int page, int f) {
  std::string caption;
  std::string goes_to;
  return look_up(section, page, f, caption, goes_to);
}

FieldHelp field_help(const PageLayout& page, int f) {
  FieldHelp help;
  // Tested first, so that the type and the position on the page are asked for defined fields only.
  if (!page.defined(f)) return help;
  const int type = page.type(f);
  // The type number indexes kKinds, so its texts must stay in the order of the type numbers. A
  // number outside the array leaves the kind as FieldHelp starts it.
  if (type >= 0 && type < static_cast<int>(kKinds.size())) help.kind = kKinds[static_cast<size_t>(type)];
  // The tables come before the page text because only they know the form line; the fallback can
  // offer a caption but no destination.
  if (look_up(page.section, page.page, f, help.caption, help.goes_to)) return help;
  help.caption = text_left_of(page, f);
  // Fields are numbered from 0 in the code but from 1 for the reader, so f = 4 reads "field 5 of
  // the page".
  if (help.caption.empty()) help.caption = "field " + std::to_string(f + 1) + " of the page";
  help.goes_to = "no form line known for it";
  return help;
}

}  // namespace fiscora::entry
