#include "rules/jet_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace tunewell {
namespace {

TEST(FormatJetSize, WholeAndHalfValuesWithEitherSeparator) {
    struct Case {
        double size;
        const char* point;
        const char* comma;
    };
    const Case cases[] = {
        {120, "120", "120"},
        {117, "117", "117"},
        {117.5, "117.5", "117,5"},
        {107, "107", "107"},
        {169, "169", "169"},
        {155.5, "155.5", "155,5"},
        {1000, "1000", "1000"},
        {0.5, "0.5", "0,5"},
        {100, "100", "100"},
        // never the exponent form, however far the size: "1e+06" reads as no jet size
        {1e6, "1000000", "1000000"},
        {2500000.5, "2500000.5", "2500000,5"},
        {1e-4, "0.0001", "0,0001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatJetSize(c.size), c.point);
        EXPECT_EQ(FormatJetSize(c.size, "."), c.point);
        EXPECT_EQ(FormatJetSize(c.size, ","), c.comma);
    }
}

TEST(FormatJetSize, SeparatorOfMoreThanOneByte) {
    EXPECT_EQ(FormatJetSize(117.5, "\u066B"), std::string("117") + "\u066B" + "5");  // Arabic decimal separator
    EXPECT_EQ(FormatJetSize(120, "\u066B"), "120");
}

// Any other value still shows in the shortest fixed form that reads back exactly; a whole
// number from 2^53 up with all its digits.
TEST(FormatJetSize, OtherValuesInTheShortestExactFixedForm) {
    struct Case {
        double size;
        const char* point;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {117.25, "117.25"},
        {-0.0, "-0"},
        {1e-5, "0.00001"},
        {0x1p-44, "0.00000000000005684341886080802"},  // above a power of two, the step up is shortest
        {9007199254740994.0, "9007199254740994"},
        {1e23, "99999999999999991611392"},
        {-0x1p70, "-1180591620717411303424"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatJetSize(c.size), c.point) << c.point;
    EXPECT_EQ(FormatJetSize(0.1, ","), "0,1");
    EXPECT_EQ(FormatJetSize(std::numeric_limits<double>::denorm_min()).size(), 2 + 323 + 1);  // 0.000…5
    EXPECT_EQ(FormatJetSize(std::numeric_limits<double>::max()).size(), 309);
}

TEST(FormatJetSize, ComputedSizesShowAsTheRulesGiveThem) {
    JetSetup tbs;
    tbs.needles = Needles::Tbs;
    EXPECT_EQ(FormatJetSize(CalculateMainJet(tbs).size), "117.5");
    tbs.elevation = Elevation::From1000To2000;
    EXPECT_EQ(FormatJetSize(CalculateMainJet(tbs).size, ","), "117");
}

}  // namespace
}  // namespace tunewell
