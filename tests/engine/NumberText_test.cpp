/*
 * Runs the same texts and values through the standard number reader and the C-library one, and
 * requires the same acceptance, the same results and the same shortest decimals. Either may serve
 * a build, so a difference would change what a text means between platforms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/NumberText.h"

// The C-library reader stands in where <charconv> has no floats (the
// browser build); it must read and refuse exactly what the standard one does.
TEST(NumberText, CLibraryReaderAgreesWithTheStandardOne) {
    const char* texts[] = {"0", "1.5", "-2.25", ".5", "5.", "1e3", "1E-3", "3.4028235e38", "1e39", "1e400",
                           "", " 1", "1 ", "+1", "0x10", "1e", "--1", "1.2.3", "abc", "12abc", "inf", "nan",
                           "0.30000000000000004", "123456789012345678901234567890"};
    for (const char* t : texts) {
        // -7 is a marker that none of the texts spells, so a write by a refused parse would show.
        float a = -7, b = -7;
        const bool okA = Engine::ParseNumber(t, a), okB = Engine::CLibNumberText::ParseNumber(t, b);
        EXPECT_EQ(okA, okB) << "float '" << t << "'";
        // NaN never equals itself, so only the acceptance is compared for it.
        if (okA && okB && !std::isnan(a)) {
            EXPECT_EQ(a, b) << "float '" << t << "'";
        }
        if (!okB) {
            EXPECT_EQ(b, -7) << "a refused text leaves the number alone: '" << t << "'";
        }
        for (bool fixedOnly : {false, true}) {
            double c = -7, d = -7;
            const bool okC = Engine::ParseNumber(t, c, fixedOnly), okD = Engine::CLibNumberText::ParseNumber(t, d, fixedOnly);
            EXPECT_EQ(okC, okD) << "double '" << t << "' fixedOnly " << fixedOnly;
            if (okC && okD && !std::isnan(c)) {
                EXPECT_EQ(c, d) << "double '" << t << "'";
            }
        }
    }
}

TEST(NumberText, ShortestDecimalIsTheSameOnBothReaders) {
    const float values[] = {0.0f, 1.2f, 0.1f, -3.75f, 1e-7f, 123456.79f, 3.4028235e38f,
                            std::numeric_limits<float>::denorm_min(), 16777217.0f, 0.02f};
    for (float v : values) {
        const double a = Engine::ShortestDecimal(v), b = Engine::CLibNumberText::ShortestDecimal(v);
        EXPECT_EQ(a, b) << v;
        EXPECT_EQ(static_cast<float>(a), v) << "reads back as the same float";
    }
    // Widening 1.2f directly would give about 1.2000000477; the shortest decimal that names the
    // same float is 1.2.
    EXPECT_EQ(Engine::ShortestDecimal(1.2f), 1.2);
}
