#include "main/batch_forms.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "main/settings.h"
#include "platform/process.h"
#include "platform/stop_signals.h"
#include "store/definition_loader.h"
#include "store/field_store.h"
#include "store/file_io.h"
#include "store/return_file_format.h"
#include "tax/compute_section.h"
#include "tax/results_listing.h"

namespace fiscora::app {

namespace {

namespace fs = std::filesystem;

// A return data file holds at most 2000 lines of at most 81 bytes; more
// than this is never read.
constexpr size_t kMaxReturnFileBytes = 1 << 20;
constexpr int kLineBytesPerEntry = 96;

void usage(std::FILE* err) {
  std::fputs("usage: fiscora-forms --values FILE.dat...\n", err);
}

std::string temporary_root() {
  const char* tmp = std::getenv("TMPDIR");
  return (tmp && *tmp) ? tmp : "/tmp";
}

// The five section definition files from the unpacked package.
void load_definitions(store::FieldStore& store, const std::string& directory) {
  for (int section = 0; section < store::kSections; ++section) {
    const std::string path = directory + "/" + kSectionFiles[section];
    (void)store::load_section_definition_file(store, path.c_str(), section);
  }
}

// Reads one return as the program reads it (no prompt, no backup) into a
// store holding only the page definitions, and computes it. `text` is the
// file's text buffer, kept from return to return. Returns nullptr, or what
// is wrong with the file.
const char* compute_return(const char* file, std::string& text, store::FieldStore& store,
                           tax::ComputationResults& results) {
  if (store::read_file_text(file, text, kMaxReturnFileBytes) != 0) return "cannot be read";
  store.clear_values();
  if (!store::read_return_data(store, text, nullptr).accepted) return "not a FISCORA 92 return data file";
  results = tax::ComputationResults{};
  tax::compute_all(store, results);
  return nullptr;
}

// The listing of many returns, collected in one buffer and handed to the
// output stream in large pieces instead of one write per return.
class ListingBuffer {
 public:
  explicit ListingBuffer(std::FILE* out) : out_(out), data_(kFlushBytes + kReturnBytes) {}
  ListingBuffer(const ListingBuffer&) = delete;
  ListingBuffer& operator=(const ListingBuffer&) = delete;

  // Appends the lines of one computed return.
  void add(const tax::ComputationResults& results, const char* file) {
    const size_t name_length = std::min<size_t>(std::strlen(file), kMaxNameBytes);
    const size_t capacity = static_cast<size_t>(tax::kResultEntries) * (name_length + kLineBytesPerEntry) + 1;
    if (data_.size() - used_ < capacity) {
      flush();
      if (data_.size() < capacity) data_.resize(capacity);
    }
    const int length = tax::write_result_lines(results, file, data_.data() + used_, static_cast<int>(capacity));
    if (length > 0) used_ += static_cast<size_t>(length);
    if (used_ >= kFlushBytes) flush();
  }
  // Hands everything collected to the stream.
  void flush() {
    if (used_ > 0) std::fwrite(data_.data(), 1, used_, out_);
    used_ = 0;
  }

 private:
  // Longer names than any file name can have make write_result_lines
  // refuse, within the room of an int.
  static constexpr size_t kMaxNameBytes = 1 << 20;
  static constexpr size_t kFlushBytes = 256 * 1024;
  static constexpr size_t kReturnBytes = 64 * 1024;  // the lines of a return with a short name
  std::FILE* out_;
  std::vector<char> data_;
  size_t used_ = 0;
};

}  // namespace

UnpackedPackage::~UnpackedPackage() {
  if (directory_.empty()) return;
  std::error_code ec;
  fs::remove_all(directory_, ec);
}

bool UnpackedPackage::unpack(const std::string& package, std::string& error) {
  std::string pattern = temporary_root() + "/fiscora-forms-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    error = std::string("cannot make a temporary directory: ") + std::strerror(errno);
    return false;
  }
  directory_ = buffer.data();
  const std::vector<std::string> args{kFormPackage, std::string("-s") + kPackagePassword, "-o"};
  const platform::ChildResult child =
      platform::run_child_process(package, args, directory_ + "/package.log", directory_);
  if (!child.started) {
    error = package + ": " + child.error;
    return false;
  }
  if (child.exit_status != 0) {
    error = package + ": the form package failed (exit status " + std::to_string(child.exit_status) + ")";
    return false;
  }
  return true;
}

int run_forms_batch(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  std::vector<const char*> files;
  bool values = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--values") {
      values = true;
    } else if (arg == "--") {
      for (++i; i < argc; ++i) files.push_back(argv[i]);
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(err, "fiscora-forms: unknown option %s\n", argv[i]);
      usage(err);
      return 2;
    } else {
      files.push_back(argv[i]);
    }
  }
  if (!values || files.empty()) {
    usage(err);
    return 2;
  }

  const std::string here = platform::executable_directory();
  UnpackedPackage package;
  std::string error;
  if (here.empty() || !package.unpack(here + "/" + kFormPackage, error)) {
    std::fprintf(err, "fiscora-forms: %s\n", here.empty() ? "cannot find its own directory" : error.c_str());
    return 1;
  }

  auto store = std::make_unique<store::FieldStore>();
  load_definitions(*store, package.directory());
  auto results = std::make_unique<tax::ComputationResults>();
  int status = 0;
  std::string text;
  ListingBuffer listing(out);
  for (const char* file : files) {
    if (const int signal_number = platform::stop_requested()) {
      listing.flush();
      return 128 + signal_number;
    }
    if (const char* problem = compute_return(file, text, *store, *results)) {
      // What was listed so far goes out before the message about this file.
      listing.flush();
      std::fprintf(err, "fiscora-forms: %s: %s\n", file, problem);
      status = 1;
      continue;
    }
    listing.add(*results, file);
  }
  listing.flush();
  if (std::fflush(out) != 0) {
    std::fprintf(err, "fiscora-forms: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return status;
}

}  // namespace fiscora::app
