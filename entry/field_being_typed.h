// The field whose new value is being typed, as the section editor leaves
// it in the run's state while the line input runs: where the value goes
// (its type and length follow from the page's definitions), and the text
// typed so far, which is the toolkit's line buffer. A run that has to end
// in the middle of the typing stores that text as Enter would have.
#pragma once

#include "screen/toolkit.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::entry {

struct FieldBeingTyped {
  bool active = false;
  int section = 0;
  int page = 0;
  int person = 0;
  int copy = 0;
  int field = 0;
};

// Stores the line buffer's text in the field `typing` names when the
// field's type would accept it on Enter (the field input's rules, and the
// section editor's: no negative amount where the line takes none), and
// applies the field rules as after an entry. True when it stored a value;
// false when nothing is being typed, the text is empty (the stored value
// stays) or it would be refused.
bool keep_field_being_typed(screen::Toolkit& tk, store::FieldStore& store, const tax::ComputationResults& results,
                            const FieldBeingTyped& typing);

}  // namespace fiscora::entry
