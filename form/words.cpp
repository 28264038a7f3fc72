#include "form/words.h"

#include <array>
#include <cstddef>

namespace tunewell {

namespace {

constexpr std::array<std::string_view, 6> kGroupTitles{
    "Condition of Stock/TOR Pipes", "Needles", "Pilot Jets", "Needle Shims-5mm", "Average  Elevation", "Snorkels",
};
static_assert(kGroupTitles.size() == kFormGroups.size());

// A caption with each run of spaces made one and none at the ends, as a line of text reads it.
template <std::size_t N>
struct Folded {
    std::array<char, N> text{};
    std::size_t size = 0;

    constexpr explicit Folded(std::string_view caption) {
        bool space = false;
        for (const char c : caption) {
            if (c == ' ') {
                space = size > 0;
                continue;
            }
            if (space) text[size++] = ' ';
            space = false;
            text[size++] = c;
        }
    }
    constexpr std::string_view view() const { return {text.data(), size}; }
};

constexpr Folded<kGroupTitles[4].size()> kElevationTitle{kGroupTitles[4]};

}  // namespace

std::string_view GroupTitle(FormGroup group) noexcept {
    const auto index = static_cast<std::size_t>(group);
    return index < kGroupTitles.size() ? kGroupTitles[index] : std::string_view{};
}

std::string_view StageTitle(Stage stage) noexcept {
    switch (stage) {
    case Stage::Pipes: return kPipesLabel;
    case Stage::Baffles: return GroupTitle(FormGroup::PipeCondition);
    case Stage::AirFilter: return kAirFilterLabel;
    case Stage::AirboxDrilled: return {};
    case Stage::Snorkels: return GroupTitle(FormGroup::Snorkels);
    case Stage::Needles: return GroupTitle(FormGroup::Needles);
    case Stage::PilotJets: return GroupTitle(FormGroup::PilotJets);
    case Stage::NeedleShims: return GroupTitle(FormGroup::NeedleShims);
    case Stage::Elevation: return kElevationTitle.view();
    }
    return {};
}

}  // namespace tunewell
