#include "store/recovery.h"

#include <string>

#include "store/file_io.h"
#include "store/return_file_format.h"

namespace fiscora::store {

namespace {

// The text of a return data file without data: the signature and one
// end-of-page line.
bool lists_values(const std::string& text) {
  return text.size() > kReturnSignature.size() + std::string_view("\r\n^\r\n").size();
}

}  // namespace

int write_recovery_file(const FieldStore& store, std::string& written_name, const char* directory) {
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
    const int result = create_new_file(path.c_str(), text);
    if (result == 1) continue;
    if (result != 0) return -1;  // errno from the creation
    written_name = path;
    return 0;
  }
  return -1;
}

}  // namespace fiscora::store
