#include "rules/jet_rules.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <system_error>

#include "rules/vocabulary.h"

namespace tunewell {
namespace {

template <class Row, std::size_t N>
constexpr const Row* FindRow(const std::array<Row, N>& rows, std::string_view text) noexcept {
    for (const Row& row : rows)
        if (row.text == text) return &row;
    return nullptr;
}

// Records every non-zero adjustment, in the order the stages apply.
class StepRecorder {
public:
    explicit StepRecorder(JetBreakdown& breakdown) noexcept : breakdown_(breakdown) {}

    void Add(Stage stage, std::string_view caption, double adjustment) noexcept {
        if (adjustment == 0) return;
        // Each stage adds at most one step, and there is room for one per stage.
        assert(breakdown_.stepCount < breakdown_.steps.size());
        breakdown_.steps[breakdown_.stepCount++] = JetStep{stage, caption, adjustment};
    }
    void ForceStockCondition() noexcept { breakdown_.forceStockCondition = true; }
    void NotCounted(Stage list) noexcept {
        assert(breakdown_.notCountedCount < breakdown_.notCounted.size());
        breakdown_.notCounted[breakdown_.notCountedCount++] = JetNotCounted{list, DependentStages(list)};
    }

private:
    JetBreakdown& breakdown_;
};

template <class Group>
void AddChoice(StepRecorder& steps, Stage stage, Group value) noexcept {
    if (const Choice* choice = FindChoice(value)) steps.Add(stage, choice->caption, choice->adjustment);
}

constexpr std::array kPipeDependents{Stage::Baffles};
constexpr std::array kFilterDependents{Stage::AirboxDrilled, Stage::Snorkels};

void AddDependents(StepRecorder& steps, const JetSetup& setup, Stage list) noexcept {
    for (const Stage stage : DependentStages(list)) {
        if (stage == Stage::Baffles) AddChoice(steps, stage, setup.pipeCondition);
        if (stage == Stage::AirboxDrilled && setup.airboxDrilled)
            steps.Add(stage, kAirboxDrilled.caption, kAirboxDrilled.adjustment);
        if (stage == Stage::Snorkels) AddChoice(steps, stage, setup.snorkels);
    }
}

void ApplyRules(const JetSetup& setup, StepRecorder& steps) noexcept {
    if (const PipeBrand* pipe = FindRow(kPipeBrands, setup.pipes)) {
        steps.Add(Stage::Pipes, pipe->text, pipe->adjustment);
        if (pipe->bafflesCount) AddDependents(steps, setup, Stage::Pipes);
        if (pipe->forcesStockCondition) steps.ForceStockCondition();
    } else {
        steps.NotCounted(Stage::Pipes);
    }

    if (const AirFilter* filter = FindRow(kAirFilters, setup.airFilter)) {
        steps.Add(Stage::AirFilter, filter->text, filter->adjustment);
        if (filter->airboxCounts) AddDependents(steps, setup, Stage::AirFilter);
    } else {
        steps.NotCounted(Stage::AirFilter);
    }

    AddChoice(steps, Stage::Needles, setup.needles);
    AddChoice(steps, Stage::PilotJets, setup.pilotJets);
    AddChoice(steps, Stage::NeedleShims, setup.needleShims);
    AddChoice(steps, Stage::Elevation, setup.elevation);
}

}  // namespace

std::span<const Stage> DependentStages(Stage list) noexcept {
    if (list == Stage::Pipes) return kPipeDependents;
    if (list == Stage::AirFilter) return kFilterDependents;
    return {};
}

double JetBreakdown::Total() const noexcept {
    double total = base;
    for (std::size_t i = 0; i < stepCount; ++i) total += steps[i].adjustment;
    return total;
}

JetBreakdown ExplainMainJet(const JetSetup& setup) noexcept {
    JetBreakdown breakdown;
    breakdown.base = kBaseJetSize;
    StepRecorder recorder(breakdown);
    ApplyRules(setup, recorder);
    return breakdown;
}

JetResult CalculateMainJet(const JetSetup& setup) noexcept {
    const JetBreakdown breakdown = ExplainMainJet(setup);
    return JetResult{breakdown.Total(), breakdown.forceStockCondition};
}

std::string FormatJetSize(double size, std::string_view decimalSeparator) {
    // Fixed notation, shortest form that reads back exactly: 120 -> "120", 117.5 -> "117.5".
    std::array<char, 400> buffer{};  // room for any finite double in fixed notation
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), size, std::chars_format::fixed);
    if (error != std::errc{}) return {};
    const std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));

    std::string text;
    const auto point = digits.find('.');
    if (point == std::string_view::npos) {
        text.assign(digits);
    } else {
        text.reserve(digits.size() - 1 + decimalSeparator.size());
        text.append(digits.substr(0, point)).append(decimalSeparator).append(digits.substr(point + 1));
    }
    return text;
}

}  // namespace tunewell
