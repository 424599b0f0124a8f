// The short path for returns laid out as the program writes them must fill
// the store exactly as the general reader does, or step aside; and what it
// wrote must be cleared again before the next return.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "batch/return_text_reader.h"
#include "main/settings.h"
#include "store/definition_loader.h"
#include "store/field_store.h"
#include "store/return_file_format.h"
#include "tax/compute_section.h"
#include "tax/results_listing.h"

namespace {

using namespace fiscora;

// A file that cannot be opened gives an empty string and no error, so the caller has to notice the
// missing text itself.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A failed load is reported with EXPECT_GT because ASSERT_GT cannot be used in a function that
// returns a value; the store is then returned without that section's definitions.
std::unique_ptr<store::FieldStore> delivered_store() {
  auto s = std::make_unique<store::FieldStore>();
  for (int section = 0; section < store::kSections; ++section) {
    const std::string path = std::string(FISCORA_SOURCE_DIR) + "/data/" + app::kSectionFiles[section];
    EXPECT_GT(store::load_section_definition_file(*s, path.c_str(), section), 0) << path;
  }
  return s;
}

// Compares the whole value buffers, not the texts in them: a byte left behind a shorter value
// counts as a difference even if both fields would read the same up to their NUL.
bool same_values(const store::FieldStore& a, const store::FieldStore& b) {
  for (int s = 0; s < store::kSections; ++s) {
    if (std::memcmp(a.buffer(s), b.buffer(s), static_cast<size_t>(store::kSectionBufferBytes[s])) != 0) return false;
  }
  return true;
}

// Every copy block holding a byte that is not NUL is among the copies the
// short path noted: the computation passes over the others unread.
bool filled_copies_noted(const store::FieldStore& s, const tax::EnteredCopies& entered) {
  // The check runs one way only. A copy noted but empty passes, as it merely costs the computation
  // a look; a copy filled but not noted fails, since its values would be left out of the results.
  for (int section = 0; section < store::kSections; ++section) {
    const uint8_t* values = s.buffer(section);
    for (int page = 0; page < store::kPagesPerSection[section]; ++page) {
      for (int person = 0; person < store::kPersonsPerSection[section]; ++person) {
        for (int copy = 0; copy < store::kCopiesPerSection[section]; ++copy) {
          const uint8_t* block = values + page * store::page_block_bytes(section) + person * store::kPersonStride +
                                 copy * store::kCopyBlockBytes;
          bool filled = false;
          for (int i = 0; i < store::kCopyBlockBytes; ++i) filled = filled || block[i] != 0;
          // Bit number copy of the mask stands for that copy: copy 0 is tested with 1, copy 2 with
          // 4.
          if (filled && (entered.copies(section, page, person) & (1u << copy)) == 0) return false;
        }
      }
    }
  }
  return true;
}

// The results listing of the store computed with `entered`.
std::string listing(const store::FieldStore& s, const tax::EnteredCopies& entered) {
  // Computes from the store afresh on each call, so two listings of one store can differ only
  // through the copies named in entered.
  auto results = std::make_unique<tax::ComputationResults>();
  tax::compute_all(s, *results, entered);
  std::string out(1 << 16, '\0');
  const int n = tax::write_result_lines(*results, "r.dat", out.data(), static_cast<int>(out.size()));
  // Cuts the buffer to the bytes written; a count of zero or less leaves an empty text.
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

// Each text goes through the general reader into expected and through the short path into work. If
// the short path takes it, both stores must match and the noted copies must suffice for the
// computation. If it steps aside, work is cleared and filled by the general reader, as a caller
// falling back would do. Either way work must end up blank.
TEST(ReturnTextReaderTest, ShortPathFillsTheStoreAsTheGeneralReaderOrStepsAside) {
  const std::string fixtures = std::string(FISCORA_SOURCE_DIR) + "/tests/fixtures/";
  const std::string joint = slurp(fixtures + "joint.dat");
  ASSERT_FALSE(joint.empty());
  std::string lf = joint;
  for (size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
  std::string many_lines = "FSCORA92\n  0  0\n";
  // With the signature and the page header this makes 2002 lines, just over the 2000 named in the
  // case below.
  for (int i = 0; i < 2000; ++i) many_lines += "  0  0  0 Carl\n";
  const struct {
    const char* what;
    std::string text;
    bool short_path;
  } cases[] = {
      {"joint, CR LF", joint, true},
      {"single", slurp(fixtures + "single.dat"), true},
      {"full", slurp(fixtures + "full.dat"), true},
      {"joint, LF", lf, true},
      {"no final line end", "FSCORA92\n  1  0\n  1  3  3 90,000.00", true},
      {"a value written again, shorter", "FSCORA92\n  0  0\n  0  0  0 Carlotta\n  0  0  0 Bo\n  0  0  0 Al\n^\n", true},
      {"value longer than its field", "FSCORA92\n  0  0\n  0  0  0 " + std::string(60, 'W') + "\n^\n", true},
      {"value with leading blanks and a CR inside", "FSCORA92\n  0  0\n  0  0  0   Ca\rrl\r\n^\n", true},
      {"value with a NUL", std::string("FSCORA92\n  0  0\n  0  0  0 Ca\0rl\n^\n", 31), false},
      {"signature with more", "FSCORA92 x\n  0  0\n  0  0  0 Carl\n", false},
      {"three blanks first", "   ignored\nFSCORA92\n  0  0\n  0  0  0 Carl\n", false},
      {"field beyond the page", "FSCORA92\n  0  0\n  0  0 29 Carl\n", false},
      {"page beyond the section", "FSCORA92\n  0  9\n  0  0  0 Carl\n", false},
      {"copy beyond the section", "FSCORA92\n  1  0\n  0  4  3 1.00\n", false},
      {"header with a blank after", "FSCORA92\n  0  0 \n  0  0  0 Carl\n", false},
      {"number words not in columns", "FSCORA92\n0 0\n0 0 0 Carl\n", false},
      {"empty value", "FSCORA92\n  0  0\n  0  0  0 \n  0  0  2 Diaz\n", false},
      {"a line of 80 characters", "FSCORA92\n  0  0\n  0  0  0 " + std::string(70, 'W') + "\n", false},
      {"more than 2000 lines", many_lines, false},
      {"not a return", "Hello\n", false},
      {"empty", "", false},
  };
  const auto defined = delivered_store();
  const batch::FieldSlots slots(*defined);
  // Copied from the defined store so that the definitions stay and only the values go; it is the
  // blank state that every case starts from and must return to.
  auto empty = std::make_unique<store::FieldStore>(*defined);
  empty->clear_values();
  // work and written serve all cases in turn and are never set up anew, so anything one case fails
  // to clear shows up in that case's last checks.
  auto work = std::make_unique<store::FieldStore>(*empty);
  auto expected = std::make_unique<store::FieldStore>(*empty);
  batch::WrittenBlocks written;
  for (const auto& c : cases) {
    *expected = *empty;
    const bool accepted = store::read_return_data(*expected, c.text, nullptr).accepted;
    const bool taken = batch::read_written_return(*work, slots, c.text, written);
    EXPECT_EQ(taken, c.short_path) << c.what;
    if (taken) {
      // The short path may be stricter than the general reader but never more lenient: what it
      // takes, the general reader must accept too.
      EXPECT_TRUE(accepted) << c.what;
      EXPECT_TRUE(same_values(*work, *expected)) << c.what;
      EXPECT_TRUE(filled_copies_noted(*work, written.entered_copies())) << c.what;
      // Passing over the copies that were not noted must not change a result, so the listing has
      // to equal the one computed with every copy looked at.
      EXPECT_EQ(listing(*work, written.entered_copies()), listing(*work, tax::kAllCopies)) << c.what;
    }
    // Cleared for the next return, whichever way it was read.
    written.clear(*work);
    if (!taken) {
      store::read_return_data(*work, c.text, nullptr);
      // The general reader does not report to written, so the blocks it filled are noted from the
      // text afterwards; without this the clear below would not know of them.
      written.note(c.text);
      EXPECT_TRUE(same_values(*work, *expected)) << c.what;
      written.clear(*work);
    }
    EXPECT_TRUE(same_values(*work, *empty)) << c.what;
    // The noted copies must be forgotten along with the values, or they would carry over into the
    // next return.
    EXPECT_EQ(written.entered_copies().bits, tax::EnteredCopies{}.bits) << c.what;
  }
}

}  // namespace
