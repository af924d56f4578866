#pragma once
// What the global volume needs of scene loading: the moment a load starts. The scene-loading
// service implements it and binds it under this interface. Main thread only.

#include "engine/core/Event.h"

class ISceneLoadStartSource
{
public:
    virtual ~ISceneLoadStartSource() = default;
    virtual Engine::Event<>& SceneLoadingStarted() = 0;
};
