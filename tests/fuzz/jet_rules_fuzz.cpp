// Builds setups from arbitrary bytes and checks what must hold for every one of them. Beside
// the invariants, the rules' oracle (tests/rules/oracle.h), written from plain literals, not
// from the tables, compares every stage: a table edited without the rules in mind shows up as
// a difference.
//
// Input, chosen so that a seed is readable text:
//   line 1: the pipes text, line 2: the air-filter text, each one of
//     =<i>                 a list text as it is
//     ~<i><op><at><c>...   a list text bent by each (op, at, c) triple, to the end of the line
//     #<n><n bytes>        any n bytes, newlines included
//     *<n><text>           the text repeated n*64 times (at most 64 KiB)
//     anything else        the line itself
//   then 7 bytes: pipe condition, airbox drilled (lowest bit), snorkels, needles, pilot jets,
//   needle shims, elevation; then optionally a double's 8 bytes and a decimal separator.
// A byte b read as a number means uint8(b - '0'): seeds can write "0".."9" and still every
// value 0..255 is reachable. <i> below 128 picks from the field's own list, above from all
// texts the window shows.

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "rules/jet_rules.h"
#include "rules/vocabulary.h"
#include "tests/rules/oracle.h"

namespace tunewell {
namespace {

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) noexcept : rest_(bytes) {}

    std::size_t Remaining() const noexcept { return rest_.size(); }

    std::optional<unsigned char> Byte() noexcept {
        if (rest_.empty()) return std::nullopt;
        const auto byte = static_cast<unsigned char>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }

    std::optional<unsigned char> Peek() const noexcept {
        if (rest_.empty()) return std::nullopt;
        return static_cast<unsigned char>(rest_.front());
    }

    std::string_view Take(std::size_t count) noexcept {
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    // Up to the next newline, which is consumed but not returned.
    std::string_view Line() noexcept {
        const auto end = rest_.find('\n');
        const std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return line;
    }

    std::string_view Rest() noexcept { return Take(rest_.size()); }

private:
    std::string_view rest_;
};

std::uint8_t Number(unsigned char byte) noexcept {
    return static_cast<std::uint8_t>(byte - '0');
}

// The list texts of a table, made once: the fuzzer asks for them on every input.
template <class Row, std::size_t N>
std::vector<std::string_view> TextsOf(const std::array<Row, N>& rows) {
    std::vector<std::string_view> out;
    for (const Row& row : rows) out.push_back(row.text);
    return out;
}

const std::vector<std::string_view>& PipeTexts() {
    static const auto texts = TextsOf(kPipeBrands);
    return texts;
}

const std::vector<std::string_view>& FilterTexts() {
    static const auto texts = TextsOf(kAirFilters);
    return texts;
}

template <class Group>
void AppendCaptions(std::vector<std::string_view>& out) {
    for (const Choice& choice : ChoicesOf<Group>()) out.push_back(choice.caption);
}

// Every text a user sees: typing a caption of another group into a list is a plausible slip.
const std::vector<std::string_view>& AllTexts() {
    static const auto texts = [] {
        auto out = PipeTexts();
        out.insert(out.end(), FilterTexts().begin(), FilterTexts().end());
        out.push_back(kAirboxDrilled.caption);
        AppendCaptions<PipeCondition>(out);
        AppendCaptions<Snorkels>(out);
        AppendCaptions<Needles>(out);
        AppendCaptions<PilotJets>(out);
        AppendCaptions<NeedleShims>(out);
        AppendCaptions<Elevation>(out);
        return out;
    }();
    return texts;
}

std::string_view PickText(std::uint8_t index, const std::vector<std::string_view>& own) {
    const auto& pool = index < 128 ? own : AllTexts();
    return pool[index % pool.size()];
}

char FlipCase(char c) noexcept {
    return static_cast<char>(c ^ 0x20);
}

// op % 8: drop, insert c, flip case, trailing space, leading space, truncate, replace by c,
// case of the whole text (by c's lowest bit). at picks the place.
void Bend(std::string& text, unsigned char op, std::uint8_t at, char c) {
    const std::size_t inside = text.empty() ? 0 : at % text.size();
    const std::size_t between = at % (text.size() + 1);
    switch (op % 8) {
    case 0:
        if (!text.empty()) text.erase(inside, 1);
        break;
    case 1: text.insert(between, 1, c); break;
    case 2:
        if (!text.empty()) text[inside] = FlipCase(text[inside]);
        break;
    case 3: text.push_back(' '); break;
    case 4: text.insert(0, 1, ' '); break;
    case 5: text.resize(between); break;
    case 6:
        if (!text.empty()) text[inside] = c;
        break;
    default:
        for (char& ch : text) {
            const bool lower = ch >= 'a' && ch <= 'z', upper = ch >= 'A' && ch <= 'Z';
            if ((c & 1) != 0 ? upper : lower) ch = FlipCase(ch);
        }
        break;
    }
}

std::string ReadText(ByteReader& in, const std::vector<std::string_view>& own) {
    if (in.Peek() == '#') {
        in.Byte();
        const std::string text(in.Take(Number(in.Byte().value_or('0'))));
        in.Line();
        return text;
    }

    ByteReader line(in.Line());
    const auto kind = line.Peek();
    if (kind == '=' || kind == '~') {
        line.Byte();
        std::string text(PickText(Number(line.Byte().value_or('0')), own));
        if (kind == '~') {
            while (const auto op = line.Byte()) {
                const std::uint8_t at = Number(line.Byte().value_or('0'));
                Bend(text, *op, at, static_cast<char>(line.Byte().value_or(0)));
            }
        }
        return text;
    }
    if (kind == '*') {
        line.Byte();
        const std::size_t times = Number(line.Byte().value_or('0')) * std::size_t{64};
        const std::string_view unit = line.Rest();
        constexpr std::size_t kMaxSize = std::size_t{1} << 16;
        std::string text;
        for (std::size_t i = 0; i < times && text.size() + unit.size() <= kMaxSize && !unit.empty(); ++i)
            text.append(unit);
        return text;
    }
    return std::string(line.Rest());
}

struct FuzzCase {
    JetSetup setup;
    std::optional<double> anySize;  // any double at all, for the formatting alone
    std::string_view separator;
};

FuzzCase ReadCase(ByteReader& in) {
    FuzzCase c;
    JetSetup& s = c.setup;
    s.pipes = ReadText(in, PipeTexts());
    s.airFilter = ReadText(in, FilterTexts());
    auto next = [&in] { return Number(in.Byte().value_or('0')); };
    s.pipeCondition = static_cast<PipeCondition>(next());
    s.airboxDrilled = (next() & 1) != 0;
    s.snorkels = static_cast<Snorkels>(next());
    s.needles = static_cast<Needles>(next());
    s.pilotJets = static_cast<PilotJets>(next());
    s.needleShims = static_cast<NeedleShims>(next());
    s.elevation = static_cast<Elevation>(next());
    if (in.Remaining() >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, in.Take(sizeof(double)).data(), sizeof(double));
        c.anySize = value;
    }
    c.separator = in.Rest();
    return c;
}

std::string Printable(std::string_view text) {
    constexpr std::size_t kShown = 120;
    std::string out;
    for (const char ch : text.substr(0, kShown)) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f && ch != '\\' && ch != '"') {
            out.push_back(ch);
        } else {
            std::array<char, 5> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02x", byte);
            out.append(hex.data());
        }
    }
    if (text.size() > kShown) out.append("...(").append(std::to_string(text.size())).append(" bytes)");
    return out;
}

[[noreturn]] void Fail(const char* what, const JetSetup& s, double got = NAN, double expected = NAN) {
    auto n = [](auto e) { return static_cast<unsigned>(e); };
    std::fprintf(stderr,
                 "\ninvariant broken: %s\n  got %.17g, expected %.17g\n"
                 "  pipes \"%s\" condition %u, filter \"%s\" drilled %d snorkels %u,\n"
                 "  needles %u pilot %u shims %u elevation %u\n",
                 what, got, expected, Printable(s.pipes).c_str(), n(s.pipeCondition), Printable(s.airFilter).c_str(),
                 s.airboxDrilled ? 1 : 0, n(s.snorkels), n(s.needles), n(s.pilotJets), n(s.needleShims),
                 n(s.elevation));
    std::abort();
}

void Require(bool holds, const char* what, const JetSetup& s, double got = NAN, double expected = NAN) {
    if (!holds) Fail(what, s, got, expected);
}

using oracle::At;
using oracle::Reference;

// The setup with every index outside its group put back to the default, which adds nothing.
JetSetup WithOutOfRangeAsDefault(JetSetup s) {
    auto reset = [](auto& value) {
        if (static_cast<std::size_t>(value) >= ChoicesOf<std::remove_reference_t<decltype(value)>>().size()) value = {};
    };
    reset(s.pipeCondition);
    reset(s.snorkels);
    reset(s.needles);
    reset(s.pilotJets);
    reset(s.needleShims);
    reset(s.elevation);
    return s;
}

std::string WithSeparator(std::string text, std::string_view separator) {
    if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator);
    return text;
}

void CheckFormat(double size, std::string_view separator, const JetSetup& s) {
    const std::string point = FormatJetSize(size, ".");
    Require(FormatJetSize(size, ",") == WithSeparator(point, ","), "the comma text is the point text", s, size);
    Require(FormatJetSize(size, separator) == WithSeparator(point, separator), "any separator replaces the point", s,
            size);
    if (!std::isfinite(size)) return;

    double back = 0;
    const auto [end, error] = std::from_chars(point.data(), point.data() + point.size(), back);
    Require(error == std::errc{} && end == point.data() + point.size(), "the text parses as a whole", s, size);
    Require(back == size && std::signbit(back) == std::signbit(size), "the text reads back exactly", s, back, size);
}

void Check(const FuzzCase& c) {
    const JetSetup& s = c.setup;
    const JetResult result = CalculateMainJet(s);
    const double size = result.size;

    Require(size * 2 == std::floor(size * 2), "a whole multiple of 0.5", s, size);
    Require(size >= 107 && size <= 169, "within 107..169", s, size);
    Require(result.forceStockCondition == (s.pipes == "Staintune" || s.pipes == "Thunderbike"),
            "stock condition forced exactly for Staintune and Thunderbike", s, result.forceStockCondition ? 1 : 0);
    const JetResult inRange = CalculateMainJet(WithOutOfRangeAsDefault(s));
    Require(inRange == result, "an index outside its group adds nothing", s, size, inRange.size);

    const JetBreakdown breakdown = ExplainMainJet(s);
    Require(breakdown.base == 120, "the base is 120", s, breakdown.base, 120);
    Require(breakdown.Total() == size, "the breakdown adds up to the size", s, breakdown.Total(), size);
    Require(breakdown.forceStockCondition == result.forceStockCondition, "the breakdown forces as the result does", s);
    Require(breakdown.stepCount <= breakdown.steps.size(), "no more steps than room", s,
            static_cast<double>(breakdown.stepCount));

    const Reference expected = oracle::Expected(s);
    Reference explained;
    for (std::size_t i = 0; i < breakdown.stepCount; ++i) {
        const JetStep& step = breakdown.steps[i];
        Require(static_cast<std::size_t>(step.stage) < explained.byStage.size(), "a known stage", s,
                static_cast<double>(step.stage));
        if (i > 0)
            Require(breakdown.steps[i - 1].stage <= step.stage, "steps in stage order", s,
                    static_cast<double>(step.stage), static_cast<double>(breakdown.steps[i - 1].stage));
        Require(step.adjustment != 0, "only non-zero steps are listed", s);
        if (step.stage == Stage::Pipes) Require(step.caption == s.pipes, "the pipes step names the pipes", s);
        if (step.stage == Stage::AirFilter) Require(step.caption == s.airFilter, "the filter step names the filter", s);
        At(explained, step.stage) += step.adjustment;
    }
    static constexpr std::array<const char*, JetBreakdown::kMaxSteps> kStageDiffers{
        "the pipes stage differs from the reference",      "the baffles stage differs from the reference",
        "the air-filter stage differs from the reference", "the airbox stage differs from the reference",
        "the snorkels stage differs from the reference",   "the needles stage differs from the reference",
        "the pilot-jets stage differs from the reference", "the needle-shims stage differs from the reference",
        "the elevation stage differs from the reference"};
    for (std::size_t stage = 0; stage < expected.byStage.size(); ++stage)
        Require(explained.byStage[stage] == expected.byStage[stage], kStageDiffers[stage], s, explained.byStage[stage],
                expected.byStage[stage]);
    Require(size == expected.Size(), "the size differs from the reference", s, size, expected.Size());
    Require(result.forceStockCondition == expected.forceStockCondition, "forcing differs from the reference", s);

    const std::string point = FormatJetSize(size, ".");
    Require(point.find('.') == std::string::npos ? size == std::floor(size) : point.ends_with(".5"),
            "a size shows as a whole or with .5", s, size);
    CheckFormat(size, c.separator, s);
    if (c.anySize) CheckFormat(*c.anySize, c.separator, s);
}

}  // namespace
}  // namespace tunewell

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tunewell::ByteReader in(std::string_view(reinterpret_cast<const char*>(data), size));
    tunewell::Check(tunewell::ReadCase(in));
    return 0;
}
