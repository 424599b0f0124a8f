#include "batch/batch_forms.h"
#include "batch/batch_pdf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "forms/form_printing.h"
#include "forms/form_table.h"
#include "main/settings.h"
#include "platform/form_package_location.h"
#include "platform/printer_destination.h"
#include "platform/process.h"
#include "platform/stop_signals.h"
#include "store/definition_loader.h"
#include "store/field_store.h"
#include "store/file_io.h"
#include "store/return_file_format.h"
#include "tax/compute_section.h"
#include "tax/results_listing.h"

namespace fiscora::batch {

namespace {

namespace fs = std::filesystem;

// A return data file holds at most 2000 lines of at most 81 bytes; more
// than this is never read.
constexpr size_t kMaxReturnFileBytes = 1 << 20;
constexpr int kLineBytesPerEntry = 96;

void usage(std::FILE* to) {
  std::fputs(
      "usage: fiscora-forms [--form 1040|A|B|D] FILE.dat...   print the forms of saved returns\n"
      "       fiscora-forms --pdf OUT.pdf [--form 1040|A|B|D] FILE.dat...\n"
      "                                                       the same pages as one PDF (\"-\": standard output)\n"
      "       fiscora-forms --values FILE.dat...              list the computed results\n"
      "       fiscora-forms --help | --version\n",
      to);
}

// The form index of a --form argument, or -1.
int form_index(std::string_view name) {
  if (name == "1040") return 0;
  if (name == "A" || name == "a") return 1;
  if (name == "B" || name == "b") return 2;
  if (name == "D" || name == "d") return 3;
  return -1;
}

// Prints what F1 prints for the chosen forms, as UTF-8, or sets it as
// pages of `pdf`.
bool print_forms(const char* file, int only_form, const std::string& template_dir, const store::FieldStore& store,
                 const tax::ComputationResults& results, std::FILE* out, std::FILE* err, PdfFile* pdf) {
  bool all_printed = true;
  std::string text;
  std::string name;
  bool pdf_named = false;
  for (int form = 0; form < forms::kForms; ++form) {
    if (only_form >= 0 && form != only_form) continue;
    text.clear();
    if (!forms::print_form_text(form, template_dir.c_str(), store, results, text, pdf ? &name : nullptr)) {
      std::fprintf(err, "fiscora-forms: %s: the form template %s cannot be read\n", file,
                   forms::kFormTable[static_cast<size_t>(form)].template_file);
      all_printed = false;
      continue;
    }
    if (pdf != nullptr) {
      // The return's taxpayer as the first form printed names them.
      pdf->add_printout(form, text, pdf_named ? std::string() : name);
      pdf_named = true;
      continue;
    }
    const std::string utf8 = platform::printer_text(text);
    std::fwrite(utf8.data(), 1, utf8.size(), out);
  }
  return all_printed;
}

std::string temporary_root() {
  const char* tmp = std::getenv("TMPDIR");
  return (tmp && *tmp) ? tmp : "/tmp";
}

// The five section definition files from the unpacked package.
void load_definitions(store::FieldStore& store, const std::string& directory) {
  for (int section = 0; section < store::kSections; ++section) {
    const std::string path = directory + "/" + app::kSectionFiles[section];
    (void)store::load_section_definition_file(store, path.c_str(), section);
  }
}

// The returns are done in chunks of consecutive files, by several threads
// when there are many; the chunks are written out in file order, so the
// output is the same as one thread doing file after file.
constexpr int kFilesPerChunk = 64;
constexpr int kMostThreads = 6;
constexpr int kChunkSlots = 2 * kMostThreads;  // chunks done but not yet written, at most
// Longer names than any file name can have make write_result_lines refuse,
// within the room of an int.
constexpr size_t kMaxNameBytes = 1 << 20;

// A file that could not be done: its message comes after the listing
// collected before it.
struct FileProblem {
  size_t listed = 0;  // listing bytes before the message
  const char* file = nullptr;
  const char* problem = nullptr;
};

// What one chunk of files gave.
struct ChunkOutput {
  std::unique_ptr<char[]> listing;  // `used` bytes of `room` are the lines so far
  size_t room = 0;
  size_t used = 0;
  std::vector<FileProblem> problems;
  int stop_signal = 0;  // a stop was asked for before the rest of the chunk

  void clear() {
    used = 0;
    problems.clear();
    stop_signal = 0;
  }
  void add_lines(const tax::ComputationResults& results, const char* file) {
    const size_t name_length = std::min<size_t>(std::strlen(file), kMaxNameBytes);
    const size_t capacity = static_cast<size_t>(tax::kResultEntries) * (name_length + kLineBytesPerEntry) + 1;
    if (room - used < capacity) {
      // A return's lines take some 7.5 KB with a short file name: room for
      // a chunk of them first, more when names are long.
      room = std::max({used + capacity, 2 * room, size_t{kFilesPerChunk} * 8192});
      auto larger = std::make_unique_for_overwrite<char[]>(room);
      if (used > 0) std::memcpy(larger.get(), listing.get(), used);
      listing = std::move(larger);
    }
    const int length = tax::write_result_lines(results, file, listing.get() + used, static_cast<int>(capacity));
    if (length > 0) used += static_cast<size_t>(length);
  }
};

// The copy blocks that reading a return data text can have written, found
// again from the text: the reader stores a value only for a line piece
// that begins with three number words (person, copy, field), on the page
// named by an earlier piece that begins with two (section, page). Every
// block it wrote is thus among the pages named at the start of any line
// crossed with the persons and copies named at the start of any line.
// Those blocks are cleared for the next return instead of the whole store.
//
// Only line starts matter: the pieces after the first of a long line are
// never read as lines. A piece holds at most kReturnLineChars characters
// and ends at a NUL as the reader sees it, so the words are read within
// that many characters and a NUL ends them. A word the reader takes is
// blanks, digits and then a blank or the piece's end; here any character
// but a digit may end the last word read, so that every word the reader
// takes is taken with the same value (a superset of blocks is harmless).
class WrittenBlocks {
 public:
  void note(std::string_view file_text) {
    const char* const text_end = file_text.data() + file_text.size();
    for (const char* line = file_text.data(); line < text_end;) {
      const char* const piece_end = line + std::min<ptrdiff_t>(text_end - line, store::kReturnLineChars);
      int numbers[3] = {};
      const char* p = line;
      int count = written_numbers(line, piece_end, numbers, p);
      if (count < 0) count = number_words(line, piece_end, numbers, p);
      if (count >= 2 && numbers[0] < store::kSections && numbers[1] < store::kPagesPerSection[numbers[0]]) {
        pages_[numbers[0]][numbers[1]] = true;
        any_ = true;
      }
      if (count == 3 && numbers[0] < kMostPersons && numbers[1] < kMostCopies) {
        blocks_[numbers[0]][numbers[1]] = true;
      }
      const void* feed = std::memchr(p, '\n', static_cast<size_t>(text_end - p));
      line = feed == nullptr ? text_end : static_cast<const char*>(feed) + 1;
    }
  }

  // Clears the blocks noted since the last clearing.
  void clear(store::FieldStore& store) {
    if (!any_) return;
    for (int s = 0; s < store::kSections; ++s) {
      uint8_t* const values = store.buffer(s);
      for (int p = 0; p < store::kPagesPerSection[s]; ++p) {
        if (!pages_[s][p]) continue;
        pages_[s][p] = false;
        for (int q = 0; q < store::kPersonsPerSection[s]; ++q) {
          for (int k = 0; k < store::kCopiesPerSection[s]; ++k) {
            if (!blocks_[q][k]) continue;
            const int at = p * store::page_block_bytes(s) + q * store::kPersonStride + k * store::kCopyBlockBytes;
            std::memset(values + at, 0, store::kCopyBlockBytes);
          }
        }
      }
    }
    for (auto& row : blocks_) std::fill(std::begin(row), std::end(row), false);
    any_ = false;
  }

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // The numbers at the start of a line laid out as the writer does ("%3d"
  // each, every coordinate below 100), with `p` after them; -1 for a line
  // that the word by word reading must take because it could read more
  // or other numbers.
  static int written_numbers(const char* line, const char* piece_end, int* numbers, const char*& p) {
    int count = 0;
    for (const char* group = line; count < 3 && piece_end - group >= 3; group += 3, ++count) {
      if (group[0] != ' ' || !is_digit(group[2]) || !(group[1] == ' ' || is_digit(group[1]))) break;
      numbers[count] = group[1] == ' ' ? group[2] - '0' : (group[1] - '0') * 10 + (group[2] - '0');
    }
    p = line + 3 * count;
    if (p < piece_end && (is_digit(*p) || (count < 3 && *p == ' '))) return -1;
    return count;
  }

  // Up to three number words at the start of a line, with `p` after them.
  static int number_words(const char* line, const char* piece_end, int* numbers, const char*& p) {
    int count = 0;
    p = line;
    while (count < 3) {
      while (p < piece_end && *p == ' ') ++p;
      if (p == piece_end || !is_digit(*p)) break;
      int value = 0;
      for (; p < piece_end && is_digit(*p); ++p) value = std::min(value * 10 + (*p - '0'), 32767);
      numbers[count++] = value;
      if (p == piece_end || *p != ' ') break;
    }
    return count;
  }

  static constexpr int kMostPersons = 2;
  static constexpr int kMostCopies = 14;
  static_assert(*std::max_element(store::kPersonsPerSection.begin(), store::kPersonsPerSection.end()) ==
                    kMostPersons &&
                *std::max_element(store::kCopiesPerSection.begin(), store::kCopiesPerSection.end()) == kMostCopies);

  bool pages_[store::kSections][store::kMaxPages]{};
  bool blocks_[kMostPersons][kMostCopies]{};
  bool any_ = false;
};

// One thread's store, results and text buffer.
struct ReturnWorker {
  std::unique_ptr<store::FieldStore> store;
  std::unique_ptr<tax::ComputationResults> results = std::make_unique<tax::ComputationResults>();
  std::string text;
  WrittenBlocks written;

  explicit ReturnWorker(const store::FieldStore& defined) : store(std::make_unique<store::FieldStore>(defined)) {
    store->clear_values();
  }

  // Reads one return as the program reads it (no prompt, no backup) into
  // the store, which holds only the page definitions, and computes it.
  // Returns nullptr, or what is wrong with the file.
  const char* compute(const char* file) {
    if (store::read_file_text(file, text, kMaxReturnFileBytes) != 0) return "cannot be read";
    written.clear(*store);  // the store as empty as clear_values leaves it
    const bool accepted = store::read_return_data(*store, text, nullptr).accepted;
    written.note(text);
    if (!accepted) return "not a FISCORA 92 return data file";
    *results = tax::ComputationResults{};
    tax::compute_all(*store, *results);
    return nullptr;
  }

  void run_chunk(const std::vector<const char*>& files, int chunk, ChunkOutput& out) {
    out.clear();
    const size_t first = static_cast<size_t>(chunk) * kFilesPerChunk;
    const size_t end = std::min(files.size(), first + kFilesPerChunk);
    for (size_t i = first; i < end; ++i) {
      if (const int signal_number = platform::stop_requested()) {
        out.stop_signal = signal_number;
        return;
      }
      if (const char* problem = compute(files[i])) {
        out.problems.push_back({out.used, files[i], problem});
        continue;
      }
      out.add_lines(*results, files[i]);
    }
  }
};

// Writes a chunk's listing and messages in their order. Returns 1 when a
// file could not be done, else 0.
int write_chunk(const ChunkOutput& chunk, std::FILE* out, std::FILE* err) {
  size_t written = 0;
  for (const FileProblem& p : chunk.problems) {
    if (p.listed > written) std::fwrite(chunk.listing.get() + written, 1, p.listed - written, out);
    written = p.listed;
    std::fprintf(err, "fiscora-forms: %s: %s\n", p.file, p.problem);
  }
  if (chunk.used > written) std::fwrite(chunk.listing.get() + written, 1, chunk.used - written, out);
  return chunk.problems.empty() ? 0 : 1;
}

// The chunks shared by the computing threads and the writing one.
class ChunkQueue {
 public:
  ChunkQueue(const std::vector<const char*>& files, int chunks) : files_(files), chunks_(chunks) {
    pthread_mutex_init(&mutex_, nullptr);
    pthread_cond_init(&changed_, nullptr);
  }
  ~ChunkQueue() {
    pthread_cond_destroy(&changed_);
    pthread_mutex_destroy(&mutex_);
  }
  ChunkQueue(const ChunkQueue&) = delete;
  ChunkQueue& operator=(const ChunkQueue&) = delete;

  // A computing thread: takes the next chunk while there is one and its
  // slot is free, and does it.
  void compute(ReturnWorker& worker) {
    pthread_mutex_lock(&mutex_);
    for (;;) {
      while (!quit_ && next_ < chunks_ && next_ >= written_ + kChunkSlots) pthread_cond_wait(&changed_, &mutex_);
      if (quit_ || next_ >= chunks_) break;
      const int chunk = next_++;
      pthread_mutex_unlock(&mutex_);
      worker.run_chunk(files_, chunk, slots_[chunk % kChunkSlots]);
      pthread_mutex_lock(&mutex_);
      done_[chunk % kChunkSlots] = true;
      pthread_cond_broadcast(&changed_);
    }
    pthread_mutex_unlock(&mutex_);
  }

  // The writing thread: waits for the chunks in order and writes them.
  // Returns the exit status so far, or 128 + the signal for a stop.
  int write_all(std::FILE* out, std::FILE* err) {
    int status = 0;
    for (int chunk = 0; chunk < chunks_; ++chunk) {
      const int slot = chunk % kChunkSlots;
      pthread_mutex_lock(&mutex_);
      while (!done_[slot]) pthread_cond_wait(&changed_, &mutex_);
      pthread_mutex_unlock(&mutex_);
      status |= write_chunk(slots_[slot], out, err);
      if (slots_[slot].stop_signal != 0) {
        stop();
        return 128 + slots_[slot].stop_signal;
      }
      pthread_mutex_lock(&mutex_);
      done_[slot] = false;
      ++written_;
      pthread_cond_broadcast(&changed_);
      pthread_mutex_unlock(&mutex_);
    }
    return status;
  }

  // Lets the computing threads end without taking further chunks.
  void stop() {
    pthread_mutex_lock(&mutex_);
    quit_ = true;
    pthread_cond_broadcast(&changed_);
    pthread_mutex_unlock(&mutex_);
  }

 private:
  const std::vector<const char*>& files_;
  const int chunks_;
  pthread_mutex_t mutex_;
  pthread_cond_t changed_;
  int next_ = 0;     // the next chunk to take
  int written_ = 0;  // chunks written
  bool quit_ = false;
  bool done_[kChunkSlots]{};
  ChunkOutput slots_[kChunkSlots];
};

struct ThreadStart {
  ChunkQueue* queue;
  ReturnWorker* worker;
};

void* compute_thread(void* arg) {
  const ThreadStart* start = static_cast<const ThreadStart*>(arg);
  start->queue->compute(*start->worker);
  return nullptr;
}

// The forms of every file, file after file.
int print_returns(const std::vector<const char*>& files, int only_form, const std::string& template_dir,
                  const store::FieldStore& defined, std::FILE* out, std::FILE* err, PdfFile* pdf) {
  ReturnWorker worker(defined);
  int status = 0;
  for (const char* file : files) {
    if (const int signal_number = platform::stop_requested()) return 128 + signal_number;
    if (const char* problem = worker.compute(file)) {
      std::fprintf(err, "fiscora-forms: %s: %s\n", file, problem);
      status = 1;
      continue;
    }
    if (!print_forms(file, only_form, template_dir, *worker.store, *worker.results, out, err, pdf)) status = 1;
  }
  return status;
}

// The processors this process may run on.
int available_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(std::min<long>(n, 1024)) : 1;
}

// The files chunk after chunk in this thread.
int run_returns_here(const std::vector<const char*>& files, int chunks, const store::FieldStore& defined,
                     std::FILE* out, std::FILE* err) {
  ReturnWorker worker(defined);
  ChunkOutput output;
  int status = 0;
  for (int chunk = 0; chunk < chunks; ++chunk) {
    worker.run_chunk(files, chunk, output);
    status |= write_chunk(output, out, err);
    if (output.stop_signal != 0) return 128 + output.stop_signal;
  }
  return status;
}

// All files: in this thread when they make one chunk or there is one
// processor, else by up to kMostThreads threads while this one writes.
int run_returns(const std::vector<const char*>& files, const store::FieldStore& defined, std::FILE* out,
                std::FILE* err) {
  const int chunks = static_cast<int>((files.size() + kFilesPerChunk - 1) / kFilesPerChunk);
  const int threads = std::min({kMostThreads, available_processors(), chunks});
  if (threads <= 1) return run_returns_here(files, chunks, defined, out, err);
  auto queue = std::make_unique<ChunkQueue>(files, chunks);
  std::vector<std::unique_ptr<ReturnWorker>> workers;
  std::vector<ThreadStart> starts(static_cast<size_t>(threads));
  std::vector<pthread_t> ids(static_cast<size_t>(threads));
  int started = 0;
  for (int t = 0; t < threads; ++t) {
    workers.push_back(std::make_unique<ReturnWorker>(defined));
    starts[static_cast<size_t>(t)] = {queue.get(), workers.back().get()};
    if (pthread_create(&ids[static_cast<size_t>(t)], nullptr, compute_thread, &starts[static_cast<size_t>(t)]) != 0) {
      break;
    }
    ++started;
  }
  if (started == 0) return run_returns_here(files, chunks, defined, out, err);  // no thread could be started
  const int status = queue->write_all(out, err);
  queue->stop();
  for (int t = 0; t < started; ++t) pthread_join(ids[static_cast<size_t>(t)], nullptr);
  return status;
}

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
  const std::vector<std::string> args{app::kFormPackage, std::string("-s") + app::kPackagePassword, "-o"};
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
  int only_form = -1;
  const char* pdf_path = nullptr;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0)) {
    if (argv[1][2] == 'h') {
      usage(out);
    } else {
      std::fputs("fiscora-forms (FISCORA 92) " FISCORA_VERSION "\n", out);
    }
    return std::fflush(out) == 0 ? 0 : 1;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--values") {
      values = true;
    } else if (arg == "--form") {
      only_form = i + 1 < argc ? form_index(argv[i + 1]) : -1;
      if (only_form < 0) {
        std::fprintf(err, "fiscora-forms: --form takes 1040, A, B or D\n");
        usage(err);
        return 2;
      }
      ++i;
    } else if (arg == "--pdf") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        std::fprintf(err, "fiscora-forms: --pdf takes the name of the PDF to write, or - for standard output\n");
        usage(err);
        return 2;
      }
      pdf_path = argv[++i];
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
  if (files.empty() || (values && (only_form >= 0 || pdf_path != nullptr))) {
    usage(err);
    return 2;
  }

  const platform::PackageFound found = platform::find_form_package(platform::running_program_lookup(false));
  UnpackedPackage package;
  std::string error;
  // The package runs inside its directory: a relative name must be made whole first.
  std::error_code ec;
  const fs::path whole = found.path.empty() ? fs::path() : fs::absolute(found.path, ec);
  if (found.path.empty() || !package.unpack(ec ? found.path : whole.string(), error)) {
    std::fprintf(err, "fiscora-forms: %s\n",
                 found.path.empty() ? platform::describe_missing_package(found).c_str() : error.c_str());
    return 1;
  }

  std::unique_ptr<PdfFile> pdf;
  if (pdf_path != nullptr) {
    pdf = std::make_unique<PdfFile>(pdf_path, out);
    if (!pdf->open(error)) {
      std::fprintf(err, "fiscora-forms: %s\n", error.c_str());
      return 1;
    }
  }
  auto store = std::make_unique<store::FieldStore>();
  load_definitions(*store, package.directory());
  int status = values ? run_returns(files, *store, out, err)
                      : print_returns(files, only_form, package.directory(), *store, out, err, pdf.get());
  if (status >= 128) return status;
  if (pdf != nullptr && !pdf->commit(error)) {
    std::fprintf(err, "fiscora-forms: %s\n", error.c_str());
    return 1;
  }
  if (std::fflush(out) != 0) {
    std::fprintf(err, "fiscora-forms: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return status;
}

}  // namespace fiscora::batch
