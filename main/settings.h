// Settings fixed when the program is built.
#pragma once

#ifndef FISCORA_PACKAGE_PASSWORD
#define FISCORA_PACKAGE_PASSWORD "QMRD"
#endif

namespace fiscora::app {

inline constexpr const char* kFormPackage = "form.pak";
inline constexpr const char* kFormPackagePath = "./form.pak";
inline constexpr const char* kPackagePassword = FISCORA_PACKAGE_PASSWORD;
inline constexpr const char* kStartupLog = "fscorao.tmp";

// Section definition files, by section number.
inline constexpr const char* kSectionFiles[5] = {"pform.tmp", "iform.tmp", "cform.tmp", "dform.tmp", "tform.tmp"};

// Everything a run puts into the current directory: the start-up log and
// the nine files the form package delivers.
inline constexpr const char* kUnpackedFiles[] = {"fscorao.tmp", "pform.tmp",    "iform.tmp",    "cform.tmp",
                                                 "dform.tmp",   "tform.tmp",    "F104092.TMP",  "SCHEDA92.TMP",
                                                 "SCHEDB92.TMP", "SCHEDD92.TMP"};

}  // namespace fiscora::app
