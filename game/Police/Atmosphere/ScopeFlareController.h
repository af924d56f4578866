#pragma once
// The glint of a sniper's scope, seen from the bird while the sniper is shown: a bright bead before the lens that
// swells and settles at each shot (PunchScale, awaited by the shooter). A scene component on the glint's post;
// main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class Transform;
}

class ScopeFlareController final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    // Starts from scale one whatever the flare had, springs out by the multiplier and back, and ends with the pulse.
    Engine::Routine PunchScale();

    Engine::Transform* Flare() const { return _scopeFlare.Get(); }

private:
    Engine::Ref<Engine::Transform> _scopeFlare;
    float _punchScaleMultiplier = 1.5f;
    float _punchScaleDuration = 0.25f;
    Engine::Tween _punch;
};
