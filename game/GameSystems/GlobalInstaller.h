#pragma once
// Composes game-wide services of the core: the scene-loading service, made from its template under this
// installer's object, created at once; and the player record manager, constructed by the container with its
// code defaults on first use. Saves unsaved record changes when the application is paused or loses focus.
// Sits in the game-wide context; runs when that context installs (main thread).

#include "engine/di/MonoInstaller.h"
#include "engine/serialization/Archive.h"

class GlobalInstaller final : public Engine::MonoInstaller
{
public:
    void InstallBindings(Engine::DiContainer& container) override;
    void Serialize(Engine::Archive& archive) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void SavePlayerRecord();

    Engine::AssetPath _sceneLoadingService{"templates/SceneLoadingService"};
    Engine::DiContainer* _container = nullptr;
};
