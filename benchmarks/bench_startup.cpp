// The first choice's unpacking: the form package read and checked, and its
// nine files written into a fresh private directory, which is then removed
// (outside the timing) as at Quit.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "main/package_delivery.h"
#include "main/settings.h"
#include "tools/form_package_file.h"

namespace {

const std::string kPackage = std::string(FISCORA_BINARY_DIR) + "/form.pak";

void BM_UnpackFormPackage(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    char pattern[] = "/tmp/fiscora-bench-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    state.ResumeTiming();
    fiscora::pak::FormPackage package;
    std::string error;
    if (!package.open(kPackage, fiscora::app::kPackagePassword, error, true)) {
      state.SkipWithError(error.c_str());
      break;
    }
    const std::string why = fiscora::app::deliver_package_files(package, kPackage, dir);
    if (!why.empty()) state.SkipWithError(why.c_str());
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UnpackFormPackage)->Unit(benchmark::kMillisecond);

}  // namespace
