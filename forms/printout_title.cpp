#include "forms/printout_title.h"

#include <array>

#include "forms/form_table.h"

namespace fiscora::forms {

namespace {

// Where the fill-ins write the name: line and column range [from, to).
struct NamePart {
  int line;
  int from;
  int to;
};

// Form 1040: first name, initial and last name of the label.
constexpr std::array<NamePart, 3> k1040Name{{{6, 3, 23}, {6, 25, 26}, {6, 38, 58}}};
// The schedules: the name line from column 2 up to the number at column 64.
constexpr std::array<NamePart, kForms> kScheduleName{
    {{0, 0, 0}, {5, 2, 64}, {2, 2, 64}, {5, 2, 64}, {5, 2, 64}, {5, 2, 64}, {5, 2, 64}, {5, 2, 64}}};

void append_words(const TemplateBuffer& lines, const NamePart& part, std::string& out) {
  bool blank = true;  // a blank is owed before the next word
  for (int col = part.from; col < part.to; ++col) {
    const char c = lines.at(part.line, col);
    if (c == '\0') break;
    if (c == ' ') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
}

}  // namespace

const char* form_title(int form_index) {
  static constexpr std::array<const char*, kForms> kTitles{"Form 1040",   "Schedule A",   "Schedule B",
                                                          "Schedule D",  "Worksheets",   "Schedule SE",
                                                          "Schedule EIC", "Form 6251"};
  return form_index >= 0 && form_index < static_cast<int>(kTitles.size()) ? kTitles[static_cast<size_t>(form_index)]
                                                                          : "";
}

std::string name_on_form(int form_index, const TemplateBuffer& lines) {
  std::string name;
  if (form_index == 0) {
    for (const NamePart& part : k1040Name) append_words(lines, part, name);
  } else if (form_index > 0 && form_index < static_cast<int>(kScheduleName.size())) {
    append_words(lines, kScheduleName[static_cast<size_t>(form_index)], name);
  }
  return name;
}

}  // namespace fiscora::forms
