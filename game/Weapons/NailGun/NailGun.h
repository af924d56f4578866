#pragma once
// A mounted nail gun worked by its launch button and by the trigger of a paw that grabs it: each press fires
// the next nail of its pool from the shooting point, one nail per trigger press however long it is held.
// Placed in the town beside the nail gun stand; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Transform;
}
class NailObjectPool;
class SurfaceDetector;
class SurfaceMarker;
class WorldButton;

class NailGun final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    // Fires one nail.
    void Shoot();
    // The launch button was pressed.
    void Activate() { Shoot(); }
    void PressLaunchButton();
    void ReleaseLaunchButton() { _isPressed = false; }
    void OnTouchHandle(SurfaceDetector& surfaceDetector, SurfaceMarker& surfaceMarker);
    void OnUntouchHandle(SurfaceDetector& surfaceDetector, SurfaceMarker& surfaceMarker);
    void PlayHaptics() {}

    bool IsPressed() const { return _isPressed; }

private:
    // A paw that holds the gun, with its trigger's two subscriptions.
    struct Holder
    {
        Engine::Ref<SurfaceDetector> Detector;
        Engine::ScopedConnection Pressed;
        Engine::ScopedConnection Unpressed;
    };

    Engine::Ref<WorldButton> _launchButton;
    Engine::Ref<Engine::Transform> _shootingPoint;
    Engine::Ref<SurfaceMarker> _surfaceMarker;
    Engine::Ref<NailObjectPool> _objectPool;
    float _shootForce = 10.0f;
    bool _isPressed = false;

    Engine::ScopedConnection _grabConnection;
    Engine::ScopedConnection _releaseConnection;
    Engine::ScopedConnection _buttonConnection;
    std::vector<Holder> _holders;
};
