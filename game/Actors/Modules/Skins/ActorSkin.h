#pragma once
// One generated character skin as a skin set lists it: its gender, the left eye bone's local position for
// its head, and its meshes by level of detail (slot 0 the most detailed). LoadSet reads a set written by
// the skin generator. A plain record; read on the main thread.

#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

namespace Velmora::Actors
{

struct ActorSkin
{
    std::string Name;
    Engine::Vector3 LeftEyeBonePos{0.0f};
    bool IsMale = true;
    std::vector<std::string> LODReferences;

    // The skins of a set file ({"skins": [...]}); empty with `error` set when the file is missing or malformed.
    static std::vector<ActorSkin> LoadSet(Engine::AssetDatabase& assets, const std::string& assetPath,
                                          std::string& error);
};

} // namespace Velmora::Actors
