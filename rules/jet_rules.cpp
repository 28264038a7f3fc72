#include "rules/jet_rules.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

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

// A finite value as its significant digits, without leading zeros ("0" for zero), and the
// power of ten of the first one; fixed notation is written from these.
struct ShortestDecimal {
    bool negative = false;
    std::string digits;
    long exponent = 0;
};

// Every size the rules give is a whole or half number, which integer arithmetic writes exactly;
// so is every value from 2^53 up, each a whole number, written with all its digits.
bool IsHalfStep(double size) noexcept {
    const double twice = size * 2;
    return twice == std::trunc(twice);
}

ShortestDecimal HalfStepDecimal(double size) {
    ShortestDecimal decimal;
    decimal.negative = std::signbit(size);
    // |size| = mantissa * 2^shift, the mantissa a whole number of 53 bits.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(size), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, std::numeric_limits<double>::digits));
    const int shift = exponent - std::numeric_limits<double>::digits;
    std::uint64_t whole = mantissa;
    bool half = false;
    if (shift < 0) {
        whole = -shift < 64 ? mantissa >> -shift : 0;
        half = -shift <= 64 && ((mantissa >> (-shift - 1)) & 1) != 0;
    }
    std::array<char, 24> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole).ptr;
    std::string digits(buffer.data(), end);
    // Doubling the decimal digits, lowest first, once for each power of two above 2^53.
    std::reverse(digits.begin(), digits.end());
    for (int i = 0; i < shift; ++i) {
        int carry = 0;
        for (char& digit : digits) {
            const int doubled = (digit - '0') * 2 + carry;
            digit = static_cast<char>('0' + doubled % 10);
            carry = doubled / 10;
        }
        if (carry != 0) digits.push_back('1');
    }
    std::reverse(digits.begin(), digits.end());

    if (whole == 0) {
        decimal.digits.assign(1, half ? '5' : '0');
        decimal.exponent = half ? -1 : 0;
    } else {
        decimal.exponent = static_cast<long>(digits.size()) - 1;
        decimal.digits = std::move(digits);
        if (half) decimal.digits.push_back('5');
    }
    return decimal;
}

// Adds one in the last digit of the mantissa in "d.ddde+N", unless that carries past the first
// digit (a shorter form, tried before).
bool StepUp(std::array<char, 40>& text) {
    const auto e = static_cast<std::size_t>(std::find(text.begin(), text.end(), 'e') - text.begin());
    for (std::size_t i = e; i-- > 0;) {
        if (text[i] < '0' || text[i] > '9') continue;  // the point
        if (text[i] != '9') {
            ++text[i];
            return true;
        }
        text[i] = '0';
    }
    return false;
}

// Any other value: the shortest form that reads back exactly, the correctly rounded one where
// it does. Just above a power of two the values below lie closer than those above, so there
// the one a step above the rounded one may be the shortest that does.
// printf and strtod write and read the process's decimal point alike, so the round trip holds
// whatever the locale; the point itself is dropped when the digits are taken out.
ShortestDecimal ShortestRoundTrip(double size) {
    const double magnitude = std::fabs(size);
    std::array<char, 40> buffer{};
    for (int precision = 0; precision < std::numeric_limits<double>::max_digits10; ++precision) {
        std::snprintf(buffer.data(), buffer.size(), "%.*e", precision, magnitude);
        const double back = std::strtod(buffer.data(), nullptr);
        if (back == magnitude) break;
        if (back < magnitude) {
            std::array<char, 40> above = buffer;
            if (StepUp(above) && std::strtod(above.data(), nullptr) == magnitude) {
                buffer = above;
                break;
            }
        }
    }
    ShortestDecimal decimal;
    decimal.negative = std::signbit(size);
    const std::string_view text(buffer.data());
    const auto e = text.find('e');
    for (const char c : text.substr(0, e))
        if (c >= '0' && c <= '9') decimal.digits.push_back(c);
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), decimal.exponent);
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
    return decimal;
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
    if (std::isnan(size)) return std::signbit(size) ? "-nan" : "nan";
    if (std::isinf(size)) return std::signbit(size) ? "-inf" : "inf";
    const ShortestDecimal decimal = IsHalfStep(size) ? HalfStepDecimal(size) : ShortestRoundTrip(size);

    // Fixed notation from the digits: zeros pad a large value, a small one gets "0." first.
    const auto count = static_cast<long>(decimal.digits.size());
    const long whole = decimal.exponent + 1;  // digits before the point
    std::string text = decimal.negative ? "-" : "";
    if (whole <= 0) {
        text.append("0").append(decimalSeparator).append(static_cast<std::size_t>(-whole), '0').append(decimal.digits);
    } else if (whole >= count) {
        text.append(decimal.digits).append(static_cast<std::size_t>(whole - count), '0');
    } else {
        const auto split = static_cast<std::size_t>(whole);
        text.append(decimal.digits, 0, split).append(decimalSeparator).append(decimal.digits, split);
    }
    return text;
}

}  // namespace tunewell
