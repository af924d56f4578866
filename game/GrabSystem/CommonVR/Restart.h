#pragma once
// Reloads the active scene once a button has been held for a second. The press and release are the binding
// points of whatever control is chosen for it. A scene component; main thread, frame pass.

#include "engine/core/Behaviour.h"

namespace Velmora::VR
{

class Restart final : public Engine::Behaviour
{
public:
    // Seconds to hold.
    float time = 1.0f;

    void OnButtonLowerPressedRight();
    void OnButtonLowerReleasedRight();
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    float _lastTimePressed = 0.0f;
    bool _isPressed = false;
};

} // namespace Velmora::VR
