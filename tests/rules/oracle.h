/*
 * Expected turns a JetSetup into a Reference: one signed add per stage and a flag. Stages start at
 * zero, so one that no branch sets adds nothing, and Result sums them onto 120 when asked.
 */
#pragma once

// A second opinion on the rules, shared by the rules tests and the fuzzer: the rules written
// out again from plain literals, sharing nothing with the library but its types, so that a
// table edited by mistake shows up as a difference.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "rules/jet_rules.h"

namespace tunewell::oracle {

struct Reference {
    std::array<double, JetBreakdown::kMaxSteps> byStage{};  // one for each stage
    bool forceStockCondition = false;

    // Expected's adds are all multiples of 0.5, which a double holds exactly, so the sum carries
    // no rounding error.
    double Size() const noexcept {
        double size = 120;
        for (const double add : byStage) size += add;
        return size;
    }
    JetResult Result() const noexcept { return {Size(), forceStockCondition}; }
};

template <class Group>
double ByIndex(Group value, std::initializer_list<double> adds) noexcept {
    // A negative value wraps to a huge index, so it gives 0 like one past the list.
    const auto index = static_cast<std::size_t>(value);
    return index < adds.size() ? adds.begin()[index] : 0;
}

inline double& At(Reference& r, Stage stage) noexcept {
    // Unchecked: the stage must be below kMaxSteps.
    return r.byStage[static_cast<std::size_t>(stage)];
}

inline Reference Expected(const JetSetup& s) {
    Reference r;
    const std::string& p = s.pipes;
    bool baffles = false;
    if (p == "Stock") {
        baffles = true;
    } else if (p == "TOR") {
        At(r, Stage::Pipes) = 4;
        baffles = true;
    } else if (p == "Bub" || p == "D&D" || p == "Epco" || p == "Sceptres" || p == "Specialty Spares" ||
               p == "Misc Open Pipes") {
        At(r, Stage::Pipes) = 10;
    } else if (p == "JC Whitney") {
        At(r, Stage::Pipes) = 8;
    } else if (p == "Staintune") {
        At(r, Stage::Pipes) = 8;
        r.forceStockCondition = true;
    } else if (p == "Thunderbike") {
        At(r, Stage::Pipes) = 10;
        r.forceStockCondition = true;
    }
    // TOR with condition 2 gives 4 + 4, so 128 if nothing else adds; other pipes ignore the
    // condition.
    if (baffles) At(r, Stage::Baffles) = ByIndex(s.pipeCondition, {0, 2, 4, 8});

    const std::string& f = s.airFilter;
    // Drilling and snorkels count only with these three filters.
    if (f == "Stock Paper" || f == "UNI Single Filter" || f == "K&N Single Filter") {
        At(r, Stage::AirboxDrilled) = s.airboxDrilled ? 5 : 0;
        At(r, Stage::Snorkels) = ByIndex(s.snorkels, {0, 2, 3});
    } else if (f == "K&N Dual Filters (Vorne/Tull)" || f == "K&N Pods") {
        At(r, Stage::AirFilter) = 30;
    } else if (f == "Velocity Stacks") {
        At(r, Stage::AirFilter) = 35;
    } else if (f == "None at all") {
        At(r, Stage::AirFilter) = 37;
    }

    // These four apply whatever the pipes and filter: needles 1 with shims 2 take off 2.5 + 4 =
    // 6.5.
    At(r, Stage::Needles) = ByIndex(s.needles, {0, -2.5, -5});
    At(r, Stage::PilotJets) = ByIndex(s.pilotJets, {0, -1, -2});
    At(r, Stage::NeedleShims) = ByIndex(s.needleShims, {0, -2, -4});
    At(r, Stage::Elevation) = ByIndex(s.elevation, {0, -0.5, -1, -1.5, -2});
    return r;
}

}  // namespace tunewell::oracle
