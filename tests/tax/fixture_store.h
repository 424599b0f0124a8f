// A field store for the computation tests: every page of every section gets
// the same definition tables (so every field the computation reads has a
// slot), independent of the delivered section definition files.
#pragma once

#include <memory>
#include <string_view>

#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::tax::testing {

inline constexpr int kFixtureFields = 22;        // the highest field read is 21
inline constexpr int kFixtureFieldLength = 12;   // "1,000,000.00"
inline constexpr int kChildPageFieldLength = 9;  // 30 fields in a 300-byte copy block

// Fills the definition tables: every page `fields` fields of `length`,
// but the three line 6c pages of Personal Information 30 fields of
// kChildPageFieldLength.
void define_uniform_pages(store::FieldStore& store, int fields = kFixtureFields, int length = kFixtureFieldLength);

// A defined, empty store and fresh results (start values: SSNs "99").
struct Return {
  std::unique_ptr<store::FieldStore> store = std::make_unique<store::FieldStore>();
  std::unique_ptr<ComputationResults> results = std::make_unique<ComputationResults>();

  Return() { define_uniform_pages(*store); }

  void set(int section, int page, int person, int copy, int field, std::string_view text) {
    store::set_value(*store, section, page, person, copy, field, text);
  }
  // Section 0 has one person and one copy.
  void personal(int page, int field, std::string_view text) { set(0, page, 0, 0, field, text); }
  // Marks one filing status box (statuses 1 to 5).
  void status(int filing_status);
  // A single return with box 6a, the usual starting point.
  void single_self();
  // Runs the stages 0..last in order.
  void run_to(int last);
};

}  // namespace fiscora::tax::testing
