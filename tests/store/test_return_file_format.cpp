/*
 * Checks the saved text form of a return in both directions. The round trip test lays out random
 * pages, fills them, writes them, reads the text into an emptied copy and compares that with a
 * separately worked out expectation, because some values are left out on purpose. The writer test
 * holds the output to an exact text. The reader tests give hand-made texts to a store with two
 * defined pages and check counts, values and the backup text. A store needs its definition tables
 * before a read, since they decide which fields exist and how long they are.
 */
#include "store/return_file_format.h"

#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "store_test_util.h"

namespace fiscora::store {
namespace {

using testing::define_page;

// The values that must come back after a save and a read: the store less
// the copy blocks without data and the values "0.00" and "99".
FieldStore expected_after_round_trip(const FieldStore& original) {
  // Copying the whole store and then clearing the values keeps the definition tables, which are
  // needed to place the values set below.
  FieldStore expected = original;
  expected.clear_values();
  for (int s = 0; s < kSections; ++s)
    for (int p = 0; p < kPagesPerSection[s]; ++p)
      for (int q = 0; q < kPersonsPerSection[s]; ++q)
        for (int k = 0; k < kCopiesPerSection[s]; ++k) {
          const int count = original.definitions[s].field_count[p];
          bool data = false;
          // Field 0 of section 1 does not make a copy block count as data, so the search starts at
          // field 1 there. Once another field has data, the loop below copies field 0 as well.
          for (int f = s == 1 ? 1 : 0; f < count; ++f) {
            const std::string_view v = value_view(original, s, p, q, k, f);
            // A "99" counts as data here although it is not copied below, so a block holding only
            // "99" passes the check but adds no value.
            data = data || (!v.empty() && v != "0.00");
          }
          if (!data) continue;
          for (int f = 0; f < count; ++f) {
            const std::string_view v = value_view(original, s, p, q, k, f);
            if (v != "0.00" && v != "99") set_value(expected, s, p, q, k, f, v);
          }
        }
  return expected;
}

// The fields are walked by the tables of `a`, so both stores must have the same definitions. A
// difference ends this helper, not the calling test, and the message gives section, page, person,
// copy and field.
void expect_same_values(const FieldStore& a, const FieldStore& b) {
  for (int s = 0; s < kSections; ++s)
    for (int p = 0; p < kPagesPerSection[s]; ++p)
      for (int q = 0; q < kPersonsPerSection[s]; ++q)
        for (int k = 0; k < kCopiesPerSection[s]; ++k)
          for (int f = 0; f < a.definitions[s].field_count[p]; ++f)
            ASSERT_EQ(value_view(a, s, p, q, k, f), value_view(b, s, p, q, k, f))
                << s << ' ' << p << ' ' << q << ' ' << k << ' ' << f;
}

// Takes one of the ten special texts in 10 of 13 draws and otherwise builds 1 to `length` random
// bytes. `length` must be at least 1, or the size distribution would have an empty range.
std::string random_text(std::mt19937& rng, int length) {
  // "0.00" and "99" are left out; whole amounts that end in "0.00" are not.
  static const char* const kSpecial[] = {"0.00", "99",        "0.05", "10.00", "100.00", "3,600.00",
                                         "X",    "  leading", "\x80\x9a\xe1\xfe\xff", ""};
  constexpr int kSpecialCount = static_cast<int>(std::size(kSpecial));
  std::uniform_int_distribution<int> pick(0, kSpecialCount + 2);
  const int choice = pick(rng);
  // The cut makes the text fit its field: with a length of 4, "3,600.00" becomes "3,60".
  if (choice < kSpecialCount) return std::string(kSpecial[choice]).substr(0, static_cast<size_t>(length));
  std::uniform_int_distribution<int> size(1, length);
  // Byte 0 is outside the range and line end bytes become blanks below, since a value has to stay
  // on one line of the file.
  std::uniform_int_distribution<int> byte(1, 255);
  std::string text;
  for (int n = size(rng); n > 0; --n) {
    int b = byte(rng);
    if (b == '\n' || b == '\r') b = ' ';
    text.push_back(static_cast<char>(b));
  }
  return text;
}

// Random pages: up to 30 fields, at most 69 characters each (a value line
// holds 79), ending inside the copy block.
void random_definitions(FieldStore& store, std::mt19937& rng) {
  std::uniform_int_distribution<int> count_of(0, kMaxFields);
  std::uniform_int_distribution<int> length_of(1, 69);
  for (int s = 0; s < kSections; ++s)
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      SectionDefinition& def = store.definitions[s];
      const int wanted = count_of(rng);
      // `end` is the first free byte of the copy block, and a field takes its length plus one
      // byte. Lengths 10 and 5 give the offsets 0 and 11 and a closing offset of 17.
      int end = 0;
      int f = 0;
      for (; f < wanted; ++f) {
        const int length = length_of(rng);
        // A page that runs out of room gets fewer fields than were drawn. In a block of 300 bytes
        // four fields of 69 take 280, and a fifth would end at 350.
        if (end + length + 1 > kCopyBlockBytes) break;
        def.length[p][f] = static_cast<int16_t>(length);
        def.offset[p][f] = static_cast<int16_t>(end);
        end += length + 1;
      }
      // The entry behind the last field closes the table, so a page with f fields uses f + 1
      // offsets. A page without fields gets a single 0.
      def.offset[p][f] = static_cast<int16_t>(end);
      def.field_count[p] = static_cast<int16_t>(f);
    }
}

TEST(ReturnDataFormat, RandomStoresComeBackLessWhatIsLeftOut) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    FieldStore original;
    random_definitions(original, rng);
    // Odd seeds fill about half of the fields and even seeds about one in twenty, which leaves
    // many copy blocks empty or nearly so.
    std::bernoulli_distribution filled(seed % 2 ? 0.5 : 0.05);
    for (int s = 0; s < kSections; ++s)
      for (int p = 0; p < kPagesPerSection[s]; ++p)
        for (int q = 0; q < kPersonsPerSection[s]; ++q)
          for (int k = 0; k < kCopiesPerSection[s]; ++k)
            for (int f = 0; f < original.definitions[s].field_count[p]; ++f)
              if (filled(rng))
                set_value(original, s, p, q, k, f, random_text(rng, original.definitions[s].length[p][f]));

    std::string text;
    ASSERT_TRUE(write_return_data(original, text));
    FieldStore read_back = original;
    read_back.clear_values();
    std::string backup;
    const ReadOutcome outcome = read_return_data(read_back, text, &backup);
    EXPECT_TRUE(outcome.accepted);
    // The reader may skip nothing the writer puts out, and the backup has to repeat the text byte
    // for byte.
    EXPECT_EQ(outcome.skipped, 0);
    EXPECT_EQ(backup, text);
    expect_same_values(read_back, expected_after_round_trip(original));
  }
}

TEST(ReturnDataFormat, WriterListsPagesWithDataInOrder) {
  FieldStore store;
  define_page(store, 0, 0, {10, 1, 10});
  define_page(store, 0, 2, {1, 1});
  define_page(store, 1, 0, {10, 10, 10, 10});
  define_page(store, 1, 1, {10, 10});
  define_page(store, 3, 4, {10, 10});
  set_value(store, 0, 0, 0, 0, 0, "Ann");
  // The two leading blanks belong to the value. In the file they follow the one blank that
  // separates the numbers from the value.
  set_value(store, 0, 0, 0, 0, 2, "  Lee");
  set_value(store, 0, 2, 0, 0, 1, "X");
  set_value(store, 1, 0, 0, 0, 0, "payer");     // field 0 of Income alone: no data
  set_value(store, 1, 0, 1, 2, 0, "employer");  // spouse's copy 2 has data
  set_value(store, 1, 0, 1, 2, 1, "0.00");
  set_value(store, 1, 0, 1, 2, 2, "0.05");
  set_value(store, 1, 0, 1, 2, 3, "3,600.00");
  set_value(store, 1, 1, 0, 3, 1, "0.00");      // nothing but 0.00: no data
  set_value(store, 3, 4, 0, 1, 0, "99");        // counts as data but is not listed
  std::string text;
  write_return_data(store, text);
  // A page header gives section and page, a value line person, copy and field, each number
  // right-aligned in three places. Page 1 1 is absent because it has no data, while page 3 4 has a
  // header and an end line with nothing between them.
  EXPECT_EQ(text,
            "FSCORA92\r\n"
            "  0  0\r\n"
            "  0  0  0 Ann\r\n"
            "  0  0  2   Lee\r\n"
            "^\r\n"
            "  0  2\r\n"
            "  0  0  1 X\r\n"
            "^\r\n"
            "  1  0\r\n"
            "  1  2  0 employer\r\n"
            "  1  2  2 0.05\r\n"
            "  1  2  3 3,600.00\r\n"
            "^\r\n"
            "  3  4\r\n"
            "^\r\n");

  FieldStore empty;
  // `text` still holds the previous result, so this also shows that the writer replaces the text
  // instead of appending to it.
  write_return_data(empty, text);
  EXPECT_EQ(text, "FSCORA92\r\n^\r\n");
}

class ReaderTest : public ::testing::Test {
 protected:
  // Each test starts with a new store in which page 0 0 has fields 0 to 2 and page 1 2 has fields
  // 0 to 4, all 10 characters long.
  void SetUp() override {
    define_page(store, 0, 0, {10, 10, 10});
    define_page(store, 1, 2, {10, 10, 10, 10, 10});
  }
  FieldStore store;
};

TEST_F(ReaderTest, HandWrittenFileWithCarriageReturnsAndIgnoredLines) {
  const std::string file =
      "   a note before the signature\r\n"
      "FSCORA92 and more\r\n"
      "  0  0\r\n"
      "  0  0  0 Ann\r\n"
      "   a note among the values\r\n"
      "  0  0  2    Lee\r\n"
      "^\r\n"
      "  1  2\n"
      "  1  3  4 12.50\r\n"
      "^\r\n";
  std::string backup;
  const ReadOutcome outcome = read_return_data(store, file, &backup);
  EXPECT_TRUE(outcome.accepted);
  EXPECT_EQ(outcome.values, 3);
  // The two notes count as lines, although neither gives a value nor reaches the backup.
  EXPECT_EQ(outcome.lines, 10);
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "Ann");
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 2), "   Lee");
  EXPECT_EQ(value_view(store, 1, 2, 1, 3, 4), "12.50");
  // The backup starts at the signature and keeps each line end as it was read, including the bare
  // "\n" after the second header.
  EXPECT_EQ(backup,
            "FSCORA92 and more\r\n"
            "  0  0\r\n"
            "  0  0  0 Ann\r\n"
            "  0  0  2    Lee\r\n"
            "^\r\n"
            "  1  2\n"
            "  1  3  4 12.50\r\n"
            "^\r\n");
}

TEST_F(ReaderTest, FileWithoutDataAndDoubledEndOfPageLines) {
  ReadOutcome outcome = read_return_data(store, "FSCORA92\r\n^\r\n", nullptr);
  EXPECT_TRUE(outcome.accepted);
  EXPECT_EQ(outcome.skipped, 0);
  // The second "^" closes no page, yet it is not counted as skipped, and the page after it is read
  // normally.
  outcome = read_return_data(store, "FSCORA92\n^\n^\n  0  0\n  0  0  1 b\n^\n", nullptr);
  EXPECT_EQ(outcome.skipped, 0);
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 1), "b");
}

TEST_F(ReaderTest, TextWithoutSignatureChangesNothing) {
  // The signature must match in case and length and start its line. An empty line before it is
  // enough to refuse the text, unlike the note before it in the hand-written file.
  for (const char* file : {"", "fscora92\n  0  0\n  0  0  0 x\n", "FSCORA9\n", "\nFSCORA92\n", " FSCORA92\n"}) {
    SCOPED_TRACE(file);
    FieldStore before = store;
    // The old content shows that a refused text still empties the backup.
    std::string backup = "old";
    EXPECT_FALSE(read_return_data(store, file, &backup).accepted);
    EXPECT_EQ(backup, "");
    // The whole object is compared byte for byte, so a change outside the values would be noticed
    // too.
    EXPECT_EQ(std::memcmp(&store, &before, sizeof store), 0);
  }
}

// Lines that cannot be taken are skipped. After a bad header every value
// line up to the next "^" is skipped; after a bad value line the next good
// one is still taken.
TEST_F(ReaderTest, LinesOutsideTheStoreOrFormatAreSkipped) {
  struct Case {
    const char* header;
    const char* line;
    bool bad_header;
  } cases[] = {
      {"  5  0", "  0  0  0 x", true},  // no section 5
      {"  0  5", "  0  0  0 x", true},  // Personal Information has 5 pages
      {"  0", "  0  0  0 x", true},     // one number only
      {"zero zero", "  0  0  0 x", true},
      {" -1  0", "  0  0  0 x", true},
      {"  0  0", "  1  0  0 x", false},  // no spouse in Personal Information
      {"  1  2", "  0  4  0 x", false},  // Income has copies 0..3
      {"  0  0", "  0  1  0 x", false},
      {"  0  0", "  0  0  3 x", false},  // the page has fields 0..2
      {"  0  0", "  0  0  1", false},    // no value
      {"  0  0", "  0  0  1 ", false},   // empty value
      {"  0  0", "  0  0 1x value", false},
      {"  0  0", "99999999999  0  0 x", false},
      {"  0  0", "  0  0  0\tx", false},
      {"  0  0", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " / " + c.line);
    FieldStore fresh = store;
    const std::string file = std::string("FSCORA92\n") + c.header + "\n" + c.line + "\n  0  0  1 ok\n^\n";
    const ReadOutcome outcome = read_return_data(fresh, file, nullptr);
    EXPECT_TRUE(outcome.accepted);
    // A bad header costs three lines: itself, the tested line and the "ok" line behind it. A bad
    // value line costs only itself, so "ok" is then the one value taken.
    EXPECT_EQ(outcome.skipped, c.bad_header ? 3 : 1);
    EXPECT_EQ(outcome.values, c.bad_header ? 0 : 1);
    // After a bad header the value must not fall back to page 0 0, whose field 0 would otherwise
    // hold "x".
    EXPECT_EQ(value_view(fresh, 0, 0, 0, 0, 0), "");
  }
}

TEST_F(ReaderTest, ValueLongerThanItsFieldIsCut) {
  read_return_data(store, "FSCORA92\n  0  0\n  0  0  1 abcdefghijklmno\n^\n", nullptr);
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 1), "abcdefghij");
}

TEST_F(ReaderTest, ReadsAtMost2000Lines) {
  std::string file = "FSCORA92\n  0  0\n";
  // With the signature and the header this makes 2001 lines. Each value carries its own line
  // number and replaces the one before it, so the value left at the end names the last line read.
  for (int line = 3; line <= 2001; ++line) file += "  0  0  0 v" + std::to_string(line) + "\n";
  std::string backup;
  const ReadOutcome outcome = read_return_data(store, file, &backup);
  EXPECT_EQ(outcome.lines, 2000);
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "v2000");
  EXPECT_EQ(backup, file.substr(0, file.size() - std::string("  0  0  0 v2001\n").size()));
}

// A line holds 79 characters and its line end; the rest of a longer line is
// neither a value nor a line of its own, even when it looks like one.
TEST_F(ReaderTest, LongLinesArePiecesOf79Characters) {
  FieldStore wide;
  // Field 0 is wider than any value a line can hold, so a cut at 69 characters comes from the line
  // and not from the field.
  define_page(wide, 0, 0, {90, 10});
  const std::string exact = "  0  0  0 " + std::string(69, 'a');
  const std::string longer = "  0  0  0 " + std::string(69, 'b') + "  0  0  1 injected";
  std::string backup;
  const std::string file = "FSCORA92\n  0  0\n" + exact + "\n^\n";
  ReadOutcome outcome = read_return_data(wide, file, &backup);
  // The ten characters before the value and its 69 letters fill the 79 places exactly, and the
  // line end behind them does not count as another line.
  EXPECT_EQ(outcome.lines, 4);
  EXPECT_EQ(value_view(wide, 0, 0, 0, 0, 0), std::string(69, 'a'));

  const std::string file2 = "FSCORA92\n  0  0\n" + longer + "\n^\n";
  outcome = read_return_data(wide, file2, &backup);
  // The rest of the long line is counted as a piece of its own, which gives five instead of four.
  // The backup still keeps it.
  EXPECT_EQ(outcome.lines, 5);
  EXPECT_EQ(value_view(wide, 0, 0, 0, 0, 0), std::string(69, 'b'));
  EXPECT_EQ(value_view(wide, 0, 0, 0, 0, 1), "");
  EXPECT_EQ(backup, file2);
}

}  // namespace
}  // namespace fiscora::store
