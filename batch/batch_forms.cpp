#include "batch/batch_forms.h"
#include "batch/batch_pdf.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "batch/return_file_reader.h"
#include "batch/return_text_reader.h"
#include "forms/form_printing.h"
#include "forms/form_table.h"
#include "main/settings.h"
#include "platform/form_package_location.h"
#include "platform/printer_destination.h"
#include "platform/stop_signals.h"
#include "platform/thread_descriptors.h"
#include "store/definition_loader.h"
#include "store/field_store.h"
#include "store/return_file_format.h"
#include "tax/compute_section.h"
#include "tax/results_listing.h"

namespace fiscora::batch {

namespace {

constexpr int kLineBytesPerEntry = 96;
// A form package is some hundred kilobytes; a file far larger is none.
constexpr size_t kMaxPackageBytes = 64u << 20;

// Standard output with the first write failure kept: once a write fails,
// nothing more is written and the run ends with the failure reported.
struct Output {
  std::FILE* file;
  int error = 0;  // errno of the first failed write, or 0

  bool write(const char* bytes, size_t size) {
    if (error != 0) return false;
    if (size == 0) return true;
    errno = 0;
    if (std::fwrite(bytes, 1, size, file) == size) return true;
    error = errno != 0 ? errno : EIO;
    return false;
  }
  bool failed() const { return error != 0; }
};

void report_output_failure(std::FILE* err, int error) {
  std::fprintf(err, "fiscora-forms: cannot write the output: %s\n", std::strerror(error));
}

void usage(std::FILE* to) {
  std::fputs(
      "usage: fiscora-forms [--form 1040|A|B|D|W|SE|EIC|6251] FILE.dat...\n"
      "                                                       print the forms of saved returns\n"
      "       fiscora-forms --pdf OUT.pdf [--form 1040|A|B|D|W|SE|EIC|6251] FILE.dat...\n"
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
  if (name == "W" || name == "w") return forms::kWorksheetsForm;
  if (name == "SE" || name == "se") return forms::kScheduleSEForm;
  if (name == "EIC" || name == "eic") return forms::kScheduleEICForm;
  if (name == "6251") return forms::kForm6251Form;
  return -1;
}

// Prints what F1 prints for the chosen forms, as UTF-8, or sets it as
// pages of `pdf`.
bool print_forms(const char* file, int only_form, const FormPackage& package, const store::FieldStore& store,
                 const tax::ComputationResults& results, Output& out, std::FILE* err, PdfFile* pdf) {
  bool all_printed = true;
  std::string text;
  std::string name;
  bool pdf_named = false;
  for (int form = 0; form < forms::kForms; ++form) {
    if (only_form >= 0 && form != only_form) continue;
    // A form the return does not need is not printed.
    if (!forms::form_needed(form, results)) continue;
    text.clear();
    std::string_view template_text;
    if (!package.file(forms::kFormTable[static_cast<size_t>(form)].template_file, template_text) ||
        !forms::print_form_from_text(form, template_text, store, results, text, pdf ? &name : nullptr)) {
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
    if (!out.write(utf8.data(), utf8.size())) break;
  }
  return all_printed;
}

// The five section definition files from the package. A file it does not
// carry leaves that section without pages, as in the screen program.
void load_definitions(store::FieldStore& store, const FormPackage& package) {
  for (int section = 0; section < store::kSections; ++section) {
    std::string_view text;
    if (package.file(app::kSectionFiles[section], text)) (void)store::load_section_definition_text(store, text, section);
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
  bool unreadable = false;  // the file cannot be read: the problem is the reason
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

constexpr const char* kNotAReturn = "not a FISCORA 92 return data file";

void report_problem(std::FILE* err, const char* file, const char* problem, bool unreadable) {
  if (unreadable) {
    std::fprintf(err, "fiscora-forms: %s: cannot be read: %s\n", file, problem);
  } else {
    std::fprintf(err, "fiscora-forms: %s: %s\n", file, problem);
  }
}

// One thread's store, results and file buffer.
struct ReturnWorker {
  std::unique_ptr<store::FieldStore> store;
  std::unique_ptr<tax::ComputationResults> results = std::make_unique<tax::ComputationResults>();
  std::unique_ptr<FieldSlots> slots;
  ReturnFileReader reader;
  WrittenBlocks written;

  explicit ReturnWorker(const store::FieldStore& defined)
      : store(std::make_unique<store::FieldStore>(defined)), slots(std::make_unique<FieldSlots>(defined)) {
    store->clear_values();
  }

  // Reads one return as the program reads it (no prompt, no backup) into
  // the store, which holds only the page definitions, and computes it.
  // Returns nullptr, or what is wrong with the file.
  const char* compute(const char* file) {
    std::string_view text;
    if (const char* reason = reader.read(file, text)) return reason;
    written.clear(*store);  // the store as empty as clear_values leaves it
    const tax::EnteredCopies* entered = &written.entered_copies();
    if (!read_written_return(*store, *slots, text, written)) {
      written.clear(*store);
      const bool accepted = store::read_return_data(*store, text, nullptr).accepted;
      written.note(text);
      if (!accepted) return kNotAReturn;
      entered = &tax::kAllCopies;  // the general reading does not tell
    }
    *results = tax::ComputationResults{};
    tax::compute_all(*store, *results, *entered);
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
        out.problems.push_back({out.used, files[i], problem, problem != kNotAReturn});
        continue;
      }
      out.add_lines(*results, files[i]);
    }
  }
};

// Writes a chunk's listing and messages in their order. Returns 1 when a
// file could not be done or the output failed, else 0.
int write_chunk(const ChunkOutput& chunk, Output& out, std::FILE* err) {
  size_t written = 0;
  for (const FileProblem& p : chunk.problems) {
    if (!out.write(chunk.listing.get() + written, p.listed - written)) return 1;
    written = p.listed;
    report_problem(err, p.file, p.problem, p.unreadable);
  }
  if (!out.write(chunk.listing.get() + written, chunk.used - written)) return 1;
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
  int write_all(Output& out, std::FILE* err) {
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
      if (out.failed()) {
        stop();
        return 1;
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
  // The return files this thread opens and closes go into a table of its
  // own, so that the threads do not take turns at the shared one.
  (void)platform::use_own_descriptor_table();
  start->queue->compute(*start->worker);
  return nullptr;
}

// The forms of every file, file after file.
int print_returns(const std::vector<const char*>& files, int only_form, const FormPackage& package,
                  const store::FieldStore& defined, Output& out, std::FILE* err, PdfFile* pdf) {
  ReturnWorker worker(defined);
  int status = 0;
  for (const char* file : files) {
    if (const int signal_number = platform::stop_requested()) return 128 + signal_number;
    if (const char* problem = worker.compute(file)) {
      report_problem(err, file, problem, problem != kNotAReturn);
      status = 1;
      continue;
    }
    if (!print_forms(file, only_form, package, *worker.store, *worker.results, out, err, pdf)) status = 1;
    if (out.failed()) return 1;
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
                     Output& out, std::FILE* err) {
  ReturnWorker worker(defined);
  ChunkOutput output;
  int status = 0;
  for (int chunk = 0; chunk < chunks; ++chunk) {
    worker.run_chunk(files, chunk, output);
    status |= write_chunk(output, out, err);
    if (output.stop_signal != 0) return 128 + output.stop_signal;
    if (out.failed()) return 1;
  }
  return status;
}

// All files: in this thread when they make one chunk or there is one
// processor, else by up to kMostThreads threads while this one writes.
int run_returns(const std::vector<const char*>& files, const store::FieldStore& defined, Output& out,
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

bool FormPackage::open(const std::string& path, std::string& error) {
  image_.clear();
  *contents_ = pak::PackageContents{};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    error = path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode) || static_cast<size_t>(info.st_size) > kMaxPackageBytes) {
    ::close(fd);
    error = path + (S_ISREG(info.st_mode) ? ": too large for a form package" : ": not a regular file");
    return false;
  }
  image_.resize(static_cast<size_t>(info.st_size));
  size_t got = 0;
  while (got < image_.size()) {
    const ssize_t n = ::read(fd, image_.data() + got, image_.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  const int read_error = errno;
  ::close(fd);
  if (got < image_.size()) {
    error = path + ": " + (got > 0 || read_error == 0 ? "cut short while read" : std::strerror(read_error));
    return false;
  }
  const pak::ReadOutcome outcome = pak::read_package(image_, *contents_);
  if (outcome != pak::ReadOutcome::kOk) {
    error = path + ": " + pak::describe(outcome);
    return false;
  }
  if (!pak::password_opens(*contents_, app::kPackagePassword)) {
    *contents_ = pak::PackageContents{};
    error = path + ": the form package does not open with this program's password";
    return false;
  }
  return true;
}

bool FormPackage::file(std::string_view name, std::string_view& text) const {
  const pak::PackageEntry* entry = pak::find_entry(*contents_, name);
  if (entry == nullptr) return false;
  text = entry->bytes;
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
        std::fprintf(err, "fiscora-forms: --form takes 1040, A, B, D, W, SE, EIC or 6251\n");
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
  if (found.path.empty()) {
    std::fprintf(err, "fiscora-forms: %s\n", platform::describe_missing_package(found).c_str());
    return 1;
  }
  auto package = std::make_unique<FormPackage>();
  std::string error;
  if (!package->open(found.path, error)) {
    std::fprintf(err, "fiscora-forms: %s\n", error.c_str());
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
  load_definitions(*store, *package);
  Output output{out};
  int status = values ? run_returns(files, *store, output, err)
                      : print_returns(files, only_form, *package, *store, output, err, pdf.get());
  if (pdf != nullptr) {
    if (status >= 128) return status;  // the PDF is not complete: it is not kept
    if (!pdf->commit(error)) {
      std::fprintf(err, "fiscora-forms: %s\n", error.c_str());
      return 1;
    }
  }
  if (!output.failed() && std::fflush(out) != 0) output.error = errno != 0 ? errno : EIO;
  if (output.failed()) {
    report_output_failure(err, output.error);
    return status >= 128 ? status : 1;
  }
  return status;
}

int close_output(std::FILE* out, std::FILE* err, int status) {
  // A failed write has been reported already; the close then fails again.
  const bool reported = std::ferror(out) != 0;
  errno = 0;
  if (std::fclose(out) != 0 && !reported) {
    report_output_failure(err, errno != 0 ? errno : EIO);
    return status >= 128 ? status : 1;
  }
  return status;
}

}  // namespace fiscora::batch
