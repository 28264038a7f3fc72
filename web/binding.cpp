// The form's C interface for the page: plain functions over a handle, taking and giving UTF-8
// through two buffers the session owns. A C interface rather than embind, which would bring its
// own runtime (about 30 KB of glue and type tables) for a dozen calls that pass numbers; the
// page instantiates the bare module itself, with no generated loader.

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "form/calculator_form.h"
#include "form/words.h"
#include "rules/vocabulary.h"

#define TUNEWELL_EXPORT extern "C" __attribute__((used, visibility("default")))

namespace tunewell {
namespace {

struct Session {
    explicit Session(FormOptions options) : form(std::move(options)) {}
    CalculatorForm form;
    std::string in;   // what the page passes: a typed text, a separator
    std::string out;  // what the page reads last
    std::string announcement;
};

// The words the page asks for, by kind: numbered for the page's script, which names them.
enum class Word : std::uint32_t {
    WindowTitle,
    Directions,
    PipesLabel,
    AirFilterLabel,
    ResultLabel,
    Reset,
    Calculate,
    Drilled,
    GroupTitle,  // index: the group
    Choice,      // index: group * 16 + choice
    PipeEntry,   // index: the entry
    AirFilterEntry,
};

constexpr std::size_t kGroups = kFormGroups.size();

bool IsGroup(std::uint32_t group) {
    return group < kGroups;
}

std::string_view WordText(Word word, std::uint32_t index) {
    switch (word) {
    case Word::WindowTitle: return kWindowTitle;
    case Word::Directions: return kDirections;
    case Word::PipesLabel: return kPipesLabel;
    case Word::AirFilterLabel: return kAirFilterLabel;
    case Word::ResultLabel: return kResultLabel;
    case Word::Reset: return kResetCaption;
    case Word::Calculate: return kCalculateCaption;
    case Word::Drilled: return kAirboxDrilled.caption;
    case Word::GroupTitle: return IsGroup(index) ? GroupTitle(static_cast<FormGroup>(index)) : std::string_view{};
    case Word::Choice: {
        if (!IsGroup(index / 16)) return {};
        const auto choices = GroupChoices(static_cast<FormGroup>(index / 16));
        return index % 16 < choices.size() ? choices[index % 16].caption : std::string_view{};
    }
    case Word::PipeEntry: return index < kPipeBrands.size() ? kPipeBrands[index].text : std::string_view{};
    case Word::AirFilterEntry: return index < kAirFilters.size() ? kAirFilters[index].text : std::string_view{};
    }
    return {};
}

std::uint32_t Count(Word word, std::uint32_t index) {
    switch (word) {
    case Word::GroupTitle: return kGroups;
    case Word::Choice:
        return IsGroup(index) ? static_cast<std::uint32_t>(GroupChoices(static_cast<FormGroup>(index)).size()) : 0;
    case Word::PipeEntry: return kPipeBrands.size();
    case Word::AirFilterEntry: return kAirFilters.size();
    default: return 1;
    }
}

std::uint32_t Told(Session& session, const FormOutcome& outcome) {
    session.announcement = outcome.announcement;
    return (outcome.resultChanged ? 1u : 0u) | (outcome.conditionForced ? 2u : 0u) |
           (outcome.announcement.empty() ? 0u : 4u);
}

std::uint32_t Give(Session& session, std::string_view text) {
    session.out.assign(text);
    return static_cast<std::uint32_t>(session.out.size());
}

}  // namespace
}  // namespace tunewell

using tunewell::Session;

// A session for one page, its results written with SEPARATOR (in the input buffer).
TUNEWELL_EXPORT Session* tw_open() {
    Session* session = new (std::nothrow) Session(tunewell::FormOptions{});
    return session;
}
TUNEWELL_EXPORT void tw_set_separator(Session* s) {
    tunewell::FormOptions options;
    options.decimalSeparator = s->in;
    s->form = tunewell::CalculatorForm(std::move(options));
}

// The buffers: the page writes SIZE bytes at tw_input's answer, and reads tw_output's.
TUNEWELL_EXPORT char* tw_input(Session* s, std::uint32_t size) {
    s->in.resize(size);
    return s->in.data();
}
TUNEWELL_EXPORT const char* tw_output(Session* s) {
    return s->out.data();
}

TUNEWELL_EXPORT std::uint32_t tw_word(Session* s, std::uint32_t word, std::uint32_t index) {
    return tunewell::Give(*s, tunewell::WordText(static_cast<tunewell::Word>(word), index));
}
TUNEWELL_EXPORT std::uint32_t tw_count(std::uint32_t word, std::uint32_t index) {
    return tunewell::Count(static_cast<tunewell::Word>(word), index);
}

// The events; each answers what it did: 1 the result changed, 2 the pipe condition was set
// back to "Stock", 4 there is something to tell (tw_announcement).
TUNEWELL_EXPORT std::uint32_t tw_choose(Session* s, std::uint32_t group, std::uint32_t index) {
    if (!tunewell::IsGroup(group) || index >= tunewell::GroupChoices(static_cast<tunewell::FormGroup>(group)).size())
        return 0;
    return tunewell::Told(*s, s->form.choose(static_cast<tunewell::FormGroup>(group), index));
}
TUNEWELL_EXPORT std::uint32_t tw_set_drilled(Session* s, std::uint32_t drilled) {
    return tunewell::Told(*s, s->form.setDrilled(drilled != 0));
}
TUNEWELL_EXPORT std::uint32_t tw_edit_pipes(Session* s) {
    return tunewell::Told(*s, s->form.editPipes(s->in));
}
TUNEWELL_EXPORT std::uint32_t tw_choose_pipes(Session* s, std::uint32_t entry) {
    return entry < tunewell::kPipeBrands.size() ? tunewell::Told(*s, s->form.choosePipes(entry)) : 0;
}
TUNEWELL_EXPORT std::uint32_t tw_edit_air_filter(Session* s) {
    return tunewell::Told(*s, s->form.editAirFilter(s->in));
}
TUNEWELL_EXPORT std::uint32_t tw_choose_air_filter(Session* s, std::uint32_t entry) {
    return entry < tunewell::kAirFilters.size() ? tunewell::Told(*s, s->form.chooseAirFilter(entry)) : 0;
}
TUNEWELL_EXPORT std::uint32_t tw_calculate(Session* s) {
    return tunewell::Told(*s, s->form.calculate());
}
TUNEWELL_EXPORT std::uint32_t tw_reset(Session* s) {
    return tunewell::Told(*s, s->form.reset());
}

// The state.
TUNEWELL_EXPORT std::uint32_t tw_choice(Session* s, std::uint32_t group) {
    return tunewell::IsGroup(group)
               ? static_cast<std::uint32_t>(s->form.choice(static_cast<tunewell::FormGroup>(group)))
               : 0;
}
TUNEWELL_EXPORT std::uint32_t tw_drilled(Session* s) {
    return s->form.setup().airboxDrilled ? 1 : 0;
}
TUNEWELL_EXPORT std::uint32_t tw_pipes(Session* s) {
    return tunewell::Give(*s, s->form.setup().pipes);
}
TUNEWELL_EXPORT std::uint32_t tw_air_filter(Session* s) {
    return tunewell::Give(*s, s->form.setup().airFilter);
}
TUNEWELL_EXPORT std::uint32_t tw_result(Session* s) {
    return tunewell::Give(*s, s->form.result());
}
TUNEWELL_EXPORT std::uint32_t tw_announcement(Session* s) {
    return tunewell::Give(*s, s->announcement);
}
TUNEWELL_EXPORT std::uint32_t tw_breakdown_lines(Session* s) {
    return static_cast<std::uint32_t>(s->form.breakdown().size());
}
// Line LINE's text; its answer's top bit says the line did not count.
TUNEWELL_EXPORT std::uint32_t tw_breakdown_line(Session* s, std::uint32_t line) {
    const auto& lines = s->form.breakdown();
    if (line >= lines.size()) return 0;
    return tunewell::Give(*s, lines[line].text) | (lines[line].counted ? 0u : 0x80000000u);
}
