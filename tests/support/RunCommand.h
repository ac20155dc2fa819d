#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

struct CommandResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the built whiskerdom executable with these arguments.
CommandResult RunWhiskerdom(const std::string& args);
// Runs a shell command line (for another binary, folder or environment).
CommandResult RunShell(const std::string& commandLine);

// The largest resident size, in kilobytes, of any command this process has
// run and waited for so far.
long LargestChildKb();

// Runs a program found on PATH with exactly these arguments (no shell);
// exit code 127 when it could not be started.
CommandResult RunProgram(const std::vector<std::string>& argv);

// A fresh, empty folder under the system's temporary folder.
std::filesystem::path FreshTempDir(const std::string& name);

}  // namespace TestSupport
