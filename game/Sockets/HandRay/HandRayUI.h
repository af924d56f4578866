#pragma once
// A pointer that casts a ray of up to 100 m along its origin's forward axis each physics step, draws it as a
// line, hovers the ButtonRayUI it rests on (unhovering the one it left) and clicks it on the hit press. On the
// pointer's object; main thread, in the physics step and the input facade's event.

#include "GrabSystem/HandType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine
{
class LineRenderer;
}
class IPlayerInputFacade;

namespace Velmora::VR
{

class ButtonRayUI;

class HandRayUI final : public Engine::Behaviour
{
public:
    static constexpr float RayLength = 100.0f;

    void Construct(IPlayerInputFacade* inputFacade) { _inputFacade = inputFacade; }

    // The click: the button under the last cast, if any, is clicked.
    void OnTrigger();
    ButtonRayUI* LastButton() const { return _lastButton.Get(); }

    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

private:
    ButtonRayUI* ButtonOfLastHit() const;
    void ForgetButton();

    Engine::Ref<Engine::Transform> _rayOrigin;
    // Optional; its point 1 is moved to the ray's end, in the line's own space.
    Engine::Ref<Engine::LineRenderer> _line;
    int _layerMask = 0;
    // Which paw points; nothing reads it.
    HandType _handType = HandType::Right;
    Engine::RaycastHit _hit;
    bool _hasHit = false;
    Engine::Ref<ButtonRayUI> _lastButton;
    Engine::Ref<Engine::GameObject> _lastObject;
    IPlayerInputFacade* _inputFacade = nullptr;
    Engine::ScopedConnection _hitPressed;
};

} // namespace Velmora::VR
