// The recovery file: the entries written as a return data file when the
// terminal goes away or the program is told to end, and offered again at
// the next run's first choice. Called from the input polls' termination
// handler (normal code, not a signal handler) and from the start-up.
#pragma once

#include <string>

#include "store/field_store.h"

namespace fiscora::store {

inline constexpr const char* kRecoveryBaseName = "fiscora-recovered";
inline constexpr int kRecoveryMaxNumber = 999;
// The mode of a recovery file: it holds social security numbers.
inline constexpr unsigned kRecoveryMode = 0600;

// Where recovery files go when the working directory cannot take them: the
// state directory ($XDG_STATE_HOME/fiscora when XDG_STATE_HOME is an
// absolute path, else $HOME/.local/state/fiscora), then the home directory
// itself. Empty strings for places the environment does not give.
struct RecoveryPlaces {
  std::string state_directory;
  std::string home;
};

// The mode for a recovery file of the return read from `return_name` (""
// for none): private, never wider than that file, but always readable by
// its owner.
unsigned recovery_mode(const char* return_name);

// The places of this process's environment.
RecoveryPlaces recovery_places();

// Writes the store to "fiscora-recovered.dat" in `directory`, or to
// "fiscora-recovered-1.dat", "-2" ... up to -999 when that exists; an
// existing file is never touched. The file is created with exactly `mode`,
// whatever the umask. `written_name` gets the name written (with the
// directory unless it is "."). 0 done; 1 when the store holds no entry, and
// no file is written; -1 when no file could be written (errno tells why).
int write_recovery_file(const FieldStore& store, std::string& written_name, const char* directory = ".",
                        unsigned mode = kRecoveryMode);

// Writes the recovery file into the working directory, else into the state
// directory of `places` (made, mode 0700, when missing), else into the home
// directory. Returns as write_recovery_file does; on -1 `reason` is the
// errno of the working directory's failure.
int keep_entries(const FieldStore& store, const RecoveryPlaces& places, unsigned mode, std::string& written_name,
                 int& reason);

// Reads the recovery file `path` into the store (not cleared first), only
// when it can be read whole: a return data file of at most 1 MiB and 2,000
// lines. 0 done, -1 when it cannot be read or is no return data file.
int read_recovery_file(FieldStore& store, const std::string& path);

// The recovery file to offer at start: among the files named as recovery
// files that are regular files of this user, the lowest numbered one in the
// working directory, else in the state directory. Its path (a bare name in
// the working directory), or "" when there is none.
std::string find_recovery_file(const RecoveryPlaces& places);

}  // namespace fiscora::store
