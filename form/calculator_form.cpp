/*
 * Holds what the rider has chosen and typed, the result text and the lines that explain it, and
 * answers each action with a FormOutcome that tells what else changed and what to announce. Edits
 * only store into setup_, or into result_ for the result field, so the figures shown stay as they
 * were until calculate() passes setup_ to ExplainMainJet. Its breakdown goes to show(), which
 * rewrites breakdown_ and result_ together. The constructor and reset() reach the same show()
 * through showBase().
 */
#include "form/calculator_form.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "form/words.h"

namespace tunewell {

namespace {

// U+2212, the minus sign: a hyphen reads as a dash, and some readers skip it.
constexpr std::string_view kMinus = "\u2212";

// The pieces are copied before the call returns, so views of temporaries, such as a string fresh
// from format(), may be passed: they live to the end of the full expression.
std::string Joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) text += piece;
    return text;
}

// A choice that depends on a list adds something only away from its group's first choice.
bool DependentAdds(const JetSetup& setup, Stage stage) {
    // A choice FindChoice does not find counts as adding nothing, and so does a stage without a
    // case here.
    switch (stage) {
    case Stage::Baffles: return FindChoice(setup.pipeCondition) && FindChoice(setup.pipeCondition)->adjustment != 0;
    case Stage::AirboxDrilled: return setup.airboxDrilled;
    case Stage::Snorkels: return FindChoice(setup.snorkels) && FindChoice(setup.snorkels)->adjustment != 0;
    default: return false;
    }
}

}  // namespace

std::span<const Choice> GroupChoices(FormGroup group) noexcept {
    switch (group) {
    case FormGroup::PipeCondition: return ChoicesOf<PipeCondition>();
    case FormGroup::Needles: return ChoicesOf<Needles>();
    case FormGroup::PilotJets: return ChoicesOf<PilotJets>();
    case FormGroup::NeedleShims: return ChoicesOf<NeedleShims>();
    case FormGroup::Elevation: return ChoicesOf<Elevation>();
    case FormGroup::Snorkels: return ChoicesOf<Snorkels>();
    }
    // Reached only by a value without a case above. The empty span has size 0, so choose() then
    // refuses even index 0.
    return {};
}

CalculatorForm::CalculatorForm(FormOptions options) : options_(std::move(options)) {
    showBase();
}

// The enumerator's value is the index into GroupChoices(group), the reverse of the cast in
// choose(). Both rely on the enumerators being numbered from 0 in the order of their list.
std::size_t CalculatorForm::choice(FormGroup group) const noexcept {
    switch (group) {
    case FormGroup::PipeCondition: return static_cast<std::size_t>(setup_.pipeCondition);
    case FormGroup::Needles: return static_cast<std::size_t>(setup_.needles);
    case FormGroup::PilotJets: return static_cast<std::size_t>(setup_.pilotJets);
    case FormGroup::NeedleShims: return static_cast<std::size_t>(setup_.needleShims);
    case FormGroup::Elevation: return static_cast<std::size_t>(setup_.elevation);
    case FormGroup::Snorkels: return static_cast<std::size_t>(setup_.snorkels);
    }
    return 0;
}

std::string CalculatorForm::breakdownText() const {
    std::string text;
    for (const BreakdownLine& line : breakdown_) {
        if (!text.empty()) text += '\n';
        text += line.text;
    }
    return text;
}

FormOutcome CalculatorForm::choose(FormGroup group, std::size_t index) {
    if (index >= GroupChoices(group).size()) return {};  // no such choice: nothing to show it by
    const auto value = static_cast<std::uint8_t>(index);
    switch (group) {
    case FormGroup::PipeCondition: setup_.pipeCondition = static_cast<PipeCondition>(value); break;
    case FormGroup::Needles: setup_.needles = static_cast<Needles>(value); break;
    case FormGroup::PilotJets: setup_.pilotJets = static_cast<PilotJets>(value); break;
    case FormGroup::NeedleShims: setup_.needleShims = static_cast<NeedleShims>(value); break;
    case FormGroup::Elevation: setup_.elevation = static_cast<Elevation>(value); break;
    case FormGroup::Snorkels: setup_.snorkels = static_cast<Snorkels>(value); break;
    }
    return {};
}

FormOutcome CalculatorForm::setDrilled(bool drilled) {
    setup_.airboxDrilled = drilled;
    return {};
}

// Typing, even clearing the field, puts the pipe condition back to Stock at once, unlike
// setPipesText(), which leaves the condition alone.
FormOutcome CalculatorForm::editPipes(std::string text) {
    setup_.pipes = std::move(text);
    FormOutcome outcome;
    outcome.conditionForced = selectStockCondition();
    // Told when it changes only: at the next keystroke it is Stock already.
    if (outcome.conditionForced) outcome.announcement = stockSetLine();
    return outcome;
}

FormOutcome CalculatorForm::choosePipes(std::size_t entry) {
    if (entry >= kPipeBrands.size()) return {};
    // Goes through setPipesText(), not editPipes(), so that picking a listed brand keeps the pipe
    // condition already chosen.
    return setPipesText(std::string(kPipeBrands[entry].text));
}

FormOutcome CalculatorForm::setPipesText(std::string text) {
    setup_.pipes = std::move(text);
    return {};
}

FormOutcome CalculatorForm::editAirFilter(std::string text) {
    setup_.airFilter = std::move(text);
    return {};
}

FormOutcome CalculatorForm::chooseAirFilter(std::size_t entry) {
    if (entry >= kAirFilters.size()) return {};
    return editAirFilter(std::string(kAirFilters[entry].text));
}

// The text is kept as typed and is what show() next compares its total with. If 150 was shown and
// is overtyped with 15, a calculation that gives 150 again reports a changed result.
FormOutcome CalculatorForm::editResult(std::string text) {
    result_ = std::move(text);
    return {};
}

FormOutcome CalculatorForm::calculate() {
    const JetBreakdown breakdown = ExplainMainJet(setup_);
    FormOutcome outcome;
    // The order of the operands matters: selectStockCondition() changes setup_, so it may run only
    // when the breakdown asks for it. DependentAdds() and notCountedLine() below read setup_ as it
    // is after this.
    outcome.conditionForced = breakdown.forceStockCondition && selectStockCondition();
    // Has to come before the announcement, which opens with the new result_.
    outcome.resultChanged = show(breakdown);

    // The result, then what the rider cannot see from it: a name that counted for nothing, an
    // empty list that left out a choice made, the choice the program changed. An empty list
    // with nothing depending on it is said in the breakdown only: at each Calculate it is noise.
    outcome.announcement = Joined({result_, "."});
    // Only the first notCountedCount entries of the array are in use.
    for (const JetNotCounted& list : std::span(breakdown.notCounted).first(breakdown.notCountedCount)) {
        const std::string& text = list.list == Stage::Pipes ? setup_.pipes : setup_.airFilter;
        const bool leavesOutAChoice = std::any_of(list.dependents.begin(), list.dependents.end(),
                                                  [&](Stage dependent) { return DependentAdds(setup_, dependent); });
        if (!text.empty() || leavesOutAChoice) outcome.announcement += Joined({" ", notCountedLine(list)});
    }
    if (outcome.conditionForced) outcome.announcement += Joined({" ", stockSetLine()});
    return outcome;
}

FormOutcome CalculatorForm::reset() {
    // Index 0 is each group's first choice. The typed pipe and air filter names are not touched,
    // so they count again at the next calculate().
    for (const FormGroup group : kFormGroups) choose(group, 0);
    setup_.airboxDrilled = false;
    FormOutcome outcome;
    outcome.resultChanged = showBase();
    outcome.announcement = Joined({result_, "."});
    return outcome;
}

// Returns true only when the condition really moved, which lets the callers announce the change
// once.
bool CalculatorForm::selectStockCondition() {
    if (setup_.pipeCondition == PipeCondition::Stock) return false;
    setup_.pipeCondition = PipeCondition::Stock;
    return true;
}

bool CalculatorForm::showBase() {
    JetBreakdown base;
    base.base = kBaseJetSize;
    return show(base);
}

bool CalculatorForm::show(const JetBreakdown& breakdown) {
    std::string total = format(breakdown.Total());

    // Each line at its stage's place, so that a list not counted stands where its step would.
    std::vector<std::pair<Stage, BreakdownLine>> lines;
    for (const JetStep& step : std::span(breakdown.steps).first(breakdown.stepCount)) {
        // The sign is put on by hand, so the size is formatted without its own: an adjustment of
        // -5 becomes U+2212 followed by format(5), not a hyphen.
        const std::string amount = Joined({step.adjustment > 0 ? "+" : kMinus, format(std::fabs(step.adjustment))});
        const std::string_view title = StageTitle(step.stage);
        // A stage without a title is worded by its caption alone, "Caption +5." rather than
        // "Title: Caption +5.".
        lines.emplace_back(step.stage,
                           BreakdownLine{title.empty() ? Joined({step.caption, " ", amount, "."})
                                                       : Joined({title, ": ", step.caption, " ", amount, "."}),
                                         true});
    }
    for (const JetNotCounted& list : std::span(breakdown.notCounted).first(breakdown.notCountedCount))
        lines.emplace_back(list.list, BreakdownLine{notCountedLine(list), false});
    // Sorts by the order of the Stage enumerators. Being stable, it keeps steps of one stage in
    // the breakdown's order, and ahead of a not-counted line of that stage.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    breakdown_.clear();
    breakdown_.push_back({Joined({"Base ", format(breakdown.base), "."}), true});
    for (auto& line : lines) breakdown_.push_back(std::move(line.second));
    // Without steps or uncounted lists the base line says it all. A single uncounted list is
    // enough to bring the total line.
    if (!lines.empty()) breakdown_.push_back({Joined({"Total ", total, "."}), true});

    // Compared as text, and before the move below empties total. Two totals that format alike
    // count as unchanged.
    const bool changed = total != result_;
    result_ = std::move(total);
    return changed;
}

std::string CalculatorForm::notCountedLine(const JetNotCounted& list) const {
    const std::string& typed = list.list == Stage::Pipes ? setup_.pipes : setup_.airFilter;
    const std::string_view title = StageTitle(list.list);
    std::string line;
    if (typed.empty()) {
        line = Joined({title, ": none chosen, adds nothing"});
    } else {
        // A pasted essay would fill the screen; the start of it tells which text was meant.
        const std::string shown = options_.shortenName ? options_.shortenName(typed) : typed;
        line = Joined({title, ": \u201c", shown, "\u201d is not in the list and adds nothing"});
    }
    // Two dependents read "; not counted: First, Second", and the full stop is added after the
    // loop. A dependent without a title is named by the drilled airbox's caption.
    for (std::size_t i = 0; i < list.dependents.size(); ++i) {
        const Stage stage = list.dependents[i];
        const std::string_view dependent = StageTitle(stage);
        line += i == 0 ? "; not counted: " : ", ";
        line += dependent.empty() ? kAirboxDrilled.caption : dependent;
    }
    return line += '.';
}

std::string CalculatorForm::stockSetLine() {
    // Takes the first choice's caption for the condition selectStockCondition() has set, so Stock
    // must stay first in its list.
    return Joined({GroupTitle(FormGroup::PipeCondition), " set to ", ChoicesOf<PipeCondition>()[0].caption, "."});
}

std::string CalculatorForm::format(double size) const {
    return FormatJetSize(size, options_.decimalSeparator);
}

}  // namespace tunewell
