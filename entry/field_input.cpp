#include "entry/field_input.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "entry/page_copy.h"
#include "entry/page_printout.h"
#include "screen/drawing.h"
#include "screen/line_input.h"
#include "screen/passing_message.h"

namespace fiscora::entry {

namespace {

constexpr char kEscape = '\x1b';
// Social security numbers take their dashes after the third and fifth digit.
constexpr int kSsnDashes = 2;
constexpr int kSsnBlanks = 11;
constexpr int kAmountBlanks = 9;
constexpr int kMaxLine = screen::kLineBufferBytes - 1;

template <size_t N>
void copy_text(std::array<char, N>& to, std::string_view from) {
  const size_t n = std::min(from.size(), N - 1);
  std::memcpy(to.data(), from.data(), n);
  to[n] = '\0';
}

bool only_chars(std::string_view text, std::string_view admitted) {
  return text.find_first_not_of(admitted) == std::string_view::npos;
}

struct FieldPlace {
  int row;        // screen row of the field's first character
  int col;        // screen column of it
  int width;      // input width
};

// Reads a line in the field's area. Nothing typed is dropped: the entry
// began with a key the user typed, and the keys after it belong to it.
std::string_view read_line(screen::Toolkit& tk, const FieldPlace& place) {
  const int width = std::clamp(place.width, 0, kMaxLine);
  const int end_col = std::min(place.col + width, platform::kScreenCols + 1);
  tk.screen().set_text_color(1);
  tk.screen().set_background(7);
  return screen::line_input(tk, "", place.row, place.col, std::max(end_col, place.col), false);
}

// Says why the text just typed was refused; the next key brings the
// page's help line back.
void refuse(screen::Toolkit& tk, const char* reason) { screen::show_until_key(tk, reason, kHelpLine); }

// Writes text at the field's place in the standard text window.
void put_at_field(screen::Toolkit& tk, const FieldPlace& place, int offset, std::string_view text) {
  screen::set_standard_window(tk);
  tk.screen().set_text_color(1);
  tk.screen().set_background(7);
  put_clipped(tk, place.row - kWindowTop + 1, place.col - kWindowLeft + 1 + offset, text);
}

int input_alpha(screen::Toolkit& tk, FieldInputResults& results, const FieldPlace& place) {
  const std::string_view text = read_line(tk, place);
  if (!text.empty() && text[0] == kEscape) return -1;
  AmountFormat unused;
  return accept_typed_text(results, unused, "alpha", text, place.width) ? 0 : -1;
}

int input_number(screen::Toolkit& tk, FieldInputResults& results, FieldPlace place, bool ssn) {
  if (ssn) {
    put_at_field(tk, place, 0, blanks(kSsnBlanks));
    place.width = std::clamp(place.width - kSsnDashes, 0, kMaxLine - kSsnDashes);
  }
  AmountFormat unused;
  for (;;) {
    const std::string_view text = read_line(tk, place);
    if (!text.empty() && text[0] == kEscape) return -1;
    if (accept_typed_text(results, unused, ssn ? "ssnumber" : "number", text, place.width)) break;
    refuse(tk, ssn ? kRefusedSsn : kRefusedNumber);
  }
  if (ssn) put_at_field(tk, place, 0, results.number.data());
  return 0;
}

int input_check(screen::Toolkit& tk, FieldInputResults& results, FieldPlace place) {
  place.width = 1;
  AmountFormat unused;
  for (;;) {
    const std::string_view text = read_line(tk, place);
    if (!text.empty() && text[0] == kEscape) return -1;
    if (accept_typed_text(results, unused, "check", text, place.width)) break;
    refuse(tk, kRefusedCheck);
  }
  put_at_field(tk, place, 0, results.check.data());
  return 0;
}

int input_amount(screen::Toolkit& tk, FieldInputResults& results, AmountFormat& format, FieldPlace place,
                 int length, bool negatives_taken) {
  place.width = std::min(place.width, kAmountInputChars);
  for (;;) {
    const std::string_view text = read_line(tk, place);
    if (!text.empty() && text[0] == kEscape) return -1;
    if (accept_typed_text(results, format, "amount", text, length)) break;
    refuse(tk, negatives_taken ? kRefusedSignedAmount : kRefusedAmount);
  }
  const std::string_view accepted(results.amount.data());
  // Every column an amount shown before may have used, from two left of
  // the field for a 14-character negative one, is blanked first.
  const FieldReach reach = field_reach(store::kAmount, length);
  put_at_field(tk, place, reach.first,
               blanks(std::max(kAmountBlanks - reach.first, reach.last - reach.first + 1)));
  const int shift = (accepted[0] == '(' ? 12 : 11) - static_cast<int>(accepted.size());
  put_at_field(tk, place, shift, accepted);
  return 0;
}

}  // namespace

bool accept_typed_text(FieldInputResults& results, AmountFormat& format, std::string_view type,
                       std::string_view typed, int length) {
  if (!typed.empty() && typed[0] == kEscape) return false;
  if (type == "number" || type == "ssnumber") {
    if (!only_chars(typed, "0123456789")) return false;
    if (type == "number") {
      copy_text(results.number, typed);
      return true;
    }
    // Dashes after the third and the fifth digit, as far as the digits go.
    char formatted[screen::kLineBufferBytes + kSsnDashes];
    size_t n = 0;
    for (size_t i = 0; i < typed.size() && i < screen::kLineBufferBytes - 1; ++i) {
      formatted[n++] = typed[i];
      if (i == 2 || i == 4) formatted[n++] = '-';
    }
    copy_text(results.number, std::string_view(formatted, n));
    return true;
  }
  if (type == "check") {
    if (!typed.empty() && typed != "X" && typed != "x") return false;
    copy_text(results.check, typed.empty() ? "" : "X");
    return true;
  }
  if (type == "amount") {
    // The amount is read from a buffer of its own, as long as the input.
    std::array<char, kAmountInputChars + 1> text{};
    copy_text(text, typed);
    if (!only_chars(text.data(), "-0123456789.")) return false;
    const char* shown = format_amount(format, text.data());
    if (std::fabs(format.last_amount) >= kAmountLimit) return false;
    if (static_cast<int>(std::strlen(shown)) > length) return false;
    copy_text(results.amount, shown);
    return true;
  }
  copy_text(results.alpha, typed);
  return true;
}

const char* accepted_text(const FieldInputResults& results, std::string_view type) {
  if (type == "number" || type == "ssnumber") return results.number.data();
  if (type == "check") return results.check.data();
  if (type == "amount") return results.amount.data();
  return results.alpha.data();
}

int field_input(screen::Toolkit& tk, FieldInputResults& results, AmountFormat& format, std::string_view type,
                int row, int col, int length, bool negatives_taken) {
  tk.drawing.current_text_colour = 1;
  length = std::max(length, 0);
  const FieldPlace place{row, col, length};
  int result;
  if (type == "number") {
    result = input_number(tk, results, place, false);
  } else if (type == "ssnumber") {
    result = input_number(tk, results, place, true);
  } else if (type == "check") {
    result = input_check(tk, results, place);
  } else if (type == "amount") {
    result = input_amount(tk, results, format, place, length, negatives_taken);
  } else {
    result = input_alpha(tk, results, place);
  }
  screen::set_standard_window(tk);
  tk.screen().set_text_color(1);
  tk.screen().set_background(7);
  return result;
}

}  // namespace fiscora::entry
