// Path search on shop-sized walk graphs: one search between the two farthest
// nodes, the full background mapping pass, and a path-map lookup.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <new>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/World.h"
#include "navigation/PathFindingSystem.h"
#include "navigation/PathNode.h"
#include "navigation/PathResult.h"

// Counts heap allocations so each benchmark can report them per search.
// (GCC cannot see that these new and delete operators pair malloc with free.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long long> gAllocations{0};
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using Engine::Vec3;

// A shop floor: an aisle of `aisles` points walked both ways, four spots
// (customer slots, workstations) off each aisle point, and two cross
// passages that make loops, as a hand-made stage has.
struct ShopGraph {
    std::unique_ptr<Engine::World> world;
    PathFindingSystem* system = nullptr;
    PathNode* farthestFrom = nullptr;
    PathNode* farthestTo = nullptr;

    explicit ShopGraph(int aisles, bool mapping = false) {
        Engine::WorldOptions o;
        o.echoLog = false;
        o.clock = std::make_unique<Engine::ManualClock>();
        world = std::make_unique<Engine::World>(std::move(o));
        Engine::GameObject* graph = world->CreateObject("CustomerPath");
        system = graph->AddComponent<PathFindingSystem>();
        system->SetPreviousMapping(mapping);
        std::vector<PathNode*> aisle;
        std::vector<std::vector<PathNode*>> spots(aisles);
        auto make = [&](const std::string& name, Vec3 at) {
            Engine::GameObject* obj = world->CreateObject(name, graph);
            obj->transform().SetLocalPosition(at);
            return obj->AddComponent<PathNode>();
        };
        for (int i = 0; i < aisles; ++i) {
            aisle.push_back(make("Aisle" + std::to_string(i), {static_cast<float>(i), 0}));
            for (int j = 0; j < 4; ++j)
                spots[i].push_back(make("Spot" + std::to_string(i) + "_" + std::to_string(j),
                                        {i + 0.2f * j, j % 2 ? 1.0f : -1.0f}));
        }
        auto link = [](PathNode* a, PathNode* b) {
            a->GetListNeighborNode().push_back(b);
            b->GetListNeighborNode().push_back(a);
        };
        for (int i = 0; i < aisles; ++i) {
            if (i + 1 < aisles) link(aisle[i], aisle[i + 1]);
            for (PathNode* s : spots[i]) link(aisle[i], s);
        }
        link(aisle[aisles / 4], aisle[aisles / 2]);
        link(aisle[aisles / 2], aisle[3 * aisles / 4]);

        Engine::RoutineHandle load = system->StartRoutine(system->AddChildNode());
        while (load.IsRunning()) world->Frame(0.02f);
        PickFarthestPair();
    }

    // The pair with the most steps between them (plain breadth-first hop counts).
    void PickFarthestPair() {
        const auto& nodes = system->ListNode();
        int best = -1;
        for (PathNode* from : nodes) {
            std::vector<int> hops(nodes.size(), -1);
            std::deque<PathNode*> q{from};
            hops[from->Index()] = 0;
            while (!q.empty()) {
                PathNode* n = q.front();
                q.pop_front();
                for (PathNode* m : n->GetListNeighborNode())
                    if (hops[m->Index()] < 0) {
                        hops[m->Index()] = hops[n->Index()] + 1;
                        q.push_back(m);
                    }
            }
            for (PathNode* to : nodes)
                if (hops[to->Index()] > best) {
                    best = hops[to->Index()];
                    farthestFrom = from;
                    farthestTo = to;
                }
        }
    }

    // One search, run over frames to its callback; returns the frames it took.
    int Find(PathNode* from, PathNode* to) {
        bool done = false;
        system->CommandPathFinding(from, to, [&](std::shared_ptr<PathResult> p) {
            benchmark::DoNotOptimize(p);
            done = true;
        });
        int frames = 0;
        while (!done) {
            world->Frame(0.02f);
            ++frames;
        }
        return frames;
    }
};

void BM_SearchFarthestPair(benchmark::State& state) {
    ShopGraph g(static_cast<int>(state.range(0)));
    int frames = 0;
    const long long before = gAllocations.load();
    for (auto _ : state) frames = g.Find(g.farthestFrom, g.farthestTo);
    state.counters["nodes"] = static_cast<double>(g.system->ListNode().size());
    state.counters["frames"] = frames;
    state.counters["allocs/search"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before),
                                                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchFarthestPair)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_MappingPass(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ShopGraph g(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        g.system->StartRoutine(g.system->DoMapping());
        while (g.system->IsMapping()) g.world->Frame(0.02f);
    }
}
BENCHMARK(BM_MappingPass)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PathMapLookup(benchmark::State& state) {
    ShopGraph g(40, true);
    while (g.system->IsMapping()) g.world->Frame(0.02f);
    // range 0: the farthest pair (its map may sit far down the start's list);
    // range 1: the first destination stored for the start.
    PathNode* from = g.farthestFrom;
    PathNode* to = state.range(0) ? from->ListMappingPath().front()._Destination : g.farthestTo;
    int frames = 0;
    const long long before = gAllocations.load();
    for (auto _ : state) frames = g.Find(from, to);
    state.counters["frames"] = frames;
    state.counters["allocs/lookup"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before),
                                                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathMapLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
