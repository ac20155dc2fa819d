/*
 * Measures what one world frame costs per active component and per resumed coroutine. Each
 * benchmark fills a quiet world with a given number of items, then hands it to a shared runner
 * that steps frames and divides the measured time by the items handled. The item bodies only
 * increment a counter, so the figure is nearly all engine overhead.
 */
#include <benchmark/benchmark.h>

#include "engine/Component.h"
#include "engine/World.h"

using namespace Engine;

namespace {

class Ticker : public Component {
    WK_COMPONENT(Ticker)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Never finishes, so the same number of routines is resumed in every measured frame.
Routine Forever(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame{};
    }
}

WorldOptions Quiet() {
    WorldOptions o;
    o.echoLog = false;
    return o;
}

// Runs frames and reports the cost per item (component or routine).
void RunFrames(benchmark::State& state, World& world, int items, const char* counter) {
    world.Frame(1.0f / 70);
    for (auto _ : state) world.Frame(1.0f / 70);
    // Rate plus invert gives seconds per item: 10000 items over 1000 iterations in 0.2 s is 0.2 /
    // 10^7, or 20 ns.
    state.counters[counter] = benchmark::Counter(static_cast<double>(items) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// Frame cost per active component (target: at most 20 ns).
static void BM_FramePerComponent(benchmark::State& state) {
    World world(Quiet());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject("t")->AddComponent<Ticker>();
    RunFrames(state, world, n, "ns_per_component");
}
BENCHMARK(BM_FramePerComponent)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Cost per resumed routine (target: at most 100 ns).
static void BM_FramePerRoutine(benchmark::State& state) {
    World world(Quiet());
    const int n = static_cast<int>(state.range(0));
    int resumed = 0;
    auto* host = world.CreateObject("host")->AddComponent<Ticker>();
    for (int i = 0; i < n; ++i) host->StartRoutine(Forever(resumed));
    RunFrames(state, world, n, "ns_per_routine");
}
BENCHMARK(BM_FramePerRoutine)->Arg(10000)->Unit(benchmark::kMicrosecond);
