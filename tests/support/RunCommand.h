#pragma once
#include <filesystem>
#include <string>

namespace TestSupport {

struct CommandResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the built whiskerdom executable with these arguments.
CommandResult RunWhiskerdom(const std::string& args);
// Runs a shell command line (for another binary, folder or environment).
CommandResult RunShell(const std::string& commandLine);

// A fresh, empty folder under the system's temporary folder.
std::filesystem::path FreshTempDir(const std::string& name);

}  // namespace TestSupport
