#pragma once
// Draws a group of renderers only while an agent (the player's, set in scene data as _catAgent) is in one
// of the listed distance-check areas, and for deactivationDelay seconds after it was last there. Hidden
// renderers stay enabled; they are only not drawn. Needs an agent that collects its areas. A component;
// checks once per physics step on the main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Renderer;
}

class DistanceCheckAgent;
class DistanceCheckArea;

class RenderingGroupController final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void FixedUpdate() override;

    void ApplyAreasChanges();
    void ActivateGroup();
    void DeactivateGroup();

    bool IsActive() const { return _isActive; }
    void SetAgent(DistanceCheckAgent* agent) { _catAgent = agent; }

private:
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    std::vector<Engine::Ref<DistanceCheckArea>> distanceCheckAreas;
    float deactivationDelay = 0.0f; // seconds
    float _lastActivation = 0.0f;   // seconds since the scene was loaded
    Engine::Ref<DistanceCheckAgent> _catAgent;
    bool _isActive = true;
    bool _warnedNoAgent = false;
};
