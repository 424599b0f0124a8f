// Shared set-up of the data entry tests: an in-memory console with a
// toolkit, a field store, and pages defined field by field.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include <cstring>
#include <algorithm>

#include "entry/page_copy.h"
#include "platform/memory_console.h"
#include "screen/drawing.h"
#include "screen/input.h"
#include "store/definition_loader.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::entry::testing {

struct FieldDef {
  int row;
  int col;
  int length;
  int type;
};

// The in-memory console with a printer whose status can follow a script,
// one entry per query (the last entry stays).
struct TestConsole : platform::MemoryConsole {
  std::vector<uint8_t> printer_statuses;
  int printer_queries = 0;
  uint8_t printer_status() override {
    ++printer_queries;
    if (printer_statuses.empty()) return MemoryConsole::printer_status();
    return printer_statuses[std::min(static_cast<size_t>(printer_queries - 1), printer_statuses.size() - 1)];
  }
};

struct EntryFixture : ::testing::Test {
  TestConsole con;
  screen::Toolkit tk{con};
  std::unique_ptr<store::FieldStore> store = std::make_unique<store::FieldStore>();
  tax::ComputationResults results;

  void SetUp() override {
    con.screen().set_wrap(false);
    con.set_idle_limit(50);
    // The mouse driver is set up before anything is scripted.
    screen::MouseEvent event;
    screen::mouse_position(tk, event);
    screen::set_standard_window(tk);
  }

  // Defines a page from its fields; the range covers `first`..`last`.
  void define_page(int section, int page, std::initializer_list<FieldDef> fields, int first = 0, int last = -1) {
    store::SectionDefinition& def = store->definitions[section];
    int f = 0;
    int offset = 0;
    for (const FieldDef& field : fields) {
      def.row[page][f] = static_cast<int16_t>(field.row);
      def.col[page][f] = static_cast<int16_t>(field.col);
      def.length[page][f] = static_cast<int16_t>(field.length);
      def.type[page][f] = static_cast<int16_t>(field.type);
      def.offset[page][f] = static_cast<int16_t>(offset);
      offset += field.length + 1;
      ++f;
    }
    def.offset[page][f] = static_cast<int16_t>(offset);
    def.field_count[page] = static_cast<int16_t>(f);
    def.field_range[page] = {static_cast<int16_t>(first), static_cast<int16_t>(last < 0 ? f - 1 : last)};
  }

  void set_screen_line(int section, int page, int line, const std::string& text) {
    auto& target = store->definitions[section].screen_text[page][line];
    target.fill('\0');
    text.copy(target.data(), std::min<size_t>(text.size(), target.size() - 1));
  }

  // Loads the delivered section definition files.
  void load_delivered_files() {
    const char* names[] = {"pform.tmp", "iform.tmp", "cform.tmp", "dform.tmp", "tform.tmp"};
    for (int s = 0; s < store::kSections; ++s) {
      const std::string path = std::string(FISCORA_SOURCE_DIR) + "/data/" + names[s];
      ASSERT_GT(store::load_section_definition_file(*store, path.c_str(), s), 0) << path;
    }
  }

  PageCopy copy_of(int section, int page, int person = 0, int copy = 0) {
    return PageCopy(*store, section, page, person, copy);
  }

  std::string screen_text(int row, int col, int length) const { return con.text_at(row, col, length); }

  // A left click: the pointer moves there, then the button goes down and up.
  void click(int col, int row, int buttons = 1) {
    con.push_mouse_cell(col, row, 0);
    con.push_mouse_cell(col, row, buttons);
    con.push_mouse_cell(col, row, 0);
  }

  void set_ssn(tax::SsnText& ssn, const char* text) {
    ssn.fill('\0');
    std::memcpy(ssn.data(), text, std::min(std::strlen(text), ssn.size() - 1));
  }
};

// The delivered pages, and a single taxpayer whose number and filing
// status stage 0 has taken (so that every section opens).
struct DeliveredPagesFixture : EntryFixture {
  int16_t selection = 0;
  void SetUp() override {
    EntryFixture::SetUp();
    load_delivered_files();
    single_taxpayer();
  }
  void single_taxpayer() {
    set_ssn(results.taxpayer_ssn, "111-11-1111");
    results.filing_status = 1;
  }
};

}  // namespace fiscora::entry::testing
