// Helpers shared by the store tests: page definitions without a definition
// file, and a scratch directory that is the current directory while a test
// runs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "store/field_store.h"

namespace fiscora::store::testing {

// Gives page (section, page) one field per entry of `lengths`, with the
// offsets the loader computes.
inline void define_page(FieldStore& store, int section, int page, std::initializer_list<int> lengths) {
  SectionDefinition& def = store.definitions[section];
  int f = 0;
  def.offset[page][0] = 0;
  for (int length : lengths) {
    def.length[page][f] = static_cast<int16_t>(length);
    def.offset[page][f + 1] = static_cast<int16_t>(def.offset[page][f] + length + 1);
    ++f;
  }
  def.field_count[page] = static_cast<int16_t>(f);
}

inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::set<std::string> directory_entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// A fresh directory, made the current one for the test's lifetime.
class ScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "fiscora-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string dir_;
  std::filesystem::path old_cwd_;
};

}  // namespace fiscora::store::testing
