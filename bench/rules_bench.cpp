// Time and heap allocations per call of the rules. Allocations are counted by replacing the
// global operator new, which sees every allocation the calls make.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "rules/jet_rules.h"
#include "rules/vocabulary.h"

namespace {
// Constant-initialised, so it is ready for allocations made by static initialisers before main.
std::atomic<long long> allocations{0};
}

// The default new[] calls this one and is counted too. A size of 0 becomes 1 because malloc(0) may
// return null, which would be taken here for a lack of memory.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Has to be replaced along with operator new, since the memory comes from malloc.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace tunewell;

std::vector<JetSetup> MixOfSetups() {
    std::vector<JetSetup> setups;
    const char* extraTexts[] = {"", "stock", "Stock ", "Some Custom Pipe"};
    std::size_t i = 0;
    // Each group's index in turn, across all its choices.
    auto next = [&]<class Group>(Group) { return static_cast<Group>(i++ % ChoicesOf<Group>().size()); };
    for (const auto& pipe : kPipeBrands) {
        for (const auto& filter : kAirFilters) {
            JetSetup s;
            s.pipes = std::string(pipe.text);
            s.airFilter = std::string(filter.text);
            s.pipeCondition = next(PipeCondition{});
            // The counter is shared and moves 7 steps per setup, so this reads 1, 8, 15 and
            // alternates true, false, true. A group with exactly 7 choices would get the same one
            // each time.
            s.airboxDrilled = i++ % 2 == 1;
            s.snorkels = next(Snorkels{});
            s.needles = next(Needles{});
            s.pilotJets = next(PilotJets{});
            s.needleShims = next(NeedleShims{});
            s.elevation = next(Elevation{});
            setups.push_back(s);
        }
    }
    // These leave the other fields at their defaults and use one text for both pipes and filter.
    for (const char* text : extraTexts) {
        JetSetup s;
        s.pipes = text;
        s.airFilter = text;
        setups.push_back(s);
    }
    return setups;
}

// Call after the timing loop, with the count read just before it: 2000 new allocations over 1000
// iterations give 2 per call.
void CountAllocations(benchmark::State& state, long long before) {
    const auto calls = static_cast<double>(state.iterations());
    state.counters["allocs/call"] = static_cast<double>(allocations.load() - before) / calls;
}

void BM_CalculateMainJet(benchmark::State& state) {
    const std::vector<JetSetup> setups = MixOfSetups();
    std::size_t i = 0;
    // Read after the setups are built, so that their strings are not counted.
    const long long before = allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalculateMainJet(setups[i]));
        if (++i == setups.size()) i = 0;
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_CalculateMainJet);

void BM_FormatJetSize(benchmark::State& state) {
    const double sizes[] = {120, 117.5, 169, 107, 155.5, 131};
    std::size_t i = 0;
    const long long before = allocations.load();
    for (auto _ : state) {
        // Odd indexes take the comma: 117.5, 107 and 131. With six sizes the pairing is the same
        // on each pass.
        benchmark::DoNotOptimize(FormatJetSize(sizes[i], i % 2 ? "," : "."));
        if (++i == std::size(sizes)) i = 0;
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_FormatJetSize);

}  // namespace

BENCHMARK_MAIN();
