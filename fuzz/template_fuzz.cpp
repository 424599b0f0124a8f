// Fuzz target: any text as a return form template, read into the template
// line buffer, filled in by one of the four fill-ins from a return built
// out of the input, and printed. Whatever the template and the return
// hold, every slot must keep its 79 characters and terminator, the line
// count must stay within the slots, and the printout must be whole.
//
// Input: byte 0 picks the form (bits 0-1) and the field definitions
// (bit 2: the delivered section definition files, or wide synthetic pages
// shaped by bits 3-4); byte 1 is the number n of value bytes that follow;
// then n value bytes (the computed results and the field store values);
// the rest is the template text.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "forms/form_printing.h"
#include "forms/printout_title.h"
#include "forms/form_table.h"
#include "forms/template_buffer.h"
#include "store/definition_loader.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

using namespace fiscora;
using forms::kSlotChars;
using forms::kTemplateSlots;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// The value bytes, read one at a time; 0 once they are used up.
struct ByteReader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  uint8_t next() { return pos < size ? data[pos++] : 0; }
  bool empty() const { return pos >= size; }
};

// The pages of the delivered section definition files.
std::unique_ptr<store::FieldStore> delivered_store() {
  auto s = std::make_unique<store::FieldStore>();
  static constexpr const char* kFiles[] = {"pform.tmp", "iform.tmp", "cform.tmp", "dform.tmp", "tform.tmp"};
  for (int section = 0; section < store::kSections; ++section) {
    const std::string path = std::string(FISCORA_DATA_DIR) + "/" + kFiles[section];
    store::load_section_definition_file(*s, path.c_str(), section);
  }
  return s;
}

// Pages of `fields` fields of `length` characters each, filling the copy
// block: texts far wider than any placement.
std::unique_ptr<store::FieldStore> wide_store(int fields, int length) {
  auto s = std::make_unique<store::FieldStore>();
  for (auto& def : s->definitions)
    for (int p = 0; p < store::kMaxPages; ++p) {
      for (int f = 0; f < fields; ++f) {
        def.length[p][f] = static_cast<int16_t>(length);
        def.offset[p][f] = static_cast<int16_t>(f * (length + 1));
      }
      def.offset[p][fields] = static_cast<int16_t>(fields * (length + 1));
      def.field_count[p] = static_cast<int16_t>(fields);
    }
  return s;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::array<double, 24> kAmounts{
    0.0,      -0.0,       5.0,        -5.0,    0.004,  -0.004, 999'999.99, -999'999.99,
    3600.0,   -3000.0,    99'999'999.99, -9'999'999.99, 999'999'999.99, -99'999'999.99, 1e12, -1e12,
    1e15,     -1e15,      1e300,      -1e300,  kInf,   -kInf,  std::numeric_limits<double>::quiet_NaN(), 4.9e-324,
};
constexpr std::array<int16_t, 8> kCounts{0, 1, 4, 99, 100, -1, 32767, -32768};

void fill_results(ByteReader& in, tax::ComputationResults& r) {
  r = tax::ComputationResults{};
  r.filing_status = static_cast<int16_t>(static_cast<int8_t>(in.next()));
  // Up to 12 characters: a number without its terminator too.
  const size_t ssn = in.next() % (r.taxpayer_ssn.size() + 1);
  r.taxpayer_ssn.fill('\0');
  for (size_t i = 0; i < ssn; ++i) r.taxpayer_ssn[i] = static_cast<char>(in.next());
  for (auto& m : r.line33_marks) m = {static_cast<char>(in.next()), '\0'};
  for (auto& m : r.tax_method_marks) m = {static_cast<char>(in.next()), '\0'};
  for (auto& m : r.additional_tax_marks) m = {static_cast<char>(in.next()), '\0'};
  r.withholding_1099_mark = {static_cast<char>(in.next()), '\0'};
  r.age_blind_box_count = kCounts[in.next() % kCounts.size()];
  for (auto& c : r.exemption_counts) c = kCounts[in.next() % kCounts.size()];
  // Every amount from the table, walked with a start and a step.
  const size_t base = in.next();
  const size_t step = in.next();
  size_t i = 0;
  const auto amounts = [&](auto& lines) {
    for (double& v : lines) v = kAmounts[(base + step * i++) % kAmounts.size()];
  };
  amounts(r.income_lines);
  amounts(r.schedule_b_lines);
  amounts(r.schedule_d_lines);
  amounts(r.schedule_a_lines);
  amounts(r.tax_lines);
  amounts(r.eic_lines);
  amounts(r.amt_lines);
  // Any rows and counts: the Schedule EIC fill-in lists rows 1 to 8 only.
  for (auto& row : r.eic_children) row = static_cast<int16_t>(static_cast<int8_t>(in.next()));
  r.eic_child_count = kCounts[in.next() % kCounts.size()];
  r.eic_outcome = static_cast<int16_t>(static_cast<int8_t>(in.next()));
}

constexpr int kPatterns = 4;

// Pattern 1: every field at its full length ("9"s in amount fields, "W"s
// elsewhere); 2: every field "99" (a value the forms leave out); 3: as 1,
// but led by "*" (interest and transactions marked so are treated apart);
// 0: an empty store.
void set_pattern(store::FieldStore& s, int pattern) {
  s.clear_values();
  if (pattern == 0) return;
  std::array<char, store::kCopyBlockBytes> text{};
  for (int section = 0; section < store::kSections; ++section) {
    const store::SectionDefinition& def = s.definitions[static_cast<size_t>(section)];
    for (int page = 0; page < store::kPagesPerSection[static_cast<size_t>(section)]; ++page)
      for (int f = 0; f < def.field_count[static_cast<size_t>(page)]; ++f) {
        const size_t length = std::min<size_t>(static_cast<size_t>(std::max<int16_t>(def.length[page][f], 0)), text.size());
        std::string_view value;
        if (pattern == 2) {
          value = "99";
        } else {
          std::fill_n(text.begin(), length, def.type[page][f] == store::kAmount ? '9' : 'W');
          if (pattern == 3 && length > 0) text[0] = '*';
          value = std::string_view(text.data(), length);
        }
        for (int person = 0; person < store::kPersonsPerSection[static_cast<size_t>(section)]; ++person)
          for (int copy = 0; copy < store::kCopiesPerSection[static_cast<size_t>(section)]; ++copy)
            store::set_value(s, section, page, person, copy, f, value);
      }
  }
}

// One set of field definitions with the values of each pattern, set once,
// and a working copy per pattern that an input changes in a few pages only:
// those pages are set back before the next input, not the whole store.
struct Definitions {
  std::array<std::unique_ptr<store::FieldStore>, kPatterns> patterns{};
  std::array<std::unique_ptr<store::FieldStore>, kPatterns> work{};
  std::array<std::array<uint16_t, store::kSections>, kPatterns> changed_pages{};

  explicit Definitions(const store::FieldStore& defined) {
    for (size_t p = 0; p < kPatterns; ++p) {
      patterns[p] = std::make_unique<store::FieldStore>(defined);
      set_pattern(*patterns[p], static_cast<int>(p));
      work[p] = std::make_unique<store::FieldStore>(*patterns[p]);
    }
  }

  // The working copy of a pattern as the pattern set it.
  store::FieldStore& fresh(size_t p) {
    for (int section = 0; section < store::kSections; ++section) {
      const uint16_t pages = changed_pages[p][static_cast<size_t>(section)];
      for (int page = 0; pages != 0 && page < store::kMaxPages; ++page) {
        if ((pages & (1u << page)) == 0) continue;
        const size_t at = static_cast<size_t>(page * store::page_block_bytes(section));
        std::memcpy(work[p]->buffer(section) + at, patterns[p]->buffer(section) + at,
                    static_cast<size_t>(store::page_block_bytes(section)));
      }
      changed_pages[p][static_cast<size_t>(section)] = 0;
    }
    return *work[p];
  }
};

// The values of a pattern, then single values from the input: section,
// page, person, copy, field, length, text. Returns the store to fill in from.
const store::FieldStore& fill_store(ByteReader& in, Definitions& defs) {
  const size_t pattern = in.next() % kPatterns;
  store::FieldStore& s = defs.fresh(pattern);
  while (!in.empty()) {
    const int section = in.next() % store::kSections;
    const int page = in.next() % store::kMaxPages;
    const int person = in.next() % 2;
    const int copy = in.next() % 14;
    const int f = in.next() % (store::kMaxFields + 1);
    const size_t length = std::min<size_t>(in.next(), in.size - in.pos);
    if (store::valid_coordinates(s, section, page, person, copy, f)) {
      auto& pages = defs.changed_pages[pattern][static_cast<size_t>(section)];
      pages = static_cast<uint16_t>(pages | (1u << page));
    }
    store::set_value(s, section, page, person, copy, f,
                     std::string_view(reinterpret_cast<const char*>(in.data + in.pos), length));
    in.pos += length;
  }
  return s;
}

// Every slot: 79 characters without a terminator among them (a sheet line
// ends one earlier), then the terminator.
void check_slots(const forms::TemplateBuffer& b) {
  check(b.line_count >= 0 && b.line_count <= kTemplateSlots);
  for (const auto& slot : b.slots) {
    check(slot[kSlotChars] == '\0');
    check(std::memchr(slot.data(), '\0', kSlotChars - 1) == nullptr);
  }
}

// The last line each fill-in writes on; an end mark below it stays last.
constexpr std::array<int, forms::kForms> kLastPlacementLine{204, 90, 77, 301, 7, 35, 63, 71};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static Definitions delivered(*delivered_store());
  static constexpr int kWideShapes[4][2] = {{30, 9}, {16, 17}, {4, 74}, {2, 149}};
  static std::array<std::unique_ptr<Definitions>, 4> wide{};
  static auto results = std::make_unique<tax::ComputationResults>();
  static auto blank = std::make_unique<forms::TemplateBuffer>();
  static auto filled = std::make_unique<forms::TemplateBuffer>();
  static auto highlights = std::make_unique<forms::HighlightTable>();

  // Bits 0-1 and 5 choose the form: the four schedules, then the
  // Worksheets form, Schedule SE, Schedule EIC and Form 6251.
  int form = data[0] & 3;
  if ((data[0] & 0x20) != 0 && form + 4 < forms::kForms) form += 4;
  Definitions* defs = &delivered;
  if ((data[0] & 4) != 0) {
    auto& shaped = wide[static_cast<size_t>((data[0] >> 3) & 3)];
    const int* shape = kWideShapes[(data[0] >> 3) & 3];
    if (!shaped) shaped = std::make_unique<Definitions>(*wide_store(shape[0], shape[1]));
    defs = shaped.get();
  }
  const size_t values = std::min<size_t>(data[1], size - 2);
  ByteReader in{data + 2, values};
  fill_results(in, *results);
  const store::FieldStore& s = fill_store(in, *defs);
  const std::string_view text(reinterpret_cast<const char*>(data + 2 + values), size - 2 - values);

  const int count = forms::load_template_text(text, *blank);
  check(count == blank->line_count);
  check_slots(*blank);
  check(static_cast<size_t>(count) <= text.size());

  *filled = *blank;
  const forms::FormEntry& entry = forms::kFormTable[static_cast<size_t>(form)];
  check(entry.fill_in(s, *results, *filled, *highlights) == 0);
  check_slots(*filled);
  check(filled->line_count >= blank->line_count);
  // Schedule A appends its sheets, the Worksheets form its sections,
  // Schedule SE a second person's copy.
  if (form != 1 && form != forms::kWorksheetsForm && form != forms::kScheduleSEForm) {
    check(filled->line_count == blank->line_count);
  }
  const int end = count - 1;
  if (end > kLastPlacementLine[static_cast<size_t>(form)] && blank->is_end_mark(end))
    check(filled->is_end_mark(filled->line_count - 1));
  check(highlights->count >= 0 && highlights->count <= forms::kMaxHighlightAreas);
  for (int i = 0; i < highlights->count; ++i) {
    const forms::HighlightArea& a = highlights->areas[static_cast<size_t>(i)];
    check(a.line >= 0 && a.line < kTemplateSlots);
    check(a.col >= 1 && a.width >= 1 && a.col + a.width <= kSlotChars);
  }

  // The printout: a NUL only as the mark before a line feed, carriage
  // return or form feed that stands in a line's text, at most a page
  // break's worth per line (footer, heading lines, the mark line, each
  // character possibly marked), and the footer and form feed at the end
  // mark.
  static std::string out;
  out.clear();
  forms::append_form_printout(*filled, forms::heading_start(form), out);
  for (size_t at = 0; (at = out.find('\0', at)) != std::string::npos; ++at)
    check(at + 1 < out.size() && (out[at + 1] == '\n' || out[at + 1] == '\r' || out[at + 1] == '\f'));
  constexpr size_t kMostPerLine = 2 + 65 + 1 + 2 + 4 * 2 * (kSlotChars + 1) + 2 * kSlotChars + 1;
  check(out.size() <= static_cast<size_t>(filled->line_count) * kMostPerLine);
  if (filled->line_count > 0 && filled->is_end_mark(filled->line_count - 1)) {
    const std::string_view tail = forms::kTransferFooter;
    check(out.size() > tail.size() && out.back() == forms::kFormFeed &&
          std::string_view(out).substr(out.size() - 1 - tail.size(), tail.size()) == tail);
  }

  // The name a print job gets: words of the name line, one blank between.
  const std::string name = forms::name_on_form(form, *filled);
  check(name.size() < static_cast<size_t>(kSlotChars) && name.find("  ") == std::string::npos);
  check(name.empty() || (name.front() != ' ' && name.back() != ' '));
  return 0;
}
