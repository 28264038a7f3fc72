#pragma once

// How GoogleTest shows the rules' values when a check fails: every field, by name.

#include <ostream>

#include "rules/jet_rules.h"

namespace tunewell {

inline void PrintTo(const JetResult& result, std::ostream* out) {
    *out << "{size " << result.size << (result.forceStockCondition ? ", forces Stock}" : "}");
}

inline void PrintTo(const JetSetup& s, std::ostream* out) {
    const auto n = [](auto value) { return static_cast<unsigned>(value); };
    *out << "{pipes \"" << s.pipes << "\" condition " << n(s.pipeCondition) << ", filter \"" << s.airFilter << "\""
         << (s.airboxDrilled ? " drilled" : "") << " snorkels " << n(s.snorkels) << ", needles " << n(s.needles)
         << " pilot " << n(s.pilotJets) << " shims " << n(s.needleShims) << " elevation " << n(s.elevation) << "}";
}

}  // namespace tunewell
