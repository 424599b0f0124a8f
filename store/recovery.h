// The recovery file: the entries written as a return data file when the
// terminal goes away or the program is told to end. Called from the input
// polls' termination handler (normal code, not a signal handler).
#pragma once

#include <string>

#include "store/field_store.h"

namespace fiscora::store {

inline constexpr const char* kRecoveryBaseName = "fiscora-recovered";
inline constexpr int kRecoveryMaxNumber = 999;

// Writes the store to "fiscora-recovered.dat" in `directory`, or to
// "fiscora-recovered-1.dat", "-2" ... up to -999 when that exists; an
// existing file is never touched. `written_name` gets the name written
// (with the directory unless it is "."). 0 done; 1 when the store holds no
// entry, and no file is written; -1 when no file could be written (errno
// tells why).
int write_recovery_file(const FieldStore& store, std::string& written_name, const char* directory = ".");

}  // namespace fiscora::store
