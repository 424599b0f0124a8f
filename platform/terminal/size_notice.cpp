/*
 * Lays out a centred notice for a terminal of the given size. Both sentences are wrapped into one
 * shared array of lines, with a blank line between them that is given up when height is short, and
 * the lines that fit become rows and columns counted from 0.
 */
#include "platform/terminal/size_notice.h"

#include <algorithm>
#include <string_view>

namespace fiscora::platform::terminal {

namespace {

// Word-wraps one paragraph to `width` columns into `out`, cutting words
// longer than a line. Returns false when `out` is full.
bool wrap_into(std::string_view text, int width, std::array<std::string, kMaxNoticeLines>& out, int& count) {
  const size_t limit = static_cast<size_t>(width);
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size()) break;
    size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(pos, end - pos);
    pos = end;
    while (!word.empty()) {
      const size_t needed = line.empty() ? word.size() : line.size() + 1 + word.size();
      // A word that does not fit after existing text takes neither branch: the line is stored
      // below and the word is tried again on an empty one. At width 10, "needs a" is stored before
      // "terminal".
      if (needed <= limit) {
        if (!line.empty()) line += ' ';
        line += word;
        word = {};
      } else if (line.empty()) {
        line = word.substr(0, limit);
        word.remove_prefix(limit);
      }
      // A line that is exactly full is stored at once, so the next word starts afresh.
      if (!word.empty() || line.size() == limit) {
        if (count >= kMaxNoticeLines) return false;
        out[static_cast<size_t>(count++)] = line;
        line.clear();
      }
    }
  }
  if (!line.empty()) {
    if (count >= kMaxNoticeLines) return false;
    out[static_cast<size_t>(count++)] = line;
  }
  return true;
}

}  // namespace

SizeNotice layout_size_notice(int width, int height) {
  SizeNotice notice;
  if (width < 1 || height < 1) return notice;
  const std::string first = "FISCORA 92 needs a terminal of 80 columns and 24 rows.";
  const std::string second =
      "This one has " + std::to_string(width) + " x " + std::to_string(height) + ". Please enlarge the window.";
  std::array<std::string, kMaxNoticeLines> wrapped{};
  int count = 0;
  wrap_into(first, width, wrapped, count);
  // Index of the blank line, if one is added.
  const int first_count = count;
  // A blank line between the sentences when there is room for it.
  const bool gap = count < kMaxNoticeLines;
  if (gap) wrapped[static_cast<size_t>(count++)] = "";
  wrap_into(second, width, wrapped, count);
  if (count > height && gap) {
    // Drop the blank line first.
    for (int i = first_count; i + 1 < count; ++i) wrapped[static_cast<size_t>(i)] = wrapped[static_cast<size_t>(i + 1)];
    // The last slot still holds its old text, but the lower count leaves it out.
    --count;
  }
  const int shown = std::min(count, height);
  const int top = (height - shown) / 2;
  for (int i = 0; i < shown; ++i) {
    const std::string& text = wrapped[static_cast<size_t>(i)];
    // A blank line keeps its row on the screen but gets no entry, so notice.count can be less than
    // shown.
    if (text.empty()) continue;
    NoticeLine& line = notice.lines[static_cast<size_t>(notice.count++)];
    line.row = top + i;
    // Not negative, since wrapping holds text to width: 33 characters at width 40 start at column
    // 3.
    line.col = (width - static_cast<int>(text.size())) / 2;
    line.text = text;
  }
  return notice;
}

}  // namespace fiscora::platform::terminal
