// The inputs that once crashed, hung or flooded the game, one table per kind:
// each is refused or mended with words, stays far below 200 MB, and leaves
// everything outside its save folder as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/GameManager.h"
#include "core/LocalDataManager.h"
#include "core/StoreConfigData.h"
#include "engine/Resources.h"
#include "support/RunCommand.h"
#include "support/ShippedGame.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

// The address sanitizer's shadow and quarantine about triple what a process holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryBoundKb = 3 * 200 * 1024;
#else
constexpr long kMemoryBoundKb = 200 * 1024;
#endif
// The corpus is reached from the fixtures folder, two levels up and then into fuzz/corpus, so
// moving either folder breaks this path.
const fs::path kCorpus = fs::path(WK_TEST_FIXTURES_DIR) / ".." / ".." / "fuzz" / "corpus";

// Reads in binary so that bytes which are not text survive unchanged. A file that cannot be opened
// gives an empty string, so a comparison with expected text fails instead of throwing.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A file outside every save folder, to show nothing reaches it.
struct Bystander {
    // `dir` must stay declared before `file`, whose initializer uses it.
    fs::path dir = FreshTempDir("bystander");
    fs::path file = dir / "precious.txt";
    Bystander() { std::ofstream(file) << "keep me"; }
    ~Bystander() { fs::remove_all(dir); }
    // Counting the entries as well as reading the text catches a file written beside the
    // bystander, not just a change to it.
    bool Untouched() const { return Slurp(file) == "keep me" && std::distance(fs::directory_iterator(dir), {}) == 1; }
};

// Looks at the top level of `dir` only. A prefix is enough because the names sought, such as
// data.damaged-, carry a varying ending.
bool AnyNamed(const fs::path& dir, const std::string& prefix) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(prefix)) return true;
    return false;
}

// The shipped content with its configuration copied, so a case can break it.
struct ContentCopy {
    fs::path dir = FreshTempDir("content");
    ContentCopy() {
        const fs::path from = Engine::Resources::DefaultRoot();
        for (const auto& e : fs::directory_iterator(from)) {
            // Only the pictures and sounds are shared: they are many and the checks only look them up.
            const std::string name = e.path().filename().string();
            if (name == "Sprites" || name == "Sounds") fs::create_directory_symlink(e.path(), dir / name);
            else fs::copy(e.path(), dir / name, fs::copy_options::recursive);
        }
    }
    // The Sprites and Sounds entries are symbolic links, and remove_all deletes the links without
    // following them, so the shipped pictures and sounds stay.
    ~ContentCopy() { fs::remove_all(dir); }
    // `config` is a path below Configs without its extension: "Stages/1" edits
    // Configs/Stages/1.json. The file is read and parsed in full before it is opened again for
    // writing, which empties it. Everything under Configs is a real copy, so the shipped files do
    // not change.
    void Edit(const std::string& config, const std::function<void(nlohmann::json&)>& change) {
        const fs::path p = dir / "Configs" / (config + ".json");
        nlohmann::json j = nlohmann::json::parse(Slurp(p));
        change(j);
        std::ofstream(p) << j.dump(1);
    }
};

}  // namespace

TEST(HostileInputs, SavesAreMendedOrKeptAsideWithWords) {
    const std::string mended = "no play could make";
    // `make` prepares the save folder before the run, `says` must appear in the command's output,
    // and `after` judges the folder once the command has ended. `b` is passed to `make` so that a
    // case can aim a link at the bystander.
    struct Case {
        std::string name;
        std::function<void(const fs::path& dir, const Bystander& b)> make;
        std::string says;
        std::function<bool(const fs::path& dir)> after;
        bool play = false;  // let the greedy bot sell, so the game saves
    };
    // The returned function keeps its own copy of the `file` pointer, since it runs after this
    // call has ended; the callers pass string literals, which live as long as the program.
    auto corpus = [](const char* file) {
        return [file](const fs::path& dir, const Bystander&) { fs::copy_file(kCorpus / "save" / file, dir / "data.json"); };
    };
    // Parsing throws if the game left no valid JSON behind, so a case that uses this also fails
    // when the mended save was not written.
    auto saved = [](const fs::path& dir) { return nlohmann::json::parse(Slurp(dir / "data.json")); };
    // Three outcomes are covered. Saves that parse but hold impossible values are mended in place;
    // those that cannot be read are set aside under a data.damaged- name; leftovers at the
    // temporary names are cleared and the run goes on as usual. A pipe with no writer would block
    // a plain open for reading, and /dev/zero has no end, so neither may be read like an ordinary
    // file.
    const Case cases[] = {
        {"a product listed twice", corpus("hostile_product_twice.json"), mended,
         [&](const fs::path& d) { return saved(d)["CurrentStage"]["CurrentProducts"].size() == 1; }},
        {"a product the stage does not sell", corpus("hostile_product_not_sold.json"), mended,
         [&](const fs::path& d) { return saved(d)["CurrentStage"]["CurrentProducts"].size() == 1; }},
        {"a shop upgrade bought twice", corpus("hostile_upgrade_twice.json"), mended,
         [&](const fs::path& d) { return saved(d)["CurrentStage"]["CurrentUpgradeIds"] == nlohmann::json::array({101}); }},
        {"negative currencies and levels", corpus("hostile_negative.json"), mended,
         [&](const fs::path& d) {
             // Each kind of figure has its own floor: the currency goes to 0, while levels go to 1
             // and the product's cost must end above 0.
             auto j = saved(d);
             return j["Diamond"] == 0 && j["Merchandises"][0]["Level"] == 1 && j["CosmeticData"]["Cosmetics"][0]["Level"] == 1 &&
                    j["CurrentStage"]["CurrentProducts"][0]["ProductLevel"].get<int>() >= 1 &&
                    j["CurrentStage"]["CurrentProducts"][0]["ProductCost"].get<double>() > 0;
         }},
        {"counters and times at the edges of their types", corpus("hostile_type_edges.json"), mended,
         [&](const fs::path& d) {
             // Wide integers are read back so that a value left unmended is compared as it stands
             // and not narrowed into range first. The bound 1 << 30 is 1073741824, about half of
             // what a signed 32-bit number holds.
             auto j = saved(d);
             return j["CurrentStage"]["CustomerCount"].get<int64_t>() < (1 << 30) && j["CosmeticIndex"] == 2 &&
                    j["CosmeticData"]["Cosmetics"][0]["Id"] == 1 && j["CosmeticData"]["Cosmetics"][0]["Level"].get<int64_t>() <= (1 << 30) &&
                    j["BuffRevenue"].size() == 1 && j["CurrentStage"]["CurrentProducts"][0]["ProductLevel"].get<int>() <= 150;
         }},
        {"text that is not UTF-8", corpus("hostile_not_utf8.json"), mended,
         [&](const fs::path& d) { return saved(d)["CurrentStage"]["CurrentProducts"][0]["ProductLevel"] == 2; }},
        {"a pipe named data.json", [](const fs::path& d, const Bystander&) { ASSERT_EQ(::mkfifo((d / "data.json").c_str(), 0600), 0); },
         "could not be read", [](const fs::path& d) { return AnyNamed(d, "data.damaged-"); }},
        {"a link to /dev/zero", [](const fs::path& d, const Bystander&) { fs::create_symlink("/dev/zero", d / "data.json"); },
         "could not be read", [](const fs::path& d) { return AnyNamed(d, "data.damaged-"); }},
        {"a 200 MB save",
         [](const fs::path& d, const Bystander&) {
             // The file starts as valid JSON and is then stretched with zero bytes to 200u << 20,
             // which is 209715200 bytes. Most file systems store the stretch as a hole, so the
             // case costs little disk space.
             std::ofstream(d / "data.json") << "{\"Diamond\":1}";
             fs::resize_file(d / "data.json", 200u << 20);
         },
         "could not be read", [](const fs::path& d) { return AnyNamed(d, "data.damaged-"); }},
        {"the temporary file a link to a file elsewhere",
         [](const fs::path& d, const Bystander& b) { fs::create_symlink(b.file, d / "data.json.tmp"); }, "simulated",
         [](const fs::path& d) { return fs::is_regular_file(d / "data.json") && !fs::exists(fs::symlink_status(d / "data.json.tmp")); }, true},
        {"stray files of a killed run",
         [](const fs::path& d, const Bystander&) {
             std::ofstream(d / "data.json.tmp") << "half a save";
             std::ofstream(d / ".whiskerdom-probe-4242") << "";
         },
         "simulated", [](const fs::path& d) { return !fs::exists(d / "data.json.tmp") && !AnyNamed(d, ".whiskerdom-probe-"); }},
        {"no save and a damaged backup", [](const fs::path& d, const Bystander&) { std::ofstream(d / "data.json.bak") << "{\"Diamond\":"; },
         "missing and its last copy could not be read",
         [](const fs::path& d) { return AnyNamed(d, "data.damaged-") && Slurp(d / "data.json.bak") != "{\"Diamond\":"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bystander and save folder are new for each case, so one case's leftovers cannot satisfy
        // or spoil the next one's checks.
        Bystander b;
        const fs::path dir = FreshTempDir("hostile-save");
        c.make(dir, b);
        // A mend is saved at once; a sale saves within the first minute.
        const CommandResult r = RunWhiskerdom(std::string("simulate --minutes 1") + (c.play ? " --bot greedy" : "") + " --data-dir " + dir.string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(Has(r.output, c.says)) << r.output;
        // This runs after the command has exited, so it sees what is on disk and not a save still
        // in progress.
        EXPECT_TRUE(c.after(dir)) << r.output;
        EXPECT_TRUE(b.Untouched());
        fs::remove_all(dir);
    }
    EXPECT_LT(LargestChildKb(), kMemoryBoundKb);
}

TEST(HostileInputs, ConfigurationAndArgumentsAreRefusedInOneLine) {
    const fs::path dir = FreshTempDir("hostile-args");
    // Member names ahead of every budget: 20 MB of them.
    {
        std::string names;
        // 10,000,000 names of two bytes each make 20,000,000 bytes; 21u << 20 reserves 22,020,096,
        // so the string does not grow again while it is filled.
        names.reserve(21u << 20);
        for (int k = 0; k < 10'000'000; ++k) names += "\x01m";
        // The length 24 is given because the text holds zero bytes, at the first of which a plain
        // C string would end. The literal is split before "A" because A is a hex digit and would
        // otherwise become part of the \x01 escape.
        std::string head("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x05\x01\x00\x00\x00\x01" "A", 24);
        const int32_t count = 10'000'000;
        // The count is appended as four raw bytes in the machine's own order, and it must equal
        // the number of names added above for the stream to claim what it holds.
        head.append(reinterpret_cast<const char*>(&count), 4);
        std::ofstream(dir / "names.bytes", std::ios::binary) << head << names << '\x0b';
    }
    fs::create_directories(dir / "folder");
    const std::string missing = (dir / "missing.txt").string();
    struct Case {
        std::string args;
        int exitCode;
        std::string says;
    };
    // Exit 1 is for `config decode` input that was read but refused for its content. The other
    // cases give 2: bad arguments, paths that cannot be read, and also a script whose blocks nest
    // too deep. Messages are matched in part, with the path or flag included where the player has
    // to know which one was meant.
    const Case cases[] = {
        {"config decode " + (kCorpus / "config" / "hostile_null_run.bytes").string(), 1, "values in a stream of 454 bytes"},
        {"config decode " + (dir / "names.bytes").string(), 1, "values in a stream of"},
        {"config decode " + (kCorpus / "config" / "hostile_not_utf8.bytes").string(), 1, "not UTF-8"},
        {"simulate --script " + (kCorpus / "script" / "hostile_deep_repeat.txt").string() + " --data-dir " + (dir / "d").string(), 2,
         "hostile_deep_repeat.txt:65: blocks nest deeper than 64 levels"},
        {"simulate --script " + (dir / "folder").string() + " --data-dir " + (dir / "d").string(), 2, "cannot read the script: it is a folder"},
        {"simulate --script " + missing + " --data-dir " + (dir / "d").string(), 2, missing + ": cannot read the script: it does not exist"},
        {"config decode " + (dir / "folder").string(), 2, (dir / "folder").string() + ": cannot read the file: it is a folder"},
        {"config decode " + missing, 2, missing + ": cannot read the file: it does not exist"},
        {"config encode " + missing + " --root StageConfigData -o " + (dir / "x").string(), 2, missing + ": cannot read the file"},
        {"config check --content " + missing, 2, "--content " + missing + ": no such folder"},
        {"pathmap export --stage 0 --graph customer -o " + (dir / "x").string(), 2, "--stage: expected a stage number from 1 to 999, got '0'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CommandResult r = RunWhiskerdom(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_TRUE(Has(r.output, c.says)) << r.output;
        // One line, short enough to read.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_LT(r.output.size(), 400u) << r.output;
    }
    EXPECT_LT(LargestChildKb(), kMemoryBoundKb);
    // Both the encode case and the pathmap case name this file as their output, so a refused
    // command must not have created it, not even empty.
    EXPECT_FALSE(fs::exists(dir / "x"));
    fs::remove_all(dir);
}

// What the check refuses stops start-up with its words; the check and the
// game never disagree.
TEST(HostileInputs, ContentTheCheckRefusesStopsStartUp) {
    // `fault` is looked for twice, in the output of `config check` and in the message the started
    // game shows, which is what ties the two together.
    struct Case {
        std::string name;
        std::function<void(ContentCopy&)> change;
        std::string fault;
    };
    const Case cases[] = {
        {"an empty stage", [](ContentCopy& c) { c.Edit("Stages/1", [](auto& j) { j["products"] = nlohmann::json::array(); }); },
         "a stage needs at least one product"},
        {"an upgrade worth 1e30", [](ContentCopy& c) { c.Edit("Stages/1", [](auto& j) { j["upgrades"][0]["upgradeValue"] = 1e30; }); },
         "upgradeValue"},
        {"a reward naming no cosmetic",
         [](ContentCopy& c) { c.Edit("store_config", [](auto& j) { j["suitcase"][0]["rewards"][0] = {{"type", 8}, {"value", 1}, {"data", "999|Epic|0"}}; }); },
         "cosmetic 999 is not in the cosmetic configuration"},
        {"chests over no cosmetics", [](ContentCopy& c) { c.Edit("cosmetic_config", [](auto& j) { j["dataList"] = nlohmann::json::array(); }); },
         "no cosmetic to draw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentCopy content;
        c.change(content);
        const CommandResult check = RunWhiskerdom("config check --content " + content.dir.string());
        EXPECT_EQ(check.exitCode, 1) << check.output;
        EXPECT_TRUE(Has(check.output, c.fault)) << check.output;

        const fs::path dir = FreshTempDir("hostile-content");
        // The game is hosted inside the test here, on the same edited folder the command has just
        // refused, so that GameManager's state can be read directly. The manual clock starts at a
        // fixed time, which keeps the result independent of the day the test runs.
        Host::HostOptions o;
        o.dataDir = dir.string();
        o.contentDir = content.dir.string();
        o.clock = std::make_unique<Engine::ManualClock>(ShippedGame::kNow);
        o.echoLog = false;
        Host::GameHost host(std::move(o));
        // Start-up is spread over frames, so 210 of them are run before the outcome is judged.
        host.World().RunFrames(70 * 3);
        auto* gm = Quill::Whiskerdom::Manager::GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        EXPECT_TRUE(gm->StartupStopped());
        // An ASSERT, because back() on an empty list is undefined and the checks below call it.
        ASSERT_FALSE(gm->PlayerMessages().empty());
        EXPECT_TRUE(gm->PlayerMessages().back().starts_with("The game could not start: ")) << gm->PlayerMessages().back();
        EXPECT_TRUE(Has(gm->PlayerMessages().back(), c.fault)) << gm->PlayerMessages().back();
        EXPECT_FALSE(fs::exists(dir / "data.json")) << "a stopped start-up writes nothing";
        fs::remove_all(dir);
    }
}

// A chest that could hand out nothing takes neither the key nor the price.
TEST(HostileInputs, AChestWithNothingToDrawTakesNothing) {
    SavedShop shop("hostile-chest", R"({"StageId":2,"TutorialStep":5000,"LastTime":1767225600,"IronKey":1,"Diamond":500})");
    auto* config = Quill::Whiskerdom::Manager::LocalDataManager::Instance();
    auto* gm = Quill::Whiskerdom::Manager::GameManager::Instance();
    ASSERT_TRUE(config && gm);
    // The empty list is put in after start-up, since content with no cosmetics is refused before a
    // shop could open, as the "chests over no cosmetics" case shows. From here on a chest has
    // nothing to pick from.
    config->SetCosmeticConfig(std::make_unique<Quill::Whiskerdom::Config::CosmeticConfigDataList>());
    // Every suitcase entry is tried, and the save holds both one key and 500 diamonds, so the
    // checks below cover either way of paying.
    for (const auto& chest : config->StoreConfig()->suitcase) gm->BuyStoreItem(chest, false);
    shop.Run(1);
    EXPECT_EQ(gm->GameData().IronKey, 1);
    EXPECT_EQ(gm->GameData().Diamond, 500);
    EXPECT_TRUE(gm->GameData().CosmeticData.Cosmetics.empty());
    EXPECT_EQ(gm->GameData().WoodenChestOpenCount, 0);
}

// A save that cannot be written is said on screen, and tried again until it is.
TEST(HostileInputs, AFailedSaveIsShownAndRetried) {
    SavedShop shop("hostile-write", R"({"StageId":1,"TutorialStep":5000,"LastTime":1767225600,"Diamond":3})");
    auto* gm = Quill::Whiskerdom::Manager::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    // Something the game cannot remove stands where the temporary file goes.
    fs::create_directories(shop.dir / "data.json.tmp" / "in-the-way");
    // The save starts with 3 diamonds. Finding 7 on disk at the end therefore shows that the retry
    // wrote the new state and that the old file was not simply left there.
    gm->GameData().Diamond = 7;
    gm->SaveGameData();
    // The flush brings the failure out now, so the notice can be checked without running any
    // frames.
    EXPECT_FALSE(gm->FlushSaves());
    Engine::GameObject* notice = shop.Ui().gameObject().Find("Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->ActiveInHierarchy());
    auto* text = notice->FindDeep("Text")->GetComponent<Engine::Text>();
    EXPECT_EQ(text->GetText(), "Your progress could not be saved: something is in the way of the save file. The game keeps trying.");
    EXPECT_TRUE(shop.W().GetLog().Contains(text->GetText()));
    fs::remove_all(shop.dir / "data.json.tmp");
    shop.Run(6);  // the retry comes within five seconds
    // Flushed again so that the file is complete before OnDisk reads it; the notice must go away
    // by itself once the save succeeds.
    gm->FlushSaves();
    EXPECT_FALSE(notice->ActiveInHierarchy());
    EXPECT_EQ(shop.OnDisk()["Diamond"], 7);
}
