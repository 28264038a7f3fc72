// The form's events and what each leaves to show and tell, without a widget.

#include "form/calculator_form.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "form/words.h"
#include "rules/jet_rules.h"
#include "rules/vocabulary.h"
#include "tests/rules/oracle.h"
#include "tests/rules/print.h"

namespace tunewell {
namespace {

using G = FormGroup;

// The user's events, as a view forwards them.
struct Choose {
    FormGroup group;
    // Zero-based place in the group's choices, passed on unchecked, so a case can name a choice
    // that does not exist: Choose{G::Elevation, 99} must leave the form as it was.
    std::size_t index;
};
// Carries the state the check box should have, not a toggle, so the same event applied twice
// leaves the same setup.
struct Drill {
    bool drilled;
};
// Holds the whole text of the box after the edit, not the one character typed: "T", then "TO".
// This is the one pipe event that puts the pipe condition back to Stock, even when the new text is
// empty.
struct EditPipes {
    std::string text;
};
// An index into the pipe list. Unlike an edit it keeps the condition already chosen, and an index
// past the end, such as 11, changes nothing.
struct ChoosePipes {
    std::size_t entry;
};
// Text put into the pipe box by the program. It is kept apart from EditPipes because it must not
// touch the condition: 1 stays 1 after "Bub" is set.
struct SetPipesText {
    std::string text;
};
// A typed filter is compared exactly, so "stock paper" is not "Stock Paper" and adds nothing. It
// leaves the pipe condition alone.
struct EditFilter {
    std::string text;
};
struct ChooseFilter {
    std::size_t entry;
};
// The user's own text over the result. It is shown as typed until the next Calculate or Reset
// replaces it, and that replacement then counts as a changed result.
struct EditResult {
    std::string text;
};
// Carries no data; being a type of its own is what lets the visitor tell it from Reset.
struct Calculate {};
struct Reset {};
using Event = std::variant<Choose, Drill, EditPipes, ChoosePipes, SetPipesText, EditFilter, ChooseFilter, EditResult,
                           Calculate, Reset>;

// Inherits from one lambda per event type and brings their call operators into a single overload
// set. Without the using declaration, the same name in several bases would make the call
// ambiguous.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// clang 14 (the fuzzer's and emscripten's compiler) does not yet deduce an aggregate's arguments.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Maps each event to one method of the form. No lambda here is generic, so an event type added to
// the variant without its own lambda fails to compile instead of being ignored.
FormOutcome Apply(CalculatorForm& form, const Event& event) {
    return std::visit(Overloaded{
                          [&](const Choose& e) { return form.choose(e.group, e.index); },
                          [&](const Drill& e) { return form.setDrilled(e.drilled); },
                          [&](const EditPipes& e) { return form.editPipes(e.text); },
                          [&](const ChoosePipes& e) { return form.choosePipes(e.entry); },
                          [&](const SetPipesText& e) { return form.setPipesText(e.text); },
                          [&](const EditFilter& e) { return form.editAirFilter(e.text); },
                          [&](const ChooseFilter& e) { return form.chooseAirFilter(e.entry); },
                          [&](const EditResult& e) { return form.editResult(e.text); },
                          [&](const Calculate&) { return form.calculate(); },
                          [&](const Reset&) { return form.reset(); },
                      },
                      event);
}

// Runs the events in order on the same form but returns the last outcome only; what earlier events
// told is dropped. An empty list gives a default-made outcome.
FormOutcome ApplyAll(CalculatorForm& form, const std::vector<Event>& events) {
    FormOutcome last;
    for (const Event& event : events) last = Apply(form, event);
    return last;
}

// A case's name as GoogleTest takes it: letters and digits only.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold. Other characters become underscores, so two names that differ only in punctuation
    // would collide, and GoogleTest wants unique names within a suite.
    for (const char c : std::string_view(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Places in the pipe list, counted from 0. The expected texts depend on them, so a reordered list
// needs new numbers here.
constexpr std::size_t kTor = 1, kStaintune = 8, kThunderbike = 9;
// Places in the air-filter list: the first adds nothing, the pods add 30 and the last adds 37.
// Index 7 is already past the end, which the last event case uses.
constexpr std::size_t kStockPaper = 0, kPods = 4, kNoneAtAll = 6;

// Told only when the condition really moves to Stock. Staintune with Stock already chosen gives
// plain "128.".
const std::string kStockSet = "Condition of Stock/TOR Pipes set to Stock.";
// A name outside the list is told even while the condition is Stock, unlike an empty box. The
// curly quotes belong to the expected text.
const std::string kVance =
    "Brand of Pipes: \u201cVance\u201d is not in the list and adds nothing; not counted: Condition of Stock/TOR Pipes.";
// With an empty pipe box, Calculate tells this only if a condition other than Stock is chosen; the
// breakdown can list it with Stock too, as when only a filter is chosen.
const std::string kNoPipes = "Brand of Pipes: none chosen, adds nothing; not counted: Condition of Stock/TOR Pipes.";
// Names both choices that depend on the filter, even when just one of them was set. Drilling alone
// or a snorkel choice alone brings the same sentence.
const std::string kNoFilter =
    "Type of Air Filtration: none chosen, adds nothing; not counted: Drilled Bottom of Airbox (Non-Vorne/Tull), "
    "Snorkels.";

// --- Events: what each leaves shown, and what the last one asks to be told.

struct EventCase {
    const char* name;
    // Applied in order to a new form, so no case depends on another. The order matters: a
    // condition chosen before a pipe edit is lost, one chosen after it stays until Calculate.
    std::vector<Event> events;
    // The text in the result box at the end. Choices alone do not move it; without a Calculate it
    // stays "120" or whatever was shown before.
    std::string result;
    std::size_t condition;  // the pipe condition shown afterwards
    bool resultChanged;     // by the last event
    bool conditionForced;   // by the last event
    // The full text, compared exactly; empty means the last event has nothing to tell.
    std::string announcement;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure.
// Without it, the struct would be dumped as raw bytes.
void PrintTo(const EventCase& c, std::ostream* out) {
    *out << c.name;
}

class FormEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(FormEvents, LeaveTheFormAsARiderExpects) {
    const EventCase& c = GetParam();
    CalculatorForm form;
    const FormOutcome outcome = ApplyAll(form, c.events);
    EXPECT_EQ(form.result(), c.result);
    // The condition is read twice, as the index a view shows and as the enum value the rules
    // receive, so the two cannot drift apart unnoticed. This relies on enum values being equal to
    // the choice indexes.
    EXPECT_EQ(form.choice(G::PipeCondition), c.condition);
    EXPECT_EQ(static_cast<std::size_t>(form.setup().pipeCondition), c.condition);
    EXPECT_EQ(outcome.resultChanged, c.resultChanged);
    EXPECT_EQ(outcome.conditionForced, c.conditionForced);
    EXPECT_EQ(outcome.announcement, c.announcement);
}

// Results can be checked by adding to 120. "every group, each field its own" is 120 + 4 + 8 + 5 +
// 3 - 5 - 2 - 4 - 2 = 127. Staintune with condition 3 is 120 + 8 = 128, not 136, because the
// condition goes back to Stock and adds nothing. A changed result is judged against the text shown
// just before: Reset over "x" is a change, Reset over "120" is not.
INSTANTIATE_TEST_SUITE_P(
    Table, FormEvents,
    ::testing::Values(
        // Calculate. Empty lists with no choice depending on them are left to the breakdown.
        EventCase{"nothing changed", {Calculate{}}, "120", 0, false, false, "120."},
        EventCase{"TBS", {Choose{G::Needles, 1}, Calculate{}}, "117.5", 0, true, false, "117.5."},
        EventCase{
            "worked example",
            {ChoosePipes{kTor}, Choose{G::PipeCondition, 2}, ChooseFilter{kPods}, Choose{G::Needles, 1}, Calculate{}},
            "155.5",
            2,
            true,
            false,
            "155.5."},
        EventCase{"every group, each field its own",
                  {ChoosePipes{kTor}, ChooseFilter{kStockPaper}, Drill{true}, Choose{G::PipeCondition, 3},
                   Choose{G::Needles, 2}, Choose{G::PilotJets, 2}, Choose{G::NeedleShims, 2}, Choose{G::Elevation, 4},
                   Choose{G::Snorkels, 2}, Calculate{}},
                  "127",
                  3,
                  true,
                  false,
                  "127."},
        EventCase{"Calculate again, unchanged, tells it again",
                  {Choose{G::Needles, 1}, Calculate{}, Calculate{}},
                  "117.5",
                  0,
                  false,
                  false,
                  "117.5."},
        EventCase{"Calculate replaces a typed result",
                  {EditResult{"999 my guess"}, Choose{G::PilotJets, 2}, Calculate{}},
                  "118",
                  0,
                  true,
                  false,
                  "118."},
        EventCase{
            "a typed result is the user's own, not a change to show", {EditResult{"999"}}, "999", 0, false, false, ""},

        // Staintune and Thunderbike set the condition back at Calculate, however they came.
        EventCase{"Staintune chosen, then a condition",
                  {ChoosePipes{kStaintune}, Choose{G::PipeCondition, 3}, Calculate{}},
                  "128",
                  0,
                  true,
                  true,
                  "128. " + kStockSet},
        EventCase{"a condition, then Thunderbike chosen",
                  {Choose{G::PipeCondition, 3}, ChoosePipes{kThunderbike}, Calculate{}},
                  "130",
                  0,
                  true,
                  true,
                  "130. " + kStockSet},
        EventCase{"Staintune typed, then a condition",
                  {EditPipes{"Staintune"}, Choose{G::PipeCondition, 2}, Calculate{}},
                  "128",
                  0,
                  true,
                  true,
                  "128. " + kStockSet},
        EventCase{"Staintune with Stock already: nothing changed, nothing told",
                  {ChoosePipes{kStaintune}, Calculate{}},
                  "128",
                  0,
                  true,
                  false,
                  "128."},

        // What did not count is told with the result.
        EventCase{"a name not in the list",
                  {EditPipes{"Vance"}, Choose{G::Needles, 1}, Calculate{}},
                  "117.5",
                  0,
                  true,
                  false,
                  "117.5. " + kVance},
        EventCase{"no pipes, with a condition that would add",
                  {Choose{G::PipeCondition, 3}, Calculate{}},
                  "120",
                  3,
                  false,
                  false,
                  "120. " + kNoPipes},
        EventCase{"no filter, with the airbox drilled",
                  {Drill{true}, Calculate{}},
                  "120",
                  0,
                  false,
                  false,
                  "120. " + kNoFilter},
        EventCase{"no filter, with snorkels removed, no pipes with Stock",
                  {Choose{G::Snorkels, 1}, Calculate{}},
                  "120",
                  0,
                  false,
                  false,
                  "120. " + kNoFilter},
        EventCase{"a near miss of a filter and a name not in the list, in the stages' order",
                  {EditFilter{"stock paper"}, EditPipes{"Vance"}, Choose{G::Needles, 1}, Calculate{}},
                  "117.5",
                  0,
                  true,
                  false,
                  "117.5. " + kVance +
                      " Type of Air Filtration: \u201cstock paper\u201d is not in the list and adds nothing; "
                      "not counted: Drilled Bottom of Airbox (Non-Vorne/Tull), Snorkels."},
        EventCase{"a filter out of the airbox: the airbox's choices do not depend on it",
                  {ChooseFilter{kNoneAtAll}, Drill{true}, Calculate{}},
                  "157",
                  0,
                  true,
                  false,
                  "157."},

        // Reset: the result back at 120, told even when it was 120 already.
        EventCase{"Reset after a result", {Choose{G::Needles, 1}, Calculate{}, Reset{}}, "120", 0, true, false, "120."},
        EventCase{"Reset at the start", {Reset{}}, "120", 0, false, false, "120."},
        EventCase{"Reset replaces a typed result", {EditResult{"x"}, Reset{}}, "120", 0, true, false, "120."},

        // The typed pipe text selects Stock; told once, when it changes the condition.
        EventCase{"a keystroke in the pipe box after a condition",
                  {Choose{G::Needles, 1}, Calculate{}, Choose{G::PipeCondition, 3}, EditPipes{"T"}},
                  "117.5",
                  0,
                  false,
                  true,
                  kStockSet},
        EventCase{"the next keystroke: Stock already, nothing told",
                  {Choose{G::PipeCondition, 3}, EditPipes{"T"}, EditPipes{"TO"}},
                  "120",
                  0,
                  false,
                  false,
                  ""},
        EventCase{"a deletion is an edit too",
                  {ChoosePipes{kTor}, Choose{G::PipeCondition, 1}, EditPipes{""}},
                  "120",
                  0,
                  false,
                  true,
                  kStockSet},
        EventCase{"a pipe chosen from the list keeps the condition",
                  {Choose{G::PipeCondition, 3}, ChoosePipes{kTor}},
                  "120",
                  3,
                  false,
                  false,
                  ""},
        EventCase{"and Calculate counts it",
                  {Choose{G::PipeCondition, 3}, ChoosePipes{kTor}, Calculate{}},
                  "132",
                  3,
                  true,
                  false,
                  "132."},
        EventCase{"a pipe text the program sets keeps the condition",
                  {Choose{G::PipeCondition, 1}, SetPipesText{"Bub"}},
                  "120",
                  1,
                  false,
                  false,
                  ""},
        EventCase{"a typed filter keeps the condition",
                  {Choose{G::PipeCondition, 2}, EditFilter{"y"}},
                  "120",
                  2,
                  false,
                  false,
                  ""},

        // Indexes that name no choice or entry change nothing.
        EventCase{"no such choice or entry",
                  {Choose{G::PipeCondition, 2}, Choose{G::PipeCondition, 4}, Choose{G::Elevation, 99}, ChoosePipes{11},
                   ChooseFilter{7}, Calculate{}},
                  "120",
                  2,
                  false,
                  false,
                  "120. " + kNoPipes}),
    CaseName<EventCase>);

TEST(FormReset, SetsEveryGroupAndTheCheckBoxBackAndKeepsTheTexts) {
    CalculatorForm form;
    ApplyAll(form, {EditPipes{"TOR"}, ChooseFilter{kStockPaper}, Drill{true}});
    // Takes the last choice of each group, so that none is left at index 0 and a group that Reset
    // forgot would show. It runs after EditPipes, which would otherwise put the condition back to
    // Stock.
    for (const FormGroup group : kFormGroups) form.choose(group, GroupChoices(group).size() - 1);
    // Fills the result and the breakdown first; without this, both would still hold their starting
    // values and the check after Reset would prove little.
    form.calculate();
    form.reset();
    for (const FormGroup group : kFormGroups) EXPECT_EQ(form.choice(group), 0U) << GroupTitle(group);
    // Starts from the defaults and adds just the two texts. Comparing whole setups also covers the
    // drilled airbox, which belongs to no group.
    JetSetup expected;
    expected.pipes = "TOR";
    expected.airFilter = "Stock Paper";
    EXPECT_EQ(form.setup(), expected);
    // Reset empties the breakdown down to the base although the kept TOR would add 4; that shows
    // up at the next Calculate, as 120 + 4 = 124.
    EXPECT_EQ(form.breakdownText(), "Base 120.");
    EXPECT_EQ(form.calculate().announcement, "124.");  // the kept texts count
}

TEST(FormStart, ShowsTheBase) {
    const CalculatorForm form;
    EXPECT_EQ(form.setup(), JetSetup{});
    EXPECT_EQ(form.result(), "120");
    // An ASSERT, since the lines below read element 0 and must not run on an empty breakdown.
    ASSERT_EQ(form.breakdown().size(), 1U);
    EXPECT_EQ(form.breakdown()[0].text, "Base 120.");
    EXPECT_TRUE(form.breakdown()[0].counted);
}

// --- The breakdown: each line under its stage's title, at its stage's place.

struct BreakdownCase {
    const char* name;
    std::vector<Event> events;  // Calculate follows
    // The lines in display order, from the base to the total. A breakdown of the base alone has no
    // total line.
    std::vector<std::string> lines;
    std::vector<bool> counted;  // empty: every line counted
};

void PrintTo(const BreakdownCase& c, std::ostream* out) {
    *out << c.name;
}

class FormBreakdown : public ::testing::TestWithParam<BreakdownCase> {};

TEST_P(FormBreakdown, NamesEveryStepAndWhatDidNotCount) {
    const BreakdownCase& c = GetParam();
    CalculatorForm form;
    ApplyAll(form, c.events);
    // The breakdown is made by Calculate, not by the choices, so the events by themselves would
    // leave "Base 120.".
    form.calculate();
    // Splits the lines into two parallel vectors, so that a failure prints the whole list of texts
    // or flags instead of one element.
    std::vector<std::string> lines;
    std::vector<bool> counted;
    for (const BreakdownLine& line : form.breakdown()) {
        lines.push_back(line.text);
        counted.push_back(line.counted);
    }
    EXPECT_EQ(lines, c.lines);
    // The shorthand takes its length from the actual lines. A wrong number of lines is caught by
    // the comparison of texts above.
    EXPECT_EQ(counted, c.counted.empty() ? std::vector<bool>(lines.size(), true) : c.counted);
    std::string text;
    // Puts a newline before each line but the first, so the joined text ends without one.
    for (const std::string& line : c.lines) text += (text.empty() ? "" : "\n") + line;
    EXPECT_EQ(form.breakdownText(), text);
    // The total is the result shown.
    if (lines.size() > 1) {
        EXPECT_EQ(lines.back(), "Total " + form.result() + ".");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormBreakdown,
    ::testing::Values(
        BreakdownCase{"worked example",
                      {ChoosePipes{kTor}, Choose{G::PipeCondition, 2}, ChooseFilter{kPods}, Choose{G::Needles, 1}},
                      {"Base 120.", "Brand of Pipes: TOR +4.", "Condition of Stock/TOR Pipes: 2 Baffles Drilled +4.",
                       "Type of Air Filtration: K&N Pods +30.", "Needles: TBS \u22122.5.", "Total 155.5."},
                      {}},
        BreakdownCase{
            "forced stock",
            {ChoosePipes{kStaintune}, ChooseFilter{kNoneAtAll}, Choose{G::PipeCondition, 3}, Choose{G::Needles, 2}},
            {"Base 120.", "Brand of Pipes: Staintune +8.", "Type of Air Filtration: None at all +37.",
             "Needles: Thruxton \u22125.", "Total 160."},
            {}},
        BreakdownCase{"fullest setup",
                      {ChoosePipes{kTor}, ChooseFilter{kStockPaper}, Drill{true}, Choose{G::PipeCondition, 3},
                       Choose{G::Needles, 2}, Choose{G::PilotJets, 2}, Choose{G::NeedleShims, 2},
                       Choose{G::Elevation, 4}, Choose{G::Snorkels, 2}},
                      {"Base 120.", "Brand of Pipes: TOR +4.", "Condition of Stock/TOR Pipes: All Baffles Removed +8.",
                       "Drilled Bottom of Airbox (Non-Vorne/Tull) +5.", "Snorkels: All Removed +3.",
                       "Needles: Thruxton \u22125.", "Pilot Jets: 48 \u22122.", "Needle Shims-5mm: Two (2) \u22124.",
                       "Average Elevation: 4000+ \u22122.", "Total 127."},
                      {}},
        BreakdownCase{"nothing adds", {ChoosePipes{0}, ChooseFilter{kStockPaper}}, {"Base 120."}, {}},
        BreakdownCase{"nothing chosen",
                      {Drill{true}, Choose{G::PipeCondition, 3}, Choose{G::Snorkels, 2}},
                      {"Base 120.", kNoPipes, kNoFilter, "Total 120."},
                      {true, false, false, true}},
        BreakdownCase{
            "a name not in the pipe list",
            {EditPipes{"Vance"}, ChooseFilter{kPods}, Choose{G::PipeCondition, 3}, Choose{G::Needles, 1}},
            {"Base 120.", kVance, "Type of Air Filtration: K&N Pods +30.", "Needles: TBS \u22122.5.", "Total 147.5."},
            {true, false, true, true, true}},
        BreakdownCase{"a near miss of a filter",
                      {ChoosePipes{kTor}, EditFilter{"stock paper"}, Drill{true}, Choose{G::PipeCondition, 1},
                       Choose{G::Elevation, 1}, Choose{G::Snorkels, 1}},
                      {"Base 120.", "Brand of Pipes: TOR +4.", "Condition of Stock/TOR Pipes: 1 Baffle Drilled +2.",
                       "Type of Air Filtration: \u201cstock paper\u201d is not in the list and adds nothing; "
                       "not counted: Drilled Bottom of Airbox (Non-Vorne/Tull), Snorkels.",
                       "Average Elevation: 1000-2000 \u22120.5.", "Total 125.5."},
                      {true, true, true, false, true, true}},
        BreakdownCase{"only the filter chosen",
                      {ChooseFilter{kNoneAtAll}},
                      {"Base 120.", kNoPipes, "Type of Air Filtration: None at all +37.", "Total 157."},
                      {true, false, true, true}},
        BreakdownCase{"a pipe with no baffles: no dependent to leave out",
                      {EditPipes{"Bub"}, ChooseFilter{kStockPaper}, Choose{G::PipeCondition, 3}},
                      {"Base 120.", "Brand of Pipes: Bub +10.", "Total 130."},
                      {}}),
    CaseName<BreakdownCase>);

// --- What the view passes in: the separator and the shortener.

TEST(FormOptions, TheDecimalSeparatorIsTheViewsEverywhere) {
    CalculatorForm form(FormOptions{",", {}});
    // The pipes and filter chosen add nothing but keep the "none chosen" sentences away. The
    // result is 120 - 2.5 - 0.5 = 117, a whole number, so no separator appears.
    ApplyAll(form, {ChooseFilter{kStockPaper}, ChoosePipes{0}, Choose{G::Needles, 1}, Choose{G::Elevation, 1}});
    EXPECT_EQ(form.calculate().announcement, "117.");
    EXPECT_EQ(form.result(), "117");
    // Takes back the 0.5 for elevation, so the size becomes 117.5 and the comma has to show in the
    // announcement, the steps and the total. The full stops that end sentences stay.
    form.choose(G::Elevation, 0);
    EXPECT_EQ(form.calculate().announcement, "117,5.");
    EXPECT_EQ(form.breakdownText(), "Base 120.\nNeedles: TBS \u22122,5.\nTotal 117,5.");
}

TEST(FormOptions, ANameIsShortenedWhereItIsShownAndKeptWhole) {
    FormOptions options;
    // Cuts after three bytes, which suits the plain ASCII name used here, and marks the cut with
    // an ellipsis so a shortened name is easy to recognise.
    options.shortenName = [](std::string_view name) { return std::string(name.substr(0, 3)) + "\u2026"; };
    CalculatorForm form(options);
    form.editPipes("Vance");
    const std::string told = form.calculate().announcement;
    const std::string line =
        "Brand of Pipes: \u201cVan\u2026\u201d is not in the list and adds nothing; not counted: "
        "Condition of Stock/TOR Pipes.";
    EXPECT_EQ(told, "120. " + line);
    EXPECT_EQ(form.breakdown()[1].text, line);
    EXPECT_EQ(form.setup().pipes, "Vance");  // what the rules compare
}

TEST(FormOptions, UnsetANameIsShownWhole) {
    CalculatorForm form;
    // Far longer than any name in the list, so a built-in limit on length would show up as a
    // missing piece.
    const std::string pasted(2000, 'x');
    form.editAirFilter(pasted);
    form.calculate();
    // Index 2, because the empty pipe box has its own line between the base and the filter.
    // Searching for the quoted name leaves the rest of the sentence to other tests.
    EXPECT_NE(form.breakdown()[2].text.find("\u201c" + pasted + "\u201d"), std::string::npos);
}

// --- The words.

TEST(FormWords, GroupsAndStagesAreNamedByTheirCaptions) {
    // The titles must match character for character, including the two spaces in "Average
    // Elevation", which the stage's title below does not have.
    const std::pair<FormGroup, std::string_view> groups[] = {
        {G::PipeCondition, "Condition of Stock/TOR Pipes"},
        {G::Needles, "Needles"},
        {G::PilotJets, "Pilot Jets"},
        {G::NeedleShims, "Needle Shims-5mm"},
        {G::Elevation, "Average  Elevation"},
        {G::Snorkels, "Snorkels"},
    };
    for (const auto& [group, title] : groups) EXPECT_EQ(GroupTitle(group), title);
    // A value that names no group gives an empty title rather than a read outside a table.
    EXPECT_EQ(GroupTitle(static_cast<FormGroup>(6)), "");

    // The drilled airbox has no title because its caption already says it all: the breakdown shows
    // "Drilled Bottom of Airbox (Non-Vorne/Tull) +5." with no title and colon before it.
    const std::pair<Stage, std::string_view> stages[] = {
        {Stage::Pipes, "Brand of Pipes"},
        {Stage::Baffles, "Condition of Stock/TOR Pipes"},
        {Stage::AirFilter, "Type of Air Filtration"},
        {Stage::AirboxDrilled, ""},
        {Stage::Snorkels, "Snorkels"},
        {Stage::Needles, "Needles"},
        {Stage::PilotJets, "Pilot Jets"},
        {Stage::NeedleShims, "Needle Shims-5mm"},
        {Stage::Elevation, "Average Elevation"},  // one space: a line of text, not a caption
    };
    for (const auto& [stage, title] : stages) EXPECT_EQ(StageTitle(stage), title);
}

// Compares addresses, not contents: each group must hand out the vocabulary's own array. A copy,
// or two groups swapped, would fail even if the captions were alike.
TEST(FormWords, EachGroupHasItsVocabularysChoices) {
    EXPECT_EQ(GroupChoices(G::PipeCondition).data(), ChoicesOf<PipeCondition>().data());
    EXPECT_EQ(GroupChoices(G::Needles).data(), ChoicesOf<Needles>().data());
    EXPECT_EQ(GroupChoices(G::PilotJets).data(), ChoicesOf<PilotJets>().data());
    EXPECT_EQ(GroupChoices(G::NeedleShims).data(), ChoicesOf<NeedleShims>().data());
    EXPECT_EQ(GroupChoices(G::Elevation).data(), ChoicesOf<Elevation>().data());
    EXPECT_EQ(GroupChoices(G::Snorkels).data(), ChoicesOf<Snorkels>().data());
}

// --- Random use: the form holds what the events said, and Calculate gives the rules' answer.

TEST(FormRandomUse, HoldsTheEventsAndCalculatesAsTheRules) {
    // Mixes listed names, both names that force Stock, near misses in case or spacing, an empty
    // text, and filter names that may land in the pipe box and the other way round.
    const std::string texts[] = {"",    "Stock",       "TOR",      "Staintune",   "Thunderbike", "Bub",
                                 "tor", "Stock Paper", "K&N Pods", "None at all", "x",           " TOR"};
    // The fixed seed makes a failing step repeatable with the same standard library; the
    // distribution's results may differ between libraries.
    std::mt19937 random(20261218);
    // Gives 0 to count - 1. The count must not be 0, as the subtraction would wrap round to a huge
    // upper bound.
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    CalculatorForm form;
    JetSetup model;  // what a view's controls would show, kept by this test's own account
    // The result last left by Calculate or Reset, needed to predict resultChanged. It stays right
    // because no step here types into the result box.
    std::string shown = "120";
    // One form lives through all the steps, so state left over from a long mix of events is tested
    // as well.
    for (int step = 0; step < 20000; ++step) {
        SCOPED_TRACE(step);
        // Of nine equally likely values two go to Calculate and the last, 8, falls to the default
        // branch, which is Reset.
        switch (pick(9)) {
        case 0: {
            const auto group = static_cast<FormGroup>(pick(kFormGroups.size()));
            const std::size_t index = pick(GroupChoices(group).size());
            form.choose(group, index);
            // The enums can be made from this with braces because it fits their underlying type
            // without narrowing; a std::size_t would not compile there.
            const auto value = static_cast<std::uint8_t>(index);
            switch (group) {
            case G::PipeCondition: model.pipeCondition = PipeCondition{value}; break;
            case G::Needles: model.needles = Needles{value}; break;
            case G::PilotJets: model.pilotJets = PilotJets{value}; break;
            case G::NeedleShims: model.needleShims = NeedleShims{value}; break;
            case G::Elevation: model.elevation = Elevation{value}; break;
            case G::Snorkels: model.snorkels = Snorkels{value}; break;
            }
            break;
        }
        // The assignment inside the call flips the model first and passes the new state on, so
        // form and model get the same value.
        case 1: form.setDrilled(model.airboxDrilled = !model.airboxDrilled); break;
        case 2: {
            form.editPipes(model.pipes = texts[pick(std::size(texts))]);
            // Done even when the picked text equals the old one: an edit that changes nothing in
            // the box still selects Stock.
            model.pipeCondition = PipeCondition::Stock;
            break;
        }
        case 3: {
            const std::size_t entry = pick(kPipeBrands.size());
            form.choosePipes(entry);
            // The condition is left alone here, in contrast to the edit above; confusing the two
            // paths would make the setups differ at the end of the step.
            model.pipes = kPipeBrands[entry].text;
            break;
        }
        case 4: form.editAirFilter(model.airFilter = texts[pick(std::size(texts))]); break;
        case 5: {
            const std::size_t entry = pick(kAirFilters.size());
            form.chooseAirFilter(entry);
            model.airFilter = kAirFilters[entry].text;
            break;
        }
        case 6:
        case 7: {
            // Taken from the oracle before the form calculates and before the model's condition is
            // put back, so it answers for the setup the user saw.
            const JetResult expected = oracle::Expected(model).Result();
            const FormOutcome outcome = form.calculate();
            const std::string result = FormatJetSize(expected.size);
            EXPECT_EQ(form.result(), result) << ::testing::PrintToString(model);
            EXPECT_EQ(outcome.resultChanged, result != shown);
            // rfind from position 0 tests for a prefix. Sentences about what did not count may
            // follow the result.
            EXPECT_EQ(outcome.announcement.rfind(result + ".", 0), 0U) << outcome.announcement;
            shown = result;
            // Forcing is reported only when it changes something: Staintune with Stock already
            // chosen gives false. This must be worked out before the model's own condition is set
            // back below.
            const bool forced = expected.forceStockCondition && model.pipeCondition != PipeCondition::Stock;
            EXPECT_EQ(outcome.conditionForced, forced);
            if (expected.forceStockCondition) model.pipeCondition = PipeCondition::Stock;
            break;
        }
        default: {
            form.reset();
            // Keeps the two texts and puts the fields not named here back to their defaults, which
            // is what Reset promises.
            model = JetSetup{.pipes = model.pipes, .airFilter = model.airFilter};
            shown = "120";
            EXPECT_EQ(form.result(), shown);
            break;
        }
        }
        // An ASSERT stops at the first step where form and model part; later steps would only
        // repeat the same difference.
        ASSERT_EQ(form.setup(), model);
        // Checks that each index can be used to look up its group's choices, as a view would do.
        for (const FormGroup group : kFormGroups) ASSERT_LT(form.choice(group), GroupChoices(group).size());
    }
}

}  // namespace
}  // namespace tunewell
