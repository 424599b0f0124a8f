// The tax computation on a return with every copy of every page filled:
// one pass of stages 0 to 4, and the results listing of the batch program.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "batch/return_text_reader.h"
#include "store/field_store.h"
#include "store/return_file_format.h"
#include "tax/amount.h"
#include "tax/compute_section.h"
#include "tax/results_listing.h"

namespace {

using fiscora::store::FieldStore;
namespace store = fiscora::store;
namespace tax = fiscora::tax;
namespace batch = fiscora::batch;

constexpr int kFields = 22;
constexpr int kLength = 12;

void define_pages(FieldStore& s) {
  for (int section = 0; section < store::kSections; ++section) {
    auto& def = s.definitions[section];
    for (int page = 0; page < store::kPagesPerSection[section]; ++page) {
      def.field_count[page] = kFields;
      def.field_range[page] = {0, kFields - 1};
      for (int f = 0; f <= kFields; ++f) {
        if (f < kFields) def.length[page][f] = kLength;
        def.offset[page][f] = static_cast<int16_t>(f * (kLength + 1));
      }
    }
  }
}

// A joint return: status box 2, every age and blindness box, all twelve
// dependents, and an amount in every field of every copy of sections 1 to 4
// (the description and payer fields too, so every row counts).
std::unique_ptr<FieldStore> filled_store() {
  auto s = std::make_unique<FieldStore>();
  define_pages(*s);
  store::set_value(*s, 0, 0, 0, 0, 3, "123-45-6789");
  store::set_value(*s, 0, 0, 0, 0, 7, "987-65-4321");
  store::set_value(*s, 0, 1, 0, 0, 1, "X");
  for (int f = 7; f <= 10; ++f) store::set_value(*s, 0, 1, 0, 0, f, "X");
  store::set_value(*s, 0, 2, 0, 0, 0, "X");
  store::set_value(*s, 0, 2, 0, 0, 1, "X");
  for (int page = 2; page <= 4; ++page) {
    const int first = page == 2 ? 2 : 0;
    for (int row = 0; row < 4; ++row) {
      store::set_value(*s, 0, page, 0, 0, first + 5 * row, "Dependent");
      store::set_value(*s, 0, page, 0, 0, first + 5 * row + 4, "12");
    }
  }
  char text[16];
  int n = 0;
  for (int section = 1; section < store::kSections; ++section) {
    for (int page = 0; page < store::kPagesPerSection[section]; ++page) {
      for (int person = 0; person < store::kPersonsPerSection[section]; ++person) {
        for (int copy = 0; copy < store::kCopiesPerSection[section]; ++copy) {
          for (int f = 0; f < kFields; ++f) {
            ++n;
            std::snprintf(text, sizeof text, "%d,%03d.%02d", n % 97, n % 1000, n % 100);
            store::set_value(*s, section, page, person, copy, f, text);
          }
        }
      }
    }
  }
  return s;
}

void BM_ParseAmount(benchmark::State& state) {
  const char* texts[] = {"12,345.67", "1,234.56", "(99.10)", "0.00", "7,654,321.09", "60.5", "-75", "45,123.67"};
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tax::parse_amount(texts[i++ & 7]));
  }
}
BENCHMARK(BM_ParseAmount);

void BM_CompletePass(benchmark::State& state) {
  const auto s = filled_store();
  auto results = std::make_unique<tax::ComputationResults>();
  for (auto _ : state) {
    tax::compute_all(*s, *results);
    benchmark::DoNotOptimize(results->tax_lines[tax::tax_line::total_tax]);
  }
}
BENCHMARK(BM_CompletePass);

void BM_ResultLines(benchmark::State& state) {
  const auto s = filled_store();
  auto results = std::make_unique<tax::ComputationResults>();
  tax::compute_all(*s, *results);
  static char out[65536];
  for (auto _ : state) {
    benchmark::DoNotOptimize(tax::write_result_lines(*results, "returns/r00001.dat", out, sizeof out));
  }
}
BENCHMARK(BM_ResultLines);

// 10,000 returns through the computation and the listing (without reading
// the files): what the batch program does per return besides the input.
void BM_TenThousandReturns(benchmark::State& state) {
  const auto s = filled_store();
  auto results = std::make_unique<tax::ComputationResults>();
  static char out[65536];
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      tax::compute_all(*s, *results);
      benchmark::DoNotOptimize(tax::write_result_lines(*results, "returns/r00001.dat", out, sizeof out));
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandReturns)->Unit(benchmark::kMillisecond);

// The joint return of the batch measurement.
const char kJointReturn[] =
    "FSCORA92\r\n  0  0\r\n  0  0  0 Carl\r\n  0  0  2 Diaz\r\n  0  0  3 111-22-3333\r\n  0  0  4 Dana\r\n"
    "  0  0  6 Diaz\r\n  0  0  7 444-55-6666\r\n^\r\n  0  1\r\n  0  0  1 X\r\n^\r\n  0  2\r\n  0  0  0 X\r\n"
    "  0  0  1 X\r\n  0  0  2 Eve Diaz\r\n  0  0  5 Daughter\r\n  0  0  6 12\r\n^\r\n  1  0\r\n"
    "  0  0  2 8,000.00\r\n  0  0  3 60,000.00\r\n  1  0  2 3,000.00\r\n  1  0  3 30,000.00\r\n^\r\n  2  0\r\n"
    "  0  0  0 100 sh XYZ\r\n  0  0  3 5,000.00\r\n  0  0  6 7,000.00\r\n^\r\n  2  2\r\n  0  0  0 Land\r\n"
    "  0  0  3 40,000.00\r\n  0  0  6 10,000.00\r\n^\r\n  3  1\r\n  0  0 16 5,000.00\r\n^\r\n  3  2\r\n"
    "  0  0 16 4,000.00\r\n^\r\n  3  4\r\n  0  0 16 9,000.00\r\n^\r\n  3  6\r\n  0  0 16 1,000.00\r\n^\r\n";

// What fiscora-forms --values does per return once the file's text is
// read: the store cleared, the text read into it, stages 0 to 4 and the
// results listing. Argument 0: the joint return of the batch measurement
// (wages, a short and a long sale, four Schedule A pages); 1: the store
// with every copy of every page filled, as saved by the program.
void BM_ReturnFromText(benchmark::State& state) {
  const auto filled = filled_store();
  std::string text = kJointReturn;
  if (state.range(0) == 1) store::write_return_data(*filled, text);
  auto s = std::make_unique<FieldStore>();
  define_pages(*s);
  auto results = std::make_unique<tax::ComputationResults>();
  static char out[65536];
  for (auto _ : state) {
    s->clear_values();
    store::read_return_data(*s, text, nullptr);
    *results = tax::ComputationResults{};
    tax::compute_all(*s, *results);
    benchmark::DoNotOptimize(tax::write_result_lines(*results, "returns/r00001.dat", out, sizeof out));
  }
}
BENCHMARK(BM_ReturnFromText)->Arg(0)->Arg(1);

// The same as fiscora-forms --values does it: the text read by the short
// path for texts laid out as the program writes them, the computation
// passing over the copies it wrote nothing into, and only the slots it
// filled cleared for the next return. (The filled store's text has more
// lines than a return data file holds and goes the general way.)
void BM_ReturnFromTextBatch(benchmark::State& state) {
  const std::string text = kJointReturn;
  auto s = std::make_unique<FieldStore>();
  define_pages(*s);
  const auto slots = std::make_unique<batch::FieldSlots>(*s);
  auto written = std::make_unique<batch::WrittenBlocks>();
  auto results = std::make_unique<tax::ComputationResults>();
  static char out[65536];
  for (auto _ : state) {
    written->clear(*s);
    if (!batch::read_written_return(*s, *slots, text, *written)) {
      state.SkipWithError("the text is not laid out as the program writes it");
      break;
    }
    *results = tax::ComputationResults{};
    tax::compute_all(*s, *results, written->entered_copies());
    benchmark::DoNotOptimize(tax::write_result_lines(*results, "returns/r00001.dat", out, sizeof out));
  }
}
BENCHMARK(BM_ReturnFromTextBatch);

}  // namespace
