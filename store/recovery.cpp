/*
 * Writes a store's entries to a numbered recovery file and finds and reads such a file again.
 * Writing tries the working directory, then the state directory, then the home directory, and
 * stops at the first that gives a result other than failure. Finding parses the directory's names
 * with the same base name and number limit that the writer uses, so the two must change together.
 * No state is kept between calls; the places and the mode are worked out beforehand and passed in.
 */
#include "store/recovery.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/file_io.h"
#include "store/return_file_format.h"

namespace fiscora::store {

namespace {

// The text of a return data file without data: the signature and one
// end-of-page line.
bool lists_values(const std::string& text) {
  // The empty text is 8 + 5 = 13 bytes, so a single header line already makes it longer.
  return text.size() > kReturnSignature.size() + std::string_view("\r\n^\r\n").size();
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Makes `directory` and the directories above it that are missing, each
// mode 0700. True when it is there.
bool make_directories(const std::string& directory) {
  struct stat st {};
  if (::stat(directory.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = directory.find_last_of('/');
  // Parents come first: for "/h/.local/state" the call works back to the nearest path that exists,
  // then each level is made on the way out. A slash at position 0 ends the recursion at the root.
  if (slash != std::string::npos && slash > 0 && !make_directories(directory.substr(0, slash))) return false;
  // EEXIST counts as success because another process may make the directory after the stat above.
  return ::mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST;
}

// The number of a recovery file's name: 0 for "fiscora-recovered.dat", N for
// "fiscora-recovered-N.dat"; -1 for any other name.
int recovery_number(std::string_view name) {
  const std::string_view base = kRecoveryBaseName;
  if (name.substr(0, base.size()) != base || name.size() < base.size() + 4 ||
      name.substr(name.size() - 4) != ".dat")
    return -1;
  std::string_view rest = name.substr(base.size(), name.size() - base.size() - 4);
  if (rest.empty()) return 0;
  // Takes "-1" to "-999" and refuses a leading zero, so "-12" gives 12 while "-0" and "-012",
  // which the writer never produces, give -1.
  if (rest[0] != '-' || rest.size() < 2 || rest.size() > 4 || rest[1] == '0') return -1;
  int number = 0;
  for (const char c : rest.substr(1)) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

// The lowest numbered recovery file of this user in `directory`, or "".
std::string lowest_recovery_file(const std::string& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return "";
  std::string best;
  // Starts one above the highest number, so that a file numbered 999 can still be chosen.
  int best_number = kRecoveryMaxNumber + 1;
  while (const dirent* entry = ::readdir(dir)) {
    const int number = recovery_number(entry->d_name);
    if (number < 0 || number >= best_number) continue;
    const std::string path = directory + "/" + entry->d_name;
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link is passed over even when it leads to a
    // regular file.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    best = entry->d_name;
    best_number = number;
  }
  ::closedir(dir);
  return best;
}

}  // namespace

unsigned recovery_mode(const char* return_name) {
  struct stat st {};
  if (return_name == nullptr || return_name[0] == '\0' || ::stat(return_name, &st) != 0) return kRecoveryMode;
  // A return file of mode 0644 gives 0600 and one of 0440 gives 0400; the added 0400 keeps the
  // owner's read bit when the file lacks it.
  return (kRecoveryMode & static_cast<unsigned>(st.st_mode)) | 0400u;
}

RecoveryPlaces recovery_places() {
  RecoveryPlaces places;
  places.home = environment("HOME");
  if (!places.home.empty() && places.home[0] != '/') places.home.clear();  // only an absolute home is a place
  const std::string state = environment("XDG_STATE_HOME");
  if (!state.empty() && state[0] == '/') {
    places.state_directory = state + "/fiscora";
  } else if (!places.home.empty()) {
    places.state_directory = places.home + "/.local/state/fiscora";
  }
  return places;
}

int write_recovery_file(const FieldStore& store, std::string& written_name, const char* directory, unsigned mode) {
  written_name.clear();
  std::string text;
  write_return_data(store, text);
  if (!lists_values(text)) return 1;
  const std::string prefix =
      (directory == nullptr || std::string_view(directory) == ".") ? std::string() : std::string(directory) + "/";
  for (int number = 0; number <= kRecoveryMaxNumber; ++number) {
    std::string name = kRecoveryBaseName;
    if (number > 0) name += "-" + std::to_string(number);
    name += ".dat";
    const std::string path = prefix + name;
    const int result = create_new_file(path.c_str(), text, mode);
    // The name is taken, so the next number is tried; any other failure would meet every number
    // alike and ends the loop.
    if (result == 1) continue;
    if (result != 0) return -1;  // errno from the creation
    written_name = path;
    return 0;
  }
  return -1;
}

int keep_entries(const FieldStore& store, const RecoveryPlaces& places, unsigned mode, std::string& written_name,
                 int& reason) {
  int result = write_recovery_file(store, written_name, ".", mode);
  if (result >= 0) return result;
  // Saved at once, because the attempts in the other directories may overwrite errno.
  reason = errno;
  if (!places.state_directory.empty() && make_directories(places.state_directory)) {
    result = write_recovery_file(store, written_name, places.state_directory.c_str(), mode);
    // A 1 (no entries) also ends the search, though the first attempt has normally returned it
    // already.
    if (result >= 0) return result;
  }
  if (!places.home.empty()) result = write_recovery_file(store, written_name, places.home.c_str(), mode);
  return result;
}

int read_recovery_file(FieldStore& store, const std::string& path) {
  constexpr size_t kMostBytes = 1 << 20;
  std::string text;
  // Asking for one byte over the limit tells a file of exactly 1 MiB, which is taken, from a
  // longer one, which would otherwise look whole.
  if (read_file_text(path.c_str(), text, kMostBytes + 1) != 0 || text.size() > kMostBytes) return -1;
  size_t lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  // Both limits are checked before the store is touched, so a file refused here leaves its values
  // alone.
  if (lines > static_cast<size_t>(kReturnMaxLines)) return -1;
  return read_return_data(store, text, nullptr).accepted ? 0 : -1;
}

std::string find_recovery_file(const RecoveryPlaces& places) {
  if (std::string name = lowest_recovery_file("."); !name.empty()) return name;
  if (places.state_directory.empty()) return "";
  const std::string name = lowest_recovery_file(places.state_directory);
  return name.empty() ? "" : places.state_directory + "/" + name;
}

}  // namespace fiscora::store
