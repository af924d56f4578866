/*
 * Casts a ray from the paw at buttons, marks the hit with a pick point and passes presses to the
 * hovered button. Distance check events drive it: entering an activation area calls SwitchOn, and
 * leaving the last one calls SwitchOff. While IsRayCastActive is set, Update runs Tick, which
 * casts the ray and then either shows and moves the pick point and hovers a button, or hides the
 * point and drops the hover. A grab press goes through Press to whichever button Tick last
 * hovered. IsRayCastActive gates the ray, while IsPickPointActive tracks whether the pick point is
 * shown.
 */
#include "Player/LocomotionSystem/PawRayCast.h"

#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/Input/IPlayerInputFacade.h"
#include "Player/LocomotionSystem/IRayButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(PawRayCast)

void PawRayCast::Construct(DistanceCheckSystem* distanceCheckSystem, IPlayerInputFacade* inputFacade,
                           PersistentUpdateService* /*persistentUpdateService*/)
{
    // Needed before OnEnable, which registers the callbacks and subscribes to the grab button only
    // through these pointers. With either one null, OnEnable skips that part.
    _distanceCheckSystem = distanceCheckSystem;
    _inputFacade = inputFacade;
}

void PawRayCast::Awake()
{
    _lineRenderer = GetComponent<Engine::LineRenderer>();
    if (Engine::LineRenderer* line = _lineRenderer.Get())
    {
        // Read before any fade writes to the line, since the fades later use these as the fully
        // lit colours.
        _defaultStart = line->StartColor;
        _defaultEnd = line->EndColor;
        line->SetEnabled(false);
    }
    if (_pickPoint.Get() == nullptr)
    {
        Engine::Log::Error("[PawRayCast] '{}' has no pick point; the ray stays off", GetGameObject().GetName());
        SetEnabled(false);
    }
}

void PawRayCast::Start()
{
    Engine::Transform* pick = _pickPoint.Get();
    if (pick == nullptr)
        return;
    // The first child is the visual. Its local pose is recorded here so that Press can put it
    // back.
    if (pick->ChildCount() > 0)
    {
        Engine::Transform* visual = pick->GetChild(0);
        _pickPointVisual = visual;
        _pickPointVisualBaseScale = visual->GetLocalScale();
        _pickPointVisualBasePosition = visual->GetLocalPosition();
        _pickPointVisualBaseRotation = visual->GetLocalRotation();
    }
    pick->GetGameObject().SetActive(false);
    // HidePickPoint returns early when the flag is false, so it is set first to let the hide go
    // through. The point then shrinks to zero and the first ShowPickPoint can grow it.
    IsPickPointActive = true;
    HidePickPoint();
}

void PawRayCast::OnEnable()
{
    if (_distanceCheckSystem != nullptr)
    {
        // The callbacks are kept in members because OnDisable has to pass the same ones to remove
        // them.
        _inArea = AreaEventCallback::Bind<&PawRayCast::OnAgentInArea>(*this);
        _leaveArea = AreaEventCallback::Bind<&PawRayCast::OnAgentLeaveArea>(*this);
        _distanceCheckSystem->RegisterEventOnInArea(_playerCheckAgentType, _activationZoneType, AreaFunction::Any,
                                                    _inArea);
        _distanceCheckSystem->RegisterEventOnLeaveArea(_playerCheckAgentType, _activationZoneType, AreaFunction::Any,
                                                       _leaveArea);
    }
    // The game's grab button is the paw's grip press while the ray points at a button.
    if (_inputFacade != nullptr)
        _gripConnection = _inputFacade->GrabPressed().Subscribe(
            [this]
            {
                if (IsRayCastActive)
                    OnGripPressed();
            });
}

// Undoes OnEnable. Enabling again does not by itself turn the ray on; that takes another in-area
// event.
void PawRayCast::OnDisable()
{
    if (_distanceCheckSystem != nullptr && _inArea)
    {
        _distanceCheckSystem->RemoveEventOnInArea(_playerCheckAgentType, _activationZoneType, AreaFunction::Any,
                                                  _inArea);
        _distanceCheckSystem->RemoveEventOnLeaveArea(_playerCheckAgentType, _activationZoneType, AreaFunction::Any,
                                                     _leaveArea);
    }
    _gripConnection.Reset();
    IsRayCastActive = false;
    // Nothing stays lit when the ray goes away.
    UnhoverCurrent();
}

void PawRayCast::OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (!(area.AreaZoneType == _activationZoneType) || !(agent.agentType == _playerCheckAgentType))
        return;
    // Areas are tracked by address, because activation areas may overlap. Inside A and B, leaving
    // A keeps the ray on, and leaving B then empties the set and switches it off.
    _pauseAreas.insert(&area);
    SwitchOn();
}

void PawRayCast::OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (!(area.AreaZoneType == _activationZoneType) || !(agent.agentType == _playerCheckAgentType))
        return;
    _pauseAreas.erase(&area);
    if (_pauseAreas.empty())
        SwitchOff();
}

void PawRayCast::SetLineColor(const Engine::Color& start, const Engine::Color& end)
{
    if (Engine::LineRenderer* line = _lineRenderer.Get())
    {
        line->StartColor = start;
        line->EndColor = end;
    }
}

// from and to drive the line's start colour only; the end colour runs between clear and
// _defaultEnd, in the direction hideAtEnd selects.
void PawRayCast::FadeLine(const Engine::Color& from, const Engine::Color& to, bool hideAtEnd)
{
    // A fade still running is stopped first, otherwise two tweens would write different colours to
    // the same line.
    if (_lineColorTween.IsActive())
        _lineColorTween.Kill();
    Engine::Ref<Engine::LineRenderer> line = _lineRenderer;
    if (line.Get() == nullptr)
        return;
    const Engine::Color fromEnd = hideAtEnd ? _defaultEnd : Engine::Color::Clear();
    const Engine::Color toEnd = hideAtEnd ? Engine::Color::Clear() : _defaultEnd;
    // Fading in, the line must be enabled before the tween for the fade to be seen. Fading out, it
    // is disabled only on completion.
    if (!hideAtEnd)
        line.Get()->SetEnabled(true);
    _lineColorTween =
        GetRuntime()
            .Tweens()
            .Value(0.0f, 1.0f, FadeSeconds,
                   [this, line, from, to, fromEnd, toEnd](float t)
                   {
                       if (line.Get() != nullptr)
                           SetLineColor(Engine::Color::Lerp(from, to, t), Engine::Color::Lerp(fromEnd, toEnd, t));
                   })
            .OnComplete(
                [line, hideAtEnd]
                {
                    if (hideAtEnd && line.Get() != nullptr)
                        line.Get()->SetEnabled(false);
                });
}

void PawRayCast::SwitchOn()
{
    IsRayCastActive = true;
    // This activates the object only; its scale is left to ShowPickPoint, which grows it when the
    // ray hits something.
    if (Engine::Transform* pick = _pickPoint.Get())
        pick->GetGameObject().SetActive(true);
    FadeLine(Engine::Color::Clear(), _defaultStart, false);
}

void PawRayCast::SwitchOff()
{
    IsRayCastActive = false;
    if (Engine::Transform* pick = _pickPoint.Get())
        pick->GetGameObject().SetActive(false);
    // Switching off un-hovers the button, so it does not stay lit after the player has gone.
    UnhoverCurrent();
    FadeLine(_defaultStart, Engine::Color::Clear(), true);
}

void PawRayCast::Update()
{
    if (IsRayCastActive)
        Tick();
}

void PawRayCast::Tick()
{
    Engine::Transform& own = GetTransform();
    // Runs before the cast, so the line's end takes the pick point's position from before this
    // tick's move. With no pick point shown, the end lies one forward vector ahead of the start
    // point.
    if (Engine::Transform* end = _endLinePoint.Get())
    {
        if (IsPickPointActive && _pickPoint.Get() != nullptr)
            end->SetPosition(_pickPoint.Get()->GetPosition());
        else if (const Engine::Transform* start = _startLinePoint.Get())
            end->SetPosition(start->GetPosition() + own.Forward());
    }
    Engine::RaycastHit hit;
    // Excluded layers are removed from the layer mask bit by bit: mask 0110 with exclusion 0100
    // leaves 0010. The ray has no length limit.
    if (IsRayCastActive && Engine::Physics::Raycast(*this, own.GetPosition(), own.Forward(), hit,
                                                    Engine::PhysicsInfinity, {_layerMask & ~_excludeMask}))
    {
        // Show comes before move: a newly shown point is first placed on the hit, so MovePickPoint
        // has no old position to slide from.
        ShowPickPoint(hit.point);
        MovePickPoint(hit.point, hit.normal);
        if (Engine::Collider* collider = hit.collider.Get())
            TryHover(collider->GetTransform());
        return;
    }
    HidePickPoint();
    UnhoverCurrent();
}

// Acts only on the change from hidden to shown, so calling it on each tick with a hit does not
// restart the tween.
void PawRayCast::ShowPickPoint(const Engine::Vector3& point)
{
    Engine::Transform* pick = _pickPoint.Get();
    if (IsPickPointActive || pick == nullptr)
        return;
    if (_pickPointTween.IsActive())
        _pickPointTween.Kill();
    Engine::Ref<Engine::Transform> ref = _pickPoint;
    // The start value is read from the current scale, so a point caught halfway through hiding at
    // 0.4 grows from 0.4 to 1 without a jump.
    _pickPointTween =
        GetRuntime()
            .Tweens()
            .To([ref] { return ref.Get() != nullptr ? ref.Get()->GetLocalScale() : Engine::Vector3(1.0f); },
                [ref](Engine::Vector3 s)
                {
                    if (ref.Get() != nullptr)
                        ref.Get()->SetLocalScale(s);
                },
                Engine::Vector3(1.0f), FadeSeconds)
            .SetUpdate(true);
    pick->SetPosition(point);
    IsPickPointActive = true;
}

void PawRayCast::HidePickPoint()
{
    if (!IsPickPointActive || _pickPoint.Get() == nullptr)
        return;
    if (_pickPointTween.IsActive())
        _pickPointTween.Kill();
    Engine::Ref<Engine::Transform> ref = _pickPoint;
    _pickPointTween =
        GetRuntime()
            .Tweens()
            .To([ref] { return ref.Get() != nullptr ? ref.Get()->GetLocalScale() : Engine::Vector3(0.0f); },
                [ref](Engine::Vector3 s)
                {
                    if (ref.Get() != nullptr)
                        ref.Get()->SetLocalScale(s);
                },
                Engine::Vector3(0.0f), FadeSeconds)
            .SetUpdate(true);
    IsPickPointActive = false;
}

void PawRayCast::MovePickPoint(const Engine::Vector3& point, const Engine::Vector3& normal)
{
    Engine::Transform* pick = _pickPoint.Get();
    if (pick == nullptr)
        return;
    // The share of the remaining distance covered per call. At 0.2, a point 1.0 away is 0.8 away
    // after one call and 0.64 after two; the clamp prevents overshooting.
    const float t = std::clamp(_pickPointSpeed * PickPointStep, 0.0f, 1.0f);
    pick->SetPosition(Engine::Lerp(pick->GetPosition(), point, t));
    // A zero normal gives no direction to look along, so the old rotation stays.
    if (Engine::SqrMagnitude(normal) > 0.0f)
        pick->SetRotation(Engine::Slerp(pick->GetRotation(), Engine::LookRotation(normal), t));
}

bool PawRayCast::TryHover(Engine::Transform& hit)
{
    // Parents are searched too, so a button's collider may sit on a child object. A hit on
    // anything without a button drops the current hover.
    IRayButton* button = hit.GetGameObject().GetComponentInParent<IRayButton>();
    if (button == nullptr)
    {
        UnhoverCurrent();
        return false;
    }
    // Staying on the same live button returns here, so Hover is called on arrival and not on each
    // tick.
    if (button == CurrentHovered() && _currentHoveredComponent.Get() != nullptr)
        return true;
    // The old button is released before the new one is hovered, so the two do not overlap.
    UnhoverCurrent();
    _currentHoveredObject = button;
    // The interface pointer cannot tell whether its object still exists, so a Ref to the same
    // component is kept beside it. An IRayButton that is not a Behaviour gives null here, and
    // Press would ignore it.
    _currentHoveredComponent = dynamic_cast<Engine::Behaviour*>(button);
    button->Hover();
    return true;
}

void PawRayCast::UnhoverCurrent()
{
    IRayButton* button = _currentHoveredComponent.Get() != nullptr ? _currentHoveredObject : nullptr;
    // Both fields are cleared before Unhover is called, so if the button's handler leads back
    // here, it finds nothing to unhover a second time.
    _currentHoveredObject = nullptr;
    _currentHoveredComponent = nullptr;
    if (button != nullptr)
        button->Unhover();
}

void PawRayCast::Press(bool trigger)
{
    // The raw pointer is used only while the Ref still resolves; a button destroyed under the ray
    // gets no press.
    IRayButton* button = _currentHoveredComponent.Get() != nullptr ? _currentHoveredObject : nullptr;
    if (button != nullptr)
    {
        if (trigger)
            button->TriggerPress(_isLeftHand);
        else
            button->GripPress(_isLeftHand);
    }
    // The visual returns to the pose recorded in Start on each press, even when no button was
    // hovered.
    if (Engine::Transform* visual = _pickPointVisual.Get())
    {
        visual->SetLocalPosition(_pickPointVisualBasePosition);
        visual->SetLocalRotation(_pickPointVisualBaseRotation);
        visual->SetLocalScale(_pickPointVisualBaseScale);
    }
}

void PawRayCast::OnTriggerPressed()
{
    Press(true);
}

void PawRayCast::OnGripPressed()
{
    Press(false);
}

void PawRayCast::DrawLine()
{
    Engine::LineRenderer* line = _lineRenderer.Get();
    if (line == nullptr)
        return;
    // The line's visibility follows the pick point here, so a ray that hits nothing draws no line.
    line->SetEnabled(IsPickPointActive);
    if (IsPickPointActive && _startLinePoint.Get() != nullptr && _endLinePoint.Get() != nullptr)
    {
        line->SetPositionCount(2);
        line->SetPosition(0, _startLinePoint.Get()->GetPosition());
        line->SetPosition(1, _endLinePoint.Get()->GetPosition());
    }
}

void PawRayCast::Serialize(Engine::Archive& archive)
{
    archive.Field("_pickPoint", _pickPoint);
    archive.Field("_startLinePoint", _startLinePoint);
    archive.Field("_endLinePoint", _endLinePoint);
    archive.Field("_pickPointSpeed", _pickPointSpeed);
    archive.Field("_isLeftHand", _isLeftHand);
    // _excludeMask, which Tick combines with this mask, is not among the archived fields.
    archive.Field("_layerMask", _layerMask);
    archive.Field("_activationZoneType", _activationZoneType);
    archive.Field("_playerCheckAgentType", _playerCheckAgentType);
}
