#include "batch/batch_forms.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "batch/batch_pdf.h"
#include "batch/batch_workers.h"
#include "batch/ordered_batches.h"
#include "batch/quoted_name.h"
#include "batch/return_source.h"
#include "forms/form_table.h"
#include "forms/template_buffer.h"
#include "main/settings.h"
#include "platform/form_package_location.h"
#include "store/definition_loader.h"
#include "store/field_store.h"

namespace fiscora::batch {

namespace {


// Standard output with the first write failure kept: once a write fails,
// nothing more is written and the run ends with the failure reported.
// The outputs of batches finished together are held and written by one
// system call.
struct Output {
  explicit Output(std::FILE* to) : file(to) {}

  std::FILE* file;
  int error = 0;  // errno of the first failed write, or 0
  std::vector<iovec> held;

  bool write(const char* bytes, size_t size) {
    if (error != 0) return false;
    if (size == 0) return true;
    errno = 0;
    if (std::fwrite(bytes, 1, size, file) == size) return true;
    error = errno != 0 ? errno : EIO;
    return false;
  }
  // `bytes` stay as they are until write_held().
  void hold(std::string_view bytes) {
    if (!bytes.empty()) held.push_back({const_cast<char*>(bytes.data()), bytes.size()});
  }
  bool write_held() {
    const int fd = held.empty() || error != 0 ? -1 : ::fileno(file);
    if (fd < 0) {
      // Nothing held, a failure before, or a stream without a descriptor.
      for (const iovec& piece : held) (void)write(static_cast<const char*>(piece.iov_base), piece.iov_len);
      held.clear();
      return error == 0;
    }
    errno = 0;
    if (std::fflush(file) != 0) error = errno != 0 ? errno : EIO;
    for (size_t at = 0; error == 0 && at < held.size();) {
      const int count = static_cast<int>(std::min<size_t>(held.size() - at, IOV_MAX));
      const ssize_t n = ::writev(fd, held.data() + at, count);
      if (n < 0) {
        if (errno != EINTR) error = errno;
        continue;
      }
      // Past what was written: whole pieces, then into the one cut short.
      auto left = static_cast<size_t>(n);
      while (at < held.size() && left >= held[at].iov_len) left -= held[at++].iov_len;
      if (left > 0) {
        held[at].iov_base = static_cast<char*>(held[at].iov_base) + left;
        held[at].iov_len -= left;
      }
    }
    held.clear();
    return error == 0;
  }
  bool failed() const { return error != 0; }
};

void report_output_failure(std::FILE* err, int error) {
  std::fprintf(err, "fiscora-forms: cannot write the output: %s\n", std::strerror(error));
}

void usage(std::FILE* to) {
  std::fputs(
      "usage: fiscora-forms [--form 1040|A|B|D|W|SE|EIC|6251] RETURNS\n"
      "                                                       print the forms of saved returns\n"
      "       fiscora-forms --pdf OUT.pdf [--form 1040|A|B|D|W|SE|EIC|6251] RETURNS\n"
      "                                                       the same pages as one PDF (\"-\": standard output)\n"
      "       fiscora-forms --values RETURNS                  list the computed results\n"
      "       fiscora-forms --help | --version\n"
      "RETURNS is one of:\n"
      "  FILE.dat...                 return data files\n"
      "  -                           returns one after another on standard input, each\n"
      "                              beginning at its FSCORA92 line; named -:1, -:2 ...\n"
      "  --files-from LIST [-0]      the files named in LIST (\"-\": standard input), one\n"
      "                              a line, or ended by NUL bytes with -0 (--null)\n",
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

// The five section definition files from the package. A file it does not
// carry leaves that section without pages, as in the screen program.
void load_definitions(store::FieldStore& store, const FormPackage& package) {
  for (int section = 0; section < store::kSections; ++section) {
    std::string_view text;
    if (package.file(app::kSectionFiles[section], text)) (void)store::load_section_definition_text(store, text, section);
  }
}

// The template of every form the package carries, read once for the run.
struct Templates {
  std::array<std::unique_ptr<forms::TemplateBuffer>, forms::kForms> buffers;
  std::array<std::unique_ptr<forms::PrintoutLines>, forms::kForms> lines;
  ParsedTemplates parsed{};

  // `printing`: the UTF-8 lines too, which only printouts use.
  Templates(const FormPackage& package, bool printing) {
    for (size_t form = 0; form < forms::kForms; ++form) {
      std::string_view text;
      if (!package.file(forms::kFormTable[form].template_file, text)) continue;
      buffers[form] = std::make_unique<forms::TemplateBuffer>();
      forms::load_template_text(text, *buffers[form]);
      parsed[form].buffer = buffers[form].get();
      if (!printing) continue;
      lines[form] = std::make_unique<forms::PrintoutLines>(*buffers[form]);
      parsed[form].lines = lines[form].get();
    }
  }
};

// Returns per batch: the listing of a return takes some 9.4 KB until it
// is written out, a printout of the four forms some 60 KB. Fewer returns
// a batch mean more hand-overs between the threads, more mean more memory
// in flight.
constexpr size_t kListedPerBatch = 12;
constexpr size_t kPrintedPerBatch = 1;

}  // namespace

int run_forms_batch(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  std::vector<const char*> files;
  bool values = false;
  bool stream = false;
  bool nul_separated = false;
  int only_form = -1;
  const char* pdf_path = nullptr;
  const char* list_path = nullptr;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0)) {
    if (argv[1][2] == 'h') {
      usage(out);
    } else {
      std::fputs("fiscora-forms (FISCORA 92) " FISCORA_VERSION "\n", out);
    }
    return std::fflush(out) == 0 ? 0 : 1;
  }
  const auto bad_usage = [err](const char* why) {
    if (why != nullptr) std::fprintf(err, "fiscora-forms: %s\n", why);
    usage(err);
    return 2;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--values") {
      values = true;
    } else if (arg == "--form") {
      only_form = i + 1 < argc ? form_index(argv[i + 1]) : -1;
      if (only_form < 0) return bad_usage("--form takes 1040, A, B, D, W, SE, EIC or 6251");
      ++i;
    } else if (arg == "--pdf") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        return bad_usage("--pdf takes the name of the PDF to write, or - for standard output");
      }
      pdf_path = argv[++i];
    } else if (arg == "--files-from" || arg.starts_with("--files-from=")) {
      if (arg == "--files-from") {
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
          return bad_usage("--files-from takes the name of a list of files, or - for standard input");
        }
        list_path = argv[++i];
      } else {
        list_path = argv[i] + std::strlen("--files-from=");
        if (*list_path == '\0') return bad_usage("--files-from takes the name of a list of files");
      }
    } else if (arg == "-0" || arg == "--null") {
      nul_separated = true;
    } else if (arg == "-") {
      stream = true;
    } else if (arg == "--") {
      for (++i; i < argc; ++i) {
        if (std::strcmp(argv[i], "-") == 0) {
          stream = true;
        } else {
          files.push_back(argv[i]);
        }
      }
    } else if (!arg.empty() && arg[0] == '-') {
      const std::string why = "unknown option " + quoted_name(arg);
      return bad_usage(why.c_str());
    } else {
      files.push_back(argv[i]);
    }
  }
  const bool list_on_stdin = list_path != nullptr && std::strcmp(list_path, "-") == 0;
  if (stream && (!files.empty() || list_path != nullptr)) {
    return bad_usage("- (returns on standard input) goes alone, without files or a list");
  }
  if (nul_separated && list_path == nullptr) return bad_usage("-0 goes with --files-from");
  if ((files.empty() && !stream && list_path == nullptr) || (values && (only_form >= 0 || pdf_path != nullptr))) {
    return bad_usage(nullptr);
  }
  int list_fd = -1;
  if (list_path != nullptr) {
    list_fd = list_on_stdin ? STDIN_FILENO : ::open(list_path, O_RDONLY | O_CLOEXEC);
    if (list_fd < 0) {
      std::fprintf(err, "fiscora-forms: %s: cannot be read: %s\n", quoted_name(list_path).c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  struct ListCloser {
    int fd;
    ~ListCloser() {
      if (fd > STDIN_FILENO) ::close(fd);
    }
  } list_closer{list_fd};

  const platform::PackageFound found = platform::find_form_package(platform::running_program_lookup());
  if (found.path.empty()) {
    std::fprintf(err, "fiscora-forms: %s\n", platform::describe_missing_package(found).c_str());
    return 1;
  }
  auto package = std::make_unique<FormPackage>();
  std::string error;
  if (!package->open(found.path, app::kPackagePassword, error)) {
    // The reason follows the package's name, which is shown quoted.
    const std::string reason(FormPackage::reason_after(error, found.path));
    std::fprintf(err, "fiscora-forms: %s%s\n", quoted_name(found.path).c_str(), reason.c_str());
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
  const Templates templates(*package, !values);
  package.reset();  // all of it that the returns need is read out of it now

  ReturnSource source(std::move(files));
  if (stream) source.use_stream(STDIN_FILENO);
  if (list_fd >= 0) source.add_list(list_fd, list_on_stdin ? "standard input" : quoted_name(list_path), nul_separated);

  BatchPlan plan;
  plan.returns_per_batch = values ? kListedPerBatch : kPrintedPerBatch;
  plan.threads = available_processors();
  // The PDF's writer may open font files as it goes, which a computing
  // thread would open in its own descriptor table.
  plan.computing_threads_write = pdf == nullptr;
  const store::FieldStore& defined = *store;
  const MakeWorker make_worker = [&]() -> std::unique_ptr<BatchWorker> {
    if (values) return std::make_unique<ListingWorker>(defined);
    return std::make_unique<PrintoutWorker>(defined, templates.parsed, only_form, pdf != nullptr);
  };
  Output output(out);
  const WriteBatch write = [&](const BatchOutput& batch, bool last) {
    WriteOutcome outcome;
    for (const BatchOutput::Piece& piece : batch.pieces()) {
      if (piece.kind == BatchOutput::Piece::kOutput) {
        output.hold(batch.bytes(piece));
        continue;
      }
      // A message or a form of the PDF comes after the output before it.
      if (!output.write_held()) {
        outcome.stop = true;
        break;
      }
      if (piece.kind == BatchOutput::Piece::kMessage) {
        const std::string_view text = batch.note(piece);
        std::fwrite(text.data(), 1, text.size(), err);
        outcome.status = 1;
      } else {
        pdf->add_printout_utf8(piece.form, batch.bytes(piece), batch.name(piece));
      }
    }
    if (!outcome.stop && last && !output.write_held()) outcome.stop = true;
    return outcome;
  };
  int status = run_batches(source, plan, make_worker, write);
  if (status < 128 && !source.failure().empty() && !output.failed()) {
    std::fprintf(err, "fiscora-forms: %s\n", source.failure().c_str());
    status = 1;
  }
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
