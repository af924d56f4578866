/*
 * Each physics step casts one ray and stores its result, which serves both hovering and clicking.
 * Hover calls go out only when the object hit changes, while a hit press looks up the button again
 * from the stored result, so a click acts on the latest step's cast and makes none of its own.
 */
#include "Sockets/HandRay/HandRayUI.h"

#include "Player/Input/IPlayerInputFacade.h"
#include "Sockets/HandRay/ButtonRayUI.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/serialization/Archive.h"

namespace Velmora::VR
{

BIRDTOWN_REGISTER_COMPONENT(HandRayUI)

void HandRayUI::Serialize(Engine::Archive& archive)
{
    archive.Field("_rayOrigin", _rayOrigin);
    archive.Field("_line", _line);
    archive.Field("_layerMask", _layerMask);
    archive.Field("_handType", _handType);
}

void HandRayUI::Start()
{
    if (_inputFacade != nullptr)
        _hitPressed = _inputFacade->HitPressed().Subscribe([this] { OnTrigger(); });
}

void HandRayUI::OnDestroy()
{
    _hitPressed.Reset();
}

void HandRayUI::FixedUpdate()
{
    const Engine::Transform* origin = _rayOrigin.Get();
    if (origin == nullptr)
        return;
    Engine::QueryFilter filter;
    filter.layerMask = _layerMask;
    _hasHit = Engine::Physics::Raycast(*this, origin->GetPosition(), origin->Forward(), _hit, RayLength, filter);
    // With nothing hit the line is drawn 1 unit long, not the full cast range.
    float length = 1.0f;
    if (_hasHit)
    {
        length = _hit.distance;
        Engine::GameObject* object = &_hit.collider->GetGameObject();
        // Comparing objects rather than buttons avoids a component lookup and a repeated OnHover
        // while the ray stays on one object.
        if (object != _lastObject.Get())
        {
            _lastObject = object;
            // The old button is let go before the new one is hovered, and also when the new object
            // has no button.
            ForgetButton();
            if (ButtonRayUI* button = ButtonOfLastHit())
            {
                _lastButton = button;
                button->Hover(*this);
            }
        }
    }
    else
    {
        // Forgetting the object makes a return to the same one count as a new arrival, so its
        // button is hovered again.
        _lastObject = nullptr;
        ForgetButton();
    }
    if (Engine::LineRenderer* line = _line.Get(); line != nullptr && line->PositionCount() > 1)
        line->SetPosition(1, Engine::Vector3(0.0f, 0.0f, length));
}

void HandRayUI::OnTrigger()
{
    if (ButtonRayUI* button = ButtonOfLastHit())
        button->Click();
}

ButtonRayUI* HandRayUI::ButtonOfLastHit() const
{
    const Engine::Collider* collider = _hasHit ? _hit.collider.Get() : nullptr;
    return collider != nullptr ? collider->GetGameObject().GetComponent<ButtonRayUI>() : nullptr;
}

void HandRayUI::ForgetButton()
{
    if (ButtonRayUI* button = _lastButton.Get())
        button->Unhover(*this);
    _lastButton = nullptr;
}

} // namespace Velmora::VR
