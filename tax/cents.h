// Rate-times-amount products of the worksheets, rounded to the cent where
// they are figured, so that every printed line is the sum or difference of
// the printed lines it comes from.
#pragma once

namespace fiscora::tax {

// `amount` (whole cents) times `rate` (at most six decimals), rounded to the
// cent, halves away from zero.
double times_rate(double amount, double rate);

}  // namespace fiscora::tax
