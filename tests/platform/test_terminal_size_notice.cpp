/*
 * Checks the notice laid out for a given width and height: exact text and centring on a wide
 * terminal, word wrapping on a narrower one, and no lines when there is no room. The helpers read
 * just the first count entries of the line array, either joining their text or checking their
 * positions.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/size_notice.h"

namespace fiscora::platform::terminal {
namespace {

std::string joined(const SizeNotice& notice) {
  std::string text;
  for (int i = 0; i < notice.count; ++i) {
    if (!text.empty()) text += ' ';
    text += notice.lines[static_cast<size_t>(i)].text;
  }
  return text;
}

void expect_inside(const SizeNotice& notice, int width, int height) {
  // Starting at -1 lets row 0 pass the first comparison; after that each line must lie strictly
  // below the one before it.
  int last_row = -1;
  for (int i = 0; i < notice.count; ++i) {
    const NoticeLine& line = notice.lines[static_cast<size_t>(i)];
    EXPECT_GE(line.row, 0);
    EXPECT_LT(line.row, height);
    EXPECT_GT(line.row, last_row);
    last_row = line.row;
    EXPECT_GE(line.col, 0);
    EXPECT_LE(line.col + static_cast<int>(line.text.size()), width) << line.text;
  }
}

TEST(TerminalSizeNotice, WideTerminalShowsBothSentencesCentred) {
  const SizeNotice notice = layout_size_notice(79, 24);
  ASSERT_EQ(notice.count, 2);
  const NoticeLine& first = notice.lines[0];
  const NoticeLine& second = notice.lines[1];
  EXPECT_EQ(first.text, "FISCORA 92 needs a terminal of 80 columns and 24 rows.");
  EXPECT_EQ(second.text, "This one has 79 x 24. Please enlarge the window.");
  // Integer division rounds down: 25 / 2 puts the first line at column 12 and 31 / 2 the second at
  // column 15.
  EXPECT_EQ(first.col, (79 - 54) / 2);
  EXPECT_EQ(second.col, (79 - 48) / 2);
  // Three rows (with the blank between) centred in 24.
  EXPECT_EQ(first.row, (24 - 3) / 2);
  EXPECT_EQ(second.row, first.row + 2);
}

TEST(TerminalSizeNotice, NarrowAndLowTerminalsStayInside) {
  const int sizes[][2] = {{40, 12}, {20, 10}, {10, 30}, {5, 3}, {1, 1}, {80, 1}, {3, 80}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    const SizeNotice notice = layout_size_notice(size[0], size[1]);
    EXPECT_GT(notice.count, 0);
    expect_inside(notice, size[0], size[1]);
  }
}

TEST(TerminalSizeNotice, WrapsAtWordsWhenThereIsRoom) {
  const SizeNotice notice = layout_size_notice(30, 20);
  // Joining with single blanks gives the sentences back only if each break replaces a blank; a
  // split word would gain one.
  EXPECT_EQ(joined(notice),
            "FISCORA 92 needs a terminal of 80 columns and 24 rows. This one has 30 x 20. Please enlarge the window.");
  expect_inside(notice, 30, 20);
}

TEST(TerminalSizeNotice, NoRoomGivesNoLines) {
  EXPECT_EQ(layout_size_notice(0, 10).count, 0);
  EXPECT_EQ(layout_size_notice(10, 0).count, 0);
  EXPECT_EQ(layout_size_notice(-4, -4).count, 0);
}

}  // namespace
}  // namespace fiscora::platform::terminal
