// Reads a file's text line by line the way a text-mode stream with a fixed
// line buffer does: a carriage return right before a line feed belongs to
// the line end, and a line longer than the buffer comes in several pieces,
// each counting as a line of its own.
#pragma once

#include <cstddef>
#include <cstring>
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
    const size_t rest = text_.size() - start;
    piece.has_line_end = false;
    piece.continues_line = in_line_;
    // A line end that this piece can reach begins at most `limit` characters
    // on, so its line feed lies within limit + 2 bytes.
    const size_t window = rest < limit + 2 ? rest : limit + 2;
    const void* found = std::memchr(text_.data() + start, '\n', window);
    if (found != nullptr) {
      const size_t feed = static_cast<size_t>(static_cast<const char*>(found) - text_.data());
      // A carriage return right before the line feed belongs to the line end.
      const size_t end = feed > start && text_[feed - 1] == '\r' ? feed - 1 : feed;
      const size_t count = end - start;
      if (count < limit || (count == limit && !line_end_counts)) {
        piece.text = text_.substr(start, count);
        pos_ = feed + 1;
        piece.raw = text_.substr(start, pos_ - start);
        piece.has_line_end = true;
        in_line_ = false;
        return true;
      }
    }
    const size_t count = rest < limit ? rest : limit;
    pos_ = start + count;
    piece.text = text_.substr(start, count);
    piece.raw = piece.text;
    in_line_ = pos_ < text_.size();
    return true;
  }

 private:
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
