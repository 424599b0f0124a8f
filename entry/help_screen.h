// The help screen: what the help window lists for each screen it opens
// from (F2 anywhere outside a field being typed, ? in the menus and the
// viewer) — the keys and mouse actions of that screen and, on a section
// page, the field under the cursor with the form line it goes to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "entry/field_help.h"
#include "screen/toolkit.h"

namespace fiscora::entry {

enum class HelpFor { kMainMenu, kSectionPage, kMenuMode, kViewer };

// F2, and ? where it is not typed into a field, open the help window.
bool is_help_key(int key, bool question_mark_too);

std::string_view help_title(HelpFor screen);
// The window's lines; `field` adds the field's lines on a section page.
std::vector<std::string> help_lines(HelpFor screen, const FieldHelp* field = nullptr);

// Opens the window and returns once it is closed, the screen as before.
void show_help(screen::Toolkit& tk, HelpFor screen, const FieldHelp* field = nullptr);
// The same for the main menu, in the form the pop-up menu calls.
void show_main_menu_help(screen::Toolkit& tk);

}  // namespace fiscora::entry
