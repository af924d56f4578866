#pragma once
// Grows or shrinks its object to a target local scale after a delay: 3 s of waiting, then 3 s of tween.
// Put on a distance-check area's object, it resizes the area, since the system re-reads the local scale
// every frame. A component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

class AreaResizer final : public Engine::Behaviour
{
public:
    void Awake() override;
    void Serialize(Engine::Archive& archive) override;

    // The local scale to reach.
    Engine::Vector3 _finishScale{1.0f};
};
