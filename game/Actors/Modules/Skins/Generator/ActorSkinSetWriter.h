#pragma once
// Turns the generator's variants into the content the run-time skins load: one hair-and-beard mesh per
// distinct look and level of detail (content/meshes/skins, head space, slot 0 the finest) and the two skin
// sets, "skins/Regular" and "skins/Police", each skin with its gender, left eye position and mesh paths.
// The same variants always give the same bytes. Used offline by tools/make-skins and by the test that
// checks the committed content; single-threaded.

#include <filesystem>
#include <map>
#include <string>

namespace Velmora::Actors
{

class ActorSkinGenerator;

class ActorSkinSetWriter
{
public:
    static constexpr int LodCount = 4;

    // Content path (relative to the content folder, with extension) to file text.
    static std::map<std::string, std::string> Build(const ActorSkinGenerator& generator);
    // Replaces content/meshes/skins and content/skins under `contentRoot` with what Build gives.
    static bool Write(const ActorSkinGenerator& generator, const std::filesystem::path& contentRoot,
                      std::string& error);
};

} // namespace Velmora::Actors
