/*
 * Runs `pathmap export` and reads the written file back to check which nodes it numbers, which
 * routes it lists and what it refuses. The first tests use the small fixture content, through
 * Export, where the right routes are known by hand. The last one uses the shipped stages and
 * compares fresh exports with the path maps stored beside them. The first test also loads its
 * graph into a world, to show that an exported file is accepted by the graph it came from.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/Template.h"
#include "navigation/NavFixture.h"
#include "support/RunCommand.h"

using namespace TestSupport;

namespace {

// The text is returned as stored, so two files can be compared byte for byte; a file that cannot
// be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Adds the fixture folder as content. The test on shipped stages does not use this and names the
// real content itself.
std::string Export(const std::string& args) {
    return args + " --content " + NavTest::FixturesDir();
}

}  // namespace

TEST(PathmapExportTest, WritesTheGraphsPathMapsInNodeOrder) {
    auto dir = FreshTempDir("pathmap");
    const auto out = dir / "customer.json";
    CommandResult r = RunWhiskerdom(Export("pathmap export --stage 3 --graph customer -o " + out.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("5 nodes, 16 path maps"), std::string::npos) << r.output;

    const AllPathData data = AllPathData::Parse(ReadFile(out), out.string());
    ASSERT_EQ(data.AllListData.size(), 5u);  // "Sign" is no node
    // Entry(0) Aisle(1) SlotLeft(2) SlotRight(3) Exit(4, one-way: never a destination).
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(data.AllListData[k].FromIndex, static_cast<int32_t>(k));
        // Nodes 0 to 3 each reach the other three, and node 4 reaches all four others: 4 x 3 + 4 =
        // 16, the number of path maps the command reports.
        EXPECT_EQ(data.AllListData[k].ListPathData.size(), k == 4 ? 4u : 3u) << k;
        for (const PathData& p : data.AllListData[k].ListPathData) EXPECT_NE(p.ToIndex, 4);
    }
    bool found = false;
    // The route is searched for by its destination, so the order of the list is left open. Its
    // nodes include both ends: from 0 by way of 1 to 3.
    for (const PathData& p : data.AllListData[0].ListPathData)
        if (p.ToIndex == 3) {
            found = true;
            EXPECT_EQ(p.ListNodeIndex, (std::vector<int32_t>{0, 1, 3}));
        }
    EXPECT_TRUE(found);

    // The file fits the graph it came from, so a stage can ship it.
    auto w = NavTest::MakeWorld();
    Engine::GameObject* stage = Engine::Template::Instantiate(*w, "Stages/Stage3");
    auto* graph = stage->Find("Paths/CustomerPath")->GetComponent<PathFindingSystem>();
    // Stored maps are switched off so that the graph is built from the template's nodes alone.
    // AddChildNode runs as a routine, so the world has to run until it finishes, or there is no
    // complete graph to compare with. An empty answer from CheckPathMaps means no mismatch.
    graph->SetMappingData("");
    graph->SetPreviousMapping(false);
    Engine::RoutineHandle load = graph->StartRoutine(graph->AddChildNode());
    w->RunUntil(10, [&] { return !load.IsRunning(); });
    EXPECT_EQ(graph->CheckPathMaps(data), "");
}

TEST(PathmapExportTest, EmployeeGraphOfDerivedNodes) {
    auto dir = FreshTempDir("pathmap");
    const auto out = dir / "employee.json";
    CommandResult r = RunWhiskerdom(Export("pathmap export --stage 3 --graph employee -o " + out.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const AllPathData data = AllPathData::Parse(ReadFile(out), out.string());
    ASSERT_EQ(data.AllListData.size(), 2u);
    ASSERT_EQ(data.AllListData[1].ListPathData.size(), 1u);
    // Routes are listed from start to destination, so the way from node 1 to node 0 reads 1, 0.
    EXPECT_EQ(data.AllListData[1].ListPathData[0].ListNodeIndex, (std::vector<int32_t>{1, 0}));
}

TEST(PathmapExportTest, StageControllersReferenceWinsOverTheObjectName) {
    auto dir = FreshTempDir("pathmap");
    const auto out = dir / "walk.json";
    CommandResult r = RunWhiskerdom(Export("pathmap export --stage 4 --graph customer -o " + out.string()));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const AllPathData data = AllPathData::Parse(ReadFile(out), out.string());
    ASSERT_EQ(data.AllListData.size(), 2u);  // Floor/Walk, not the empty CustomerPath
    ASSERT_EQ(data.AllListData[0].ListPathData.size(), 1u);
    EXPECT_EQ(data.AllListData[0].ListPathData[0].ListNodeIndex, (std::vector<int32_t>{0, 1}));
}

TEST(PathmapExportTest, RefusesWhatItCannotExport) {
    auto dir = FreshTempDir("pathmap");
    const std::string out = (dir / "x.json").string();
    struct Case {
        std::string args;
        int exitCode;
        const char* message;
    };
    // An unknown graph name is a bad argument and gives 2, whereas a known name that the stage
    // cannot supply, or a stage that does not exist, gives 1. All cases share one output path, so
    // a file left by any of them fails the check after it.
    const Case cases[] = {
        {"pathmap export --stage 3 --graph casher -o " + out, 1, "no _CasherPath reference and no object named 'CasherPath' with a PathFindingSystem"},
        {"pathmap export --stage 9 --graph customer -o " + out, 1, "Stages/Stage9: stage template not found"},
        {"pathmap export --stage 3 --graph cats -o " + out, 2, "--graph"},
    };
    for (const Case& c : cases) {
        CommandResult r = RunWhiskerdom(Export(c.args));
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// Every walk graph of every shipped stage joins each of its points to every
// other (a customer or a member of staff never gets stuck), and the path maps
// the stage ships are the ones its graphs give now: a template edited without
// re-exporting them (tools/stages/export_path_maps.sh) would run without maps.
TEST(PathmapExportTest, ShippedStagesConnectEveryPointAndShipTheirCurrentMaps) {
    const std::filesystem::path content = WHISKERDOM_SOURCE_CONTENT_DIR;
    auto dir = FreshTempDir("pathmap");
    int graphs = 0;
    for (const auto& e : std::filesystem::directory_iterator(content / "Stages")) {
        const std::string file = e.path().filename().string();
        // rfind with position 0 matches only at the start of the name, which makes it a prefix
        // test. The Paths folder in the same place has no .json extension and is skipped too.
        if (e.path().extension() != ".json" || file.rfind("Stage", 0) != 0) continue;
        // Drops the five letters of "Stage", so Stage3.json gives "3", the form --stage expects.
        const std::string stage = e.path().stem().string().substr(5);
        SCOPED_TRACE(file);
        const nlohmann::json tmpl = nlohmann::json::parse(ReadFile(e.path()));
        // Stages without a _CasherPath reference have no such graph to export, and asking for it
        // would end with exit 1.
        const bool cashers = tmpl["components"][0].contains("_CasherPath");
        for (const std::string graph : {"customer", "employee", "casher"}) {
            if (graph == "casher" && !cashers) continue;
            const auto out = dir / (stage + graph + ".json");
            CommandResult r = RunWhiskerdom("pathmap export --stage " + stage + " --graph " + graph + " -o " + out.string() +
                                            " --content " + content.string());
            ASSERT_EQ(r.exitCode, 0) << graph << "\n" << r.output;
            EXPECT_NE(r.output.find(" 0 pairs without a path"), std::string::npos) << r.output;
            std::string name = graph;
            // The stored files carry a capital: stage 3 with "customer" is compared with
            // Stages/Paths/Stage3_Customer.json.
            name[0] = static_cast<char>(std::toupper(name[0]));
            // Compared whole, not printed: a path-map file runs to thousands of lines.
            EXPECT_TRUE(ReadFile(out) == ReadFile(content / "Stages/Paths" / ("Stage" + stage + "_" + name + ".json")))
                << graph << " graph: its shipped path maps are out of date";
            ++graphs;
        }
    }
    // Guards the loop itself: if the folder scan matched no templates, nothing above would have
    // been checked and the test would still pass.
    EXPECT_GE(graphs, 14);
}
