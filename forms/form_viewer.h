// The form viewer behind the main menu's Forms entry: it recomputes the
// return and shows Form 1040 and Schedules A, B and D one after another,
// filled in, 21 lines at a time with a scroll bar, the filled areas in
// blue; the tab bar and menu mode switch forms, F1 prints the form shown.
#pragma once

#include <cstdint>

#include "screen/toolkit.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

inline constexpr const char* kLoadingMessage = " *** Loading data *** ";
// On the message line the first time in a run that the viewer shows a
// form, until the next key or for five seconds; then the help line.
inline constexpr const char* kViewerHint =
    " <F10> tabs and Main menu   <PAGE UP/DOWN> scroll   <F1> print   <F2> help ";
inline constexpr int kViewerHintMs = 5000;
inline constexpr const char* kFormHelpLine = " <ARROWS>, <PAGE DOWN>, <PAGE UP> to scroll, <F1> to print ";
inline constexpr const char* kFormPrintingMessage = " *** Printing *** ";

// Pause of each pass of the waiting loop that does not restart at once, so
// that the loop never spins; a held mouse button repeats by the clock
// (screen/held_button.h), not by the passes.
inline constexpr int kPassPauseMs = 5;

// Runs the viewer until the user leaves through the " Main " tab; the
// templates are read from `template_dir`. Returns 0 and sets
// `current_selection` for the main program: 6 (the main menu) when the
// user left, 0 (Personal Information) when the taxpayer's social security
// number or the filing status has not been entered. `results` is
// recomputed (stages 0 to 4) when the entries are there.
int form_viewer(screen::Toolkit& tk, const store::FieldStore& store, tax::ComputationResults& results,
                int16_t& current_selection, const char* template_dir = ".");

}  // namespace fiscora::forms
