/*
 * Runs quoted_name over a table of names and compares each result byte for byte with the text it
 * must give, from plain names through control bytes and NUL to malformed UTF-8.
 */
#include "batch/quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace fiscora::batch {
namespace {

TEST(QuotedName, BytesATerminalWouldActOnAreEscaped) {
  // The expected side spells an escape out, so \x1B is one byte in name and four characters in
  // quoted. The literal "\x9B" "2J" is split because 2 would otherwise be read as a further hex
  // digit.
  const struct {
    std::string name;
    std::string quoted;
  } cases[] = {
      {"joint.dat", "\"joint.dat\""},
      {"", "\"\""},
      {"a \"b\" c\\d", "\"a \\\"b\\\" c\\\\d\""},
      {"\a\b\t\n\v\f\r", "\"\\a\\b\\t\\n\\v\\f\\r\""},
      {"\x1B[2J\x7F", "\"\\x1B[2J\\x7F\""},
      {std::string("a\0b", 3), "\"a\\x00b\""},
      {"caf\xC3\xA9 \xE2\x95\x94.dat", "\"caf\xC3\xA9 \xE2\x95\x94.dat\""},  // UTF-8 stands
      {"\xC2\x9B" "2J", "\"\\xC2\\x9B2J\""},                                 // C1 control CSI
      {"\xFF\xC3", "\"\\xFF\\xC3\""},                                        // not UTF-8, cut short
      {"\xC0\xAF", "\"\\xC0\\xAF\""},                                        // overlong slash
      {"\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},                               // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(quoted_name(c.name), c.quoted) << c.quoted;
}

}  // namespace
}  // namespace fiscora::batch
