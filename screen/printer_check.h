// Making sure the printer can take output before and while printing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/toolkit.h"

namespace fiscora::screen {

inline constexpr const char* kPrinterNotReadyMessage = " **** Printer not on line, press a key when ready *** ";

// True for a status byte of a printer that can print: selected and not
// busy, without time-out, I/O error or paper-out.
constexpr bool printer_ready(uint8_t status) { return (status & 0x29) == 0 && (status & 0x90) == 0x90; }

// Waits until the printer is ready: 0 then, or -1 when the user gave up
// with Escape at the not-ready message. Every status query is preceded by
// a short pause. The message goes to the message line of the standard text
// window and names the reason when the printer gives one; the caller's
// window and text position are kept.
int printer_check(Toolkit& tk);

// The not-ready message: the reason with the keys, or, without a reason,
// kPrinterNotReadyMessage. It fits the message line.
std::string printer_not_ready_message(std::string_view problem);

// Shown once the user gave up while no printer is set up at all, until a key.
inline constexpr const char* kNoPrinterHint = " No lp: set FISCORA_PRINTER=FILE or |command ";

inline constexpr const char* kPrintCancelledMessage = " *** Print job cancelled *** ";

// Ends the print job and says on the message line, until the next key,
// how it ended: " *** Printed to <file> *** " (a file that collects jobs,
// or a PDF), " *** Sent to lp *** ", " *** Sent to the print command *** ",
// kPrintCancelledMessage, or that and why it failed; then `help_line`
// comes back. The caller's drawing state is kept. False when such a
// message stands; true when the printer said nothing of the job.
bool end_print_job(Toolkit& tk, std::string_view help_line);

// The message for a job written to `file`, at most 74 characters: the
// path when it fits (under `home`, as "~/..."), else its file name, else
// the file name's end; bytes that are not printable ASCII shown as "?".
std::string printed_to_message(std::string_view file, std::string_view home = {});

// The message for a failed job, at most 76 characters.
std::string print_failed_message(const platform::PrintOutcome& outcome);

}  // namespace fiscora::screen
