#pragma once
#include <optional>
#include <string>

#include "app/AutoPlayer.h"
#include "platform/core/Result.h"

// Options of the jellybox executable.
struct CommandLine {
    bool headless = false;
    std::string dataDir;
    std::string assetsDir;
    std::optional<unsigned long long> seed;
    int windowWidth = 450, windowHeight = 800;
    bool windowGiven = false;
    long long frames = 0;  // 0: run until quit
    std::string screenshot;
    std::string input;
    std::string report;
    std::optional<AutoPlayer::Mode> autoplay;
    bool developer = false;    // the developer menu and console
    bool skipConsent = false;  // record an adult's agreement and start in the lobby, no splash
    bool quitAtLobby = false;  // quit once the lobby first shows (start-up timing)
    bool help = false;
    bool version = false;

    // Parses argv; a bad option fails with a one-line reason.
    static platform::Result<CommandLine> Parse(int argc, char** argv);
    static const char* Usage();
};
