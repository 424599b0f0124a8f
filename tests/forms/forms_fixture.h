// Shared pieces of the return form tests: a return on the delivered section
// definition files, blank templates, template files in a scratch folder,
// and reading back what the fill-ins wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "forms/template_buffer.h"
#include "store/definition_loader.h"
#include "store/field_store.h"
#include "tax/compute_section.h"
#include "tax/computation_results.h"

namespace fiscora::forms::testing {

// A return: the field store with the delivered definitions, its results.
struct Return {
  std::unique_ptr<store::FieldStore> store = std::make_unique<store::FieldStore>();
  tax::ComputationResults results;

  Return() {
    static constexpr const char* kFiles[] = {"pform.tmp", "iform.tmp", "cform.tmp", "dform.tmp", "tform.tmp"};
    for (int section = 0; section < store::kSections; ++section) {
      const std::string path = std::string(FISCORA_SOURCE_DIR) + "/data/" + kFiles[section];
      EXPECT_GT(store::load_section_definition_file(*store, path.c_str(), section), 0) << path;
    }
  }
  void set(int section, int page, int person, int copy, int field, std::string_view text) {
    store::set_value(*store, section, page, person, copy, field, text);
  }
  void personal(int page, int field, std::string_view text) { set(0, page, 0, 0, field, text); }
  // A single taxpayer, John Q Public, with box 6a and a number.
  void single_taxpayer() {
    personal(0, 0, "JOHN");
    personal(0, 1, "Q");
    personal(0, 2, "PUBLIC");
    personal(0, 3, "123-45-6789");
    personal(1, 0, "X");
    personal(2, 0, "X");
  }
  // Married filing jointly with the spouse Mary.
  void joint_return() {
    single_taxpayer();
    personal(1, 0, "");
    personal(1, 1, "X");
    personal(0, 4, "MARY");
    personal(0, 5, "R");
    personal(0, 6, "PUBLIC");
    personal(0, 7, "987-65-4321");
    personal(2, 1, "X");
  }
  void compute() { tax::compute_all(*store, results); }
};

// A template of `lines` blank lines of 78 characters and the end mark.
inline std::string blank_template_text(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += std::string(78, ' ') + "\n";
  return text + "^^\n";
}
inline void blank_template(int lines, TemplateBuffer& buffer) { load_template_text(blank_template_text(lines), buffer); }

// `length` characters of template line `line` from column `col`.
inline std::string text_at(const TemplateBuffer& buffer, int line, int col, int length) {
  const std::string_view text = buffer.line(line);
  if (col < 0 || static_cast<size_t>(col) >= text.size()) return {};
  return std::string(text.substr(static_cast<size_t>(col), static_cast<size_t>(length)));
}

// The text ending on column `last`, as long as `expected`.
inline std::string ending_at(const TemplateBuffer& buffer, int line, int last, std::string_view expected) {
  return text_at(buffer, line, last + 1 - static_cast<int>(expected.size()), static_cast<int>(expected.size()));
}

// The line with its trailing blanks removed.
inline std::string trimmed(const TemplateBuffer& buffer, int line) {
  std::string text(buffer.line(line));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A scratch folder that is removed again.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "fiscora-forms-XXXXXX").string();
    path = mkdtemp(templ.data()) != nullptr ? std::filesystem::path(templ) : std::filesystem::path();
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  void write(const std::string& name, const std::string& text) const {
    std::FILE* f = std::fopen((path / name).string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::string dir() const { return path.string(); }
};

}  // namespace fiscora::forms::testing
