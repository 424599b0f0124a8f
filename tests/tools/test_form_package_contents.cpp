// The package contents reader: what a package carries, read in place from
// the package file or from a block amid other bytes, and every way a block
// can be cut or changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/form_package.h"
#include "tools/form_package_contents.h"

namespace {

namespace fs = std::filesystem;
using namespace fiscora::pak;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string digest_of(const std::string& text) {
  char hex[65];
  sha256_hex(reinterpret_cast<const unsigned char*>(text.data()), text.size(), hex);
  return hex;
}

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// A small block of three files, one empty, opened by "pw".
std::string small_block() {
  static const std::string a = "first file\r\n";
  static const std::string b(300, '\xb3');
  const PackedFile files[] = {{"a.tmp", bytes(a), a.size()}, {"B.TMP", bytes(b), b.size()}, {"empty.tmp", nullptr, 0}};
  std::string block;
  EXPECT_TRUE(build_package(files, 3, digest_of("pw"), block));
  return block;
}

TEST(FormPackageContentsTest, BlockReadBackAmidOtherBytes) {
  const std::string block = small_block();
  // Other bytes around it, a false start of the mark among them.
  const std::string before = std::string(1000, '\0') + block.substr(0, 40) + "xyz";
  for (const std::string& image : {block, before + block + std::string(77, '\x89')}) {
    PackageContents contents;
    ASSERT_EQ(read_package(image, contents), ReadOutcome::kOk);
    ASSERT_EQ(contents.count, 3);
    EXPECT_EQ(contents.files[0].name, "a.tmp");
    EXPECT_EQ(contents.files[0].bytes, "first file\r\n");
    EXPECT_EQ(contents.files[1].bytes, std::string(300, '\xb3'));
    ASSERT_NE(find_entry(contents, "empty.tmp"), nullptr);
    EXPECT_TRUE(find_entry(contents, "empty.tmp")->bytes.empty());
    EXPECT_EQ(find_entry(contents, "b.tmp"), nullptr);  // names in exact case
    EXPECT_TRUE(password_opens(contents, "pw"));
    for (const char* wrong : {"", "PW", "pw ", "p"}) EXPECT_FALSE(password_opens(contents, wrong)) << wrong;
  }
}

// Any cut, and any single changed byte, is refused: nothing is taken from
// a block that is not whole.
TEST(FormPackageContentsTest, CutOrChangedBlocksAreRefused) {
  const std::string block = small_block();
  for (size_t length = 0; length < block.size(); ++length) {
    PackageContents contents;
    const ReadOutcome outcome = read_package(std::string_view(block).substr(0, length), contents);
    EXPECT_NE(outcome, ReadOutcome::kOk) << length;
    EXPECT_EQ(contents.count, 0) << length;
  }
  for (size_t at = 0; at < block.size(); ++at) {
    std::string changed = block;
    changed[at] = static_cast<char>(changed[at] ^ 0x10);
    PackageContents contents;
    EXPECT_NE(read_package(changed, contents), ReadOutcome::kOk) << at;
    EXPECT_EQ(contents.count, 0) << at;
  }
  PackageContents contents;
  EXPECT_EQ(read_package("", contents), ReadOutcome::kNoPackage);
  EXPECT_EQ(read_package("just some text", contents), ReadOutcome::kNoPackage);
}

TEST(FormPackageContentsTest, BuildRefusesWhatNoPackageMayCarry) {
  const std::string x = "x";
  const PackedFile bad_name[] = {{"../a.tmp", bytes(x), 1}};
  const PackedFile twice[] = {{"a.tmp", bytes(x), 1}, {"a.tmp", bytes(x), 1}};
  std::string block;
  EXPECT_FALSE(build_package(bad_name, 1, digest_of("pw"), block));
  EXPECT_FALSE(build_package(twice, 2, digest_of("pw"), block));
  EXPECT_FALSE(build_package(nullptr, kMaxFiles + 1, digest_of("pw"), block));
  // Without a password's digest the package opens for none.
  const PackedFile one[] = {{"a.tmp", bytes(x), 1}};
  ASSERT_TRUE(build_package(one, 1, "", block));
  PackageContents contents;
  ASSERT_EQ(read_package(block, contents), ReadOutcome::kOk);
  EXPECT_FALSE(password_opens(contents, ""));
}

// The delivered form.pak, read as a file: the data files byte for byte,
// opened by the build's password.
TEST(FormPackageContentsTest, DeliveredPackageReadInPlace) {
  const std::string image = read_file(std::string(FISCORA_BINARY_DIR) + "/form.pak");
  ASSERT_FALSE(image.empty());
  PackageContents contents;
  ASSERT_EQ(read_package(image, contents), ReadOutcome::kOk);
  EXPECT_TRUE(password_opens(contents, FISCORA_TEST_PACKAGE_PASSWORD));
  std::vector<std::string> expected;
  for (const auto& entry : fs::directory_iterator(std::string(FISCORA_SOURCE_DIR) + "/data")) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (entry.is_regular_file() && ext == ".tmp") expected.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(contents.count, static_cast<int>(expected.size()));
  for (const auto& name : expected) {
    const PackageEntry* entry = find_entry(contents, name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->bytes, read_file(std::string(FISCORA_SOURCE_DIR) + "/data/" + name)) << name;
  }
}

}  // namespace
