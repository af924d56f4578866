/*
 * Edits the loaded-scene list; removal drops every entry for the scene, if any.
 */
#include "engine/core/World.h"

#include <algorithm>

namespace Engine
{

void World::AddLoadedScene(Scene& scene)
{
    _loadedScenes.push_back(&scene);
}

void World::RemoveLoadedScene(Scene& scene)
{
    std::erase(_loadedScenes, &scene);
}

} // namespace Engine
