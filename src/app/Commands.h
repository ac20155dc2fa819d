#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace App {

// Each command adds its subcommand and flags; it runs when that subcommand was chosen.
// Commands return the process exit code.
struct CommonOptions {
    std::string dataDir;
    uint32_t seed = 1;
};

// Checks (and makes, if missing) the save folder a command is about to use;
// false, with the reason printed and exitCode set, when it cannot hold a save.
bool UsableDataDir(const std::string& given, int& exitCode);

// Every bad argument exits with 2 and one line naming it.
// The whole of a regular input file of at most cap bytes; false with the reason printed otherwise.
bool ReadInputFile(const std::string& path, std::uintmax_t cap, std::string& text, int& exitCode);

void AddSimulateCommand(CLI::App& app, int& exitCode);
void AddPlayCommand(CLI::App& app, int& exitCode);
void AddConfigCommand(CLI::App& app, int& exitCode);
void AddScreenshotCommand(CLI::App& app, int& exitCode);
void AddPathmapCommand(CLI::App& app, int& exitCode);
void AddBalanceCommand(CLI::App& app, int& exitCode);

}  // namespace App
