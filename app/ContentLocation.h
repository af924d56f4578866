#pragma once
// Where the game's authored data is, settled once by the app before the runtime starts: --content-dir, else
// BIRDTOWN_CONTENT_DIR, else beside the program (a content/ folder next to it, or the installed layout's
// share/birdtown/content), else the source tree's content/ the build was configured with. A folder the option
// or the variable names must hold the content (the project context every start loads first); one found by
// looking is taken only when it does. Stateless; reads the file system.

#include <filesystem>
#include <optional>
#include <string>

class ContentLocation
{
public:
    // `given` is the option's value and `environment` the variable's (empty when unset); `program` is the
    // running program's own path, empty when it is not known. None, with `error` set, when nothing fits.
    static std::optional<std::filesystem::path> Find(const std::string& given, const std::string& environment,
                                                     const std::filesystem::path& program, std::string& error);
    // The running program's path, from the system; empty when it cannot be read.
    static std::filesystem::path RunningProgram();
};
