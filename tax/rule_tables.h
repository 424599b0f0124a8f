// The 1992 constants of the tax rules, as tables indexed by filing status:
// 0 none (never computed; zero rows keep stray values harmless), 1 single,
// 2 married filing jointly, 3 married filing separately, 4 head of
// household, 5 qualifying widow(er).
#pragma once

#include <array>
#include <cstdint>

namespace fiscora::tax {

inline constexpr int kFilingStatuses = 6;
inline constexpr int kMaxAgeBlindBoxes = 4;

// Row of the tables for a filing status; anything outside 1..5 uses row 0.
constexpr int status_row(int filing_status) {
  return filing_status >= 1 && filing_status < kFilingStatuses ? filing_status : 0;
}

// Standard deduction by the number of line 33a boxes (0 to 4). Only joint
// and separate returns count the spouse's boxes, so columns 3 and 4 of the
// single and head of household rows are never reached.
inline constexpr std::array<std::array<double, kMaxAgeBlindBoxes + 1>, kFilingStatuses> kStandardDeduction{{
    {0, 0, 0, 0, 0},
    {3600, 4500, 5400, 0, 0},
    {6000, 6700, 7400, 8100, 8800},
    {3000, 3700, 4400, 5100, 5800},
    {5250, 6150, 7050, 0, 0},
    {6000, 6700, 7400, 8100, 8800},
}};

// Standard deduction of a person who can be claimed as a dependent: the
// larger of earned income and the minimum, at most the basic standard
// deduction (column 0 above), plus the additional amount per line 33a box.
inline constexpr double kDependentMinimumDeduction = 600;
inline constexpr std::array<double, kFilingStatuses> kAdditionalPerBox{0, 900, 700, 700, 900, 700};

// Exemptions: the amount per exemption, the income up to which no phase-out
// is looked at, and per status the phase-out threshold and step width.
inline constexpr double kExemptionAmount = 2300;
inline constexpr double kPhaseOutNeverBelow = 78950;
inline constexpr double kPhaseOutRatePerStep = 0.02;
struct PhaseOut {
  double threshold;
  double step;
};
inline constexpr std::array<PhaseOut, kFilingStatuses> kExemptionPhaseOut{{
    {0, 0},
    {105250, 2500},
    {157900, 2500},
    {78950, 1250},
    {131550, 2500},
    {157900, 2500},
}};

// Tax rate schedules: the tops of the 15 % and 28 % brackets; above the
// second, 31 %.
struct Brackets {
  double top15;
  double top28;
};
inline constexpr std::array<Brackets, kFilingStatuses> kBrackets{{
    {0, 0},
    {21450, 51900},
    {35800, 86500},
    {17900, 43250},
    {28750, 74150},
    {35800, 86500},
}};
inline constexpr double kRate15 = 0.15;
inline constexpr double kRate28 = 0.28;
inline constexpr double kRate31 = 0.31;
inline constexpr double kMaxCapitalGainRate = 0.28;

// Below this taxable income the tax comes from the Tax Table: the middle of
// a $25 band below kNarrowBandsBelow, of a $50 band above, rounded to
// whole dollars. The three smallest bands have fixed amounts.
inline constexpr double kTaxTableBelow = 100000;
inline constexpr double kNarrowBandsBelow = 3000;
inline constexpr double kNarrowBand = 25;
inline constexpr double kWideBand = 50;
struct SmallTax {
  double below;
  double tax;
};
inline constexpr std::array<SmallTax, 3> kSmallIncomeTax{{{5, 0}, {15, 2}, {25, 3}}};

// Capital loss deductible in one year.
inline constexpr std::array<double, kFilingStatuses> kCapitalLossLimit{3000, 3000, 3000, 1500, 3000, 3000};

// Schedule A: floors and the overall limitation of itemized deductions.
inline constexpr double kMedicalFloorRate = 0.075;
inline constexpr double kMiscellaneousFloorRate = 0.02;
inline constexpr std::array<double, kFilingStatuses> kItemizedLimitThreshold{105250, 105250, 105250, 52625, 105250,
                                                                             105250};
inline constexpr double kItemizedLimitRate = 0.03;
inline constexpr double kItemizedLimitMaxShare = 0.8;
// Gifts to charity are deductible up to this share of AGI; the excess
// carries over to the next year.
inline constexpr double kGiftLimitShare = 0.5;

// Taxable social security benefits: half of the benefits plus the other
// income over the base, half of the excess, at most half of the benefits.
// A separate return of spouses who lived together at any time in the year
// has a base of 0.
inline constexpr double kBenefitsShare = 0.5;
inline constexpr std::array<double, kFilingStatuses> kSocialSecurityBase{0, 25000, 32000, 25000, 25000, 25000};
inline constexpr double kSocialSecurityBaseLivingTogether = 0;

// IRA deduction: the most one person may deduct, the most a joint return
// may deduct for a worker and a spouse without compensation, and, for a
// person covered by a retirement plan at work, the modified AGI over which
// the limit falls to 0. Inside the range the limit is the share of the
// range still left, rounded up to a multiple of kIraLimitStep and at least
// kIraLeastLimit. A separate return of spouses who lived apart all year
// uses the single range.
inline constexpr double kIraLimit = 2000;
inline constexpr double kSpousalIraLimit = 2250;
inline constexpr double kIraLimitStep = 10;
inline constexpr double kIraLeastLimit = 200;
struct IraPhaseOut {
  double lower;
  double upper;
};
inline constexpr std::array<IraPhaseOut, kFilingStatuses> kIraPhaseOut{{
    {0, 0},
    {25000, 35000},
    {40000, 50000},
    {0, 10000},
    {25000, 35000},
    {40000, 50000},
}};
inline constexpr int kSingleRow = 1;

// Self-employment tax (Schedule SE): the share of the net profit that is
// net earnings, the least net earnings that owe the tax, and the social
// security and Medicare parts with their wage bases (each base less the
// person's wages).
inline constexpr double kNetEarningsShare = 0.9235;
inline constexpr double kLeastNetEarnings = 400;
inline constexpr double kSocialSecurityWageBase = 55500;
inline constexpr double kSocialSecurityTaxRate = 0.124;
inline constexpr double kMedicareWageBase = 130200;
inline constexpr double kMedicareTaxRate = 0.029;
inline constexpr double kSelfEmploymentDeductionShare = 0.5;

static_assert(kBrackets[1].top15 < kBrackets[1].top28 && kBrackets[2].top15 < kBrackets[2].top28 &&
              kBrackets[3].top15 < kBrackets[3].top28 && kBrackets[4].top15 < kBrackets[4].top28);
static_assert(kSocialSecurityWageBase < kMedicareWageBase);
static_assert(kIraLimit < kSpousalIraLimit && kIraLeastLimit < kIraLimit);
static_assert(kIraPhaseOut[1].upper - kIraPhaseOut[1].lower == kIraPhaseOut[2].upper - kIraPhaseOut[2].lower &&
              kIraPhaseOut[3].upper - kIraPhaseOut[3].lower == kIraPhaseOut[1].upper - kIraPhaseOut[1].lower);

// Earned income credit (Schedule EIC and its Earned Income Credit Table).
// Rates are in hundred-thousandths, so that the table amounts come out of
// whole numbers exactly. None on a separate return.
inline constexpr std::array<bool, kFilingStatuses> kEicAllowed{false, true, true, false, true, true};
inline constexpr int kEicTaxYear = 1992;
inline constexpr int64_t kEicRateUnits = 100000;
struct CreditRates {
  int64_t credit;     // of earned income up to kEicEarnedIncomeAmount
  int64_t phase_out;  // of the larger of AGI and earned income over kEicPhaseOutAmount
};
// The basic credit by the number of qualifying children: row 0 one child,
// row 1 two or more.
inline constexpr std::array<CreditRates, 2> kEicBasicRates{{{17600, 12570}, {18400, 13140}}};
// The extra credit for a child born in the tax year, and the health
// insurance credit (at most the premiums paid).
inline constexpr CreditRates kEicYoungChildRates{5000, 3570};
inline constexpr CreditRates kEicHealthInsuranceRates{6000, 4285};
static_assert(kEicBasicRates[0].credit < kEicBasicRates[1].credit &&
              kEicBasicRates[0].phase_out < kEicBasicRates[1].phase_out);
inline constexpr int64_t kEicEarnedIncomeAmount = 7520;
inline constexpr int64_t kEicPhaseOutAmount = 11840;
// Neither earned income nor AGI may reach this.
inline constexpr double kEicIncomeLimit = 22370;
// The table's bands: each band's credit is figured at its midpoint and
// rounded to whole dollars, half up.
inline constexpr int64_t kEicTableBand = 50;
// The first band whose midpoint lies above the phase-out amount: below it
// the table is not looked up for AGI.
inline constexpr int64_t kEicAgiLookUpFrom =
    ((kEicPhaseOutAmount - kEicTableBand / 2) / kEicTableBand + 1) * kEicTableBand;
static_assert(kEicAgiLookUpFrom == 11850);
// A qualifying child: lived with the filer more than half the year (a child
// born in the year: any months), under 19 at the end of the year, under 24
// and a full-time student, or permanently and totally disabled.
inline constexpr int kEicMonthsMoreThan = 6;
inline constexpr int kEicAgeUnder = 19;
inline constexpr int kEicStudentAgeUnder = 24;
inline constexpr int kEicEarliestBirthYear = 1850;  // an earlier year is no year of birth

// Alternative minimum tax (Form 6251): the exemption and the alternative
// minimum taxable income above which 25 % of the excess reduces it.
struct MinimumTaxExemption {
  double amount;
  double phase_out_above;
};
inline constexpr std::array<MinimumTaxExemption, kFilingStatuses> kAmtExemption{{
    {0, 0},
    {30000, 112500},
    {40000, 150000},
    {20000, 75000},
    {30000, 112500},
    {40000, 150000},
}};
// A separate return has half the joint amounts; a qualifying widow(er) the joint ones.
static_assert(kAmtExemption[3].amount * 2 == kAmtExemption[2].amount &&
              kAmtExemption[3].phase_out_above * 2 == kAmtExemption[2].phase_out_above &&
              kAmtExemption[5].amount == kAmtExemption[2].amount && kAmtExemption[4].amount == kAmtExemption[1].amount);
inline constexpr double kAmtExemptionReduction = 0.25;
inline constexpr double kAmtRate = 0.24;
// The medical deduction for the minimum tax has a 10 % floor: Form 6251
// adds back the part between the 7.5 % floor and 10 % of AGI.
inline constexpr double kAmtMedicalAddBackRate = 0.025;

}  // namespace fiscora::tax
