// Reads a file's text line by line the way a text-mode stream with a fixed
// line buffer does: a carriage return right before a line feed belongs to
// the line end, and a line longer than the buffer comes in several pieces,
// each counting as a line of its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace fiscora::store {

struct LinePiece {
  std::string_view text;  // the characters, without the line end
  std::string_view raw;   // the bytes as they stand in the file, line end included
  bool has_line_end = false;
  bool continues_line = false;  // the rest of a line whose start came as an earlier piece
};

class TextLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}

  // The next piece of at most `max_chars` characters. When `line_end_counts`
  // the line end takes one of those places (a buffer of max_chars + 1 bytes
  // filled up to and including the line feed); otherwise it comes on top.
  // False at the end of the text.
  bool next(LinePiece& piece, int max_chars, bool line_end_counts) {
    if (pos_ >= text_.size()) return false;
    const size_t start = pos_;
    const size_t limit = static_cast<size_t>(max_chars > 0 ? max_chars : 1);
    size_t count = 0;
    piece.has_line_end = false;
    piece.continues_line = in_line_;
    while (pos_ < text_.size()) {
      const size_t end_bytes = line_end_at(pos_);
      if (end_bytes != 0) {
        if (line_end_counts && count == limit) break;
        piece.text = text_.substr(start, count);
        pos_ += end_bytes;
        piece.raw = text_.substr(start, pos_ - start);
        piece.has_line_end = true;
        in_line_ = false;
        return true;
      }
      if (count == limit) break;
      ++count;
      ++pos_;
    }
    piece.text = text_.substr(start, count);
    piece.raw = piece.text;
    in_line_ = pos_ < text_.size();
    return true;
  }

 private:
  size_t line_end_at(size_t at) const {
    if (text_[at] == '\n') return 1;
    if (text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n') return 2;
    return 0;
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool in_line_ = false;
};

// The text as a C string function sees it: up to its first NUL byte.
inline std::string_view up_to_nul(std::string_view text) {
  const size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

// Value of the digits at the start of `text` (0 without digits), held at
// 32767 so that it fits every 16-bit table entry.
inline int leading_number(std::string_view text, size_t* digits = nullptr) {
  int value = 0;
  size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    if (value > 32767) value = 32767;
    ++i;
  }
  if (digits) *digits = i;
  return value;
}

}  // namespace fiscora::store
