// The returns of one fiscora-forms run, in their order, handed out in
// batches: files named on the command line, files named in a list (a file
// or standard input, one name a line or NUL-separated), or a stream of
// return texts on standard input, each beginning at its signature line.
// Only what a batch holds is in memory: lists and streams are read as the
// batches are made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fiscora::batch {

// One return of a batch.
struct ReturnItem {
  const char* outside_name = nullptr;  // a name from the command line, or nullptr
  size_t name_at = 0;                  // else the name (or "-:N") in the batch's bytes, NUL-ended
  size_t name_size = 0;
  size_t text_at = 0;  // a return from the stream: its text in the batch's bytes
  size_t text_size = 0;
  bool in_stream = false;
  const char* problem = nullptr;  // set when the source already knows the return cannot be read
};

struct ReturnBatch {
  std::string bytes;
  std::vector<ReturnItem> items;

  void clear() {
    bytes.clear();
    items.clear();
  }
  // The name that the listing and the messages show, NUL-ended (for a
  // name from a list that holds a NUL, the part before it).
  const char* name(const ReturnItem& item) const {
    return item.outside_name != nullptr ? item.outside_name : bytes.data() + item.name_at;
  }
  // The whole name as given.
  std::string_view whole_name(const ReturnItem& item) const {
    return item.outside_name != nullptr ? std::string_view(item.outside_name)
                                        : std::string_view(bytes.data() + item.name_at, item.name_size);
  }
  std::string_view text(const ReturnItem& item) const { return {bytes.data() + item.text_at, item.text_size}; }
};

class ReturnSource {
 public:
  // The names on the command line come first, then those of the list.
  explicit ReturnSource(std::vector<const char*> names);
  // Names read from descriptor `fd` too (standard input or an opened
  // list), one a line or, with `nul_separated`, ended by NUL bytes.
  void add_list(int fd, std::string list_name, bool nul_separated);
  // The returns are the texts on descriptor `fd`, not files.
  void use_stream(int fd);

  // The next batch: at most `most` returns and, beyond the first, about
  // `most_bytes` of names and texts. False when no return is left.
  bool next(ReturnBatch& batch, size_t most, size_t most_bytes);
  // Why the list or stream could not be read to its end ("" when it was),
  // to be said after the returns read before.
  const std::string& failure() const { return failure_; }

 private:
  bool next_list_name(ReturnBatch& batch);
  bool next_stream_return(ReturnBatch& batch);
  // True when the line at `line` of pending_ is the signature alone.
  bool signature_line_at(size_t line) const;
  // Reads more of `fd_` into `pending_`; false at the end or on a failure.
  bool read_more();
  void add_named(ReturnBatch& batch, std::string_view name, const char* problem);

  std::vector<const char*> names_;
  size_t next_name_ = 0;
  int fd_ = -1;
  bool stream_ = false;
  bool nul_separated_ = false;
  std::string list_name_;
  std::string pending_;    // read from fd_ and not yet handed out
  size_t pending_at_ = 0;  // where the unhanded part of pending_ begins
  bool at_end_ = false;
  uint64_t stream_count_ = 0;
  std::string failure_;
};

}  // namespace fiscora::batch
