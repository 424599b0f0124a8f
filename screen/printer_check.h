// Making sure the printer can take output before and while printing.
#pragma once

#include <cstdint>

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

}  // namespace fiscora::screen
