#include <cstdio>

#include "app/Commands.h"

namespace App {

void AddPlayCommand(CLI::App& app, int& exitCode) {
    CLI::App* cmd = app.add_subcommand("play", "Play the game in a window (the default)");
    auto dataDir = std::make_shared<std::string>();
    auto dev = std::make_shared<bool>(false);
    cmd->add_option("--data-dir", *dataDir, "Folder of the save file (default: the per-user data folder)");
    cmd->add_flag("--dev", *dev, "Show the developer panel button");
    cmd->callback([&exitCode] {
        std::fprintf(stderr, "whiskerdom: the windowed build is not available in this version yet; try 'whiskerdom simulate'.\n");
        exitCode = 1;
    });
}

}  // namespace App
