/*
 * Builds a content folder whose configuration exists only in encoded form and holds it against the
 * shipped JSON. BinaryOnlyContent makes the folder, running `config encode` once for each JSON
 * file that has a root. The test passes the result through CheckContent, then GreedyReport plays
 * the same simulation on both folders and the two reports must be equal. Each run gets its own
 * data folder, so neither starts from the other's save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ConfigCheck.h"
#include "support/ConfigFiles.h"
#include "support/RunCommand.h"

// The game on content whose configuration is only binary: every shipped
// configuration file encoded with `config encode`, the JSON ones gone.

namespace fs = std::filesystem;

namespace {

const std::string kContent = WHISKERDOM_SOURCE_CONTENT_DIR;

fs::path BinaryOnlyContent(const fs::path& dir) {
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(kContent))
        if (e.path().filename() != "Configs") fs::copy(e.path(), dir / e.path().filename(), fs::copy_options::recursive);
    for (const auto& e : fs::recursive_directory_iterator(kContent + "/Configs")) {
        // A null root leaves nothing to pass as --root, so such a file is skipped and is absent
        // from the new folder.
        const char* root = TestSupport::ConfigRootFor(e.path());
        if (e.path().extension() != ".json" || !root) continue;
        // The path below the content folder is kept and only the extension changes:
        // Configs/Stages/1.json becomes Configs/Stages/1.bytes under `dir`.
        fs::path out = dir / fs::relative(e.path(), kContent);
        out.replace_extension(".bytes");
        fs::create_directories(out.parent_path());
        auto r = TestSupport::RunWhiskerdom("config encode '" + e.path().string() + "' --root " + root + " -o '" + out.string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
    return dir;
}

nlohmann::json GreedyReport(const fs::path& content, const fs::path& dataDir) {
    fs::create_directories(dataDir);
    const fs::path report = dataDir / "report.json";
    auto r = TestSupport::RunWhiskerdom("simulate --bot greedy --minutes 50 --content '" + content.string() + "' --data-dir '" +
                                        dataDir.string() + "' --report '" + report.string() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(report);
    // With exceptions off, a missing or malformed report parses to a discarded value, which
    // is_object() tells apart. The wall time is dropped because it differs between runs of the
    // same game.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object()) j.erase("wallSeconds");
    return j;
}

}  // namespace

TEST(BinaryContent, EveryConfigLoadsAndTheGreedyBotPlaysAsOnJson) {
    const fs::path dir = TestSupport::FreshTempDir("binary_content");
    const fs::path content = BinaryOnlyContent(dir / "content");
    for (const auto& e : fs::recursive_directory_iterator(content / "Configs")) EXPECT_NE(e.path().extension(), ".json") << e.path();

    // Every file, stages 5 to 7 included, through the game's own loader.
    for (const auto& f : Quill::Whiskerdom::Config::CheckContent(content.string())) ADD_FAILURE() << f;

    // 50 game minutes reach stage 3 through the first two stages' files.
    const nlohmann::json onJson = GreedyReport(kContent, dir / "json-save");
    const nlohmann::json onBinary = GreedyReport(content, dir / "binary-save");
    ASSERT_TRUE(onJson.is_object());
    EXPECT_GE(onJson["stagesCompleted"].size(), 2u) << onJson.dump(2);
    EXPECT_EQ(onBinary, onJson);
    fs::remove_all(dir);
}
