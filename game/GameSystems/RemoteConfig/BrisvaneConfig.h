#pragma once
// The game's identity at the publisher (its game id and ad placements) and the holder of its part of the
// remote configuration for every reader. init starts the publisher SDK before the first scene loads (a
// before-first-scene hook); the SDK's configuration fetch fills remoteConfig in place. Main thread only.

#include "GameSystems/RemoteConfig/RemoteGameConfig.h"

#include <string>

namespace Engine
{
class Runtime;
}

class BrisvaneConfig
{
public:
    static constexpr const char* AD_GAMEPLAY_INT = "int_gameplay";
    static constexpr const char* AD_QUEST_COMPLETE = "rew_QuestComplete";
    static constexpr const char* AD_REVIVE = "rew_Revive";

    // The game's id at the publisher; from the SDK settings when init finds it empty.
    static inline std::string gameId;
    static inline RemoteGameConfig remoteConfig;

    // Starts the SDK with the game id and remoteConfig; later calls do nothing.
    static void init(Engine::Runtime& runtime);
};
