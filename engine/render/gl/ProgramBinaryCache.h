#pragma once
// Linked GL programs kept on disk between runs, so a start after the first does not compile what an earlier
// run already linked. An entry is keyed by the program's sources and the driver (vendor, renderer, version):
// a new driver or changed shader reads no old entry. Entries whose payload is damaged, or that the driver no
// longer accepts, are compiled again and replaced. Off until a folder is set; the game sets one in its data
// folder. Main thread with the context current.

#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine
{

class ProgramBinaryCache
{
public:
    // An empty path turns the cache off. The folder is made on the first store.
    static void SetDirectory(std::filesystem::path directory);
    static bool Enabled();

    // A linked program made from the stored binary of these sources, or 0 when there is none that works.
    static uint32_t TryLoad(const std::string& vertexSource, const std::string& fragmentSource);
    // Stores the linked program's binary; failures are logged once and ignored (the cache is only a cache).
    static void Store(uint32_t program, const std::string& vertexSource, const std::string& fragmentSource);

    // Loads that found a usable entry, and entries refused as damaged or stale, since start.
    static int Hits();
    static int Refused();
};

} // namespace Engine
