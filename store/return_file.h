// Reading and saving the return data file on the screen: the name prompt,
// the diskette drive check, " Reading data " / " Saving data " and the two
// error dialogs with their retry choice.
#pragma once

#include <array>
#include <string_view>

#include "screen/toolkit.h"
#include "store/field_store.h"

namespace fiscora::store {

inline constexpr int kFileNameBytes = 36;  // at most 35 characters with ".dat"

inline constexpr std::string_view kNamePrompt = " Enter [path], name of file (no extension): ";
inline constexpr std::string_view kReadingMessage = " Reading data ";
inline constexpr std::string_view kSavingMessage = " Saving data ";
inline constexpr std::string_view kReadErrorMessage =
    " File not found or not for FISCORA. <A> to try again <ENTER> to proceed ";
inline constexpr std::string_view kSaveErrorMessage =
    " Improper filename. <A> to try again <ENTER> to proceed without save ";
inline constexpr const char* kDriveNotReadyFormat = " **** Drive %s not ready. Insert proper disk and press a key **** ";

// One per run: the name of the current return data file, ".dat" included.
// Reading and saving with a new name fill it; saving without asking uses it.
// A name that does not fit, an empty name and a name with a control
// character (Escape in the prompt) leave it empty, and an empty name never
// opens a file, so the error dialogs follow.
struct ReturnFileState {
  std::array<char, kFileNameBytes> file_name{};
};

// Asks for a name, reads that file into the store (not cleared first) and
// writes the backup "<name>.bak" with the lines as read (a backup that
// cannot be written is left out without a word). On a missing or foreign
// file the read error dialog offers another name or to proceed, which sets
// `existing_file_answer` to 'n'. Returns 0 after a read, -1 when the user
// proceeded without a file. " Reading data " stays on the message line.
// With `named` (a name from the command line) the first attempt reads that
// file without asking, ".dat" added when the name has no extension; a
// retry asks for a name as usual.
int read_return_data_file(screen::Toolkit& tk, FieldStore& store, ReturnFileState& state,
                          char& existing_file_answer, const char* named = nullptr);

// Saves the store, asking for a new name first when `ask_for_name`. The old
// file is replaced only by a completely written new one; every failure goes
// to the save error dialog (try again with the same setting, or proceed).
// Returns 0 when saved, -1 when the user proceeded without saving.
// " Saving data " stays on the message line.
int save_return_data_file(screen::Toolkit& tk, const FieldStore& store, ReturnFileState& state, bool ask_for_name);

// The drive check for a one-character drive text: drives A and B are asked
// for a sector until they report anything but "not ready" (true) or the
// user presses Escape at the drive message (false); other drives are ready.
bool drive_check(screen::Toolkit& tk, char drive);

}  // namespace fiscora::store
