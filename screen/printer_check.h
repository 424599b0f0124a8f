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
// window; the caller's window and text position are kept.
int printer_check(Toolkit& tk);

// Shown above the not-ready message while no printer is set up at all.
inline constexpr const char* kNoPrinterHint = " No lp found: set FISCORA_PRINTER to a file name or to |command ";

// Ends the print job. A failed one is reported on the message line as
// " *** Printing failed: <reason> *** " until the next key, a job the
// printer made a file of (a PDF) as " *** Printed to <file> *** ", then
// `help_line` comes back; the caller's drawing state is kept. False when
// such a message stands.
bool end_print_job(Toolkit& tk, std::string_view help_line);

// The message for a job written to `file`, at most 74 characters: the
// path when it fits, else its file name, else the file name's end; bytes
// that are not printable ASCII shown as "?".
std::string printed_to_message(std::string_view file);

}  // namespace fiscora::screen
