// Floats as text: the engine's own conversions against the standard library's, which
// this machine has and the web's library lacks.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "engine/number_text.h"

namespace {

// to_chars without a format or precision gives the shortest text that reads back to the same
// float. It writes no terminator, so the string ends at r.ptr.
std::string standardText(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Comparing bit patterns tells -0 from 0, which == treats as equal.
uint32_t bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

TEST(NumberText, FloatsAreWrittenAsToCharsWritesThem) {
    const float cases[] = {0.f, -0.f, 1.f, 100.f, 0.1f, 1.5f, 0.0001f, 0.001f, 1e-5f, 1e10f, 1e21f, 123456792.f,
                           16777216.f, 0.3f, 2.f / 3, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 9.99995e-41f,
                           -273.15f, 0.86f, 1.01f, 0.02f, INFINITY, -INFINITY};
    for (float v : cases) EXPECT_EQ(eng::floatText(v), standardText(v)) << "value " << double(v);
}

TEST(NumberText, RandomFloatsReadBackExactlyAndMatchToChars) {
    // The fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    std::mt19937 rng(7);
    int mismatches = 0;
    for (int i = 0; i < 100000; ++i) {
        // Raw 32-bit patterns spread the values over every exponent and both signs, subnormals
        // included. Patterns for infinity and NaN are skipped below.
        uint32_t b = rng();
        float v;
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v)) continue;
        const std::string text = eng::floatText(v);
        float back = -1;
        ASSERT_TRUE(eng::parseFloat(text.data(), text.data() + text.size(), &back)) << text;
        ASSERT_EQ(bits(back), bits(v)) << text;
        // The count rises only when the texts differ, and the report stops after five. A failed
        // read-back ends the test at once.
        if (text != standardText(v) && ++mismatches <= 5)
            ADD_FAILURE() << "bits " << b << ": " << text << " vs to_chars " << standardText(v);
    }
}

TEST(NumberText, ParsingAcceptsAndRefusesWhatFromCharsDoes) {
    const char* cases[] = {"0", "-0", "1.", ".5", "00012", "1E5", "1e+5", "1e-40", "1e-45", "3.4028235e38",
                           "inf", "-INF", "infinity", "nan", "nan(123)", "0e-99", "",  ".", "-", "+1", " 1",
                           "1 ", "1e", "1e+", "0x1p3", "1e39", "3.4028236e38", "1e-50", "7e-46", "1.2.3", "--1",
                           "1,5", "e5", "nan(", "in"};
    for (const char* s : cases) {
        const char* e = s + std::strlen(s);
        float want = -7, got = -7;
        auto r = std::from_chars(s, e, want);
        // from_chars succeeds on a valid prefix: "1.2.3" yields 1.2 and stops at the second point.
        // Requiring r.ptr == e turns such leftovers into a refusal.
        const bool standardOk = r.ec == std::errc() && r.ptr == e;
        const bool ok = eng::parseFloat(s, e, &got);
        EXPECT_EQ(ok, standardOk) << "'" << s << "'";
        // NaN is checked for acceptance only, not for its bits.
        if (ok && standardOk && !std::isnan(want)) {
            EXPECT_EQ(bits(got), bits(want)) << "'" << s << "'";
        }
        if (!ok) {
            EXPECT_EQ(got, -7) << "'" << s << "' changed the value it refused";
        }
    }
}

TEST(NumberText, WholeNumbersRoundAsPrintfDoes) {
    const float cases[] = {0.f, -0.f, 0.5f, 1.5f, 2.5f, -0.4f, -2.5f, 411.6f, 299.5f, 1023.99f, -1e7f,
                           16777217.f, 1e15f, 3.4028235e38f, -3.4028235e38f, INFINITY, NAN};
    for (float v : cases) {
        char want[64], got[eng::kWholeTextMax + 1];
        // Ties go to the even neighbour: 0.5 gives "0", 1.5 and 2.5 both give "2", and -0.4 keeps
        // its sign as "-0".
        std::snprintf(want, sizeof want, "%.0f", double(v));
        *eng::writeWhole(got, v) = '\0';
        EXPECT_STREQ(got, want) << "value " << double(v);
    }
}

}  // namespace
