/*
 * Parses the command line and picks one outcome: bad arguments print the error and usage to stderr
 * and return 2, help takes precedence over version, and anything else runs the game.
 */
#include <cstdio>
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/VersionInfo.h"

int main(int argc, char** argv) {
    std::string error;
    CommandLine cl = CommandLine::Parse(argc, argv, error);
    if (!error.empty()) {
        std::fprintf(stderr, "pourline: %s\n\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (cl.version) {
        for (const std::string& line : VersionInfo::Lines(VersionInfo::ProbeRenderer())) std::puts(line.c_str());
        return 0;
    }
    return GameApp::Run(cl);
}
