// The rules' answer for every setup the module test drives through the page's module, one a
// line: the setup's fields, then the shown size with each separator and whether "Stock" was
// forced. Run under node; the module test reads its output.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "rules/jet_rules.h"
#include "rules/vocabulary.h"

namespace tunewell {
namespace {

// Every list entry, and texts that are none: empty, another case, a space added, a letter
// outside ASCII.
template <class Row, std::size_t N>
std::string Texts(const std::array<Row, N>& rows, std::string_view near) {
    std::string texts;
    for (const Row& row : rows) texts.append(row.text).push_back('\t');
    return texts + "\tstock\t" + std::string(near) + " \tK\xC3\xA5N Pods";
}

void Split(const std::string& joined, auto&& each) {
    std::size_t at = 0;
    for (;;) {
        const std::size_t tab = joined.find('\t', at);
        each(joined.substr(at, tab - at));
        if (tab == std::string::npos) return;
        at = tab + 1;
    }
}

}  // namespace
}  // namespace tunewell

int main() {
    using namespace tunewell;
    const std::string pipes = Texts(kPipeBrands, "TOR"), filters = Texts(kAirFilters, "Stock Paper");
    Split(pipes, [&](const std::string& pipe) {
        Split(filters, [&](const std::string& filter) {
            for (int drilled = 0; drilled < 2; ++drilled)
                for (int c = 0; c < 4; ++c)
                    for (int s = 0; s < 3; ++s)
                        for (int n = 0; n < 3; ++n)
                            for (int p = 0; p < 3; ++p)
                                for (int h = 0; h < 3; ++h)
                                    for (int e = 0; e < 5; ++e) {
                                        JetSetup setup{pipe,
                                                       static_cast<PipeCondition>(c),
                                                       filter,
                                                       drilled == 1,
                                                       static_cast<Snorkels>(s),
                                                       static_cast<Needles>(n),
                                                       static_cast<PilotJets>(p),
                                                       static_cast<NeedleShims>(h),
                                                       static_cast<Elevation>(e)};
                                        const JetResult result = CalculateMainJet(setup);
                                        std::printf("%s\t%s\t%d %d %d %d %d %d %d\t%s\t%s\t%d\n", pipe.c_str(),
                                                    filter.c_str(), drilled, c, s, n, p, h, e,
                                                    FormatJetSize(result.size).c_str(),
                                                    FormatJetSize(result.size, ",").c_str(),
                                                    result.forceStockCondition ? 1 : 0);
                                    }
        });
    });
}
