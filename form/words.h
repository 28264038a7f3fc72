#pragma once

// The form's own words: its title, the labels, frame captions and button captions. The
// choices' captions and the lists' entries are the rules' (rules/vocabulary.h). The desktop's
// Designer form keeps a copy of each, which its tests hold equal to these.

#include <string_view>

#include "form/calculator_form.h"
#include "rules/jet_rules.h"

namespace tunewell {

inline constexpr std::string_view kWindowTitle = "Tunewell for Triumphs";
inline constexpr std::string_view kDirections = "Select the values for your desired setup";
inline constexpr std::string_view kPipesLabel = "Brand of Pipes";
inline constexpr std::string_view kAirFilterLabel = "Type of Air Filtration";
inline constexpr std::string_view kResultLabel = "Recommended Main Jet Size";
inline constexpr std::string_view kResetCaption = "Reset";
inline constexpr std::string_view kCalculateCaption = "Calculate";

// The frame caption of each option group ("Average  Elevation" keeps its two spaces).
std::string_view GroupTitle(FormGroup group) noexcept;

// What the breakdown calls a stage: its list's label or its group's caption, the spacing of
// captions folded; the check box's stage has none, its caption says it all.
std::string_view StageTitle(Stage stage) noexcept;

}  // namespace tunewell
