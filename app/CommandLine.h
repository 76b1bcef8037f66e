#pragma once
#include <optional>
#include <string>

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
    std::string autoplay;
    bool help = false;

    // Parses argv; on a bad option returns nullopt with a one-line reason.
    static std::optional<CommandLine> Parse(int argc, char** argv, std::string* error);
    static const char* Usage();
};
