// The state of one run of the program: the toolkit's drawing and input
// state, the field store and the main program's own values.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "entry/field_being_typed.h"
#include "platform/form_package_location.h"
#include "screen/popup_menu.h"
#include "screen/toolkit.h"
#include "store/field_store.h"
#include "store/recovery.h"
#include "store/return_file.h"
#include "tax/computation_results.h"

namespace fiscora::app {

inline constexpr int kSelectionQuit = 6;
inline constexpr int kSelectionForms = 5;
inline constexpr int kMainMenuEntries = 8;

struct MainState {
  int16_t current_selection = 0;
  char existing_file_answer = 'n';
  // The return named on the command line: read at the first choice as if
  // the existing data file question had been answered 'y' and the name
  // typed. Empty when none was named.
  std::string named_file;
  uint16_t dispatch_count = 0;
  // The form package delivered its files: from then on the entries are kept
  // in a recovery file when the run is ended from outside.
  bool package_run = false;
  // The run's private directory (made with mkdtemp under TMPDIR, mode 0700):
  // the form package is unpacked there, the start-up log is written there,
  // and the whole directory is removed when the run ends. Empty until made.
  std::string work_dir;
  // Where the form package is looked for; the program's entry point sets
  // the running program's places (by default none).
  platform::PackageLookup package_lookup;
  // Where recovery files go when the working directory cannot take them;
  // the program's entry point sets those of its environment.
  store::RecoveryPlaces recovery_places;
  // The recovery file whose entries were read at start ("" for none): it
  // is removed once they are saved.
  std::string recovery_read;
  // The process's exit status, and what is written to standard error once
  // the terminal is given back: why the start-up failed.
  int exit_status = 0;
  std::string exit_report;
  std::array<screen::MenuItem, kMainMenuEntries> main_menu{};
};

struct Program {
  explicit Program(platform::Console& console) : ui(console) {}
  screen::Toolkit ui;
  store::FieldStore store;
  store::ReturnFileState return_file;
  tax::ComputationResults results;
  // The field whose value the section editor is reading, if any.
  entry::FieldBeingTyped typing;
  MainState main;
};

}  // namespace fiscora::app
