/*
 * Loads small definition texts into a FieldStore and compares the resulting tables. A FORM line
 * selects a page, and the lines after it become screen text until a caret line opens a field
 * block; there, keyword lines fill one table slot per number, a count line sets how many fields
 * the page has, and "^^" leads back to text. Field offsets follow from the lengths and the count.
 * The file loader is checked with the same kind of text, written to a scratch directory.
 */
#include "store/definition_loader.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "store_test_util.h"

namespace fiscora::store {
namespace {

// Copies the characters up to the terminating NUL into a string, so that the checks compare
// contents and not pointers.
std::string screen_line(const FieldStore& store, int section, int page, int line) {
  return store.definitions[section].screen_text[page][line].data();
}

// Describes two fields. The count line has to stay last, because a table line after it would reset
// the count to 0. The caret lines are left to the caller, so that a test can also leave the block
// open.
const char* const kSampleBlock =
    "row 5 7\n"
    "col 20 20\n"
    "length 11 1\n"
    "type 4 2\n"
    "range 0 1\n"
    "fields 2\n";

TEST(DefinitionLoader, PageLineWithOrWithoutBlankSelectsThePage) {
  for (const char* form : {"FORM 2\n", "FORM2\n", "FORM   2 extra\n"}) {
    SCOPED_TRACE(form);
    FieldStore store;
    load_section_definition_text(store, std::string(form) + "text\n^\nlength 3\nn 1\n^^\n", 0);
    EXPECT_EQ(screen_line(store, 0, 2, 0), "text");
    EXPECT_EQ(store.definitions[0].field_count[2], 1);
  }
}

TEST(DefinitionLoader, FieldBlockGivesCountOffsetsAndTables) {
  FieldStore store;
  // The result 3 counts the text lines, the empty one included. Each offset is the previous one
  // plus the field's length plus 1: 0, then 0 + 11 + 1 = 12, then 12 + 1 + 1 = 14.
  const int lines = load_section_definition_text(store, std::string("FORM 1\nName:\n\nSSN:\n^\n") + kSampleBlock + "^^\n", 0);
  const SectionDefinition& def = store.definitions[0];
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(def.field_count[1], 2);
  EXPECT_EQ(def.offset[1][0], 0);
  EXPECT_EQ(def.offset[1][1], 12);
  EXPECT_EQ(def.offset[1][2], 14);
  EXPECT_EQ(def.row[1][1], 7);
  EXPECT_EQ(def.col[1][0], 20);
  EXPECT_EQ(def.type[1][0], kSsNumber);
  EXPECT_EQ(def.type[1][1], kCheck);
  EXPECT_EQ(def.field_range[1][0], 0);
  EXPECT_EQ(def.field_range[1][1], 1);
  EXPECT_EQ(screen_line(store, 0, 1, 0), "Name:");
  EXPECT_EQ(screen_line(store, 0, 1, 1), "");  // an empty line still takes a screen line
  EXPECT_EQ(screen_line(store, 0, 1, 2), "SSN:");
}

// Cases where the field count ends up other than the count line says.
TEST(DefinitionLoader, FieldCountFollowsTheOrderOfTheBlock) {
  // The last line of the block decides the count. A word that names no table, such as "fields" or
  // "n", sets it from its first number; a later table line, a blank line or a line without numbers
  // puts it back to 0. Hence "fields 2" followed by "length 3 3" gives 0. A tab does not separate
  // words, so "fields\t2" is one word with no number.
  struct Case {
    const char* name;
    const char* block;
    int count;
  } cases[] = {
      {"count before length", "length 11 1\nfields 2\nlength 3 3\n", 0},
      {"blank line after count", "length 11 1\nfields 2\n\n", 0},
      {"keyword without numbers", "length 11 1\nfields 2\nrow\n", 0},
      {"count line without numbers", "length 11 1\nfields\n", 0},
      {"count over 30", "fields 31\n", 30},
      {"two numbers on count line", "length 1 1 1\nfields 2 3\n", 2},
      {"lengths beyond 300 bytes", "length 100 100 100 100\nfields 4\n", 2},
      {"exactly 300 bytes", "length 149 149\nfields 2\n", 2},
      {"tab is part of the word", "length 11 1\nfields\t2\n", 0},
      {"runs of blanks", "length  11   1\n  fields   2\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldStore store;
    load_section_definition_text(store, std::string("FORM 0\n^\n") + c.block + "^^\n", 3);
    const SectionDefinition& def = store.definitions[3];
    EXPECT_EQ(def.field_count[0], c.count);
    if (c.count > 0) {
      // Each field takes its length plus one byte. Three fields of 100 would need 303, so a count
      // of 4 is cut to 2, while two of 149 fill the 300 bytes exactly.
      EXPECT_LE(def.offset[0][c.count], kCopyBlockBytes);
    }
  }
}

TEST(DefinitionLoader, ModesFollowCaretLinesAndFormLines) {
  FieldStore store;
  // What a caret line does depends on the mode: in text even "^^" opens a block, and within a
  // block it closes it. A FORM line changes the page but not the mode, so the length and count go
  // to page 1 and page 0 keeps a count of 0.
  load_section_definition_text(store,
                               "FORM 0\n"
                               "^^ opens a block here\n"
                               "FORM 1\n"         // still in the field block
                               "length 4\n"
                               "n 1\n"
                               "^^\n"
                               "back to text\n",  // page 1, line 0
                               1);
  const SectionDefinition& def = store.definitions[1];
  EXPECT_EQ(def.field_count[0], 0);
  EXPECT_EQ(def.field_count[1], 1);
  EXPECT_EQ(def.length[1][0], 4);
  EXPECT_EQ(screen_line(store, 1, 1, 0), "back to text");
}

TEST(DefinitionLoader, LastBlockWithoutClosingLineKeepsItsCount) {
  FieldStore store;
  // With no "^^" at the end, the end of the text has to settle the count.
  load_section_definition_text(store, std::string("FORM 0\n^\n") + kSampleBlock, 0);
  EXPECT_EQ(store.definitions[0].field_count[0], 2);
}

TEST(DefinitionLoader, CarriageReturnBeforeLineFeedIsPartOfTheLineEnd) {
  FieldStore store;
  load_section_definition_text(store, "FORM 0\r\nHello\r\n^\r\nlength 5\r\nrow\r\nfields 1\r\n^^\r\n", 0);
  EXPECT_EQ(screen_line(store, 0, 0, 0), "Hello");
  EXPECT_EQ(store.definitions[0].field_count[0], 1);
  EXPECT_EQ(store.definitions[0].offset[0][1], 6);
}

TEST(DefinitionLoader, LinesAfterTheThousandthAreIgnored) {
  std::string text = "FORM 0\n^\n";
  for (int i = 0; i < 997; ++i) text += "n 1\n";
  text += "n 9\n";  // line 1000
  text += "n 5\n";  // line 1001
  FieldStore store;
  load_section_definition_text(store, text, 0);
  EXPECT_EQ(store.definitions[0].field_count[0], 9);
}

// Input beyond the tables: skipped or cut, and nothing outside the tables
// changes (checked by the sanitizers and the unchanged neighbour section).
TEST(DefinitionLoader, InputBeyondTheTablesIsCutOrSkipped) {
  std::string text =
      "before any page\n"
      "^\nlength 5\nn 1\n^^\n"
      "FORM 5\n"  // Personal Information has pages 0..4
      "not stored\n^\nlength 7\nn 1\n^^\n"
      "FORM 4\n";
  for (int i = 0; i < 18; ++i) text += "line " + std::to_string(i) + "\n";
  text += std::string(100, 'L') + "\n";  // a seventeenth line is skipped, whatever its length
  // The row line carries 40 numbers for 30 slots, so slot 29 holds 29 and the rest are dropped.
  // Below, range 45 is lowered to the last field index, and length 99999 to 32767, the largest
  // int16_t.
  text += "^\nrow";
  for (int i = 0; i < 40; ++i) text += " " + std::to_string(i);
  text += "\nrange 3 45 9\nlength 99999\nn 1\n^^\n";
  text += "FORM 3\n" + std::string(200, 'W') + "\n";
  FieldStore store;
  // Copied before the load, so that a write running past section 0 into the next one shows up as a
  // difference.
  const SectionDefinition neighbour = store.definitions[1];
  load_section_definition_text(store, text, 0);
  const SectionDefinition& def = store.definitions[0];
  for (int p = 0; p < 4; ++p) EXPECT_EQ(def.field_count[p], 0) << p;
  EXPECT_EQ(screen_line(store, 0, 0, 0), "");
  EXPECT_EQ(screen_line(store, 0, 4, 15), "line 15");
  EXPECT_EQ(def.row[4][29], 29);
  EXPECT_EQ(def.field_range[4][0], 3);
  EXPECT_EQ(def.field_range[4][1], kMaxFields - 1);
  EXPECT_EQ(def.length[4][0], 32767);
  EXPECT_EQ(def.field_count[4], 0);  // a field longer than the copy block does not fit
  // The first piece of 127 characters is cut to the 79 that a screen line holds; its other 48 do
  // not move on to the next line.
  EXPECT_EQ(screen_line(store, 0, 3, 0), std::string(79, 'W'));
  // The line came in two pieces: 127 characters, then the other 73.
  EXPECT_EQ(screen_line(store, 0, 3, 1), std::string(73, 'W'));
  EXPECT_EQ(std::memcmp(&neighbour, &store.definitions[1], sizeof neighbour), 0);
}

TEST(DefinitionLoader, FileThatCannotBeOpenedLeavesTheSectionAlone) {
  FieldStore store;
  store.definitions[2].field_count[0] = 3;
  EXPECT_EQ(load_section_definition_file(store, "/nonexistent/cform.tmp", 2), 0);
  EXPECT_EQ(store.definitions[2].field_count[0], 3);
  // On Linux a directory can often be opened for reading and fails only at the first read, so this
  // takes another path than a missing file.
  EXPECT_EQ(load_section_definition_file(store, "/tmp", 2), 0);  // a directory
  EXPECT_EQ(load_section_definition_text(store, "FORM 0\n", 7), 0);
}

// The scratch directory is the current one during the test, so a bare file name is enough and the
// file is removed afterwards.
class DefinitionFile : public testing::ScratchDirectory {};

TEST_F(DefinitionFile, LoadsFromTheFile) {
  testing::write_bytes("tform.tmp", std::string("FORM 3\nPayments\n^\n") + kSampleBlock + "^^\n");
  FieldStore store;
  EXPECT_EQ(load_section_definition_file(store, "tform.tmp", 4), 1);
  EXPECT_EQ(store.definitions[4].field_count[3], 2);
  EXPECT_EQ(screen_line(store, 4, 3, 0), "Payments");
}

}  // namespace
}  // namespace fiscora::store
