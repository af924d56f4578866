#pragma once
// Work that must run once before the game loads its first scene (starting an SDK that the first scene
// waits for). Hooks register themselves from static initialisers with BIRDTOWN_BEFORE_FIRST_SCENE; the
// game program runs them, in registration order, right before its first scene load (tests call Run on
// their own runtime when they want them). A hook that throws is logged and the others still run.
// Registration at static-initialisation time; Run on the main thread.

#include <functional>
#include <string>

namespace Engine
{

class Runtime;

class SceneLoadHooks
{
public:
    using Hook = std::function<void(Runtime&)>;

    // Returns true, so a registration can initialise a static.
    static bool RegisterBeforeFirstScene(std::string name, Hook hook);
    static void RunBeforeFirstScene(Runtime& runtime);
};

} // namespace Engine

#define BIRDTOWN_BEFORE_FIRST_SCENE_CONCAT2(a, b) a##b
#define BIRDTOWN_BEFORE_FIRST_SCENE_CONCAT(a, b) BIRDTOWN_BEFORE_FIRST_SCENE_CONCAT2(a, b)
#define BIRDTOWN_BEFORE_FIRST_SCENE(name, hook)                                                                        \
    static const bool BIRDTOWN_BEFORE_FIRST_SCENE_CONCAT(birdtownBeforeFirstScene_, __LINE__) =                        \
        ::Engine::SceneLoadHooks::RegisterBeforeFirstScene(name, hook)
