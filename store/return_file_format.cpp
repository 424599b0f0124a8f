#include "store/return_file_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>

#include "store/text_lines.h"

namespace fiscora::store {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The part of a value a line can carry.
std::string_view listed_text(std::string_view value) {
  const size_t end = value.find_first_of("\r\n");
  return end == std::string_view::npos ? value : value.substr(0, end);
}

// The fields of one page as the writer walks them: each slot checked once
// against the copy block (the loader's tables always pass).
struct PageFields {
  int count = 0;
  std::array<int16_t, kMaxFields> offset{};
  std::array<int16_t, kMaxFields> length{};  // -1: the slot is unusable
};

PageFields page_fields(const FieldStore& store, int section, int page) {
  const SectionDefinition& def = store.definitions[section];
  PageFields fields;
  fields.count = std::clamp<int>(def.field_count[page], 0, kMaxFields);
  for (int f = 0; f < fields.count; ++f) {
    const int offset = def.offset[page][f];
    const int length = def.length[page][f];
    const bool usable = offset >= 0 && length >= 0 && offset + length + 1 <= kCopyBlockBytes;
    fields.offset[f] = def.offset[page][f];
    fields.length[f] = usable ? def.length[page][f] : int16_t{-1};
  }
  return fields;
}

std::string_view field_text(const uint8_t* block, const PageFields& fields, int f) {
  if (fields.length[f] < 0) return {};
  const char* slot = reinterpret_cast<const char*>(block + fields.offset[f]);
  if (slot[0] == '\0') return {};  // most slots: no value
  return listed_text({slot, strnlen(slot, static_cast<size_t>(fields.length[f]))});
}

bool block_holds_data(const uint8_t* block, const PageFields& fields, int section) {
  for (int f = section == 1 ? 1 : 0; f < fields.count; ++f) {
    const std::string_view v = field_text(block, fields, f);
    if (!v.empty() && v != "0.00") return true;
  }
  return false;
}

void append_numbers(std::string& out, int a, int b) {
  char line[16];
  const int n = std::snprintf(line, sizeof line, "%3d%3d", a, b);
  out.append(line, static_cast<size_t>(n));
}

void append_numbers(std::string& out, int a, int b, int c) {
  char line[16];
  const int n = std::snprintf(line, sizeof line, "%3d%3d%3d", a, b, c);
  out.append(line, static_cast<size_t>(n));
}

// A word made of digits only, as a number (held at 32767 like
// leading_number; 0 without digits); false for any other word.
bool number_word(std::string_view text, size_t& pos, int& number) {
  const size_t size = text.size();
  while (pos < size && text[pos] == ' ') ++pos;
  const size_t first = pos;
  int value = 0;
  for (; pos < size && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    value = value * 10 + (text[pos] - '0');
    if (value > 32767) value = 32767;
  }
  number = value;
  if (pos == first) return false;
  return pos == size || text[pos] == ' ';
}

// The first `count` number words of a line as the writer lays them out,
// "%3d" each: a blank and one or two digits, or two blanks and a digit,
// then a blank or the end (every coordinate is below 100). number_word
// reads the same numbers from such a line; false for any other line.
bool written_numbers(std::string_view text, int count, int* numbers, size_t& pos) {
  const size_t width = static_cast<size_t>(3 * count);
  if (text.size() < width || (text.size() > width && text[width] != ' ')) return false;
  for (int i = 0; i < count; ++i) {
    const char* group = text.data() + 3 * i;
    if (group[0] != ' ' || group[2] < '0' || group[2] > '9') return false;
    if (group[1] == ' ') {
      numbers[i] = group[2] - '0';
    } else if (group[1] >= '0' && group[1] <= '9') {
      numbers[i] = (group[1] - '0') * 10 + (group[2] - '0');
    } else {
      return false;
    }
  }
  pos = width;
  return true;
}

// The first `count` number words of a line; false when there are fewer.
bool leading_numbers(std::string_view text, int count, int* numbers, size_t& pos) {
  if (written_numbers(text, count, numbers, pos)) return true;
  pos = 0;
  for (int i = 0; i < count; ++i) {
    if (!number_word(text, pos, numbers[i])) return false;
  }
  return true;
}

}  // namespace

bool write_return_data(const FieldStore& store, std::string& out) {
  out.clear();
  out.append(kReturnSignature).append(kLineEnd);
  bool header_written = false;
  for (int s = 0; s < kSections; ++s) {
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      const PageFields fields = page_fields(store, s, p);
      if (fields.count == 0) continue;
      bool page_started = false;
      for (int q = 0; q < kPersonsPerSection[s]; ++q) {
        for (int k = 0; k < kCopiesPerSection[s]; ++k) {
          const uint8_t* block =
              store.buffer(s) + p * page_block_bytes(s) + q * kPersonStride + k * kCopyBlockBytes;
          if (!block_holds_data(block, fields, s)) continue;
          if (!page_started) {
            if (header_written) out.append("^").append(kLineEnd);
            append_numbers(out, s, p);
            out.append(kLineEnd);
            page_started = header_written = true;
          }
          for (int f = 0; f < fields.count; ++f) {
            const std::string_view v = field_text(block, fields, f);
            if (v.empty() || v == "0.00" || v == "99") continue;
            append_numbers(out, q, k, f);
            out.append(" ").append(v).append(kLineEnd);
          }
        }
      }
    }
  }
  out.append("^").append(kLineEnd);
  return true;
}

ReadOutcome read_return_data(FieldStore& store, std::string_view file_text, std::string* backup_text) {
  ReadOutcome outcome;
  if (backup_text) backup_text->clear();
  TextLines lines(file_text);
  LinePiece piece;
  bool header_expected = false;
  bool page_known = false;
  int section = 0;
  int page = 0;
  while (outcome.lines < kReturnMaxLines && lines.next(piece, kReturnLineChars, false)) {
    ++outcome.lines;
    const std::string_view text = up_to_nul(piece.text);
    if (text.substr(0, 3) == "   ") continue;
    if (!outcome.accepted) {
      if (text.substr(0, kReturnSignature.size()) != kReturnSignature) return outcome;
      outcome.accepted = true;
      header_expected = true;
      if (backup_text) backup_text->append(piece.raw);
      continue;
    }
    if (backup_text) backup_text->append(piece.raw);
    if (piece.continues_line) continue;

    size_t pos = 0;
    if (header_expected) {
      // An end-of-page line where a header belongs (the file without data)
      // still leaves the header to come.
      if (!text.empty() && text[0] == '^') continue;
      header_expected = false;
      int numbers[2] = {};
      page_known = leading_numbers(text, 2, numbers, pos);
      section = numbers[0];
      page = numbers[1];
      page_known = page_known && section < kSections && page < kPagesPerSection[section];
      if (!page_known) ++outcome.skipped;
      continue;
    }
    if (!text.empty() && text[0] == '^') {
      header_expected = true;
      continue;
    }
    int coordinates[3] = {};
    const bool numbers = leading_numbers(text, 3, coordinates, pos);
    const int person = coordinates[0];
    const int copy = coordinates[1];
    const int field = coordinates[2];
    // The value is what follows the one blank after the field number.
    if (!numbers || !page_known || pos + 1 >= text.size() ||
        !valid_coordinates(store, section, page, person, copy, field)) {
      ++outcome.skipped;
      continue;
    }
    set_value(store, section, page, person, copy, field, text.substr(pos + 1));
    ++outcome.values;
    outcome.pages_with_values[section] = static_cast<uint16_t>(outcome.pages_with_values[section] | (1u << page));
  }
  if (!outcome.accepted && backup_text) backup_text->clear();
  return outcome;
}

ReturnTextCheck check_return_text(std::string_view file_text) {
  ReturnTextCheck check;
  TextLines lines(file_text);
  LinePiece piece;
  int count = 0;
  while (lines.next(piece, kReturnLineChars, false)) {
    if (++count > kReturnMaxLines) return check.accepted ? check : ReturnTextCheck{};
    if (check.accepted) continue;
    const std::string_view text = up_to_nul(piece.text);
    if (text.substr(0, 3) == "   ") continue;
    if (text.substr(0, kReturnSignature.size()) != kReturnSignature) return check;
    check.accepted = true;
  }
  check.whole = check.accepted;
  return check;
}

}  // namespace fiscora::store
