// Opening the form viewer to Form 1040 on the in-memory console: the
// recomputation, reading the template, the fill-in and drawing the window
// with the highlight pass (then menu mode and " Main " to leave again),
// and the pieces on their own. The return is a joint one on the delivered
// section definition files with every field of every copy filled, so that
// every stage of the computation has all its rows to add up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "forms/form_table.h"
#include "forms/form_viewer.h"
#include "platform/memory_console.h"
#include "screen/input.h"
#include "screen/toolkit.h"
#include "store/definition_loader.h"
#include "store/field_store.h"
#include "tax/compute_section.h"

namespace {

namespace forms = fiscora::forms;
namespace store = fiscora::store;
namespace tax = fiscora::tax;

const std::string kDataDir = std::string(FISCORA_SOURCE_DIR) + "/data";
constexpr int kMenuKey = 552;
constexpr int16_t kSelectionForms = 5;
constexpr int16_t kSelectionMainMenu = 6;

// A value of a field's type: names and descriptions, amounts in the
// thousands, checked boxes, numbers, months.
std::string value_for(int type, int n) {
  char text[32];
  switch (type) {
    case store::kCheck: return "X";
    case store::kSsNumber: return "123-45-6789";
    case store::kNumber: return "12";
    case store::kAmount: std::snprintf(text, sizeof text, "%d,%03d.%02d", 1 + n % 9, n % 1000, n % 100); return text;
    default: std::snprintf(text, sizeof text, "ITEM %d", n); return text;
  }
}

std::unique_ptr<store::FieldStore> full_return() {
  auto s = std::make_unique<store::FieldStore>();
  static constexpr const char* kFiles[] = {"pform.tmp", "iform.tmp", "cform.tmp", "dform.tmp", "tform.tmp"};
  for (int section = 0; section < store::kSections; ++section)
    store::load_section_definition_file(*s, (kDataDir + "/" + kFiles[section]).c_str(), section);
  int n = 0;
  for (int section = 0; section < store::kSections; ++section) {
    const store::SectionDefinition& def = s->definitions[static_cast<size_t>(section)];
    for (int page = 0; page < store::kPagesPerSection[static_cast<size_t>(section)]; ++page)
      for (int f = 0; f < def.field_count[static_cast<size_t>(page)]; ++f)
        for (int person = 0; person < store::kPersonsPerSection[static_cast<size_t>(section)]; ++person)
          for (int copy = 0; copy < store::kCopiesPerSection[static_cast<size_t>(section)]; ++copy)
            store::set_value(*s, section, page, person, copy, f, value_for(def.type[page][f], ++n));
  }
  // Married filing jointly: only box 2 of the filing status boxes.
  for (int f = 0; f < 6; ++f) store::set_value(*s, 0, 1, 0, 0, f, f == 1 ? "X" : "");
  store::set_value(*s, 0, 2, 0, 0, 0, "X");
  return s;
}

// The whole opening: from the Forms choice to Form 1040 on screen; the
// menu key and "m" then leave through the " Main " tab.
void BM_OpenForm1040(benchmark::State& state) {
  const auto s = full_return();
  auto results = std::make_unique<tax::ComputationResults>();
  tax::compute_section(0, *s, *results);  // the entry check looks at stage 0
  fiscora::platform::MemoryConsole console;
  console.screen().set_wrap(false);
  fiscora::screen::Toolkit tk{console};
  fiscora::screen::MouseEvent event;
  fiscora::screen::mouse_position(tk, event);
  for (auto _ : state) {
    console.push_code(kMenuKey);
    console.push_code('m');
    int16_t selection = kSelectionForms;
    forms::form_viewer(tk, *s, *results, selection, kDataDir.c_str());
    if (selection != kSelectionMainMenu) {
      state.SkipWithError("the viewer did not leave through the Main tab");
      break;
    }
  }
}
BENCHMARK(BM_OpenForm1040)->Unit(benchmark::kMicrosecond);

// The pieces: stages 0 to 4, and reading and filling in the template.
void BM_ComputeAll(benchmark::State& state) {
  const auto s = full_return();
  auto results = std::make_unique<tax::ComputationResults>();
  for (auto _ : state) {
    tax::compute_all(*s, *results);
    benchmark::DoNotOptimize(results->tax_lines[tax::tax_line::total_tax]);
  }
}
BENCHMARK(BM_ComputeAll)->Unit(benchmark::kMicrosecond);

void BM_LoadAndFillForm1040(benchmark::State& state) {
  const auto s = full_return();
  auto results = std::make_unique<tax::ComputationResults>();
  tax::compute_all(*s, *results);
  auto form = std::make_unique<forms::FilledForm>();
  for (auto _ : state) {
    if (forms::load_form(0, kDataDir.c_str(), *s, *results, *form) != 0) {
      state.SkipWithError("cannot read the Form 1040 template");
      break;
    }
    benchmark::DoNotOptimize(form->highlights.count);
  }
}
BENCHMARK(BM_LoadAndFillForm1040)->Unit(benchmark::kMicrosecond);

}  // namespace
