// Reading and saving the return data file on the screen: the name prompt,
// the diskette drive check, " Reading data " / " Saving data ", the
// questions about a file that another run holds or that changed or exists,
// and the two error dialogs with their retry choice. The file work itself
// is the store's.
#pragma once

#include <string_view>

#include "screen/toolkit.h"
#include "store/field_store.h"
#include "store/return_file.h"

namespace fiscora::app {

inline constexpr std::string_view kNamePrompt = " Enter [path], name of file (no extension): ";
inline constexpr std::string_view kReadingMessage = " Reading data ";
inline constexpr std::string_view kSavingMessage = " Saving data ";
inline constexpr std::string_view kOpenElsewhereQuestion =
    " The file is open in another FISCORA 92 run. Read it anyway? (Y/N):   ";
inline constexpr std::string_view kChangedQuestion = " The file was changed since it was read. Replace it? (Y/N):   ";
inline constexpr std::string_view kExistsQuestion = " That file exists. Replace it? (Y/N):   ";
inline constexpr const char* kDriveNotReadyFormat = " **** Drive %s not ready. Insert proper disk and press a key **** ";

// Asks for a name, reads that file whole into the store (not cleared first)
// and writes the backup "<name>.bak". When another run holds the file open
// it asks whether to read it anyway ('n' or Escape: the name prompt again).
// A file that cannot be read whole, or is missing or foreign, goes to the
// read error dialog with its reason, which offers another name or to
// proceed; proceeding sets `existing_file_answer` to 'n'. Returns 0 after
// a read, -1 when the user proceeded without a file. " Reading data "
// stays on the message line. With `named` (a name from the command line)
// the first attempt reads that file without asking, ".dat" added when the
// name has no extension; a retry asks for a name as usual.
int read_return_data_file(screen::Toolkit& tk, store::FieldStore& store, store::ReturnFileState& state,
                          char& existing_file_answer, const char* named = nullptr);

// Saves the store, asking for a new name first when `ask_for_name`. The
// run's file changed since it was read or saved, or another existing file
// under the name, is replaced only after a yes to its question ('n' or
// Escape: the name prompt). Every failure goes to the save error dialog with
// its reason (try again, or proceed). Returns 0 when saved, -1 when the
// user proceeded without saving. " Saving data " stays on the message line.
int save_return_data_file(screen::Toolkit& tk, const store::FieldStore& store, store::ReturnFileState& state,
                          bool ask_for_name);

// The drive check for a one-character drive text: drives A and B are asked
// for a sector until they report anything but "not ready" (true) or the
// user presses Escape at the drive message (false); other drives are ready.
bool drive_check(screen::Toolkit& tk, char drive);

}  // namespace fiscora::app
