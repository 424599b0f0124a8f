/*
 * Builds a PDF in a temporary file beside its destination, or straight on the given stream for
 * "-", and renames the temporary into place once everything is written. open() comes first, as it
 * makes the writer whose callback sends bytes to the target. add_printout() then adds pages and
 * gathers the forms and names that commit() turns into the document information. A failed write is
 * remembered by the callback and reported by commit().
 */
#include "batch/batch_pdf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "forms/printout_title.h"
#include "platform/printer_destination.h"

namespace fiscora::batch {

namespace {

// The document information names at most this many taxpayers.
constexpr size_t kMostNames = 8;

// The temporary file shares the destination's directory because rename() cannot cross file
// systems. "out.pdf" gives ".", "/out.pdf" gives "/" and "a/b/out.pdf" gives "a/b".
std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string file_name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

PdfFile::PdfFile(std::string path, std::FILE* out) : path_(std::move(path)), out_(out) {}

std::string PdfFile::shown_name() const { return path_ == "-" ? std::string("standard output") : path_; }

PdfFile::~PdfFile() {
  // The writer goes first: its callback holds the stream that remove_temporary() closes.
  writer_.reset();
  remove_temporary();
}

void PdfFile::remove_temporary() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

bool PdfFile::open(std::string& error) {
  std::FILE* target = out_;
  if (path_ != "-") {
    // For "out/tax.pdf" this is "out/.tax.pdf.XXXXXX"; mkstemp replaces the X's in place, so the
    // string then holds the real name.
    std::string pattern = directory_of(path_) + "/." + file_name_of(path_) + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
      error = shown_name() + ": " + std::strerror(errno);
      return false;
    }
    temporary_ = pattern;
    // The mode a new file gets, not mkstemp's owner-only one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(fd, static_cast<mode_t>(0666 & ~mask));
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
      error = shown_name() + ": " + std::strerror(errno);
      ::close(fd);
      // file_ is still null here, so this only unlinks; the descriptor had no stream to close it.
      remove_temporary();
      return false;
    }
    target = file_;
  }
  writer_ = std::make_unique<platform::TextPdfWriter>(
      [this, target](std::string_view bytes) {
        // After one short write nothing more goes out, and errno is kept at once because later
        // calls may change it before commit() reports it.
        if (!write_failed_ && std::fwrite(bytes.data(), 1, bytes.size(), target) != bytes.size()) {
          write_failed_ = true;
          write_errno_ = errno;
        }
        return !write_failed_;
      },
      platform::PdfDocumentInfo{});
  if (!writer_->ok()) {
    error = shown_name() + ": " + writer_->error();
    writer_.reset();
    remove_temporary();
    return false;
  }
  return true;
}

void PdfFile::add_printout(int form_index, std::string_view cp437, std::string_view name_cp437) {
  if (writer_ == nullptr) return;
  if (form_index >= 0 && form_index < forms::kForms) forms_[form_index] = true;
  std::string name = platform::printer_text(name_cp437);
  // Names past kMostNames are kept too, since commit() counts them.
  if (!name.empty() && std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(std::move(name));
  const std::string text = platform::printer_text(cp437);
  for (const platform::PdfPage& page : platform::printout_pages(text)) writer_->add_page(page);
}

bool PdfFile::commit(std::string& error) {
  if (writer_ == nullptr) {
    error = shown_name() + ": the PDF was not begun";
    return false;
  }
  platform::PdfDocumentInfo info;
  for (int form = 0; form < forms::kForms; ++form) {
    if (!forms_[form]) continue;
    if (!info.title.empty()) info.title += ", ";
    info.title += forms::form_title(form);
  }
  for (size_t i = 0; i < names_.size() && i < kMostNames; ++i) {
    if (i > 0) info.author += "; ";
    info.author += names_[i];
  }
  // Eleven distinct names give the first eight and "; and 3 more".
  if (names_.size() > kMostNames) info.author += "; and " + std::to_string(names_.size() - kMostNames) + " more";
  writer_->set_info(info);

  const bool finished = writer_->finish();
  // Copied before the reset destroys the writer that holds it.
  const std::string why = writer_->error();
  writer_.reset();
  std::FILE* target = file_ != nullptr ? file_ : out_;
  bool written = finished && !write_failed_ && std::fflush(target) == 0;
  int saved_errno = write_failed_ ? write_errno_ : errno;
  if (file_ != nullptr) {
    // Synced before the rename, so that the final name does not appear ahead of its data.
    if (written && ::fsync(::fileno(file_)) != 0) {
      written = false;
      saved_errno = errno;
    }
    const int closed = std::fclose(file_);
    // Cleared even when the close failed, so that remove_temporary() does not close the stream
    // twice.
    file_ = nullptr;
    if (written && closed != 0) {
      written = false;
      saved_errno = errno;
    }
    if (written && std::rename(temporary_.c_str(), path_.c_str()) != 0) {
      written = false;
      saved_errno = errno;
    }
    // The temporary name no longer exists after the rename; emptying it leaves the destructor
    // nothing to unlink.
    if (written) temporary_.clear();
  }
  if (written) return true;
  remove_temporary();
  // The writer's own reason is used only when no write failed; otherwise the system's error tells
  // more.
  if (!finished && !write_failed_) {
    error = shown_name() + ": " + why;
  } else {
    error = shown_name() + ": cannot write the PDF: " + std::strerror(saved_errno != 0 ? saved_errno : EIO);
  }
  return false;
}

}  // namespace fiscora::batch
