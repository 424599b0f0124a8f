// Reading printed PDFs back in tests: the words poppler's pdftotext -bbox
// finds, put back at the line and column their coordinates give, and the
// fonts pdffonts lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fiscora::testing {

// The text of every page of `pdf_path` rebuilt from the word boxes, pages
// ended by form feeds, in the form normalized_printout gives. False with
// `error` set when pdftotext cannot run or its output cannot be read.
bool rebuild_pdf_text(const std::string& pdf_path, std::string& text, std::string& error);

// A UTF-8 printout as the rebuilding can give it back: every page ended by
// a form feed (a last page without one gets one), blanks at the end of a
// line and empty lines at the end of a page left out.
std::string normalized_printout(std::string_view utf8);

// The lines of `pdffonts pdf_path` after its two heading lines, or an
// empty list when it cannot run.
std::vector<std::string> pdf_font_lines(const std::string& pdf_path);

// The value of `key` ("Title", "Author", "Creator", "Pages") in the output
// of `pdfinfo pdf_path`, or "" when there is none.
std::string pdf_info(const std::string& pdf_path, const std::string& key);

}  // namespace fiscora::testing
