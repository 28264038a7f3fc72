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

private:
    JetBreakdown& breakdown_;
};

template <class Group>
void AddChoice(StepRecorder& steps, Stage stage, Group value) noexcept {
    if (const Choice* choice = FindChoice(value)) steps.Add(stage, choice->caption, choice->adjustment);
}

void ApplyRules(const JetSetup& setup, StepRecorder& steps) noexcept {
    if (const PipeBrand* pipe = FindRow(kPipeBrands, setup.pipes)) {
        steps.Add(Stage::Pipes, pipe->text, pipe->adjustment);
        if (pipe->bafflesCount) AddChoice(steps, Stage::Baffles, setup.pipeCondition);
        if (pipe->forcesStockCondition) steps.ForceStockCondition();
    }

    if (const AirFilter* filter = FindRow(kAirFilters, setup.airFilter)) {
        steps.Add(Stage::AirFilter, filter->text, filter->adjustment);
        if (filter->airboxCounts) {
            if (setup.airboxDrilled) steps.Add(Stage::AirboxDrilled, kAirboxDrilled.caption, kAirboxDrilled.adjustment);
            AddChoice(steps, Stage::Snorkels, setup.snorkels);
        }
    }

    AddChoice(steps, Stage::Needles, setup.needles);
    AddChoice(steps, Stage::PilotJets, setup.pilotJets);
    AddChoice(steps, Stage::NeedleShims, setup.needleShims);
    AddChoice(steps, Stage::Elevation, setup.elevation);
}

}  // namespace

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
