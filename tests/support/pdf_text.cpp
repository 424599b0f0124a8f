/*
 * Reads printed PDFs back by running the poppler command line tools and parsing what they print.
 * For the page text, each word box is turned into a line and a column, its characters go into a
 * sorted grid of cells, and the grid is written out with blanks and line ends filled in. A plain
 * printout is brought into the same form, so that the two can be compared as strings. The font and
 * document queries pick lines out of the tool output. Every path is quoted before it goes into a
 * shell command.
 */
#include "tests/support/pdf_text.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "platform/pdf/text_pdf.h"

namespace fiscora::testing {

namespace {

std::string shell_quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Appends to `output` and keeps what was read even when the command fails, which lets the caller
// use it as the error text. A non-zero exit status counts as failure.
bool run_command(const std::string& command, std::string& output) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  return ::pclose(pipe) == 0;
}

std::string attribute(std::string_view tag, std::string_view name) {
  // The blank in front keeps the name from matching the end of a longer attribute name.
  const std::string key = " " + std::string(name) + "=\"";
  const size_t at = tag.find(key);
  if (at == std::string_view::npos) return {};
  const size_t start = at + key.size();
  const size_t end = tag.find('"', start);
  return std::string(tag.substr(start, end - start));
}

// Decodes in one pass and does not look at its own output again, so "&amp;lt;" becomes "&lt;" and
// not "<". An entity outside the table is kept as it stands.
std::string unescaped(std::string_view text) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&#39;", '\''}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, c] : kEntities) {
        if (text.substr(i, entity.size()) == entity) {
          out += c;
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// The UTF-8 characters of a text, one string each.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (char c : text) {
    // Bytes of the form 10xxxxxx continue a character, so the two bytes C3 A9 stay together as one
    // string and take one column.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !out.empty()) {
      out.back() += c;
    } else {
      out.emplace_back(1, c);
    }
  }
  return out;
}

using Cells = std::map<int, std::map<int, std::string>>;  // line -> column -> character

std::string page_text(const Cells& cells) {
  std::string out;
  int line = 0;
  for (const auto& [row, columns] : cells) {
    for (; line < row; ++line) out += '\n';
    int col = 0;
    for (const auto& [c, ch] : columns) {
      for (; col < c; ++col) out += ' ';
      out += ch;
      ++col;
    }
  }
  if (!cells.empty()) out += '\n';
  return out;
}

}  // namespace

std::string normalized_printout(std::string_view utf8) {
  std::string out;
  for (const platform::PdfPage& page : platform::printout_pages(utf8)) {
    size_t last = page.size();
    while (last > 0 && page[last - 1].find_first_not_of(' ') == std::string_view::npos) --last;
    for (size_t i = 0; i < last; ++i) {
      std::string_view line = page[i];
      // For a line of blanks the search gives npos, and adding 1 wraps to 0, which leaves an empty
      // line.
      line = line.substr(0, line.find_last_not_of(' ') + 1);
      out.append(line);
      out += '\n';
    }
    out += '\f';
  }
  return out;
}

bool rebuild_pdf_text(const std::string& pdf_path, std::string& text, std::string& error) {
  std::string xml;
  // Error output is sent into the same pipe, so a failure message from the tool ends up in
  // `error`.
  if (!run_command("pdftotext -bbox " + shell_quoted(pdf_path) + " - 2>&1", xml)) {
    error = "pdftotext failed: " + xml;
    return false;
  }
  text.clear();
  Cells cells;
  bool in_page = false;
  size_t pos = 0;
  while ((pos = xml.find('<', pos)) != std::string::npos) {
    const size_t close = xml.find('>', pos);
    if (close == std::string::npos) break;
    const std::string_view tag(xml.data() + pos, close - pos + 1);
    if (tag.starts_with("<page ")) {
      in_page = true;
      cells.clear();
    } else if (tag == "</page>") {
      // The page is written only when its end tag comes, as words may arrive in any order. After
      // an error `text` holds the pages finished before it.
      text += page_text(cells);
      text += '\f';
      in_page = false;
    } else if (tag.starts_with("<word ") && in_page) {
      const size_t end = xml.find("</word>", close);
      if (end == std::string::npos) {
        error = "a word without its end";
        return false;
      }
      const double x_min = std::stod(attribute(tag, "xMin"));
      const double y_min = std::stod(attribute(tag, "yMin"));
      const double y_max = std::stod(attribute(tag, "yMax"));
      const int line = static_cast<int>(std::floor(((y_min + y_max) / 2 - platform::kPdfMargin) / platform::kPdfLinePitch));
      // The left edge lies on a cell border, so it is rounded to the nearest one: 6.98 cells gives
      // column 7. The characters of the word then take one column each.
      int col = static_cast<int>(std::lround((x_min - platform::kPdfMargin) / platform::kPdfCellWidth));
      for (const std::string& ch : characters(unescaped(std::string_view(xml).substr(close + 1, end - close - 1)))) {
        std::string& cell = cells[line][col++];
        // A filled cell means that printed text overlaps, which is reported instead of
        // overwritten. `col` has already moved on, hence the col - 1 in the message.
        if (!cell.empty()) {
          error = "two characters at line " + std::to_string(line) + " column " + std::to_string(col - 1);
          return false;
        }
        cell = ch;
      }
      pos = end;
    }
    pos = close + 1;
  }
  return true;
}

std::vector<std::string> pdf_font_lines(const std::string& pdf_path) {
  std::string output;
  std::vector<std::string> lines;
  if (!run_command("pdffonts " + shell_quoted(pdf_path) + " 2>/dev/null", output)) return lines;
  size_t pos = 0;
  for (int skipped = 0; pos < output.size();) {
    size_t end = output.find('\n', pos);
    // A last line without a line end is still taken.
    if (end == std::string::npos) end = output.size();
    if (skipped < 2) {
      ++skipped;
    } else {
      lines.push_back(output.substr(pos, end - pos));
    }
    pos = end + 1;
  }
  return lines;
}

std::string pdf_info(const std::string& pdf_path, const std::string& key) {
  std::string output;
  if (!run_command("pdfinfo " + shell_quoted(pdf_path) + " 2>/dev/null", output)) return {};
  // The colon makes the key match as a whole, so "Page" does not find the "Pages:" line.
  const std::string prefix = key + ":";
  size_t pos = 0;
  while (pos < output.size()) {
    size_t end = output.find('\n', pos);
    if (end == std::string::npos) end = output.size();
    const std::string_view line(output.data() + pos, end - pos);
    if (line.starts_with(prefix)) {
      const size_t value = line.find_first_not_of(' ', prefix.size());
      return value == std::string_view::npos ? std::string() : std::string(line.substr(value));
    }
    pos = end + 1;
  }
  return {};
}

}  // namespace fiscora::testing
