#pragma once

// The record of a bike's setup, the main-jet rules and the display text of a size.
// Plain C++ with no dependence on the window, so it can be tested and reused alone.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tunewell {

// One enum per option group, so that an index of one group cannot be passed for another.
// The enumerator value is the option's 0-based position in its group; 0 is the default.
enum class PipeCondition : std::uint8_t { Stock, OneBaffleDrilled, TwoBafflesDrilled, AllBafflesRemoved };
enum class Snorkels : std::uint8_t { AllIn, TopRemoved, AllRemoved };
enum class Needles : std::uint8_t { Stock, Tbs, Thruxton };
enum class PilotJets : std::uint8_t { Size42, Size45, Size48 };
enum class NeedleShims : std::uint8_t { None, One, Two };
enum class Elevation : std::uint8_t { SeaLevel, From1000To2000, From2000To3000, From3000To4000, Above4000 };

struct JetSetup {
    std::string pipes;  // compared exactly as typed: no trimming, no case folding
    PipeCondition pipeCondition = PipeCondition::Stock;
    std::string airFilter;
    bool airboxDrilled = false;
    Snorkels snorkels = Snorkels::AllIn;
    Needles needles = Needles::Stock;
    PilotJets pilotJets = PilotJets::Size42;
    NeedleShims needleShims = NeedleShims::None;
    Elevation elevation = Elevation::SeaLevel;

    friend bool operator==(const JetSetup&, const JetSetup&) = default;
};

struct JetResult {
    double size = 0;                   // always a whole multiple of 0.5
    bool forceStockCondition = false;  // the window is to select "Stock" in the pipe-condition group

    friend bool operator==(const JetResult&, const JetResult&) = default;
};

// Which part of the setup an adjustment came from, in the order the stages apply.
enum class Stage : std::uint8_t {
    Pipes,
    Baffles,
    AirFilter,
    AirboxDrilled,
    Snorkels,
    Needles,
    PilotJets,
    NeedleShims,
    Elevation
};

struct JetStep {
    Stage stage;
    std::string_view caption;  // the list text or option caption that caused it
    double adjustment;
};

// A list (Stage::Pipes or Stage::AirFilter) whose text is no entry of it: the text adds
// nothing, and neither do the choices that count only for some of its entries.
struct JetNotCounted {
    Stage list;
    std::span<const Stage> dependents;  // in the order they would have applied
};

// How a size was reached: the base, then every non-zero adjustment in the order applied, and
// the lists whose text was not recognised, in the order of the stages.
struct JetBreakdown {
    static constexpr std::size_t kMaxSteps = 9;       // one for each Stage
    static constexpr std::size_t kMaxNotCounted = 2;  // the two lists

    double base = 0;
    std::array<JetStep, kMaxSteps> steps{};
    std::size_t stepCount = 0;
    std::array<JetNotCounted, kMaxNotCounted> notCounted{};
    std::size_t notCountedCount = 0;
    bool forceStockCondition = false;

    double Total() const noexcept;
};
static_assert(JetBreakdown::kMaxSteps == static_cast<std::size_t>(Stage::Elevation) + 1);

// The stages that count only when the list's text is an entry that keeps them: the baffles
// for the pipes, the airbox and snorkels for the air filter; none for any other stage.
std::span<const Stage> DependentStages(Stage list) noexcept;

// The rules: ExplainMainJet gives every step, and CalculateMainJet is its total.
JetBreakdown ExplainMainJet(const JetSetup& setup) noexcept;
JetResult CalculateMainJet(const JetSetup& setup) noexcept;

// "120", "117.5": no grouping, no sign for positive values, no trailing zeros. The separator
// is the caller's (the window passes the user's regional one), so the rules stay free of
// process-wide locale state.
std::string FormatJetSize(double size, std::string_view decimalSeparator = ".");

}  // namespace tunewell
