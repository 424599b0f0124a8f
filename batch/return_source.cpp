#include "batch/return_source.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "batch/return_file_reader.h"
#include "platform/stop_signals.h"
#include "store/return_file_format.h"

namespace fiscora::batch {

namespace {

// What one read of a list or stream takes.
constexpr size_t kReadBytes = 64 * 1024;
// A name longer than any path the system takes is not kept whole.
constexpr size_t kMostNameBytes = 16 * 1024;
constexpr const char* kNameTooLong = "file name too long";
constexpr const char* kNameWithNul = "no such file";  // a NUL cannot be part of a file name
constexpr const char* kTooLarge = "too large";
// How often a wait for more of a list or stream looks for a stop request.
constexpr int kStopCheckMs = 200;

}  // namespace

ReturnSource::ReturnSource(std::vector<const char*> names) : names_(std::move(names)) {}

void ReturnSource::add_list(int fd, std::string list_name, bool nul_separated) {
  fd_ = fd;
  list_name_ = std::move(list_name);
  nul_separated_ = nul_separated;
  stream_ = false;
}

void ReturnSource::use_stream(int fd) {
  fd_ = fd;
  list_name_ = "standard input";
  stream_ = true;
}

bool ReturnSource::read_more() {
  if (at_end_) return false;
  // What was handed out goes when it is the larger part.
  if (pending_at_ > 0 && pending_at_ >= pending_.size() / 2) {
    pending_.erase(0, pending_at_);
    pending_at_ = 0;
  }
  // A stop asked for while a pipe or terminal has nothing to give ends
  // the reading: the signal does not interrupt the read itself.
  struct pollfd ready {fd_, POLLIN, 0};
  for (;;) {
    const int got = ::poll(&ready, 1, kStopCheckMs);
    if (got > 0 || (got < 0 && errno != EINTR)) break;  // readable, or the read says what is wrong
    if (platform::stop_requested() != 0) {
      at_end_ = true;
      return false;
    }
  }
  const size_t old = pending_.size();
  pending_.resize(old + kReadBytes);
  ssize_t n;
  do {
    n = ::read(fd_, pending_.data() + old, kReadBytes);
  } while (n < 0 && errno == EINTR);
  pending_.resize(old + static_cast<size_t>(std::max<ssize_t>(n, 0)));
  if (n > 0) return true;
  at_end_ = true;
  if (n < 0) failure_ = list_name_ + ": cannot be read: " + std::strerror(errno);
  return false;
}

void ReturnSource::add_named(ReturnBatch& batch, std::string_view name, const char* problem) {
  ReturnItem item;
  item.name_at = batch.bytes.size();
  item.name_size = name.size();
  item.problem = problem;
  batch.bytes.append(name);
  batch.bytes += '\0';
  batch.items.push_back(item);
}

bool ReturnSource::next_list_name(ReturnBatch& batch) {
  const char end_mark = nul_separated_ ? '\0' : '\n';
  for (;;) {
    size_t searched = 0;  // bytes after pending_at_ known to hold no end mark
    const char* found = nullptr;
    std::string cut;  // the start of a name too long to keep
    for (;;) {
      const size_t from = pending_at_ + searched;
      if (const void* at = std::memchr(pending_.data() + from, end_mark, pending_.size() - from)) {
        found = static_cast<const char*>(at);
        break;
      }
      searched = pending_.size() - pending_at_;
      if (searched > kMostNameBytes) {
        // Too long to be a name: what was read of it goes, the rest up to
        // its end mark is passed over.
        if (cut.empty()) cut.assign(pending_, pending_at_, 64);
        pending_at_ = pending_.size();
        searched = 0;
      }
      if (!read_more()) break;
    }
    const char* const start = pending_.data() + pending_at_;
    const size_t length = found != nullptr ? static_cast<size_t>(found - start) : pending_.size() - pending_at_;
    if (found == nullptr && length == 0 && cut.empty()) return false;  // the end of the list
    pending_at_ += length + (found != nullptr ? 1 : 0);
    if (!cut.empty()) {
      add_named(batch, cut, kNameTooLong);
      return true;
    }
    if (length == 0) continue;  // an empty line names nothing
    const std::string_view name(start, length);
    add_named(batch, name, name.find('\0') != std::string_view::npos ? kNameWithNul : nullptr);
    return true;
  }
}

bool ReturnSource::signature_line_at(size_t line) const {
  const std::string_view signature = store::kReturnSignature;
  const size_t after = line + signature.size();
  if (pending_.compare(line, signature.size(), signature) != 0) return false;
  return after == pending_.size() || pending_[after] == '\n' ||
         (pending_[after] == '\r' && (after + 1 == pending_.size() || pending_[after + 1] == '\n'));
}

bool ReturnSource::next_stream_return(ReturnBatch& batch) {
  const size_t signature_size = std::string_view(store::kReturnSignature).size();
  bool too_large = false;
  size_t boundary = std::string::npos;  // where the next return begins
  size_t searched = 0;                  // bytes after pending_at_ looked at
  for (;;) {
    // A line that is the signature alone begins the next return; the
    // current return's own first line is never looked at.
    size_t from = pending_at_ + searched;
    bool undecided = false;  // a line start too near the end of what was read
    for (;;) {
      const size_t feed = pending_.find('\n', from);
      if (feed == std::string::npos) {
        from = pending_.size();
        break;
      }
      if (!at_end_ && pending_.size() < feed + 1 + signature_size + 2) {
        from = feed;
        undecided = true;
        break;
      }
      if (signature_line_at(feed + 1)) {
        boundary = feed + 1;
        break;
      }
      from = feed + 1;
    }
    if (boundary != std::string::npos) break;
    searched = from - pending_at_;
    if (searched > kMaxReturnFileBytes) {
      // Too large for a return: its bytes go, the rest up to the next
      // return is passed over.
      too_large = true;
      pending_at_ = from;
      searched = 0;
    }
    if (!read_more()) {
      if (undecided) continue;  // at the end now: what was left undecided is decided
      break;
    }
  }
  const size_t end = boundary != std::string::npos ? boundary : pending_.size();
  if (end == pending_at_ && !too_large) return false;  // nothing is left
  if (end - pending_at_ > kMaxReturnFileBytes) too_large = true;  // all of it read in the end
  if (stream_count_ == 0 && !too_large &&
      pending_.find_first_not_of(" \t\r\n", pending_at_) >= end) {
    // Blank lines before the first return begin none.
    pending_at_ = end;
    return next_stream_return(batch);
  }
  ++stream_count_;
  const std::string label = "-:" + std::to_string(stream_count_);
  ReturnItem item;
  item.in_stream = true;
  item.name_at = batch.bytes.size();
  item.name_size = label.size();
  batch.bytes.append(label);
  batch.bytes += '\0';
  if (too_large) {
    item.problem = kTooLarge;
  } else {
    item.text_at = batch.bytes.size();
    item.text_size = end - pending_at_;
    batch.bytes.append(pending_, pending_at_, end - pending_at_);
  }
  pending_at_ = end;
  batch.items.push_back(item);
  return true;
}

bool ReturnSource::next(ReturnBatch& batch, size_t most, size_t most_bytes) {
  batch.clear();
  // The room a batch of a list or stream takes, at once: a string grown
  // step by step leaves its smaller buffers behind, touched.
  if (fd_ >= 0 && batch.bytes.capacity() < most_bytes) batch.bytes.reserve(most_bytes + (most_bytes >> 2));
  while (batch.items.size() < most && (batch.items.empty() || batch.bytes.size() < most_bytes)) {
    if (next_name_ < names_.size()) {
      ReturnItem item;
      item.outside_name = names_[next_name_++];
      batch.items.push_back(item);
      continue;
    }
    if (fd_ < 0) break;
    if (!(stream_ ? next_stream_return(batch) : next_list_name(batch))) {
      fd_ = -1;
      break;
    }
  }
  return !batch.items.empty();
}

}  // namespace fiscora::batch
