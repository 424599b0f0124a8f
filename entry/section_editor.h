// The screen on which the data of one input section is entered: one page
// at a time under the section's tab bar, with the values of one person and
// one copy, walked through copies, persons and pages in a fixed order.
#pragma once

#include <cstdint>

#include "entry/field_being_typed.h"
#include "screen/toolkit.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::entry {

inline constexpr const char* kStartCheckMessage =
    " You must enter SS no(s) and filing status. Press a key to continue ";
inline constexpr const char* kAnotherCopyQuestion = " Do you need another form? (Y/N):  ";

// On the message line the first time in a run that an entry page is shown,
// until the next key or for five seconds; then the help line.
inline constexpr const char* kEntryHint = " <F10> tabs and Main menu   <Esc> next page   <F1> print   <F2> help ";
inline constexpr int kHintMs = 5000;

// Where the main program goes after the editor: the main menu.
inline constexpr int16_t kSelectionMainMenu = 6;

// True for the amount fields that take negative amounts.
bool accepts_negative_amounts(int section, int page, int field);

// Runs the editor for `section` (0..4) until the user leaves it, storing
// every accepted entry in `store` at once; runs the personal information
// stage into `results` after every pass over a Personal Information page.
// Always returns 0; `current_selection` tells the main program what comes
// next: 6 the main menu (the " Main " tab), 0 Personal Information (the
// social security number or the filing status is missing). While a field's
// value is typed, `typing` (when given) names the field.
int section_editor(screen::Toolkit& tk, store::FieldStore& store, tax::ComputationResults& results,
                   int16_t& current_selection, int16_t section, FieldBeingTyped* typing = nullptr);

}  // namespace fiscora::entry
