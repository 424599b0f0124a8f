/*
 * Parses a section definition line by line, keeping three pieces of state: the current page, the
 * screen line counter and whether a field block is open. The file version only reads the text and
 * passes it to the text version, which clears the section and then fills it. Outside a block,
 * lines become screen text; inside, each goes to the table its first word names. Offsets are not
 * read but summed from the lengths once a field count arrives, so the count line has to come last
 * in its block.
 */
#include "store/definition_loader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "store/file_io.h"
#include "store/text_lines.h"

namespace fiscora::store {

namespace {

constexpr int kNoPage = -1;

// The largest file text the loader can take in: 1000 pieces of 127
// characters, each at most 2 bytes per character in the worst case
// (a carriage return before the line feed). More is never read.
constexpr size_t kMaxDefinitionBytes = static_cast<size_t>(kDefinitionMaxLines) * (kDefinitionLineChars + 1) * 2;

// The next blank-separated word of `line` from `pos`; empty at the end.
std::string_view next_word(std::string_view line, size_t& pos) {
  while (pos < line.size() && line[pos] == ' ') ++pos;
  const size_t start = pos;
  while (pos < line.size() && line[pos] != ' ') ++pos;
  return line.substr(start, pos - start);
}

// Lays the slots end to end, each one byte longer than its field for the NUL: lengths 9, 11 and 2
// give offsets 0, 10 and 22, and 25 as the end. A slot may end exactly at 300, so lengths 149, 149
// and 10 keep two fields.
void recompute_offsets(SectionDefinition& def, int page) {
  int count = std::min<int>(def.field_count[page], kMaxFields);
  def.offset[page][0] = 0;
  int end = 0;
  int fitting = 0;
  for (int f = 1; f <= count; ++f) {
    end += std::max<int>(def.length[page][f - 1], 0) + 1;
    if (end > kCopyBlockBytes) break;
    def.offset[page][f] = static_cast<int16_t>(end);
    fitting = f;
  }
  count = fitting;
  def.field_count[page] = static_cast<int16_t>(count);
}

// One field-definition line (its line end still attached to the last word).
void field_definition_line(SectionDefinition& def, int page, std::string_view line) {
  // Each field line drops the count, even an empty one, and only a count line sets it again.
  // Lengths changed after a count therefore never work with stale offsets: the page has no fields
  // until the next count.
  def.field_count[page] = 0;
  size_t pos = 0;
  const std::string_view keyword = next_word(line, pos);
  int16_t* destination = nullptr;
  int capacity = 0;
  if (keyword == "row") {
    destination = def.row[page].data();
    capacity = kMaxFields;
  } else if (keyword == "col") {
    destination = def.col[page].data();
    capacity = kMaxFields;
  } else if (keyword == "length") {
    destination = def.length[page].data();
    capacity = kMaxFields;
  } else if (keyword == "type") {
    destination = def.type[page].data();
    capacity = kMaxFields;
  } else if (keyword == "range") {
    destination = def.field_range[page].data();
    capacity = 2;
  } else {
    destination = &def.field_count[page];
    capacity = 1;
  }
  const bool is_range = keyword == "range";
  for (int n = 0; n < capacity; ++n) {
    const std::string_view word = next_word(line, pos);
    if (word.empty()) break;
    int number = leading_number(word);
    if (is_range) number = std::min(number, kMaxFields - 1);
    destination[n] = static_cast<int16_t>(number);
  }
  if (def.field_count[page] != 0) {
    def.field_count[page] = static_cast<int16_t>(std::min<int>(def.field_count[page], kMaxFields));
    recompute_offsets(def, page);
  }
}

}  // namespace

int load_section_definition_text(FieldStore& store, std::string_view text, int section) {
  if (section < 0 || section >= kSections) return 0;
  SectionDefinition& def = store.definitions[section];
  def = SectionDefinition{};
  const int pages = kPagesPerSection[section];

  TextLines lines(text);
  LinePiece piece;
  int page = kNoPage;
  int screen_line = 0;
  bool field_block = false;
  for (int read = 0; read < kDefinitionMaxLines && lines.next(piece, kDefinitionLineChars, true); ++read) {
    // The line as the buffer holds it: its characters and the line feed.
    std::string_view body = up_to_nul(piece.text);
    const bool cut_at_nul = body.size() != piece.text.size();
    // "AB" with its line feed counts 3, but 2 when a NUL cut it or the text ends there.
    const size_t line_length = body.size() + (piece.has_line_end && !cut_at_nul ? 1 : 0);

    // Tested before the mode, so a FORM line inside an open block changes the page and leaves the
    // block open. Without digits the number is 0, the first page.
    if (body.substr(0, 4) == "FORM") {
      size_t at = 4;
      while (at < body.size() && (body[at] == ' ' || body[at] == '\t')) ++at;
      const int number = leading_number(body.substr(at));
      page = number < pages ? number : kNoPage;
      screen_line = 0;
      continue;
    }
    if (!field_block) {
      if (!body.empty() && body[0] == '^') {
        field_block = true;
        continue;
      }
      if (page != kNoPage && screen_line < kScreenLines && line_length > 1) {
        // Every character but the last, which normally is the line end.
        const size_t n = std::min<size_t>(line_length - 1, kScreenLineBytes - 1);
        auto& slot = def.screen_text[page][screen_line];
        slot.fill('\0');
        std::memcpy(slot.data(), body.data(), n);
      }
      // Empty and skipped lines count too, so that later lines keep their place on the screen; the
      // returned counter can thus exceed 16.
      ++screen_line;
      continue;
    }
    if (body.substr(0, 2) == "^^") {
      field_block = false;
      continue;
    }
    if (page == kNoPage) continue;
    std::array<char, kDefinitionLineChars + 1> line{};
    std::memcpy(line.data(), body.data(), body.size());
    if (line_length > body.size()) line[body.size()] = '\n';
    field_definition_line(def, page, std::string_view(line.data(), line_length));
  }
  return screen_line;
}

int load_section_definition_file(FieldStore& store, const char* file_name, int section) {
  if (section < 0 || section >= kSections) return 0;
  std::string text;
  if (read_file_text(file_name, text, kMaxDefinitionBytes) != 0) return 0;
  return load_section_definition_text(store, text, section);
}

}  // namespace fiscora::store
