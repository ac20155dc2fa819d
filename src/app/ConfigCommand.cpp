/*
 * Defines the config subcommand with its three tools: decode prints a binary file as JSON, encode
 * turns JSON into the binary form, and check looks through a whole content folder. Each tool binds
 * its arguments to shared strings, and its callback does the work once parsing has picked it. Exit
 * code 2 stands for a bad argument or unreadable input file, 1 for content that is refused or an
 * output that cannot be written.
 */
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/ContentDir.h"
#include "core/ConfigCheck.h"
#include "core/ConfigCodec.h"
#include "engine/JsonText.h"

namespace App {

namespace {

// Far above any configuration file; a larger one is not one.
constexpr std::uintmax_t kMaxConfigBytes = 64u << 20;

}  // namespace

void AddConfigCommand(CLI::App& app, int& exitCode) {
    namespace Cfg = Quill::Whiskerdom::Config;
    auto* cmd = app.add_subcommand("config", "Configuration files: binary to JSON and back, and a check of all content");
    // Exactly one of the tools must be named; config alone is refused by the parser.
    cmd->require_subcommand(1);

    // Held by shared pointer because the callback runs after this function has returned; its
    // captured copy keeps the string alive.
    auto file = std::make_shared<std::string>();
    auto* decode = cmd->add_subcommand("decode", "Print a binary configuration file as the JSON of its root record");
    decode->add_option("FILE", *file, "binary configuration file")->required();
    decode->callback([file, &exitCode] {
        std::string text;
        if (!ReadInputFile(*file, kMaxConfigBytes, text, exitCode)) return;
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        try {
            std::printf("%s\n", Cfg::DecodeConfig(bytes, *file).dump(2).c_str());
        } catch (const Cfg::ConfigError& e) {
            std::fprintf(stderr, "whiskerdom: %s\n", e.what());
            exitCode = 1;
        }
    });

    auto input = std::make_shared<std::string>();
    auto root = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    auto* encode = cmd->add_subcommand("encode", "Write a JSON configuration file in the binary form");
    encode->add_option("FILE", *input, "JSON configuration file")->required();
    encode->add_option("--root", *root, "root record class, e.g. StageConfigData")->required();
    encode->add_option("-o,--output", *output, "binary file to write")->required();
    encode->callback([input, root, output, &exitCode] {
        // The class is looked up before the input is read, so a mistyped --root is reported first.
        const Cfg::ConfigClass* cls = Cfg::FindConfigClass(*root);
        if (!cls) {
            std::fprintf(stderr, "whiskerdom: --root %s: not a configuration record class\n", root->c_str());
            exitCode = 2;
            return;
        }
        std::string text;
        if (!ReadInputFile(*input, kMaxConfigBytes, text, exitCode)) return;
        std::string error;
        auto j = Engine::ParseJson(text, error);
        if (!j) {
            std::fprintf(stderr, "whiskerdom: %s: not valid JSON: %s\n", input->c_str(), error.c_str());
            exitCode = 1;
            return;
        }
        try {
            // Encoding is done before the output is opened, because opening truncates it: a record
            // that is refused leaves an existing file as it was.
            std::vector<uint8_t> bytes = cls->encode(*j, *input);
            std::ofstream out(*output, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            // Raised as a ConfigError so that a failed stream is reported by the same handler as a
            // failed encoding.
            if (!out) throw Cfg::ConfigError(*output + ": cannot write the file");
        } catch (const Cfg::ConfigError& e) {
            std::fprintf(stderr, "whiskerdom: %s\n", e.what());
            exitCode = 1;
        }
    });

    auto content = std::make_shared<std::string>();
    auto* check = cmd->add_subcommand("check", "Load every configuration file and stage template; report each fault");
    AddContentOption(check, *content);
    check->callback([content, &exitCode] {
        const std::string dir = FindContent(*content, exitCode);
        // An empty path means there is no folder to check; FindContent was given exitCode to
        // report through.
        if (dir.empty()) return;
        auto faults = Cfg::CheckContent(dir);
        for (const auto& f : faults) std::printf("%s\n", f.c_str());
        if (faults.empty()) std::printf("configuration ok: %s\n", dir.c_str());
        else std::printf("%zu fault(s)\n", faults.size());
        // The faults themselves go to stdout as the command's result, and the exit code lets a
        // script tell the two outcomes apart.
        exitCode = faults.empty() ? 0 : 1;
    });
}

}  // namespace App
