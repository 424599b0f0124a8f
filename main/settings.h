// Settings fixed when the program is built.
#pragma once

#ifndef FISCORA_PACKAGE_PASSWORD
#define FISCORA_PACKAGE_PASSWORD "QMRD"
#endif

namespace fiscora::app {

inline constexpr const char* kFormPackage = "form.pak";
inline constexpr const char* kPackagePassword = FISCORA_PACKAGE_PASSWORD;
// The start-up log, in the run's working directory.
inline constexpr const char* kStartupLog = "fscorao.tmp";
// What print commands write to their standard output and error, in the
// run's private directory.
inline constexpr const char* kPrintLog = "print.log";

// Section definition files, by section number.
inline constexpr const char* kSectionFiles[5] = {"pform.tmp", "iform.tmp", "cform.tmp", "dform.tmp", "tform.tmp"};

// The files the form package delivers: the section definition files and
// the return form templates, exactly so named.
inline constexpr const char* kDeliveredFiles[] = {"pform.tmp",    "iform.tmp",    "cform.tmp",    "dform.tmp",
                                                  "tform.tmp",    "F104092.TMP",  "SCHEDA92.TMP", "SCHEDB92.TMP",
                                                  "SCHEDD92.TMP", "WORKSH92.TMP", "SCHDSE92.TMP", "SCHEIC92.TMP",
                                                  "F625192.TMP"};

}  // namespace fiscora::app
