#pragma once

// The calculator form without its widgets: what both views show, the events they forward and
// the words the results are told in. A view binds its controls to it: it forwards each user
// event here, then shows what the form holds and tells what the outcome asks to be told. So
// Calculate, Reset, the typed pipe text and the breakdown behave alike on the desktop and on
// the page, and are tested once, without a widget.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/jet_rules.h"
#include "rules/vocabulary.h"

namespace tunewell {

// The option groups in the form's order: Option1 to Option6.
enum class FormGroup : std::uint8_t { PipeCondition, Needles, PilotJets, NeedleShims, Elevation, Snorkels };
inline constexpr std::array<FormGroup, 6> kFormGroups{FormGroup::PipeCondition, FormGroup::Needles,
                                                      FormGroup::PilotJets,     FormGroup::NeedleShims,
                                                      FormGroup::Elevation,     FormGroup::Snorkels};

// The group's choices, by index (the rules' vocabulary).
std::span<const Choice> GroupChoices(FormGroup group) noexcept;

struct FormOptions {
    std::string decimalSeparator = ".";  // the user's regional one, which the view knows
    // Cuts a long typed name for display (the desktop's depends on its font); unset, a name is
    // shown whole.
    std::function<std::string(std::string_view)> shortenName;
};

// One line of the breakdown shown with a result, punctuated so that speech pauses after it.
struct BreakdownLine {
    std::string text;     // "Brand of Pipes: TOR +4."
    bool counted = true;  // false for a list whose text added nothing, with what that left out
};

// What an event did beyond what the user did to a control, for the view to show and tell.
struct FormOutcome {
    bool resultChanged = false;    // the result box holds a new text
    bool conditionForced = false;  // the form set the pipe condition back to "Stock"
    // What a screen reader is to be told now; empty: nothing. Calculate tells the result, then
    // each list whose text was not counted (a name not in the list always; an empty list only
    // when it left out a choice that would have added something, since a list left empty is
    // no news at every Calculate), then the pipe condition if it was set back to "Stock".
    // Reset tells the result. An edit of the pipe text tells the condition set back to
    // "Stock" when it was another, so once rather than at each keystroke.
    std::string announcement;
};

class CalculatorForm {
public:
    explicit CalculatorForm(FormOptions options = {});

    // The state, as the controls show it.
    const JetSetup& setup() const noexcept { return setup_; }
    std::size_t choice(FormGroup group) const noexcept;
    const std::string& result() const noexcept { return result_; }
    // The breakdown of the result shown: the base, each step and each list not counted in the
    // order of the stages, then the total (no total when the base is all there is).
    const std::vector<BreakdownLine>& breakdown() const noexcept { return breakdown_; }
    std::string breakdownText() const;  // the lines, one a line

    // The user's events.
    FormOutcome choose(FormGroup group, std::size_t index);
    FormOutcome setDrilled(bool drilled);
    FormOutcome editPipes(std::string text);     // typed, deleted or pasted: selects "Stock"
    FormOutcome choosePipes(std::size_t entry);  // an entry of kPipeBrands, from the list
    // A pipe text put there otherwise than by the user's edit (by the program, say): nothing
    // else changes, as for a choice from the list.
    FormOutcome setPipesText(std::string text);
    FormOutcome editAirFilter(std::string text);
    FormOutcome chooseAirFilter(std::size_t entry);  // an entry of kAirFilters
    FormOutcome editResult(std::string text);
    FormOutcome calculate();
    FormOutcome reset();

private:
    bool selectStockCondition();  // whether it was another
    bool showBase();              // whether the result's text changed
    bool show(const JetBreakdown& breakdown);
    std::string notCountedLine(const JetNotCounted& list) const;
    static std::string stockSetLine();
    std::string format(double size) const;

    FormOptions options_;
    JetSetup setup_;
    std::string result_;
    std::vector<BreakdownLine> breakdown_;
};

}  // namespace tunewell
