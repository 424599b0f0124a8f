#include "tax/cents.h"

#include <cmath>
#include <cstdint>

namespace fiscora::tax {
namespace {

constexpr int64_t kRateScale = 1000000;
// Beyond this many cents the exact product would not fit 64 bits.
constexpr double kMostExactCents = 1e12;

}  // namespace

double times_rate(double amount, double rate) {
  const double cents = std::round(amount * 100.0);
  const double units = std::round(rate * static_cast<double>(kRateScale));
  if (!(std::fabs(cents) < kMostExactCents) || !(std::fabs(units) <= static_cast<double>(kRateScale))) {
    return std::round(amount * rate * 100.0) / 100.0;  // also infinities and NaN as they come
  }
  // The product in hundred-millionths of a dollar is a whole number.
  const int64_t product = static_cast<int64_t>(cents) * static_cast<int64_t>(units);
  const int64_t magnitude = ((product < 0 ? -product : product) + kRateScale / 2) / kRateScale;
  return static_cast<double>(product < 0 ? -magnitude : magnitude) / 100.0;
}

}  // namespace fiscora::tax
