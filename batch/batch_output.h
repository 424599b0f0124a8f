// What the returns of one batch gave, in their order: output bytes (the
// listing or the printouts), messages for standard error between them, and
// for a PDF the printed forms with the taxpayers' names. One batch's
// output is made by one thread and written by another.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fiscora::batch {

class BatchOutput {
 public:
  struct Piece {
    enum Kind { kOutput, kMessage, kPdfForm };
    Kind kind = kOutput;
    int form = 0;         // kPdfForm: the form index
    size_t at = 0;        // kOutput and kPdfForm: in bytes(); kMessage: in notes()
    size_t size = 0;
    size_t name_at = 0;   // kPdfForm: the taxpayer's name (UTF-8) in notes()
    size_t name_size = 0;
  };

  void clear() {
    used_ = 0;
    flushed_ = 0;
    notes_.clear();
    pieces_.clear();
    stop_signal = 0;
  }

  // Room for `size` more bytes at the end of the output; commit() what
  // was written there. The buffer grows with what one batch needs and is
  // kept for the next.
  char* room(size_t size) {
    if (room_ - used_ < size) {
      const size_t larger = std::max(used_ + size, 2 * room_);
      auto bytes = std::make_unique_for_overwrite<char[]>(larger);
      if (used_ > 0) std::memcpy(bytes.get(), bytes_.get(), used_);
      bytes_ = std::move(bytes);
      room_ = larger;
    }
    return bytes_.get() + used_;
  }
  void commit(const char* end) { used_ = static_cast<size_t>(end - bytes_.get()); }

  // A message line for standard error after the output so far.
  void message(std::string_view text) {
    end_output();
    pieces_.push_back({Piece::kMessage, 0, notes_.size(), text.size(), 0, 0});
    notes_.append(text);
  }
  // The bytes since the last piece are a printed form for the PDF.
  void pdf_form(int form, std::string_view name_utf8) {
    pieces_.push_back({Piece::kPdfForm, form, flushed_, used_ - flushed_, notes_.size(), name_utf8.size()});
    notes_.append(name_utf8);
    flushed_ = used_;
  }
  // Closes the batch: the bytes since the last piece are output.
  void end_output() {
    if (used_ > flushed_) pieces_.push_back({Piece::kOutput, 0, flushed_, used_ - flushed_, 0, 0});
    flushed_ = used_;
  }

  const std::vector<Piece>& pieces() const { return pieces_; }
  std::string_view bytes(const Piece& p) const { return {bytes_.get() + p.at, p.size}; }
  std::string_view note(const Piece& p) const { return std::string_view(notes_).substr(p.at, p.size); }
  std::string_view name(const Piece& p) const { return std::string_view(notes_).substr(p.name_at, p.name_size); }

  int stop_signal = 0;  // a stop was asked for before the rest of the batch

 private:
  std::unique_ptr<char[]> bytes_;
  size_t room_ = 0;
  size_t used_ = 0;
  size_t flushed_ = 0;  // bytes already in pieces
  std::string notes_;
  std::vector<Piece> pieces_;
};

}  // namespace fiscora::batch
