#pragma once
// Sends the "GameSceneLoaded" milestone when the game scene's services are up. Bound by the game scene's
// service installer; main thread only.

#include "engine/di/Lifecycle.h"

class GamePointAnalyticsReporter : public Engine::IInitializable, public Engine::IDisposable
{
public:
    void Initialize() override;
    void Dispose() override {}
};
