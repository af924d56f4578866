#include "PublisherSDK/BrisvaneManager.h"

#include "engine/core/Log.h"

#include <chrono>

namespace
{
// Taken while the program starts, before the first scene.
const std::chrono::steady_clock::time_point ApplicationStart = std::chrono::steady_clock::now();
bool GameLoadTimeLogged = false;
} // namespace

void BrisvaneManager::LogGameLoadTime()
{
    if (GameLoadTimeLogged)
        return;
    GameLoadTimeLogged = true;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - ApplicationStart).count();
    Engine::Log::Info("[BrisvaneManager] game_start load_time={:.2f}", seconds);
}

void BrisvaneManager::ResetForNewRun()
{
    GameLoadTimeLogged = false;
}
