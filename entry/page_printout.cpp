/*
 * Prints the entry page as one print job. build_print_lines lays out the title and the screen text
 * and then puts the values over them; job_name reads the finished title line, so it has to come
 * after. entry_page_printout checks the printer before building and again before each line, and it
 * ends the job also when a later check or a write fails.
 */
#include "entry/page_printout.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cp437_text.h"
#include "screen/drawing.h"
#include "screen/printer_check.h"

namespace fiscora::entry {

namespace {

constexpr char kRule = static_cast<char>(196);
constexpr int kTitleBlankLimit = 50;
constexpr int kTitleRuleLimit = 75;
constexpr int kLineShift = 5;
// Placed from position 6 on, 69 characters end at position 74, inside the 80 of a print line.
constexpr int kCopiedChars = 69;
constexpr int kMessageLineWidth = 74;

// Copies `text` into a print line from position `at`, cut at the line's end.
void place(std::array<char, kPrintLineChars + 1>& line, int at, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int p = at + static_cast<int>(i);
    if (p < 0) continue;
    // Position 80 holds the terminating NUL, which must stay.
    if (p >= kPrintLineChars) break;
    line[static_cast<size_t>(p)] = text[i];
  }
}

void title_line(std::string_view text, std::array<char, kPrintLineChars + 1>& line) {
  // Past the end of the text this gives NUL, so both scans below run to their limits without
  // reading outside it.
  const auto at = [&](int i) { return i < static_cast<int>(text.size()) ? text[static_cast<size_t>(i)] : '\0'; };
  int a = 0;
  while (a < kTitleBlankLimit && at(a) != ' ') ++a;
  int b = a + 1;
  while (b < kTitleRuleLimit && !(at(b) == ' ' && at(b + 1) == kRule)) ++b;
  // The title: between the first blank and the rule that follows it.
  const int from = std::min(a + 1, static_cast<int>(text.size()));
  // With no rule after the title b stops at 75, and the clamp then takes just the rest of the
  // text; an empty text gives a count of 0.
  const int count = std::clamp(b - a - 1, 0, static_cast<int>(text.size()) - from);
  place(line, a + kLineShift + 2, text.substr(static_cast<size_t>(from), static_cast<size_t>(count)));
}

void help_line(screen::Toolkit& tk) {
  screen::message_line(tk, screen::kMessageRow, kHelpLine);
  tk.screen().set_background(7);
  tk.drawing.current_text_colour = 1;
  tk.screen().set_text_color(1);
}

// Words of `text` joined by single blanks onto `out`.
void append_words(std::string_view text, std::string& out) {
  size_t pos = 0;
  while ((pos = text.find_first_not_of(' ', pos)) != std::string_view::npos) {
    const size_t end = std::min(text.find(' ', pos), text.size());
    if (!out.empty()) out += ' ';
    out.append(text.substr(pos, end - pos));
    pos = end;
  }
}

// The print job's name: the page title as printed, and the taxpayer's
// first name, initial and last name from Personal Information, as Form
// 1040 shows them.
platform::PrintJobName job_name(const PageCopy& page, const PrintLines& lines) {
  platform::PrintJobName name;
  append_words(lines[0].data(), name.document);
  for (int field = 0; field < 3; ++field) {
    const std::string_view part = store::value_view(*page.values, kPersonalSection, 0, 0, 0, field);
    if (part != "99") append_words(part, name.taxpayer);
  }
  return name;
}

}  // namespace

void build_print_lines(const PageCopy& page, const tax::ComputationResults& results, PrintLines& lines) {
  for (auto& line : lines) {
    line.fill(' ');
    line[kPrintLineChars] = '\0';
  }
  title_line(page.screen_line(0), lines[0]);
  for (int i = 1; i < kPrintLines; ++i) {
    const std::string_view text = page.screen_line(i);
    // A line with a rule is skipped but stays in the array as blanks, so the lines below keep
    // their row and a value on that row is still placed.
    if (text.size() > 1 && text.find(kRule, 1) != std::string_view::npos) continue;
    // The text from its second character, and its end with it when it is
    // shorter than what fits: nothing after that end is printed.
    const std::string_view copied = text.substr(std::min<size_t>(1, text.size()), kCopiedChars);
    auto& line = lines[static_cast<size_t>(i)];
    place(line, kLineShift + 1, copied);
    // A text of 30 characters leaves 29 copied and the NUL at position 35. A value later placed
    // across that position overwrites the NUL, and the line then runs on.
    if (copied.size() < kCopiedChars) line[static_cast<size_t>(kLineShift + 1) + copied.size()] = '\0';
  }
  for (int f = 0; f < page.field_count(); ++f) {
    // Set before the value is read below, so that the number is printed even if the page has not
    // stored it yet.
    if (page.section == kIncomeSection && f == 0) page.set(0, person_ssn(results, page.person));
    const std::string_view value = page.value(f);
    const int row = page.row(f);
    if (value.empty() || value == "0.00" || row < 0 || row >= kPrintLines) continue;
    // Character c of a screen line lands at position c + 5, and so does a field at column c;
    // amounts add the same right alignment as put_value.
    int at = kPageLeft + page.col(f) + 2;
    if (page.type(f) == store::kAmount)
      at = kPageLeft + page.col(f) + (value[0] == '(' ? 14 : 13) - static_cast<int>(value.size());
    place(lines[static_cast<size_t>(row)], at, value);
  }
}

int entry_page_printout(screen::Toolkit& tk, const PageCopy& page, const tax::ComputationResults& results) {
  const int ready = screen::printer_check(tk);
  // Written whatever the check answered, so the help line and the entry colours are back when the
  // user gives up.
  help_line(tk);
  if (ready != 0) return -1;

  PrintLines lines;
  build_print_lines(page, results, lines);
  platform::Console& con = tk.console;
  con.printer_name_job(job_name(page, lines));
  for (int i = 0; i < kPrintLines; ++i) {
    screen::clear_line(tk, screen::kMessageRow, kMessageLineWidth);
    screen::message_line(tk, screen::kMessageRow, kPrintingMessage);
    if (screen::printer_check(tk) != 0) break;
    // The first line carries two line feeds ahead of it, which leave two blank lines above the
    // title.
    std::string out = i == 0 ? "\n\n" : "";
    platform::append_marking_line_controls(lines[static_cast<size_t>(i)].data(), out);
    out += '\n';
    if (!con.printer_write(out)) break;
  }
  // Reached after a break as well, so a job that was stopped is still ended. Both branches leave
  // colour 1 on 7 set for the entry page.
  if (screen::end_print_job(tk, kHelpLine)) {
    help_line(tk);
  } else {
    tk.screen().set_background(7);
    tk.drawing.current_text_colour = 1;
    tk.screen().set_text_color(1);
  }
  return 0;
}

}  // namespace fiscora::entry
