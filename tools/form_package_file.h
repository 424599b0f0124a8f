// The form package file read into memory: the files it carries, taken
// from the package contents (form_package_contents.h) without running or
// unpacking anything. The screen program and fiscora-forms read it alike.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tools/form_package_contents.h"

namespace fiscora::pak {

class FormPackage {
 public:
  // Reads the package at `path`, checking what it is on the descriptor
  // that is read, so the file checked is the file read. With
  // `owned_files_only` a file that belongs to another user than this one
  // and root, that any user may change, or that the members of a group
  // other than its owner's own private group may change, is refused. False with `error`
  // set ("PATH: reason") when it cannot be read, is refused, is no form
  // package or is damaged, or `password` does not open it.
  bool open(const std::string& path, std::string_view password, std::string& error, bool owned_files_only = false);
  // What follows the package's name in an `error` that open() set for
  // `path` (": reason" or " reason"), for a caller that names the package
  // its own way.
  static std::string_view reason_after(std::string_view error, std::string_view path);
  // The bytes of the carried file `name` (exact case); false when it
  // carries none.
  bool file(std::string_view name, std::string_view& text) const;

 private:
  std::string image_;
  std::unique_ptr<PackageContents> contents_ = std::make_unique<PackageContents>();
};

}  // namespace fiscora::pak
