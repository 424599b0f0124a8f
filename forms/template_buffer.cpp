#include "forms/template_buffer.h"

#include <cstdio>
#include <cstring>

namespace fiscora::forms {

void TemplateBuffer::clear() {
  for (auto& slot : slots) {
    slot.fill(' ');
    slot[kSlotChars] = '\0';
  }
  line_count = 0;
}

std::string_view TemplateBuffer::line(int l) const {
  if (l < 0 || l >= kTemplateSlots) return {};
  const auto& slot = slots[static_cast<size_t>(l)];
  return {slot.data(), strnlen(slot.data(), kSlotBytes)};
}

bool TemplateBuffer::append_line() {
  if (line_count >= kTemplateSlots) return false;
  auto& slot = slots[static_cast<size_t>(line_count)];
  slot.fill(' ');
  slot[kAppendedLineChars] = '\0';
  slot[kAppendedLineChars + 1] = '\0';
  ++line_count;
  return true;
}

char TemplateBuffer::at(int l, int col) const {
  const std::string_view text = line(l);
  if (col < 0 || col >= static_cast<int>(text.size())) return '\0';
  return text[static_cast<size_t>(col)];
}

int load_template_text(std::string_view text, TemplateBuffer& buffer) {
  // Slots beyond the lines read stay blank, so that nothing of a form read
  // before shows through.
  buffer.clear();
  size_t pos = 0;
  int count = 0;
  for (int i = 0; i < kTemplateSlots && pos < text.size(); ++i) {
    // One read: up to 79 characters, the line feed included; a carriage
    // return right before a line feed is not part of the line.
    std::array<char, kReadChars> read{};
    int n = 0;
    bool line_end = false;
    while (n < kReadChars && pos < text.size()) {
      const char c = text[pos++];
      if (c == '\r' && pos < text.size() && text[pos] == '\n') continue;
      read[static_cast<size_t>(n++)] = c;
      if (c == '\n') {
        line_end = true;
        break;
      }
    }
    if (n == 0) break;
    // A line longer than a read goes on in the next slot; a line feed split
    // off that way gives a blank slot.
    if (read[0] != '\n') {
      const int length = line_end ? n - 1 : n;
      auto& slot = buffer.slots[static_cast<size_t>(i)];
      for (int k = 0; k < length; ++k) {
        const char c = read[static_cast<size_t>(k)];
        slot[static_cast<size_t>(k)] = c == '\0' ? ' ' : c;
      }
    }
    ++count;
    if (n >= 2 && read[0] == kMarkerChar && read[1] == kMarkerChar) break;
  }
  buffer.line_count = static_cast<int16_t>(count);
  return count;
}

int load_template_file(const char* path, TemplateBuffer& buffer) {
  buffer.clear();
  std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) return -1;
  std::array<char, kMaxTemplateFileBytes> text;
  const size_t size = std::fread(text.data(), 1, text.size(), file);
  std::fclose(file);
  return load_template_text(std::string_view(text.data(), size), buffer);
}

}  // namespace fiscora::forms
