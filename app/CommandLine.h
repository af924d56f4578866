#pragma once
// The birdtown command line: parsed once at start-up by the app.

#include <optional>
#include <string>
#include <vector>

struct CommandLine
{
    bool Headless = false;
    // Frames to run before quitting; -1 runs until the window closes.
    long Frames = -1;
    std::string Scene;
    std::string DataDirectory;
    // The folder of the game's content (--content-dir); empty lets ContentLocation look.
    std::string ContentDirectory;
    std::string Screenshot;
    // The link the game is opened by (--deeplink); a running game on the same data folder takes it instead.
    std::string DeepLink;
    bool Help = false;

    // Returns nullopt and sets `error` for unknown flags or bad values.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
