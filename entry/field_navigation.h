// The waiting state of the section editor while a page is on screen: the
// cursor moves over the page's fields with the arrows, Enter and the mouse
// until the user does something the editor acts on.
#pragma once

#include <cstdint>

#include "entry/tab_bar.h"
#include "screen/toolkit.h"
#include "store/field_store.h"

namespace fiscora::entry {

// Navigation results besides a field index (edit that field).
inline constexpr int16_t kNavigationNext = 99;      // Escape or the right button: this copy is done
inline constexpr int16_t kNavigationTab = 100;      // + k: tab k of the section's group was chosen
inline constexpr int16_t kNavigationPrint = 200;    // F1

// Waits on page `page` of `section` with the cursor on `current_field`
// (-1: the first field of the page's range) and returns the result code.
// A typed character returns the field under the cursor and is handed on to
// the field input: it is pushed back, and the keys typed after it stay
// waiting. Function and cursor keys the page has no use for are ignored.
// On return the cursor is off and the mouse pointer hidden.
int16_t field_navigation(screen::Toolkit& tk, TabBarState& tabs, const store::FieldStore& store, int16_t section,
                         int16_t page, int16_t current_field);

}  // namespace fiscora::entry
