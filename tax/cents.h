// Amounts to the cent. Every amount the computation gets by a rate times
// an amount is rounded where it is computed, so that each printed line is
// the sum or difference of the printed lines it comes from.
#pragma once

#include <cmath>

namespace fiscora::tax {

// To the nearest cent, half a cent away from zero. A product such as
// 27705 × 0.029 = 803.445 is held a hair below its exact value; the
// allowance of a millionth of a cent brings it back to the half it is.
inline double round_cents(double amount) {
  if (!std::isfinite(amount)) return amount;
  const double cents = std::floor(std::fabs(amount) * 100.0 + 0.5 + 1e-6);
  if (cents == 0.0) return 0.0;
  return std::copysign(cents / 100.0, amount);
}

// A rate times an amount, to the cent.
inline double cents_of(double rate, double amount) { return round_cents(rate * amount); }

}  // namespace fiscora::tax
