#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/ConfigCheck.h"
#include "core/ConfigCodec.h"
#include "core/CosmeticConfigData.h"
#include "core/MerchandiseConfigData.h"
#include "core/StageConfigData.h"
#include "core/StoreConfigData.h"
#include "core/TutorialConfig.h"
#include "core/WorldMapConfig.h"
#include "support/ConfigDump.h"
#include "support/ConfigFiles.h"
#include "support/RunCommand.h"

// Our reader and writer against Mono's BinaryFormatter, an implementation of
// the format that is not ours: tests/interop/ConfigInterop.cs, built with the
// game when Mono is installed.

using namespace Quill::Whiskerdom::Config;
namespace fs = std::filesystem;

namespace {

const std::string kContent = WHISKERDOM_SOURCE_CONTENT_DIR;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

template <class R> std::string DumpJson(const nlohmann::json& j) { return TestSupport::ConfigDump::Of(RecordFromJson<R>(j, "decoded")); }

// The root class's listing of a JSON configuration.
std::string DumpJsonAs(std::string_view root, const nlohmann::json& j) {
    static const std::map<std::string_view, std::string (*)(const nlohmann::json&)> kRoots = {
        {StageConfigData::kClassName, &DumpJson<StageConfigData>},
        {MerchandiseConfigDataList::kClassName, &DumpJson<MerchandiseConfigDataList>},
        {CosmeticConfigDataList::kClassName, &DumpJson<CosmeticConfigDataList>},
        {StoreConfigDataList::kClassName, &DumpJson<StoreConfigDataList>},
        {WorldMapConfigDataList::kClassName, &DumpJson<WorldMapConfigDataList>},
        {TutorialConfigDataList::kClassName, &DumpJson<TutorialConfigDataList>},
    };
    auto it = kRoots.find(root);
    if (it == kRoots.end()) throw std::runtime_error("not a root class: " + std::string(root));
    return it->second(j);
}

std::string RootOf(const std::string& listing) { return listing.substr(5, listing.find('\n') - 5); }

// What `config decode` prints for a file, read back by the JSON loader.
std::string DecodeToListing(const fs::path& bytes, std::string_view root) {
    auto r = TestSupport::RunWhiskerdom("config decode '" + bytes.string() + "'");
    if (r.exitCode != 0) return "decode failed: " + r.output;
    return DumpJsonAs(root, nlohmann::json::parse(r.output));
}

void Encode(const fs::path& json, std::string_view root, const fs::path& out) {
    auto r = TestSupport::RunWhiskerdom("config encode '" + json.string() + "' --root " + std::string(root) + " -o '" + out.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
}


class MonoInterop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
#ifdef WK_MONO_INTEROP_EXE
        dir_ = TestSupport::FreshTempDir("mono_interop");
        written_ = Mono("write '" + (dir_ / "mono").string() + "'");
#endif
    }
    static void TearDownTestSuite() {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void SetUp() override {
#ifndef WK_MONO_INTEROP_EXE
        GTEST_SKIP() << "Mono (mono-devel) is not installed";
#else
        ASSERT_EQ(written_.exitCode, 0) << written_.output;
#endif
    }
    static TestSupport::CommandResult Mono(const std::string& args) {
#ifdef WK_MONO_INTEROP_EXE
        return TestSupport::RunShell(std::string(WK_MONO) + " '" + WK_MONO_INTEROP_EXE + "' " + args);
#else
        (void)args;
        return {};
#endif
    }
    // Mono reads every file of `in`; what it read, and its own writing of it
    // in both type formats, land in `out`.
    static void MonoReads(const fs::path& in, const fs::path& out) {
        auto r = Mono("read '" + in.string() + "' '" + out.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    static std::vector<fs::path> Listings(const fs::path& d) {
        std::vector<fs::path> v;
        for (const auto& e : fs::directory_iterator(d))
            if (e.path().extension() == ".values") v.push_back(e.path());
        std::sort(v.begin(), v.end());
        return v;
    }
    static inline fs::path dir_;
    static inline TestSupport::CommandResult written_;
};

}  // namespace

// Mono's files, in both type formats, come out of `config decode` holding every
// value Mono put in: enum members, int and float limits, -0, non-ASCII and
// empty strings, spare list capacity, shared objects and lists.
TEST_F(MonoInterop, MonoWrittenFixturesDecodeToTheirValues) {
    auto listings = Listings(dir_ / "mono");
    ASSERT_EQ(listings.size(), 6u);
    for (const auto& v : listings) {
        std::string expected = ReadText(v);
        for (const char* format : {".always.bytes", ".needed.bytes"}) {
            fs::path bytes = v;
            bytes.replace_extension(format);
            EXPECT_EQ(DecodeToListing(bytes, RootOf(expected)), expected) << bytes;
        }
    }
}

// The same values through our JSON and our writer: Mono reads back every one.
TEST_F(MonoInterop, WhatConfigEncodeWritesMonoReadsBack) {
    fs::create_directories(dir_ / "ours");
    std::map<std::string, std::string> expected;
    for (const auto& v : Listings(dir_ / "mono")) {
        std::string listing = ReadText(v);
        std::string stem = v.stem().string();
        auto r = TestSupport::RunWhiskerdom("config decode '" + (dir_ / "mono" / (stem + ".always.bytes")).string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::ofstream(dir_ / "ours" / (stem + ".json")) << r.output;
        Encode(dir_ / "ours" / (stem + ".json"), RootOf(listing), dir_ / "ours" / (stem + ".bytes"));
        expected[stem] = listing;
    }
    MonoReads(dir_ / "ours", dir_ / "ours-read");
    for (const auto& [stem, listing] : expected) EXPECT_EQ(ReadText(dir_ / "ours-read" / (stem + ".values")), listing) << stem;
}

// Every shipped configuration: JSON -> config encode -> Mono gives the same
// values, and Mono's own writing of them decodes to the same values again.
TEST_F(MonoInterop, EveryShippedConfigSurvivesMonoBothWays) {
    fs::create_directories(dir_ / "shipped");
    std::map<std::string, std::string> expected;
    for (const auto& e : fs::recursive_directory_iterator(kContent + "/Configs")) {
        if (e.path().extension() != ".json") continue;
        const char* root = TestSupport::ConfigRootFor(e.path());
        ASSERT_NE(root, nullptr) << e.path();
        std::string stem = (e.path().parent_path().filename() == "Stages" ? "stage" : "") + e.path().stem().string();
        Encode(e.path(), root, dir_ / "shipped" / (stem + ".bytes"));
        expected[stem] = DumpJsonAs(root, nlohmann::json::parse(ReadText(e.path())));
    }
    ASSERT_GE(expected.size(), 12u);
    MonoReads(dir_ / "shipped", dir_ / "shipped-read");
    for (const auto& [stem, listing] : expected) {
        EXPECT_EQ(ReadText(dir_ / "shipped-read" / (stem + ".values")), listing) << stem;
        for (const char* format : {".always.bytes", ".needed.bytes"})
            EXPECT_EQ(DecodeToListing(dir_ / "shipped-read" / (stem + format), RootOf(listing)), listing) << stem << format;
    }
}

// NaN and infinities have no JSON form and no meaning as a price or a time:
// the file is refused, naming the field.
TEST_F(MonoInterop, NonFiniteNumbersAreRefusedNamingTheField) {
    const struct {
        const char* file;
        const char* field;
        const char* found;
    } cases[] = {
        {"refused_nan", "dataList[0].stages[1].positionY", "found NaN"},
        {"refused_infinity", "products[2].startUpgradeCost", "found +Infinity"},
    };
    for (const auto& c : cases)
        for (const char* format : {".always.bytes", ".needed.bytes"}) {
            auto r = TestSupport::RunWhiskerdom("config decode '" + (dir_ / "mono" / (std::string(c.file) + format)).string() + "'");
            EXPECT_EQ(r.exitCode, 1) << c.file << format;
            EXPECT_NE(r.output.find(c.field), std::string::npos) << r.output;
            EXPECT_NE(r.output.find(c.found), std::string::npos) << r.output;
        }
}

// Null strings and lists read as empty, null records as defaults; a null
// record is what `config check` names, since the game would play on with it.
TEST_F(MonoInterop, NullsReadAsDefaultsAndTheCheckNamesNullRecords) {
    for (const char* format : {".always.bytes", ".needed.bytes"}) {
        std::string bytes = ReadText(dir_ / "mono" / (std::string("nulls") + format));
        std::vector<std::string> nulls;
        auto s = RecordFromNrbf<StageConfigData>(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "nulls", &nulls);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name, "");
        EXPECT_TRUE(s->products[1].starUnlockSlot.empty());
        EXPECT_TRUE(s->orderCountRate.empty());
        EXPECT_EQ(s->upgrades[3].id, 0);
        EXPECT_EQ(s->expandReward.value, 0);
        EXPECT_EQ(nulls, (std::vector<std::string>{"upgrades[3]", "expandReward"}));
    }

    fs::path content = dir_ / "nulls-content";
    fs::create_directories(content);
    fs::copy(kContent + "/Configs", content / "Configs", fs::copy_options::recursive);
    Encode(content / "Configs/Stages/1.json", StageConfigData::kClassName, dir_ / "stage1.bytes");
    auto r = Mono("nullify '" + (dir_ / "stage1.bytes").string() + "' '" + (content / "Configs/Stages/1.bytes").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    fs::remove(content / "Configs/Stages/1.json");
    auto faults = CheckContent(content.string());
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_NE(all.find("Stages/1.bytes: expandReward: null in the file: the game reads a record of default values in its place"),
              std::string::npos) << all;
    EXPECT_NE(all.find("Stages/1.bytes: expandReward.value: a reward of nothing"), std::string::npos) << all;
    EXPECT_EQ(faults.size(), 2u) << all;
}
