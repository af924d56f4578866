/*
 * Subscribes to area events for one agent type and one zone type while enabled, keeps those that
 * concern the mailbox's own areas, and plays the letter in with a tween. Construct must supply the
 * distance system before OnEnable, because the subscription is made there. The callback built in
 * OnEnable is kept as a member so that OnDisable can name the same one when it removes it.
 */
#include "Interactables/Props/MailboxLogic.h"

#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(MailboxLogic)

void MailboxLogic::Construct(DistanceCheckSystem* distanceCheckSystem, HandsGrabber* handsGrabber)
{
    _distanceCheckSystem = distanceCheckSystem;
    _handsGrabber = handsGrabber;
}

void MailboxLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_startTransform", _startTransform);
    archive.Field("_endTransform", _endTransform);
    archive.Field("_letterType", _letterType);
    archive.Field("_mailZoneType", _mailZoneType);
}

void MailboxLogic::OnEnable()
{
    if (_distanceCheckSystem == nullptr)
        return;
    _inArea = AreaEventCallback::Bind<&MailboxLogic::OnAgentInArea>(*this);
    _distanceCheckSystem->RegisterEventOnInArea(_letterType, _mailZoneType, AreaFunction::Any, _inArea);
}

void MailboxLogic::OnDisable()
{
    // An empty _inArea means OnEnable registered nothing, so there is nothing to remove.
    if (_distanceCheckSystem != nullptr && _inArea)
        _distanceCheckSystem->RemoveEventOnInArea(_letterType, _mailZoneType, AreaFunction::Any, _inArea);
}

// An area counts as the mailbox's own when it sits on the mailbox's transform or on a child of it.
void MailboxLogic::OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    // Every mailbox hears every mail area of the kind; each takes only what comes into its own.
    if (&area.GetTransform() != &GetTransform() && !area.GetTransform().IsChildOf(GetTransform()))
        return;
    ReceiveLetter(agent);
}

void MailboxLogic::ReceiveLetter(DistanceCheckAgent& agent)
{
    // Done before the pickup is looked for, so the agent stays off even when none is found and the
    // letter goes uncounted.
    agent.SetEnabled(false);
    Pickup* pickup = agent.GetGameObject().GetComponent<Pickup>();
    // The agent may sit on a part of the letter, with the Pickup higher up.
    if (pickup == nullptr)
        pickup = agent.GetGameObject().GetComponentInParent<Pickup>();
    if (pickup == nullptr)
        return;
    bool left = false, right = false;
    pickup->CheckIsGrabbed(left, right);
    if (right && _handsGrabber != nullptr)
        _handsGrabber->Drop(true, true);
    pickup->IsAttractable = false;
    pickup->SetIsGrabbable(false);
    // A kinematic body is not moved by gravity or contacts, which would otherwise work against the
    // tween below.
    if (Engine::Rigidbody* body = pickup->Rigidbody())
        body->SetIsKinematic(true);
    // Counted before the slide is set up: a mailbox lacking either end point still counts its
    // letters and leaves out only the slide.
    ++_lettersReceived;
    Engine::Transform* start = _startTransform.Get();
    Engine::Transform* end = _endTransform.Get();
    if (start == nullptr || end == nullptr)
        return;
    // The tween calls these closures after this method has returned, so each holds a Ref and tests
    // it in case the letter is gone by then.
    Engine::Ref<Engine::Transform> letter = &pickup->GetTransform();
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    auto getPosition = [letter] { return letter ? letter->GetPosition() : Engine::Vector3(0.0f); };
    auto setPosition = [letter](Engine::Vector3 p)
    {
        if (letter)
            letter->SetPosition(p);
    };
    auto getRotation = [letter] { return letter ? letter->GetRotation() : Engine::Quaternion{}; };
    auto setRotation = [letter](Engine::Quaternion r)
    {
        if (letter)
            letter->SetRotation(r);
    };
    // Two legs with the rotation joined to each move: 0.25 s to line up with the start point, then
    // 1 s to the end point, 1.25 s in all. The targets are read now, so moving the mailbox during
    // the slide does not change them.
    Engine::Sequence sequence = tweens.CreateSequence();
    sequence.Append(tweens.To(getPosition, setPosition, start->GetPosition(), 0.25f));
    sequence.Join(tweens.To(getRotation, setRotation, start->GetRotation(), 0.25f));
    sequence.Append(tweens.To(getPosition, setPosition, end->GetPosition(), 1.0f));
    sequence.Join(tweens.To(getRotation, setRotation, end->GetRotation(), 1.0f));
}
