/*
 * Replaces the subcommand part of the all-commands help: make_expanded prints a command's full
 * path, description and options, then calls itself for the nested commands. Other help modes keep
 * CLI11's own output.
 */
#include "app/HelpFormatter.h"

#include <sstream>

namespace App {

namespace {

// Walks from the command up to the root, putting each name in front; the root always reads
// "whiskerdom", so "check" becomes "config check", then "whiskerdom config check".
std::string CommandPath(const CLI::App* cmd) {
    std::string path = cmd->get_name();
    for (const CLI::App* p = cmd->get_parent(); p; p = p->get_parent())
        path = (p->get_parent() ? p->get_name() : std::string("whiskerdom")) + " " + path;
    return path;
}

}  // namespace

std::string HelpFormatter::make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const {
    if (mode != CLI::AppFormatMode::All) return CLI::Formatter::make_subcommands(app, mode);
    std::string out = "\nCommands:\n\n";
    for (const CLI::App* sub : app->get_subcommands({})) out += make_expanded(sub);
    return out;
}

std::string HelpFormatter::make_expanded(const CLI::App* sub) const {
    std::ostringstream out;
    out << CommandPath(sub) << ":\n  " << sub->get_description() << "\n\n";
    bool any = false;
    for (const CLI::Option* opt : sub->get_options()) {
        // Help flags and options without a description are left out.
        if (opt == sub->get_help_ptr() || opt == sub->get_help_all_ptr() || opt->get_description().empty()) continue;
        out << make_option(opt, !opt->nonpositional());
        any = true;
    }
    if (any) out << "\n";
    for (const CLI::App* nested : sub->get_subcommands({})) out << make_expanded(nested);
    return out.str();
}

}  // namespace App
