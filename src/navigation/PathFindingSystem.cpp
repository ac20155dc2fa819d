/*
 * Numbers the graph's nodes, keeps stored paths between them and searches out the rest over
 * several frames. AddChildNode comes first: it fills _ListNode and gives the nodes the indices
 * that link checks, path-map files and exports rely on, then either loads a file or starts
 * DoMapping, never both. A request enters through CommandPathFinding and tries the start node's
 * stored paths if _PreviousMapping is on. Without a stored path it falls back to Search, the same
 * breadth-first walk that MapNodeToNode uses to fill those stores.
 */
#include "navigation/PathFindingSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "navigation/PathNode.h"
#include "navigation/PathResult.h"

WK_REGISTER_COMPONENT(PathFindingSystem)

namespace {

// Accepts null because the failure messages must also name a start or end that does not exist.
std::string NameOf(const PathNode* node) { return node ? node->gameObject().Name() : std::string("(none)"); }

// Keeps the graph's count of running pair mappings right however the routine ends.
struct PendingMapping {
    int& count;
    explicit PendingMapping(int& c) : count(c) { ++count; }
    ~PendingMapping() { --count; }
    // A copied guard would count down twice for one count up.
    PendingMapping(const PendingMapping&) = delete;
    PendingMapping& operator=(const PendingMapping&) = delete;
};

// Lives in the coroutine frame, so the flag stays set across the frame waits of the pass. It is a
// flag and not a count, so it suits one pass at a time.
struct PassRunning {
    bool& flag;
    explicit PassRunning(bool& f) : flag(f) { flag = true; }
    ~PassRunning() { flag = false; }
    PassRunning(const PassRunning&) = delete;
    PassRunning& operator=(const PassRunning&) = delete;
};

}  // namespace

void PathFindingSystem::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_PreviousMapping", _PreviousMapping);
    v.Field("_MappingData", _MappingData);
}

double PathFindingSystem::Now() const { return world().GetTime().UnscaledTime(); }

Engine::Routine PathFindingSystem::AddChildNode() {
    _ListNode.clear();
    int32_t count = 0;
    Engine::GameObject& self = gameObject();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        // Waits before every tenth child: 25 children cost two waits, at i = 9 and i = 19. The
        // child is fetched after the wait, so the pointer is never one from an earlier frame.
        if ((i + 1) % 10 == 0) co_await Engine::NextFrame{};
        Engine::GameObject* child = self.Child(i);
        if (!child) break;  // the graph lost children while we waited
        if (auto* node = child->GetComponent<PathNode>()) {
            _ListNode.push_back(node);
            // The index counts nodes, not children: with a node, a plain object and a node, the
            // third child gets index 1. It must equal the position in _ListNode, which is how
            // indices are turned back into nodes.
            node->SetIndex(count++);
        }
    }
    // Has to follow the loop, because a link may point to a node that is numbered later.
    CheckLinks();
    // A named file rules out the mapping pass even when loading it fails; the graph then relies on
    // searches.
    if (!_MappingData.empty()) {
        LoadPathMapFile();
    } else if (_PreviousMapping) {
        StartRoutine(DoMapping());
    }
}

void PathFindingSystem::CheckLinks() {
    // A link to a node outside this graph would put a foreign index into path maps.
    for (PathNode* node : _ListNode)
        for (PathNode* n : node->GetListNeighborNode()) {
            // An index in range is not proof enough: a node of another graph with index 2 would
            // pass in a graph of five, so the pointer is compared too. Faults are only logged; the
            // link stays and Search will follow it.
            if (!n) {
                Engine::LogError(fmt::format("Walk graph '{}': node '{}' has an empty neighbour link", gameObject().Path(), NameOf(node)));
            } else if (n->Index() < 0 || static_cast<size_t>(n->Index()) >= _ListNode.size() || _ListNode[n->Index()] != n) {
                Engine::LogError(fmt::format("Walk graph '{}': node '{}' links to '{}', which is not a node of this graph",
                                             gameObject().Path(), NameOf(node), n->gameObject().Path()));
            }
        }
}

// The tests build on each other: the range tests come first because the later ones use the indices
// to look up nodes. With 0 linked to 1 and 1 to 2, record 0 may hold {0, 1, 2} with ToIndex 2,
// while {0, 1, 0, 2} fails for passing node 0 twice. Fewer records than nodes are accepted, and so
// are two paths to one destination, of which PathNode::GetPath takes the first.
std::string PathFindingSystem::CheckPathMaps(const AllPathData& data) const {
    const size_t n = _ListNode.size();
    // Also turns away any record for an empty graph, so n - 1 in the messages below cannot wrap
    // round.
    if (data.AllListData.size() > n)
        return fmt::format("{} records for a graph of {} nodes", data.AllListData.size(), n);
    auto inside = [n](int32_t i) { return i >= 0 && static_cast<size_t>(i) < n; };
    for (size_t k = 0; k < data.AllListData.size(); ++k) {
        const auto& paths = data.AllListData[k].ListPathData;
        for (size_t p = 0; p < paths.size(); ++p) {
            const PathData& pd = paths[p];
            const std::string where = fmt::format("AllListData[{}].ListPathData[{}]", k, p);
            if (!inside(pd.ToIndex)) return fmt::format("{}: ToIndex {} is outside the node list (0 to {})", where, pd.ToIndex, n - 1);
            for (size_t i = 0; i < pd.ListNodeIndex.size(); ++i)
                if (!inside(pd.ListNodeIndex[i]))
                    return fmt::format("{}: ListNodeIndex[{}] = {} is outside the node list (0 to {})", where, i, pd.ListNodeIndex[i], n - 1);
            if (pd.ListNodeIndex.empty() || pd.ListNodeIndex.front() != static_cast<int32_t>(k))
                return fmt::format("{}: the path does not start at its node {} ('{}')", where, k, NameOf(_ListNode[k]));
            if (pd.ListNodeIndex.back() != pd.ToIndex)
                return fmt::format("{}: the path does not end at its destination {} ('{}')", where, pd.ToIndex, NameOf(_ListNode[pd.ToIndex]));
            // A walk that comes back to a node is no shortest path: a cat would pace it for ever.
            std::vector<bool> seen(n, false);
            for (int32_t i : pd.ListNodeIndex) {
                if (seen[static_cast<size_t>(i)]) return fmt::format("{}: the path passes '{}' twice", where, NameOf(_ListNode[i]));
                seen[static_cast<size_t>(i)] = true;
            }
            // Links are directed, so each step needs a link from the earlier node to the later
            // one; a link back does not count.
            for (size_t i = 1; i < pd.ListNodeIndex.size(); ++i) {
                const PathNode* from = _ListNode[pd.ListNodeIndex[i - 1]];
                const PathNode* to = _ListNode[pd.ListNodeIndex[i]];
                const auto& links = from->GetListNeighborNode();
                if (std::find(links.begin(), links.end(), to) == links.end())
                    return fmt::format("{}: '{}' has no link to '{}'", where, NameOf(from), NameOf(to));
            }
        }
    }
    return {};
}

// All or nothing: no node is touched until the whole file has been parsed and checked, so a bad
// file cannot leave half its paths behind.
void PathFindingSystem::LoadPathMapFile() {
    auto text = world().GetResources().LoadText(_MappingData, {".json", ".txt", ""});
    if (!text) {
        Engine::LogError(fmt::format("{}: path-map file not found under {}; walk graph '{}' runs without path maps",
                                     _MappingData, world().GetResources().Root(), gameObject().Path()));
        return;
    }
    AllPathData data;
    try {
        data = AllPathData::Parse(*text, _MappingData);
    } catch (const PathMapError& e) {
        Engine::LogError(fmt::format("{}; walk graph '{}' runs without path maps", e.what(), gameObject().Path()));
        return;
    }
    if (std::string fault = CheckPathMaps(data); !fault.empty()) {
        Engine::LogError(fmt::format("{}: does not match walk graph '{}': {}; the graph runs without path maps",
                                     _MappingData, gameObject().Path(), fault));
        return;
    }
    // Nodes beyond the last record keep the path maps they already have.
    for (size_t k = 0; k < data.AllListData.size(); ++k) _ListNode[k]->AddMapFromData(data.AllListData[k], *this);
}

AllPathData PathFindingSystem::ExportPathMaps() const {
    AllPathData out;
    out.AllListData.reserve(_ListNode.size());
    // A node without path maps still gets a record. Leaving it out would shift the later records
    // onto the wrong start nodes when the file is loaded.
    for (const PathNode* node : _ListNode) out.AllListData.push_back(node->CreatePath());
    return out;
}

void PathFindingSystem::CommandPathFinding(PathNode* start, PathNode* end, PathCallback callBack) {
    StartRoutine(DoFindPath(start, end, std::move(callBack)));
}

Engine::Routine PathFindingSystem::DoFindPath(PathNode* start, PathNode* end, PathCallback callBack) {
    if (!start || !end) {
        Engine::LogWarning(fmt::format("Path Not Found from {} to {}", NameOf(start), NameOf(end)));
        callBack(nullptr);
        co_return;
    }
    // Path maps loaded from a file are also ignored while this flag is off.
    if (_PreviousMapping) {
        std::shared_ptr<PathResult> stored;
        // Capturing stored by reference works because this routine's frame stays alive while it
        // awaits GetPath.
        co_await start->GetPath(end, this, [&stored](std::shared_ptr<PathResult> p) { stored = std::move(p); });
        if (stored) {
            callBack(std::move(stored));
            co_return;
        }
    }
    // Search would leave the node and return to it, giving A, B, A over a two-way link, so this
    // case is answered with a single entry.
    if (start == end) {
        auto path = std::make_shared<PathResult>();
        path->AddNode(PathNodeProcess(start, start, nullptr));
        callBack(std::move(path));
        co_return;
    }
    SearchOutcome outcome;
    co_await Search(start, end, {kSearchSlice, kSearchSlice, true}, &outcome);
    callBack(std::move(outcome.best));
}

// Explores whole partial paths in order of link count, so the first one to reach end has the
// fewest links, and ties go to list order. If A links to B and C, and both link to D, the answer
// is A, B, D even when C scores lower. There is no shared visited set: a node can be queued once
// for each partial path that reaches it. On failure out->best stays null.
Engine::Routine PathFindingSystem::Search(PathNode* start, PathNode* end, Slicing slicing, SearchOutcome* out) {
    const double startTime = Now();
    std::vector<std::shared_ptr<PathResult>> results;
    std::deque<PathNodeProcess> queue;
    const std::vector<PathNode*> seeds = start->GetListNeighborNode();
    PathResult base;
    // The start is entered by hand because the constructor adds no entry when both nodes are the
    // same.
    base.AddNode(PathNodeProcess(start, start, nullptr));
    int counter = 0;
    int& total = out->total;
    auto isSeed = [&seeds](const PathNode* n) { return std::find(seeds.begin(), seeds.end(), n) != seeds.end(); };

    if (seeds.empty()) {
        // A start without links is a template fault; report it rather than leave the caller waiting.
        Engine::LogWarning(fmt::format("Path Not Found from {} to {}", NameOf(start), NameOf(end)));
        co_return;
    }

    bool found = false;
    for (PathNode* n : seeds) {
        ++total;
        // counter restarts after each wait and sets the pace, while total keeps growing for the
        // diagnostics. Both loops share counter, so steps spent on seeding count towards the first
        // wait of the main loop.
        if (++counter >= slicing.seedSlice) {
            counter = 0;
            co_await Engine::NextFrame{};
        }
        if (!n) continue;
        if (n == end) {
            results.push_back(PathNodeProcess(end, start, &base)._PathResult);
            queue.clear();
            found = true;
            break;
        }
        queue.emplace_back(n, start, &base);
    }

    while (!found && !queue.empty()) {
        ++total;
        if (++counter >= slicing.loopSlice) {
            counter = 0;
            co_await Engine::NextFrame{};
        }
        // Moved out before the pop, so p keeps its path alive while its neighbours are expanded,
        // also across waits.
        PathNodeProcess p = std::move(queue.front());
        queue.pop_front();
        for (PathNode* m : p._MainNode->GetListNeighborNode()) {
            if (m == end) {
                results.push_back(PathNodeProcess(end, p._MainNode, p._PathResult.get())._PathResult);
                // The break leaves only the inner loop; the emptied queue is what ends the outer
                // one.
                queue.clear();
                break;
            }
            // Seeds are skipped because the start reaches them in one link, so a detour to them
            // can never be shorter. CheckPath keeps the path free of loops.
            if (m && m != start && !isSeed(m) && p._PathResult->CheckPath(m))
                queue.emplace_back(m, p._MainNode, p._PathResult.get());
            ++total;
            if (++counter >= slicing.loopSlice) {
                counter = 0;
                co_await Engine::NextFrame{};
            }
        }
        if (slicing.diagnostics && total > kDiagnosticsCount) {
            Engine::LogInfo(fmt::format("Process Time: {:.3f}", Now() - startTime));
            Engine::LogInfo(fmt::format("For Count: {}", total));
            Engine::LogInfo("--------");
        }
    }

    if (results.empty()) {
        Engine::LogWarning(fmt::format("Path Not Found from {} to {}", NameOf(start), NameOf(end)));
        co_return;
    }
    const bool logPaths = slicing.diagnostics && total > kDiagnosticsCount;
    size_t best = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        if (i > 0 && results[i]->GetScore() < results[best]->GetScore()) best = i;
        if (logPaths) {
            Engine::LogInfo(fmt::format("Path {}: {}", i + 1, results[i]->ToText()));
            Engine::LogInfo(fmt::format("Score {}: {}", i + 1, results[i]->GetScore()));
            Engine::LogInfo("--------");
        }
    }
    out->best = std::move(results[best]);
}

Engine::Routine PathFindingSystem::DoMapping() {
    PassRunning running(mappingPassRunning_);
    const double startTime = Now();
    // Copied: the graph may be reloaded while the pass waits between frames.
    const std::vector<PathNode*> nodes = _ListNode;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if ((i + 1) % 10 == 0) co_await Engine::NextFrame{};
        for (size_t e = 0; e < nodes.size(); ++e) {
            // One-way nodes are left out as destinations only; they still get paths of their own
            // as starts.
            if (nodes[e]->OneWay()) continue;
            if ((e + 1) % 10 == 0) co_await Engine::NextFrame{};
            // Not awaited, so the pass can end while pairs are still searching; pendingMappings_
            // covers that time.
            StartRoutine(MapNodeToNode(nodes[i], nodes[e], startTime));
        }
    }
}

Engine::Routine PathFindingSystem::MapNodeToNode(PathNode* start, PathNode* end, double starttime) {
    if (start == end) co_return;
    PendingMapping pending(pendingMappings_);
    // Leaves before Search, which would otherwise log a warning for every destination of this
    // node.
    if (start->GetListNeighborNode().empty()) co_return;
    SearchOutcome outcome;
    co_await Search(start, end, {kMappingSeedSlice, kMappingLoopSlice, false}, &outcome);
    if (outcome.best) start->AddMappingPath(end, std::move(outcome.best));
    // starttime is the start of the whole pass, so the figure includes the time before this pair
    // was begun.
    Engine::LogInfo(fmt::format("{} to {} Mapping Time: {:.3f}", NameOf(start), NameOf(end), Now() - starttime));
}
