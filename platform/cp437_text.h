// Code page 437 text as UTF-8 for printouts and documents: every byte as
// the glyph the screen shows for it, so that a control byte in a return's
// texts (form feed, carriage return, escape, delete ...) prints as the
// same stand-in the screen shows, never as a control. Line feeds and form
// feeds that end lines and pages are the printout's own and are added by
// whoever lays the printout out, not by this conversion.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fiscora::platform {

// The most UTF-8 bytes `cp437_bytes` bytes of code page 437 become.
inline constexpr std::size_t cp437_utf8_bound(std::size_t cp437_bytes) { return 3 * cp437_bytes; }

// Writes `cp437` as UTF-8 at `out`, which has room for
// cp437_utf8_bound(cp437.size()) bytes; returns the end of what it wrote.
// Byte 0 becomes a blank.
char* put_cp437_as_utf8(std::string_view cp437, char* out);

// The same appended to `out`.
void append_cp437_as_utf8(std::string_view cp437, std::string& out);
std::string cp437_as_utf8(std::string_view cp437);

// The bytes that end lines and pages in a code page 437 printout on its
// way to the printer (see printer_text): line feed, carriage return, form
// feed.
inline constexpr bool is_line_control(char c) { return c == '\n' || c == '\r' || c == '\f'; }

// Appends a line's text to a code page 437 printout with every line
// control in it marked as text (a NUL before it), so that the printer
// shows its glyph instead of ending a line or page there.
void append_marking_line_controls(std::string_view text, std::string& out);

}  // namespace fiscora::platform
