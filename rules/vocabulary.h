#pragma once

// The fixed vocabulary of choices with the adjustment each one makes. The window fills its
// lists and captions from these tables, so a text and its rule cannot drift apart.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "rules/jet_rules.h"

namespace tunewell {

inline constexpr double kBaseJetSize = 120;

struct PipeBrand {
    std::string_view text;
    double adjustment;
    bool bafflesCount;  // only stock and TOR pipes keep baffles worth adjusting for
    bool forcesStockCondition;
};

struct AirFilter {
    std::string_view text;
    double adjustment;
    bool airboxCounts;  // only filters kept in the airbox care about its bottom and snorkels
};

struct Choice {
    std::string_view caption;
    double adjustment;
};

inline constexpr std::array<PipeBrand, 11> kPipeBrands{{
    {"Stock", 0, true, false},
    {"TOR", 4, true, false},
    {"Bub", 10, false, false},
    {"D&D", 10, false, false},
    {"Epco", 10, false, false},
    {"JC Whitney", 8, false, false},
    {"Sceptres", 10, false, false},
    {"Specialty Spares", 10, false, false},
    {"Staintune", 8, false, true},
    {"Thunderbike", 10, false, true},
    {"Misc Open Pipes", 10, false, false},
}};

inline constexpr std::array<AirFilter, 7> kAirFilters{{
    {"Stock Paper", 0, true},
    {"UNI Single Filter", 0, true},
    {"K&N Single Filter", 0, true},
    {"K&N Dual Filters (Vorne/Tull)", 30, false},
    {"K&N Pods", 30, false},
    {"Velocity Stacks", 35, false},
    {"None at all", 37, false},
}};

inline constexpr Choice kAirboxDrilled{"Drilled Bottom of Airbox (Non-Vorne/Tull)", 5};

// The choices of each option group, by index.
template <class Group>
struct OptionGroup;

template <>
struct OptionGroup<PipeCondition> {
    static constexpr std::array<Choice, 4> choices{
        {{"Stock", 0}, {"1 Baffle Drilled", 2}, {"2 Baffles Drilled", 4}, {"All Baffles Removed", 8}}};
};
template <>
struct OptionGroup<Snorkels> {
    static constexpr std::array<Choice, 3> choices{{{"All In", 0}, {"Top removed", 2}, {"All Removed", 3}}};
};
template <>
struct OptionGroup<Needles> {
    static constexpr std::array<Choice, 3> choices{{{"Stock", 0}, {"TBS", -2.5}, {"Thruxton", -5}}};
};
template <>
struct OptionGroup<PilotJets> {
    static constexpr std::array<Choice, 3> choices{{{"42", 0}, {"45", -1}, {"48", -2}}};
};
template <>
struct OptionGroup<NeedleShims> {
    static constexpr std::array<Choice, 3> choices{{{"None", 0}, {"One (1)", -2}, {"Two (2)", -4}}};
};
template <>
struct OptionGroup<Elevation> {
    static constexpr std::array<Choice, 5> choices{
        {{"Sea Level", 0}, {"1000-2000", -0.5}, {"2000-3000", -1}, {"3000-4000", -1.5}, {"4000+", -2}}};
};

template <class Group>
constexpr std::span<const Choice> ChoicesOf() noexcept {
    return OptionGroup<Group>::choices;
}

// nullptr for a value outside its group, which only a cast can make.
template <class Group>
constexpr const Choice* FindChoice(Group value) noexcept {
    const auto choices = ChoicesOf<Group>();
    const auto index = static_cast<std::size_t>(value);
    return index < choices.size() ? &choices[index] : nullptr;
}

}  // namespace tunewell
