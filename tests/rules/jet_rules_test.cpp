/*
 * Pins the main jet calculation to literal expected sizes, stage by stage, and then compares it
 * with the oracle over the whole grid of listed texts and choices plus a few near misses. Small
 * builders make setups that differ from the default in one area, so a wrong size points at one
 * stage. Sizes are written as totals over the base of 120, while the breakdown tests look at the
 * single steps and at which lists were not counted. The literals repeat the rule tables on
 * purpose: a changed table entry has to be changed here as well. The tests share no state and can
 * run in any order.
 */
#include "rules/jet_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "rules/vocabulary.h"
#include "tests/rules/oracle.h"
#include "tests/rules/print.h"

namespace tunewell {
namespace {

// Leaves the filter and all later choices at their defaults, which add nothing, so the result is
// 120 plus the pipes and baffles stages alone. The condition defaults to Stock, which adds 0.
JetSetup WithPipes(std::string pipes, PipeCondition condition = PipeCondition::Stock) {
    JetSetup setup;
    setup.pipes = std::move(pipes);
    setup.pipeCondition = condition;
    return setup;
}

// The counterpart of WithPipes for the filter and airbox stages. The defaults, not drilled and all
// snorkels in, add 0, so WithFilter("K&N Pods") shows the filter's own 30 as 150.
JetSetup WithFilter(std::string filter, bool drilled = false, Snorkels snorkels = Snorkels::AllIn) {
    JetSetup setup;
    setup.airFilter = std::move(filter);
    setup.airboxDrilled = drilled;
    setup.snorkels = snorkels;
    return setup;
}

// A test name for a case's text, readable in ctest: "K&N Pods" -> "K_and_N_Pods", "" -> "empty".
std::string NameOf(std::string_view text) {
    // GoogleTest accepts only letters, digits and underscores in a parameter's name and wants each
    // name once per instantiation. Replacing characters can make two texts collide: "Stock " and
    // "Stock\n" would both become "Stock_", so such a pair cannot stand in the same list.
    std::string name;
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            name += c;
        else if (c == '&')
            name += "_and_";
        else
            name += '_';
    }
    // An empty name is refused too, and the near misses contain the empty text.
    return name.empty() ? "empty" : name;
}

TEST(JetRules, DefaultSetupGivesTheBase) {
    // The parentheses around JetResult are needed: the preprocessor does not treat braces as
    // grouping, so the comma inside them would otherwise split the macro's arguments.
    EXPECT_EQ(CalculateMainJet(JetSetup{}), (JetResult{120, false}));
}

// The order matters as much as the wording, because a choice's enumerator value is its index in
// the table. Swapping two rows without their enumerators would show one caption and apply
// another's adjustment.
TEST(JetRules, VocabularyListsTheChoicesInTheirOrder) {
    // clang-format off
    const std::vector<std::string_view> pipes{"Stock", "TOR", "Bub", "D&D", "Epco", "JC Whitney",
                                              "Sceptres", "Specialty Spares", "Staintune", "Thunderbike",
                                              "Misc Open Pipes"};
    const std::vector<std::string_view> filters{"Stock Paper", "UNI Single Filter", "K&N Single Filter",
                                                "K&N Dual Filters (Vorne/Tull)", "K&N Pods", "Velocity Stacks",
                                                "None at all"};
    // clang-format on
    std::vector<std::string_view> actualPipes, actualFilters;
    for (const auto& row : kPipeBrands) actualPipes.push_back(row.text);
    for (const auto& row : kAirFilters) actualFilters.push_back(row.text);
    EXPECT_EQ(actualPipes, pipes);
    EXPECT_EQ(actualFilters, filters);

    // Works for any group's table, since it needs nothing but iteration and a caption in each row.
    auto captions = [](auto choices) {
        std::vector<std::string_view> out;
        for (const Choice& c : choices) out.push_back(c.caption);
        return out;
    };
    using V = std::vector<std::string_view>;
    EXPECT_EQ(captions(ChoicesOf<PipeCondition>()),
              (V{"Stock", "1 Baffle Drilled", "2 Baffles Drilled", "All Baffles Removed"}));
    EXPECT_EQ(captions(ChoicesOf<Snorkels>()), (V{"All In", "Top removed", "All Removed"}));
    EXPECT_EQ(captions(ChoicesOf<Needles>()), (V{"Stock", "TBS", "Thruxton"}));
    EXPECT_EQ(captions(ChoicesOf<PilotJets>()), (V{"42", "45", "48"}));
    EXPECT_EQ(captions(ChoicesOf<NeedleShims>()), (V{"None", "One (1)", "Two (2)"}));
    EXPECT_EQ(captions(ChoicesOf<Elevation>()), (V{"Sea Level", "1000-2000", "2000-3000", "3000-4000", "4000+"}));
}

// The numbers are final sizes, not adjustments: TOR adds 4, so it has 124, and removing all
// baffles adds 8 more, giving 132. Where both numbers are equal, the baffles do not count for that
// text.
struct PipeCase {
    const char* pipes;
    double withoutBaffles;  // pipeCondition Stock
    double withAllRemoved;  // pipeCondition AllBafflesRemoved
    bool forcesStock;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PipeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PipeCase& c, std::ostream* out) {
    *out << '"' << c.pipes << "\" gives " << c.withoutBaffles << ", " << c.withAllRemoved << " with all baffles removed"
         << (c.forcesStock ? ", forcing stock" : "");
}

// Needs no set-up of its own; it ties the test body to the two instantiations, the list texts and
// the near misses.
class PipeStage : public ::testing::TestWithParam<PipeCase> {};

// Comparing whole results also checks the forced-stock flag under both conditions: Staintune gives
// 128 and true whether the baffles are stock or removed.
TEST_P(PipeStage, AddsItsAdjustmentAndBafflesOnlyForStockAndTor) {
    const PipeCase& c = GetParam();
    EXPECT_EQ(CalculateMainJet(WithPipes(c.pipes)), (JetResult{c.withoutBaffles, c.forcesStock}));
    EXPECT_EQ(CalculateMainJet(WithPipes(c.pipes, PipeCondition::AllBafflesRemoved)),
              (JetResult{c.withAllRemoved, c.forcesStock}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryListText, PipeStage, ::testing::Values(
    PipeCase{"Stock", 120, 128, false},
    PipeCase{"TOR", 124, 132, false},
    PipeCase{"Bub", 130, 130, false},
    PipeCase{"D&D", 130, 130, false},
    PipeCase{"Epco", 130, 130, false},
    PipeCase{"JC Whitney", 128, 128, false},
    PipeCase{"Sceptres", 130, 130, false},
    PipeCase{"Specialty Spares", 130, 130, false},
    PipeCase{"Staintune", 128, 128, true},
    PipeCase{"Thunderbike", 130, 130, true},
    PipeCase{"Misc Open Pipes", 130, 130, false}),
    [](const auto& testCase) { return NameOf(testCase.param.pipes); });
// clang-format on

// Matching is exact: near misses add nothing and skip the baffles too.
// clang-format off
INSTANTIATE_TEST_SUITE_P(NearMisses, PipeStage, ::testing::Values(
    PipeCase{"", 120, 120, false},
    PipeCase{"stock", 120, 120, false},
    PipeCase{"Stock ", 120, 120, false},
    PipeCase{" TOR", 120, 120, false},
    PipeCase{"tor", 120, 120, false},
    PipeCase{"staintune", 120, 120, false},
    PipeCase{"Thunderbike\n", 120, 120, false},
    PipeCase{"Sto", 120, 120, false}),
    [](const auto& testCase) { return NameOf(testCase.param.pipes); });
// clang-format on

TEST(JetRules, BaffleAdjustmentByCondition) {
    const std::pair<PipeCondition, double> cases[] = {{PipeCondition::Stock, 0},
                                                      {PipeCondition::OneBaffleDrilled, 2},
                                                      {PipeCondition::TwoBafflesDrilled, 4},
                                                      {PipeCondition::AllBafflesRemoved, 8}};
    // Stock and TOR take the baffles on top of their own adjustment, so TOR with two baffles
    // drilled is 124 + 4 = 128. Bub and the unlisted empty text must stay put under every
    // condition. Exact comparison of doubles is fine here, as whole and half numbers of this size
    // have no rounding error.
    for (const auto& [condition, add] : cases) {
        EXPECT_EQ(CalculateMainJet(WithPipes("Stock", condition)).size, 120 + add);
        EXPECT_EQ(CalculateMainJet(WithPipes("TOR", condition)).size, 124 + add);
        EXPECT_EQ(CalculateMainJet(WithPipes("Bub", condition)).size, 130);
        EXPECT_EQ(CalculateMainJet(WithPipes("", condition)).size, 120);
    }
}

// Final sizes again. The second number sets both airbox choices to their highest: drilling adds 5
// and removing all snorkels 3, hence 128 for Stock Paper. A filter that does not use the airbox
// has the same number twice.
struct FilterCase {
    const char* filter;
    double plain;              // not drilled, snorkels all in
    double drilledAllRemoved;  // drilled, all snorkels removed
};

void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << '"' << c.filter << "\" gives " << c.plain << ", " << c.drilledAllRemoved
         << " drilled with all snorkels removed";
}

class FilterStage : public ::testing::TestWithParam<FilterCase> {};

// The two setups differ only in drilling and snorkels, so any difference between their sizes comes
// from the airbox stages. The flag must stay false, as no filter forces the stock condition.
TEST_P(FilterStage, AddsItsAdjustmentAndAirboxOnlyForTheFirstThree) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(CalculateMainJet(WithFilter(c.filter)), (JetResult{c.plain, false}));
    EXPECT_EQ(CalculateMainJet(WithFilter(c.filter, true, Snorkels::AllRemoved)),
              (JetResult{c.drilledAllRemoved, false}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryListText, FilterStage, ::testing::Values(
    FilterCase{"Stock Paper", 120, 128},
    FilterCase{"UNI Single Filter", 120, 128},
    FilterCase{"K&N Single Filter", 120, 128},
    FilterCase{"K&N Dual Filters (Vorne/Tull)", 150, 150},
    FilterCase{"K&N Pods", 150, 150},
    FilterCase{"Velocity Stacks", 155, 155},
    FilterCase{"None at all", 157, 157}),
    [](const auto& testCase) { return NameOf(testCase.param.filter); });
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(NearMisses, FilterStage, ::testing::Values(
    FilterCase{"", 120, 120},
    FilterCase{"stock paper", 120, 120},
    FilterCase{"Stock Paper ", 120, 120},
    FilterCase{"K&N Dual Filters", 120, 120},
    FilterCase{"none at all", 120, 120}),
    [](const auto& testCase) { return NameOf(testCase.param.filter); });
// clang-format on

TEST(JetRules, AirboxAdjustmentByDrillingAndSnorkels) {
    // The amounts for drilling and for the snorkels are independent and add up. Top removed gives
    // 122 undrilled and 127 drilled.
    const std::pair<Snorkels, double> snorkels[] = {
        {Snorkels::AllIn, 0}, {Snorkels::TopRemoved, 2}, {Snorkels::AllRemoved, 3}};
    for (const char* filter : {"Stock Paper", "UNI Single Filter", "K&N Single Filter"}) {
        for (const auto& [value, add] : snorkels) {
            EXPECT_EQ(CalculateMainJet(WithFilter(filter, false, value)).size, 120 + add) << filter;
            EXPECT_EQ(CalculateMainJet(WithFilter(filter, true, value)).size, 125 + add) << filter;
        }
    }
    // With a filter that is no list entry, neither drilling nor snorkels count, so the size stays
    // at the base.
    for (const auto& [value, add] : snorkels) EXPECT_EQ(CalculateMainJet(WithFilter("", true, value)).size, 120);
}

// Needles, pilot jets, shims and elevation do not depend on the pipes or filter text, unlike
// baffles and airbox, which are skipped for some texts.
TEST(JetRules, LaterStagesApplyWhateverTheTexts) {
    struct Case {
        Needles n;
        PilotJets p;
        NeedleShims s;
        Elevation e;
        double add;
    };
    // Each row but the last moves a single choice away from the ones that add 0, which isolates
    // its adjustment. The last row moves all four to show that they add up: -2.5 - 1 - 2 - 0.5 =
    // -6.
    const Case cases[] = {
        {Needles::Tbs, PilotJets::Size42, NeedleShims::None, Elevation::SeaLevel, -2.5},
        {Needles::Thruxton, PilotJets::Size42, NeedleShims::None, Elevation::SeaLevel, -5},
        {Needles::Stock, PilotJets::Size45, NeedleShims::None, Elevation::SeaLevel, -1},
        {Needles::Stock, PilotJets::Size48, NeedleShims::None, Elevation::SeaLevel, -2},
        {Needles::Stock, PilotJets::Size42, NeedleShims::One, Elevation::SeaLevel, -2},
        {Needles::Stock, PilotJets::Size42, NeedleShims::Two, Elevation::SeaLevel, -4},
        {Needles::Stock, PilotJets::Size42, NeedleShims::None, Elevation::From1000To2000, -0.5},
        {Needles::Stock, PilotJets::Size42, NeedleShims::None, Elevation::From2000To3000, -1},
        {Needles::Stock, PilotJets::Size42, NeedleShims::None, Elevation::From3000To4000, -1.5},
        {Needles::Stock, PilotJets::Size42, NeedleShims::None, Elevation::Above4000, -2},
        {Needles::Tbs, PilotJets::Size45, NeedleShims::One, Elevation::From1000To2000, -6},
    };
    // One text that is not listed, one that forces the stock condition and one that takes baffles:
    // none of these may change what the later stages add.
    for (const char* pipes : {"", "Staintune", "TOR"}) {
        for (const Case& c : cases) {
            JetSetup setup = WithPipes(pipes);
            setup.airFilter = "K&N Pods";
            setup.needles = c.n;
            setup.pilotJets = c.p;
            setup.needleShims = c.s;
            setup.elevation = c.e;
            // The string_view is what makes this compare characters; two const char pointers would
            // compare addresses. The 150 below is the base plus 30 for K&N Pods, so TOR with the
            // last row gives 150 + 4 - 6 = 148.
            const double pipesAdd = std::string_view(pipes).empty() ? 0 : (pipes == std::string_view("TOR") ? 4 : 8);
            EXPECT_EQ(CalculateMainJet(setup).size, 150 + pipesAdd + c.add) << pipes;
        }
    }
}

// These two sizes are the bounds the exhaustive test below asserts, so a changed adjustment may
// need both places updated. The largest is 120 + 4 + 8 + 37 = 169. Bub adds more than TOR by
// itself, 10 against 4, but takes no baffles and so ends lower.
TEST(JetRules, Extremes) {
    JetSetup largest = WithPipes("TOR", PipeCondition::AllBafflesRemoved);
    largest.airFilter = "None at all";
    EXPECT_EQ(CalculateMainJet(largest).size, 169);

    // No text lowers the size, so an unlisted one is as low as the pipes stage gets. The rest is
    // 120 - 5 - 2 - 4 - 2 = 107.
    JetSetup smallest;
    smallest.pipes = "nothing listed";
    smallest.needles = Needles::Thruxton;
    smallest.pilotJets = PilotJets::Size48;
    smallest.needleShims = NeedleShims::Two;
    smallest.elevation = Elevation::Above4000;
    EXPECT_EQ(CalculateMainJet(smallest).size, 107);
}

TEST(JetRules, WorkedExampleAndItsBreakdown) {
    JetSetup setup = WithPipes("TOR", PipeCondition::TwoBafflesDrilled);
    setup.airFilter = "K&N Pods";
    setup.needles = Needles::Tbs;

    const JetBreakdown breakdown = ExplainMainJet(setup);
    // An ASSERT rather than an EXPECT: with a different count the loop below would read steps that
    // were not filled in, so the test has to stop here.
    ASSERT_EQ(breakdown.stepCount, 4u);
    const std::pair<std::string_view, double> expected[] = {
        {"TOR", 4}, {"2 Baffles Drilled", 4}, {"K&N Pods", 30}, {"TBS", -2.5}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(breakdown.steps[i].caption, expected[i].first);
        EXPECT_EQ(breakdown.steps[i].adjustment, expected[i].second);
    }
    EXPECT_EQ(breakdown.steps[0].stage, Stage::Pipes);
    EXPECT_EQ(breakdown.steps[3].stage, Stage::Needles);
    EXPECT_EQ(breakdown.base, 120);
    // 120 + 4 + 4 + 30 - 2.5 = 155.5. The last check ties the breakdown to the calculation, which
    // must reach the same size.
    EXPECT_EQ(breakdown.Total(), 155.5);
    EXPECT_EQ(CalculateMainJet(setup), (JetResult{155.5, false}));
}

TEST(JetRules, BreakdownOfTheFullestSetupHasEveryStage) {
    JetSetup setup = WithPipes("Stock", PipeCondition::OneBaffleDrilled);
    setup.airFilter = "Stock Paper";
    setup.airboxDrilled = true;
    setup.snorkels = Snorkels::TopRemoved;
    setup.needles = Needles::Thruxton;
    setup.pilotJets = PilotJets::Size45;
    setup.needleShims = NeedleShims::One;
    setup.elevation = Elevation::Above4000;
    const JetBreakdown b = ExplainMainJet(setup);
    ASSERT_EQ(b.stepCount, 7u);  // "Stock" pipes and "Stock Paper" add 0 and are left out
    const Stage stages[] = {Stage::Baffles,   Stage::AirboxDrilled, Stage::Snorkels, Stage::Needles,
                            Stage::PilotJets, Stage::NeedleShims,   Stage::Elevation};
    // Steps come in stage order with no gaps for stages that add 0, so baffles are at index 0 here
    // although the pipes stage precedes them.
    for (std::size_t i = 0; i < std::size(stages); ++i) EXPECT_EQ(b.steps[i].stage, stages[i]);
    // The airbox is a yes-or-no choice and not a group, so its caption is checked here rather than
    // with the vocabulary's groups.
    EXPECT_EQ(b.steps[1].caption, "Drilled Bottom of Airbox (Non-Vorne/Tull)");
    // Spelled out in stage order, the sum is 119.
    EXPECT_EQ(b.Total(), 120 + 2 + 5 + 2 - 5 - 1 - 2 - 2);
}

// A list text that is no entry adds nothing and says so, naming the choices that therefore
// did not count; an entry is counted even where it adds nothing ("Stock", "Stock Paper") or
// keeps no dependent choice (Bub, K&N Pods). The dependents are set to add their most.
TEST(JetRules, BreakdownNamesEachListNotCountedAndWhatItLeftOut) {
    using Left = std::vector<std::pair<Stage, std::vector<Stage>>>;
    // The expected entries pair a list with the stages that depend on it. Vectors compare in
    // order, so pipes must be reported before the filter, and drilling before the snorkels.
    const Left pipesLeft{{Stage::Pipes, {Stage::Baffles}}};
    const Left filterLeft{{Stage::AirFilter, {Stage::AirboxDrilled, Stage::Snorkels}}};
    const Left both{pipesLeft[0], filterLeft[0]};
    const std::tuple<const char*, const char*, Left> cases[] = {
        {"", "", both},
        {"Vance", "", both},
        {"Vance", "Stock Paper", pipesLeft},
        {"TOR ", "None at all", pipesLeft},
        {"Stock", "stock paper", filterLeft},
        {"Staintune", "K&N Dual Filters", filterLeft},
        {"Stock", "Stock Paper", {}},
        {"Bub", "K&N Pods", {}},
    };
    for (const auto& [pipes, filter, expected] : cases) {
        JetSetup setup = WithPipes(pipes, PipeCondition::AllBafflesRemoved);
        setup.airFilter = filter;
        setup.airboxDrilled = true;
        setup.snorkels = Snorkels::AllRemoved;
        const JetBreakdown b = ExplainMainJet(setup);
        Left actual;
        // The array has a fixed size and only its first notCountedCount entries are meaningful, so
        // the span cuts off the rest.
        for (const JetNotCounted& list : std::span(b.notCounted).first(b.notCountedCount))
            actual.emplace_back(list.list, std::vector<Stage>(list.dependents.begin(), list.dependents.end()));
        EXPECT_EQ(actual, expected) << '"' << pipes << "\", \"" << filter << '"';
        // Nothing left out shows as a step.
        for (const auto& [list, dependents] : actual)
            for (std::size_t i = 0; i < b.stepCount; ++i) {
                EXPECT_NE(b.steps[i].stage, list) << pipes << ", " << filter;
                for (const Stage dependent : dependents)
                    EXPECT_NE(b.steps[i].stage, dependent) << pipes << ", " << filter;
            }
        // The size must agree with what was reported as left out. For "Vance" with "Stock Paper"
        // the removed baffles add nothing but the airbox still counts: 120 + 5 + 3 = 128.
        EXPECT_EQ(b.Total(), oracle::Expected(setup).Size()) << pipes << ", " << filter;
    }
    // Only the two text lists have dependents. The baffles, drilling and snorkels depend on a
    // list, but nothing depends on them in turn.
    for (const Stage stage : {Stage::Baffles, Stage::AirboxDrilled, Stage::Snorkels, Stage::Needles, Stage::PilotJets,
                              Stage::NeedleShims, Stage::Elevation})
        EXPECT_TRUE(DependentStages(stage).empty()) << static_cast<int>(stage);
}

// Every group finds exactly its own choices by index; the first index past the group, and any
// other outside it, finds none (a cast is the only way to make one).
template <class Group>
void ExpectFindsExactlyItsChoices(const char* group) {
    const auto choices = ChoicesOf<Group>();
    // Compares addresses, not captions: the result must be the table's own row, so a neighbour or
    // a copy with equal contents would fail.
    for (std::size_t i = 0; i < choices.size(); ++i)
        EXPECT_EQ(FindChoice(static_cast<Group>(i)), &choices[i]) << group << " " << i;
    // Tries the first two indexes past the end, where a wrong bound shows, and 255, the highest
    // value a byte can hold.
    for (const std::size_t outside : {choices.size(), choices.size() + 1, std::size_t{255}})
        EXPECT_EQ(FindChoice(static_cast<Group>(outside)), nullptr) << group << " " << outside;
}

TEST(JetRules, FindChoiceFindsExactlyTheGroupsChoices) {
    ExpectFindsExactlyItsChoices<PipeCondition>("pipe condition");
    ExpectFindsExactlyItsChoices<Snorkels>("snorkels");
    ExpectFindsExactlyItsChoices<Needles>("needles");
    ExpectFindsExactlyItsChoices<PilotJets>("pilot jets");
    ExpectFindsExactlyItsChoices<NeedleShims>("needle shims");
    ExpectFindsExactlyItsChoices<Elevation>("elevation");
}
// The compiler refuses to evaluate a read past the table, so a bound off by one fails the build.
static_assert(FindChoice(static_cast<Elevation>(5)) == nullptr);
// The group has four choices, 0 to 3, so 4 is the first index outside it. Adding a choice to
// either group means raising the number in its assertion.
static_assert(FindChoice(static_cast<PipeCondition>(4)) == nullptr);

// "Stock" and "Stock Paper" are chosen because they let baffles and snorkels count. With unlisted
// texts those stages would be skipped anyway, and their bad indexes would prove nothing. Most
// values are the first one past their group; 255 and 200 lie far outside.
TEST(JetRules, IndexOutsideItsGroupAddsNothing) {
    JetSetup setup = WithPipes("Stock", static_cast<PipeCondition>(4));
    setup.airFilter = "Stock Paper";
    setup.snorkels = static_cast<Snorkels>(3);
    setup.needles = static_cast<Needles>(255);
    setup.pilotJets = static_cast<PilotJets>(3);
    setup.needleShims = static_cast<NeedleShims>(200);
    setup.elevation = static_cast<Elevation>(5);
    EXPECT_EQ(CalculateMainJet(setup), (JetResult{120, false}));
}

// Every setup the window can make, list texts and near misses alike, gives exactly the size
// and the forced Stock of the oracle, a whole or half size within the range the result box
// is laid out for.
TEST(JetRules, EverySetupGivesTheOraclesResult) {
    // The near misses go in front of the real entries. With the present tables this makes 15 pipes
    // texts and 10 filter texts, and 486,000 setups in all.
    std::vector<std::string> pipes{"", "stock", "TOR ", "Staintune "}, filters{"", "Stock paper", "K&N pods"};
    for (const auto& row : kPipeBrands) pipes.emplace_back(row.text);
    for (const auto& row : kAirFilters) filters.emplace_back(row.text);
    // The argument serves only to pass its type, so count(Needles{}) is the length of the needles
    // table. A choice added to a group is therefore covered without touching the loops.
    const auto count = [](auto group) { return ChoicesOf<decltype(group)>().size(); };
    JetSetup setup;
    for (const auto& pipe : pipes)
        for (const auto& filter : filters)
            for (std::size_t condition = 0; condition < count(PipeCondition{}); ++condition)
                for (const bool drilled : {false, true})
                    for (std::size_t snorkels = 0; snorkels < count(Snorkels{}); ++snorkels)
                        for (std::size_t needles = 0; needles < count(Needles{}); ++needles)
                            for (std::size_t pilots = 0; pilots < count(PilotJets{}); ++pilots)
                                for (std::size_t shims = 0; shims < count(NeedleShims{}); ++shims)
                                    for (std::size_t elevation = 0; elevation < count(Elevation{}); ++elevation) {
                                        // One setup object is reused throughout, so every field
                                        // has to be assigned here; a field left out would keep its
                                        // default and go untested.
                                        setup.pipes = pipe;
                                        setup.airFilter = filter;
                                        setup.pipeCondition = static_cast<PipeCondition>(condition);
                                        setup.airboxDrilled = drilled;
                                        setup.snorkels = static_cast<Snorkels>(snorkels);
                                        setup.needles = static_cast<Needles>(needles);
                                        setup.pilotJets = static_cast<PilotJets>(pilots);
                                        setup.needleShims = static_cast<NeedleShims>(shims);
                                        setup.elevation = static_cast<Elevation>(elevation);
                                        const JetResult result = CalculateMainJet(setup);
                                        // ASSERT ends the test at the first difference. With this
                                        // many setups, one wrong adjustment would otherwise print
                                        // thousands of failures.
                                        ASSERT_EQ(result, oracle::Expected(setup).Result())
                                            << ::testing::PrintToString(setup);
                                        // Doubling turns a half into a whole number, 155.5 into
                                        // 311, and is exact in binary, so no tolerance is needed.
                                        ASSERT_EQ(result.size * 2, std::floor(result.size * 2))
                                            << ::testing::PrintToString(setup);
                                        ASSERT_GE(result.size, 107) << ::testing::PrintToString(setup);
                                        ASSERT_LE(result.size, 169) << ::testing::PrintToString(setup);
                                    }
}

}  // namespace
}  // namespace tunewell
