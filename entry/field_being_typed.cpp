/*
 * Commits a half-typed entry to the store. The buffer's text must pass accept_typed_text and then
 * the sign check before anything is written, so a refused text leaves the stored value alone; the
 * field rules run last because they work on the new value.
 */
#include "entry/field_being_typed.h"

#include <cstring>
#include <string_view>

#include "entry/field_input.h"
#include "entry/field_rules.h"
#include "entry/page_copy.h"
#include "entry/section_editor.h"

namespace fiscora::entry {

bool keep_field_being_typed(screen::Toolkit& tk, store::FieldStore& store, const tax::ComputationResults& results,
                            const FieldBeingTyped& typing) {
  if (!typing.active || !store::valid_coordinates(store, typing.section, typing.page, typing.person, typing.copy,
                                                  typing.field))
    return false;
  const PageCopy values(store, typing.section, typing.page, typing.person, typing.copy);
  const int f = typing.field;
  const char* type = type_name(values.type(f));
  const std::string_view typed(tk.line_buffer.data(), strnlen(tk.line_buffer.data(), tk.line_buffer.size()));
  // Nothing typed yet (or all of it taken back): the stored value stays.
  if (typed.empty()) return false;
  FieldInputResults accepted;
  AmountFormat format;
  if (!accept_typed_text(accepted, format, type, typed, values.length(f))) return false;
  // Tests the number accept_typed_text left in format, so no other formatting may come between the
  // two.
  if (values.type(f) == store::kAmount && format.last_amount < 0 &&
      !accepts_negative_amounts(typing.section, typing.page, f))
    return false;
  values.set(f, accepted_text(accepted, type));
  field_rules(tk, values, results, f, format);
  return true;
}

}  // namespace fiscora::entry
