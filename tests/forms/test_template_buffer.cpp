// Reading a template into the line buffer, and the placements the fill-ins
// write with.

#include <gtest/gtest.h>

#include <string>

#include "forms/placements.h"
#include "forms/template_buffer.h"
#include "tests/forms/forms_fixture.h"

namespace fiscora::forms {
namespace {

using testing::ScratchDir;
using testing::text_at;
using testing::trimmed;

// The count must not be negative, since the cast to size_t would turn it into an enormous length.
std::string repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

TEST(TemplateLoading, LinesAreSpacePaddedSlotsAndLineEndsAreDropped) {
  TemplateBuffer buffer;
  // The returned count includes the empty line and the end mark, so these four line feeds give 4.
  EXPECT_EQ(load_template_text("FORM\r\n\n  x\n^^\n", buffer), 4);
  EXPECT_EQ(buffer.line_count, 4);
  for (int line = 0; line < 4; ++line) {
    // A slot holds 79 characters in columns 0 to 78 whatever the length of its text, with the
    // terminator at index 79.
    EXPECT_EQ(buffer.line(line).size(), 79u) << line;
    EXPECT_EQ(buffer.slots[static_cast<size_t>(line)][79], '\0');
  }
  EXPECT_EQ(trimmed(buffer, 0), "FORM");  // the CR of CR LF is not part of the line
  EXPECT_EQ(trimmed(buffer, 1), "");       // an empty line counts
  // The leading blanks survive, so trimmed cuts only the padding on the right.
  EXPECT_EQ(trimmed(buffer, 2), "  x");
  EXPECT_TRUE(buffer.is_end_mark(3));
}

TEST(TemplateLoading, ReadingStopsAfterTheEndMark) {
  TemplateBuffer buffer;
  // The end mark itself is counted, which gives 3, and slot 3 stays blank because "after" is never
  // stored.
  EXPECT_EQ(load_template_text("a\n^page\n^^ end\nafter\n", buffer), 3);
  EXPECT_TRUE(buffer.is_page_mark(1));
  EXPECT_FALSE(buffer.is_end_mark(1));
  EXPECT_TRUE(buffer.is_end_mark(2));
  EXPECT_EQ(trimmed(buffer, 3), "");
}

TEST(TemplateLoading, LongLinesAreSplitIntoTheNextSlot) {
  struct Case {
    std::string line;
    std::string first;
    std::string second;  // the next slot
  };
  // A slot takes 79 characters and the line feed counts as one of them. With 78 letters the line
  // feed still fits; with 79 it is left over and fills a slot of its own, pushing the end mark to
  // slot 2. A CR before the line feed takes no room, so the last case splits nothing.
  const Case cases[] = {
      {repeat('a', 78), repeat('a', 78), "^^"},                              // fits
      {repeat('a', 78) + "b", repeat('a', 78) + "b", ""},                    // the line feed alone: a blank slot
      {repeat('a', 78) + "bcd", repeat('a', 78) + "b", "cd"},                // 79th character on
      {repeat('a', 78) + "\r", repeat('a', 78), "^^"},                       // CR LF at the limit
  };
  for (const Case& c : cases) {
    TemplateBuffer buffer;
    load_template_text(c.line + "\n^^\n", buffer);
    EXPECT_EQ(trimmed(buffer, 0), c.first) << c.line.size();
    EXPECT_EQ(trimmed(buffer, 1), c.second) << c.line.size();
  }
}

TEST(TemplateLoading, AtMost310LinesAreRead) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i) + "\n";
  TemplateBuffer buffer;
  EXPECT_EQ(load_template_text(text + "^^\n", buffer), kTemplateSlots);
  EXPECT_EQ(trimmed(buffer, 309), "line 309");
  EXPECT_FALSE(buffer.is_end_mark(309));
}

TEST(TemplateLoading, OddBytesAndTheLastLineWithoutLineFeed) {
  TemplateBuffer buffer;
  // The explicit length is needed because a string built from the bare literal would stop at the
  // NUL after "a". The two CRs stay in the text since no line feed follows them directly.
  load_template_text(std::string("a\0b\r\rc\n^^", 10), buffer);
  EXPECT_EQ(buffer.line_count, 2);
  EXPECT_EQ(trimmed(buffer, 0), "a b\r\rc");  // a NUL would end the line: it reads as a blank
  EXPECT_TRUE(buffer.is_end_mark(1));
}

TEST(TemplateLoading, RereadingClearsWhatTheFormBeforeLeft) {
  ScratchDir scratch;
  scratch.write("T.TMP", "short\n^^\n");
  TemplateBuffer buffer;
  // Three long lines fill slots 0 to 2, while the file read next has only two, so slot 2 shows
  // whether old text is cleared.
  load_template_text(repeat('x', 78) + "\n" + repeat('y', 78) + "\n" + repeat('z', 78) + "\n^^\n", buffer);
  EXPECT_EQ(load_template_file((scratch.dir() + "/T.TMP").c_str(), buffer), 2);
  EXPECT_EQ(trimmed(buffer, 0), "short");
  EXPECT_EQ(trimmed(buffer, 2), "");
  // A file that cannot be opened gives -1 and still empties the buffer, so the previous form does
  // not linger.
  EXPECT_EQ(load_template_file((scratch.dir() + "/MISSING.TMP").c_str(), buffer), -1);
  EXPECT_EQ(buffer.line_count, 0);
  EXPECT_EQ(trimmed(buffer, 0), "");
}

TEST(Placements, AmountsEndOnTheirColumnAndLossesOneFurther) {
  struct Case {
    double value;
    int edge;
    const char* text;
    int first_col;
  };
  // The closing parenthesis goes one column past the edge so that the digits line up: "5.00" from
  // column 72 and "(5.00)" from column 71 both have their last digit in column 75.
  const Case cases[] = {
      {5.0, kRightColumn, "5.00", 72},          {-5.0, kRightColumn, "(5.00)", 71},
      {0.0, kRightColumn, "0.00", 72},          {3600.0, kInnerColumn, "3,600.00", 51},
      {-3000.0, kLeftColumn, "(3,000.00)", 29}, {-1234567.89, kRightColumn, "(1,234,567.89)", 63},
  };
  for (const Case& c : cases) {
    TemplateBuffer buffer;
    testing::blank_template(3, buffer);
    put_amount(buffer, 1, c.edge, c.value);
    EXPECT_EQ(trimmed(buffer, 1), repeat(' ', c.first_col) + c.text) << c.value;
  }
}

TEST(Placements, WritesStayInsideTheLineAndOffTheMarkerColumn) {
  TemplateBuffer buffer;
  testing::blank_template(3, buffer);
  // Fourteen letters from column 70 would run to column 83; the nine up to column 78 are kept and
  // none spill into the next slot.
  put_text(buffer, 0, 70, "ABCDEFGHIJKLMN");
  EXPECT_EQ(text_at(buffer, 0, 70, 9), "ABCDEFGHI");
  EXPECT_EQ(buffer.line(0).size(), 79u);
  EXPECT_EQ(trimmed(buffer, 1), "");
  // Six carets ending on column 3 would start at column -2. Column 0 must stay blank, as a caret
  // there would turn the line into a page mark, so only columns 1 to 3 are written.
  put_right(buffer, 1, 3, "^^^^^^");
  EXPECT_EQ(trimmed(buffer, 1), " ^^^");
  EXPECT_FALSE(buffer.is_page_mark(1));
  // These are the nearest line numbers outside the slots on either side.
  put_text(buffer, -1, 1, "x");
  put_text(buffer, kTemplateSlots, 1, "x");
  put_count(buffer, 2, 74, 0);
  put_mark(buffer, 2, 10, tax::Mark{});
  put_mark(buffer, 2, 11, tax::Mark{'X', '\0'});
  // A count of zero is written as "0" in column 74, while the empty mark leaves column 10 blank.
  EXPECT_EQ(trimmed(buffer, 2), repeat(' ', 11) + "X" + repeat(' ', 62) + "0");
}

}  // namespace
}  // namespace fiscora::forms
