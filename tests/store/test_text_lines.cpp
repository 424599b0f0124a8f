/*
 * Holds TextLines to a slow but simple model of the same splitting. The walk makes the expected
 * pieces of a text one character at a time, and the comparison then draws pieces from TextLines
 * and checks text, raw bytes and both flags in step. Fixed texts cover the edges around the size
 * limit, and generated ones mix line ends, lone carriage returns and null characters. Each text is
 * tried with both settings for whether a line end takes a place.
 */
#include "store/text_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fiscora::store {
namespace {

// The pieces as a character-by-character walk makes them, to hold the
// line splitting to: at each position a line end ends the piece, unless
// the piece is full and the line end takes a place of its own.
std::vector<LinePiece> walk(std::string_view text, int max_chars, bool line_end_counts) {
  std::vector<LinePiece> pieces;
  // A limit of 0 or less acts as 1; with 0 a full piece would be empty and the walk would never
  // move on.
  const size_t limit = static_cast<size_t>(max_chars > 0 ? max_chars : 1);
  size_t pos = 0;
  bool in_line = false;
  while (pos < text.size()) {
    LinePiece piece;
    const size_t start = pos;
    size_t count = 0;
    piece.continues_line = in_line;
    bool ended = false;
    while (pos < text.size()) {
      // A "\r" is part of a line end only when "\n" follows directly. Elsewhere it is an ordinary
      // character and takes a place in the piece.
      const size_t end_bytes =
          text[pos] == '\n' ? 1 : (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 0);
      if (end_bytes != 0) {
        // For "abcd\n" with a limit of 4 this gives "abcd" and then an empty piece whose raw text
        // is "\n". When line ends take no place, it is one piece with its line end.
        if (line_end_counts && count == limit) break;
        piece.text = text.substr(start, count);
        pos += end_bytes;
        piece.raw = text.substr(start, pos - start);
        piece.has_line_end = true;
        in_line = false;
        ended = true;
        break;
      }
      // This test has to follow the one for line ends, or a line end right behind a full piece
      // could not join it.
      if (count == limit) break;
      ++count;
      ++pos;
    }
    if (!ended) {
      piece.text = text.substr(start, count);
      piece.raw = piece.text;
      in_line = pos < text.size();
    }
    pieces.push_back(piece);
  }
  return pieces;
}

void expect_same_pieces(const std::string& text, int max_chars, bool line_end_counts) {
  const std::vector<LinePiece> expected = walk(text, max_chars, line_end_counts);
  TextLines lines(text);
  // One piece is reused for all calls, so a flag left over from the call before would show up as a
  // difference.
  LinePiece piece;
  size_t n = 0;
  while (lines.next(piece, max_chars, line_end_counts)) {
    ASSERT_LT(n, expected.size()) << "extra piece in " << testing::PrintToString(text);
    const LinePiece& want = expected[n];
    ASSERT_EQ(piece.text, want.text) << testing::PrintToString(text) << " piece " << n;
    ASSERT_EQ(piece.raw, want.raw) << testing::PrintToString(text) << " piece " << n;
    ASSERT_EQ(piece.has_line_end, want.has_line_end) << testing::PrintToString(text) << " piece " << n;
    ASSERT_EQ(piece.continues_line, want.continues_line) << testing::PrintToString(text) << " piece " << n;
    ++n;
  }
  // Catches pieces missing at the end, which the loop cannot see.
  ASSERT_EQ(n, expected.size()) << testing::PrintToString(text);
}

TEST(TextLines, PiecesAtLineEndsAndAtTheBufferSize) {
  const std::string cases[] = {
      "",         "\n",        "\r\n",        "\r",           "\r\r\n",     "abc",       "abc\n",
      "abc\r\n",  "abcd\n",    "abcd\r\n",    "abcde\n",      "abcde\r\n",  "abcd\rx\n", "abc\r",
      "abcd\r",   "abcd\r\r\n", "\n\n\r\n\n", "abcdefghijk", "ab\ncd\r\nefgh\rij\n",
  };
  for (const std::string& text : cases) {
    for (const int max_chars : {0, 1, 3, 4, 5, 79}) {
      expect_same_pieces(text, max_chars, false);
      expect_same_pieces(text, max_chars, true);
    }
  }
}

TEST(TextLines, RandomTextsOfLineEndsCarriageReturnsAndLetters) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    // The unsigned product wraps at 32 bits, so every run and platform tests the same texts. The
    // low bits of such a sequence repeat quickly and are shifted out.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  // The null character shows whether a text is taken by its length and not as a C string.
  const char alphabet[] = {'\n', '\r', 'a', 'b', ' ', '\0'};
  for (int round = 0; round < 3000; ++round) {
    std::string text(next() % 40, 'x');
    for (char& c : text) c = alphabet[next() % sizeof alphabet];
    const int max_chars = static_cast<int>(next() % 9);
    expect_same_pieces(text, max_chars, false);
    expect_same_pieces(text, max_chars, true);
  }
}

}  // namespace
}  // namespace fiscora::store
