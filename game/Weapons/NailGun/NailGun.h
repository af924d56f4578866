#pragma once
// A mounted nail gun worked by its hinged launch button (a nail each time it is pressed down), by a world
// button's press and by the trigger of a paw that grabs it: each fires the next nail of its pool from the
// shooting point, one nail per trigger press however long it is held. Placed in the town beside the nail gun
// stand; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Transform;
}
class ButtonAngular;
class NailObjectPool;
class PhysicController;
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
    // The launch button changed state: state 1, pressed down, fires a nail.
    void Activate(PhysicController& physicController, int stateIndex, float linearForce, float angularForce);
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

    Engine::Ref<ButtonAngular> _launchButton;
    // A second source of presses, optional.
    Engine::Ref<WorldButton> _worldButton;
    Engine::Ref<Engine::Transform> _shootingPoint;
    Engine::Ref<SurfaceMarker> _surfaceMarker;
    Engine::Ref<NailObjectPool> _objectPool;
    float _shootForce = 10.0f;
    bool _isPressed = false;

    Engine::ScopedConnection _grabConnection;
    Engine::ScopedConnection _releaseConnection;
    Engine::ScopedConnection _buttonConnection;
    Engine::ScopedConnection _worldButtonConnection;
    std::vector<Holder> _holders;
};
