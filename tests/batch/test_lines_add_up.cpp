// The printed lines add up: on every return fixture, each line that is a
// sum or difference of other lines is so to the cent as fiscora-forms
// lists and prints them (both with two decimals), and every rate times an
// amount stands to the cent of its product.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/batch_run.h"

namespace {

using fiscora::testing::BatchRun;
using Lines = std::map<std::string, std::vector<long long>>;

// The --values listing as cents per block.
Lines parse(const std::string& listing) {
  Lines lines;
  std::istringstream in(listing);
  std::string row;
  while (std::getline(in, row)) {
    std::istringstream fields(row);
    std::string file, block, index, value;
    std::getline(fields, file, '\t');
    std::getline(fields, block, '\t');
    std::getline(fields, index, '\t');
    std::getline(fields, value, '\t');
    if (value.find('.') == std::string::npos) continue;  // counts and marks
    auto& v = lines[block];
    const size_t i = std::stoul(index);
    if (v.size() <= i) v.resize(i + 1);
    v[i] = std::llround(std::stod(value) * 100);
  }
  return lines;
}

long long pos(long long cents) { return cents > 0 ? cents : 0; }
// A rate times an amount, to the cent (half a cent up), in cents.
long long rate(double r, long long cents) { return std::llround(r * static_cast<double>(cents) + 1e-6); }

using LinesAddUp = BatchRun;

TEST_F(LinesAddUp, OnEveryFixture) {
  for (const char* fixture : {"single.dat", "joint.dat", "full.dat", "worksheets.dat", "eic.dat", "amt.dat"}) {
    SCOPED_TRACE(fixture);
    ASSERT_EQ(run(std::string("--values ") + fixture), 0) << err;
    Lines l = parse(out);
    const auto& in = l["income_lines"];
    const auto& a = l["schedule_a_lines"];
    const auto& t = l["tax_lines"];
    const auto& d = l["schedule_d_lines"];
    const auto& se = l["schedule_se_lines"];
    const auto& ss = l["social_security_lines"];
    ASSERT_EQ(in.size(), 30u);
    ASSERT_EQ(a.size(), 27u);
    ASSERT_EQ(t.size(), 31u);

    // Form 1040: total income, adjustments, AGI.
    long long total = 0;
    for (int i = 0; i < 20; ++i) {
      if (i != 2 && i != 10 && i != 12 && i != 17) total += in[i];
    }
    EXPECT_EQ(in[20], total);
    long long adjustments = 0;
    for (int i = 21; i < 28; ++i) adjustments += in[i];
    EXPECT_EQ(in[28], adjustments);
    EXPECT_EQ(in[29], in[20] - in[28]);

    // Schedule A: the floors of the AGI, the groups and the gift limit.
    const long long agi = pos(a[1]);
    EXPECT_EQ(a[2], rate(0.075, agi));
    EXPECT_EQ(a[3], pos(a[0] - a[2]));
    EXPECT_EQ(a[7], a[4] + a[5] + a[6]);
    EXPECT_EQ(a[12], a[8] + a[9] + a[10] + a[11]);
    EXPECT_EQ(a[16] + l["gift_carryover"][0], a[13] + a[14] + a[15]);
    EXPECT_LE(a[16], rate(0.5, agi));
    EXPECT_EQ(a[21], a[19] + a[20]);
    EXPECT_EQ(a[23], rate(0.02, agi));
    EXPECT_EQ(a[24], pos(a[21] - a[23]));
    const long long before_limit = a[3] + a[7] + a[12] + a[16] + a[17] + a[18] + a[24] + a[25];
    if (a[1] <= 10525000) {
      EXPECT_EQ(a[26], before_limit);
    }
    EXPECT_LE(a[26], before_limit);

    // Tax lines.
    EXPECT_EQ(t[2], t[0] - t[1]);
    EXPECT_EQ(t[4], pos(t[2] - t[3]));
    EXPECT_EQ(t[8], t[6] + t[7]);
    EXPECT_EQ(t[13], t[9] + t[10] + t[11] + t[12]);
    EXPECT_EQ(t[14], pos(t[8] - t[13]));
    EXPECT_EQ(t[21], t[14] + t[15] + t[16] + t[17] + t[18] + t[19] + t[20]);
    EXPECT_EQ(t[28], t[22] + t[23] + t[24] + t[25] + t[26] + t[27]);
    EXPECT_EQ(t[29] - t[30], t[28] - t[21]);

    // The maximum-rate worksheet of Schedule D, when used.
    if (d[44] != 0) {
      EXPECT_EQ(d[38], d[36] - d[37]);
      EXPECT_EQ(d[41], d[36] - d[40]);
      EXPECT_EQ(d[43], rate(0.28, d[41]));
      EXPECT_EQ(d[44], d[42] + d[43]);
    }

    // Schedule SE of each person, line 47 and line 25.
    for (int p = 0; p < 2; ++p) {
      const long long* s = se.data() + p * 13;
      if (s[12] == 0) continue;
      EXPECT_EQ(s[2], s[0] + s[1]);
      EXPECT_EQ(s[3], rate(0.9235, s[2]));
      EXPECT_EQ(s[7], rate(0.124, std::min(s[3], s[6])));
      EXPECT_EQ(s[11], rate(0.029, std::min(s[3], s[10])));
      EXPECT_EQ(s[12], s[7] + s[11]);
    }
    // No fixture enters line 25 or 47: line 25 is half of line 47 as printed.
    EXPECT_EQ(in[23], rate(0.5, t[15]));

    // The social security benefits worksheet, when used.
    if (ss[0] > 0) {
      EXPECT_EQ(ss[1], rate(0.5, ss[0]));
      EXPECT_EQ(ss[4], ss[1] + ss[2] + ss[3]);
      EXPECT_EQ(ss[6], pos(ss[4] - ss[5]));
      EXPECT_EQ(ss[8], pos(ss[6] - ss[7]));
      EXPECT_EQ(ss[9], rate(0.5, ss[8]));
      EXPECT_EQ(ss[10], std::min(ss[1], ss[9]));
    }

    // Schedule EIC: whole dollars from the table, the smaller of the two
    // look-ups, the health insurance credit at most the premiums.
    const auto& e = l["eic_lines"];
    ASSERT_EQ(e.size(), 14u);
    for (const int i : {1, 3, 6, 7, 10, 11}) EXPECT_EQ(e[i] % 100, 0) << "eic line " << i + 1;
    EXPECT_EQ(e[4], std::min(e[1], e[3]));
    EXPECT_EQ(e[8], std::min(e[6], e[7]));
    EXPECT_EQ(e[9], std::min(e[5], e[8]));
    EXPECT_EQ(e[12], std::min(e[10], e[11]));
    EXPECT_EQ(e[13], e[4] + e[9] + e[12]);
    EXPECT_EQ(t[24], e[13]);  // no fixture enters line 56

    // Form 6251 and its exemption worksheet (entries 28 to 33).
    const auto& m = l["amt_lines"];
    ASSERT_EQ(m.size(), 34u);
    long long adjustments_6251 = 0;
    for (int i = 0; i < 14; ++i) adjustments_6251 += m[i];
    EXPECT_EQ(m[14], adjustments_6251);
    EXPECT_EQ(m[15], t[2]);
    EXPECT_EQ(m[18], m[14] + m[15] + m[16] + m[17]);
    EXPECT_EQ(m[20], m[18] - m[19]);
    EXPECT_EQ(m[29], m[20]);
    EXPECT_EQ(m[31], pos(m[29] - m[30]));
    EXPECT_EQ(m[32], rate(0.25, m[31]));
    EXPECT_EQ(m[33], pos(m[28] - m[32]));
    EXPECT_EQ(m[21], m[33]);
    EXPECT_EQ(m[22], pos(m[20] - m[21]));
    EXPECT_EQ(m[23], rate(0.24, m[22]));
    EXPECT_EQ(m[25], m[23] - m[24]);
    EXPECT_EQ(m[26], t[6] - t[11]);
    EXPECT_EQ(m[27], pos(m[25] - m[26]));
    EXPECT_EQ(t[16], m[27]);  // no fixture enters line 48
  }
}

}  // namespace
