#pragma once
#include <CLI/CLI.hpp>

namespace App {

// CLI11's help, except that --help-all spells out every command down to the
// last level ("whiskerdom config check:" with its flags), in the layout
// help2man turns into one manual-page section per command.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override;
    std::string make_expanded(const CLI::App* sub) const override;
};

}  // namespace App
