/*
 * Builds the command line and turns its outcome into the process exit code. Each Add call
 * registers a subcommand holding a reference to exitCode; parsing runs the chosen command, which
 * stores its result there.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "app/Commands.h"
#include "app/HelpFormatter.h"

int main(int argc, char** argv) {
    CLI::App app{"Whiskerdom: cats run an item shop."};
    app.set_version_flag("--version", std::string(WHISKERDOM_VERSION));
    // Every command's flags on one page: what the manual page is made from.
    app.set_help_all_flag("--help-all", "Print the help of every command and exit");
    app.formatter(std::make_shared<App::HelpFormatter>());
    int exitCode = 0;
    App::AddPlayCommand(app, exitCode);
    App::AddSimulateCommand(app, exitCode);
    App::AddConfigCommand(app, exitCode);
    App::AddScreenshotCommand(app, exitCode);
    App::AddPathmapCommand(app, exitCode);
    App::AddBalanceCommand(app, exitCode);
    try {
        // No command at all means play.
        if (argc == 1) {
            // Parsed as if 'play' had been typed, so both ways of starting share one path.
            const char* play[] = {argv[0], "play"};
            app.parse(2, const_cast<char**>(play));
        } else {
            app.parse(argc, argv);
        }
    } catch (const CLI::CallForHelp& e) {
        // The help and version requests derive from ParseError, so they must be caught before it,
        // or --help would end as an error with code 2.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "whiskerdom: %s (see 'whiskerdom --help')\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        // Commands run inside parse, so what they throw arrives here.
        std::fprintf(stderr, "whiskerdom: %s\n", e.what());
        return 1;
    }
    return exitCode;
}
