/*
 * Adds "pathmap export", which works out the path maps of one stage's walk graph and writes them
 * to a file. Export parses the stage template, finds the graph object by reference or by name, and
 * keeps the chain of objects from the root down to it. Pruned turns that chain into a small
 * template with only navigation components, which is instantiated in a world and run frame by
 * frame until the mapping ends. The chain holds pointers into the parsed document, so that
 * document must stay alive and unchanged while the chain is in use.
 */
#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/Commands.h"
#include "app/ContentDir.h"
#include "engine/Clock.h"
#include "engine/JsonText.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "navigation/AllPathData.h"
#include "navigation/PathFindingSystem.h"
#include "navigation/PathNode.h"

namespace App {

namespace {

using nlohmann::json;

// The stage controller's field that references each graph; a template
// without a controller names the graph object after the field instead.
const std::map<std::string, std::string> kGraphFields = {
    {"customer", "_CustomerPath"}, {"employee", "_EmployeePath"}, {"casher", "_CasherPath"}};

// A missing or malformed component list counts as having none, and entries that are not objects
// are passed over.
bool HasComponent(const json& obj, const char* type) {
    auto it = obj.find("components");
    if (it == obj.end() || !it->is_array()) return false;
    for (const json& c : *it)
        if (c.is_object() && c.value("type", "") == type) return true;
    return false;
}

// Depth-first search for the graph object; fills chain with the objects from the root down to it.
bool FindGraph(const json& obj, const std::string& name, std::vector<const json*>& chain) {
    if (!obj.is_object()) return false;
    // Pushed before the test and popped again on failure, so a hit leaves exactly the path to the
    // graph and a miss leaves the chain as it was on entry.
    chain.push_back(&obj);
    // The name alone is not enough: an object of that name without the component is searched like
    // any other, children included.
    if (obj.value("name", "") == name && HasComponent(obj, "PathFindingSystem")) return true;
    if (auto it = obj.find("children"); it != obj.end() && it->is_array())
        for (const json& child : *it)
            if (FindGraph(child, name, chain)) return true;
    chain.pop_back();
    return false;
}

// The reference held in any component's `field` (a path of names from the root), or empty.
std::string FindReference(const json& obj, const std::string& field) {
    if (!obj.is_object()) return {};
    // An object's own components come before its children's, so with several references the first
    // one met from the root downwards wins.
    if (auto it = obj.find("components"); it != obj.end() && it->is_array())
        for (const json& c : *it)
            if (c.is_object())
                if (auto f = c.find(field); f != c.end() && f->is_string()) return f->get<std::string>();
    if (auto it = obj.find("children"); it != obj.end() && it->is_array())
        for (const json& child : *it)
            if (std::string ref = FindReference(child, field); !ref.empty()) return ref;
    return {};
}

// Follows a path of names from the root; fills chain with the objects on the way.
bool FollowPath(const json& root, const std::string& path, std::vector<const json*>& chain) {
    // The root is not named in the path: "Map/Walk" gives the chain root, Map, Walk, and an empty
    // path gives the root alone.
    chain = {&root};
    size_t from = 0;
    while (from < path.size()) {
        // For "Map/Walk" the first turn finds the slash at 3, takes "Map" and goes on from 4; the
        // second finds no slash, takes "Walk" and sets from to 8, which ends the loop.
        size_t slash = path.find('/', from);
        const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        from = slash == std::string::npos ? path.size() : slash + 1;
        const json* next = nullptr;
        if (auto it = chain.back()->find("children"); it != chain.back()->end() && it->is_array())
            for (const json& child : *it)
                if (child.is_object() && child.value("name", "") == name) {
                    // The first child of that name is taken for good; a later sibling of the same
                    // name is not tried if the rest of the path fails.
                    next = &child;
                    break;
                }
        if (!next) return false;
        chain.push_back(next);
    }
    return HasComponent(*chain.back(), "PathFindingSystem");
}

// The graph with only its navigation components, so the export needs none of
// the stage's managers, configuration or art.
json NavigationOnly(const json& obj) {
    static const std::set<std::string> kKeep = {"PathFindingSystem", "PathNode", "PathNode_Employee"};
    json out = json::object();
    for (auto& [key, value] : obj.items()) {
        if (key == "components") {
            json comps = json::array();
            if (value.is_array())
                for (const json& c : value)
                    if (c.is_object() && kKeep.count(c.value("type", ""))) {
                        json copy = c;
                        copy.erase("_PointRoad");  // points are not needed to work out paths
                        comps.push_back(std::move(copy));
                    }
            out["components"] = std::move(comps);
        } else if (key == "children") {
            json kids = json::array();
            if (value.is_array())
                for (const json& k : value) kids.push_back(NavigationOnly(k));
            out["children"] = std::move(kids);
        } else {
            // Every other key is copied as it stands, so names and placement survive at each
            // level.
            out[key] = value;
        }
    }
    return out;
}

// The stage's root and the objects down to the graph keep their names and
// placement (so references by path still resolve), nothing else.
json Pruned(const std::vector<const json*>& chain) {
    json node = NavigationOnly(*chain.back());
    // Wraps the graph from the inside out. With a chain of three, i takes the values 1 and 0: the
    // graph itself at index 2 is already in node, and the root comes last.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        json parent = json::object();
        for (const char* key : {"name", "position", "rotation", "scale", "active"})
            if (auto it = chain[i]->find(key); it != chain[i]->end()) parent[key] = *it;
        // Each ancestor gets just this one child, so its other children drop out of the template.
        parent["children"] = json::array({std::move(node)});
        node = std::move(parent);
    }
    return node;
}

int Export(int stage, const std::string& graphKind, const std::string& outFile, const std::string& contentDir) {
    const std::string resource = fmt::format("Stages/Stage{}", stage);
    Engine::WorldOptions options;
    options.contentDir = contentDir;
    options.echoLog = false;
    options.clock = std::make_unique<Engine::ManualClock>();
    Engine::World world(std::move(options));

    auto text = world.GetResources().LoadText(resource, {".json"});
    if (!text) {
        fmt::print(stderr, "whiskerdom: {}: stage template not found under {}\n", resource, world.GetResources().Root());
        return 1;
    }
    std::string error;
    auto parsed = Engine::ParseJson(*text, error);
    if (!parsed) {
        fmt::print(stderr, "whiskerdom: {}: not valid JSON: {}\n", resource, error);
        return 1;
    }
    json& root = *parsed;
    // The lookup cannot fail for a value from the command line, since --graph accepts only the
    // three keys of this map.
    const std::string& field = kGraphFields.at(graphKind);
    std::vector<const json*> chain;
    // A reference that is present but leads nowhere is an error, not a reason to search by name.
    // Only without one is the field name used, less its underscore: "_CustomerPath" looks for
    // "CustomerPath".
    if (std::string ref = FindReference(root, field); !ref.empty()) {
        if (!FollowPath(root, ref, chain)) {
            fmt::print(stderr, "whiskerdom: {}: {} refers to '{}', which is no object with a PathFindingSystem\n", resource,
                       field, ref);
            return 1;
        }
    } else if (!FindGraph(root, field.substr(1), chain)) {
        fmt::print(stderr, "whiskerdom: {}: no {} reference and no object named '{}' with a PathFindingSystem (the {} graph)\n",
                   resource, field, field.substr(1), graphKind);
        return 1;
    }

    PathFindingSystem* graph = nullptr;
    try {
        Engine::GameObject* stageObj = Engine::Template::InstantiateJson(world, Pruned(chain), resource);
        std::string path;
        // Starts at 1 because the root is the object just instantiated and the path is relative to
        // it. It stays empty when the root itself is the graph.
        for (size_t i = 1; i < chain.size(); ++i) path += (path.empty() ? "" : "/") + chain[i]->value("name", "");
        Engine::GameObject* graphObj = path.empty() ? stageObj : stageObj->Find(path);
        graph = graphObj ? graphObj->GetComponent<PathFindingSystem>() : nullptr;
    } catch (const Engine::TemplateError& e) {
        fmt::print(stderr, "whiskerdom: {}\n", e.what());
        return 1;
    }
    if (!graph) {
        fmt::print(stderr, "whiskerdom: {}: the {} graph could not be built\n", resource, graphKind);
        return 1;
    }

    // Always work the maps out afresh, even when the template names a file.
    graph->SetMappingData("");
    graph->SetPreviousMapping(true);
    Engine::RoutineHandle load = graph->StartRoutine(graph->AddChildNode());
    // A bound so that a mapping that never ends fails with a message instead of hanging: 5,000,000
    // frames of 1/70 s are about 71,400 s of game time.
    constexpr int64_t kFrameBudget = 5'000'000;
    int64_t frames = 0;
    // Both are waited for, the started routine and the graph's own mapping state, because the
    // export needs the finished maps.
    while ((load.IsRunning() || graph->IsMapping()) && frames < kFrameBudget) {
        world.Frame(1.0f / 70.0f);
        ++frames;
    }
    // The loop also ends when the budget runs out, so the condition is tested again to tell the
    // two apart.
    if (load.IsRunning() || graph->IsMapping()) {
        fmt::print(stderr, "whiskerdom: {}: working out the {} graph's paths did not finish\n", resource, graphKind);
        return 1;
    }
    int errors = 0;
    size_t unreachable = 0;
    // The log tells how the work went: an error stops the export before the output file is opened,
    // while pairs without a path are only counted for the summary.
    for (const Engine::LogEntry& e : world.GetLog().Entries()) {
        if (e.level == Engine::LogLevel::Error) {
            fmt::print(stderr, "{}\n", e.text);
            ++errors;
        } else if (e.text.rfind("Path Not Found from ", 0) == 0) {
            ++unreachable;
        }
    }
    if (errors > 0) {
        fmt::print(stderr, "whiskerdom: {}: the {} graph has faults; no file written\n", resource, graphKind);
        return 1;
    }

    const AllPathData data = graph->ExportPathMaps();
    std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
    out << data.ToText();
    // Closing flushes what is still buffered, so the stream is tested after it; a write that fails
    // only at the flush is caught this way too.
    out.close();
    if (!out) {
        fmt::print(stderr, "whiskerdom: cannot write {}\n", outFile);
        return 1;
    }
    size_t maps = 0;
    for (const PathDataList& list : data.AllListData) maps += list.ListPathData.size();
    fmt::print("{} graph of {}: {} nodes, {} path maps, {} pairs without a path; written to {}\n", graphKind, resource,
               graph->ListNode().size(), maps, unreachable, outFile);
    return 0;
}

}  // namespace

void AddPathmapCommand(CLI::App& app, int& exitCode) {
    struct Options {
        int stage = 1;
        std::string graph;
        std::string out;
        std::string contentDir;
    };
    // CLI11 fills the options and runs the callback after this function has returned, so they live
    // in shared storage that the callback holds on to. exitCode is held by reference and must
    // outlive the parse.
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("pathmap", "Path-map files of the stages' walk graphs");
    cmd->require_subcommand(1);
    CLI::App* exp = cmd->add_subcommand("export", "Work out a walk graph's path maps and write its path-map file");
    exp->add_option("--stage", opts->stage, "Stage number (the template Stages/StageN)")
        ->required()
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                int n = 0;
                // The whole text must be a number: "12" passes, "12x" stops before its end, "+3"
                // is refused because from_chars takes no plus sign, and "0" is out of range.
                auto r = std::from_chars(v.data(), v.data() + v.size(), n);
                if (r.ec == std::errc() && r.ptr == v.data() + v.size() && n >= 1 && n <= 999) return {};
                return "expected a stage number from 1 to 999, got '" + v.substr(0, 20) + "'";
            },
            "STAGE"));
    exp->add_option("--graph", opts->graph, "Which graph: customer, employee or casher")
        ->required()
        ->check(CLI::IsMember({"customer", "employee", "casher"}));
    exp->add_option("-o,--out", opts->out, "The path-map file to write")->required();
    AddContentOption(exp, opts->contentDir);
    exp->callback([opts, &exitCode] {
        const std::string content = FindContent(opts->contentDir, exitCode);
        // With no content folder, FindContent has already printed the reason and set exitCode, so
        // there is nothing left to do.
        if (!content.empty()) exitCode = Export(opts->stage, opts->graph, opts->out, content);
    });
}

}  // namespace App
