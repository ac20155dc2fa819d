#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace App {

// Where the game's content folder is. Looked for in this order: the
// --content flag, $WHISKERDOM_CONTENT, the installed share/whiskerdom beside
// the executable's bin/, and, for the executable in its own build folder
// only, the source tree's content/. A copied or installed binary never falls
// back to the source tree: a broken install should say so, not run on files
// that happen to lie around.
struct ContentSearch {
    std::string flag;                // --content, empty when not given
    std::string environment;         // $WHISKERDOM_CONTENT, empty when unset
    std::filesystem::path executable;  // the running binary, symlinks resolved
};

struct ContentFound {
    std::string dir;    // absolute; empty when nothing usable was found
    std::string fault;  // one line naming where it looked and what was wrong
};

ContentFound LocateContent(const ContentSearch& search);

// The lookup for this process; prints the fault and sets exitCode 2 when the
// game has no content to start from.
std::string FindContent(const std::string& flag, int& exitCode);

// The --content flag of every command that reads content.
void AddContentOption(CLI::App* cmd, std::string& dir);

}  // namespace App
