#pragma once
// Keeps its object just in front of the main camera, turned with it and scaled to cover the whole view, so a
// unit quad below it is a screen-space overlay (vignette, damage flash). Runs after every other late update,
// once the camera has moved for the frame. Main thread only.

#include "engine/core/Behaviour.h"

namespace Engine
{

class ScreenOverlay final : public Behaviour
{
public:
    static constexpr int ExecutionOrder = 10000;

    void LateUpdate() override;
    void Serialize(Archive& archive) override;

    // Places the overlay for the main camera now; false when there is none.
    bool Follow();

private:
    // Distance beyond the near plane; overlays drawn later can sit a little farther.
    float _nearOffset = 0.01f;
    // Cover factor beyond the view's edges.
    float _margin = 1.05f;
};

} // namespace Engine
