/*
 * Runs a search, a highlight and a pull on each tick. The search leaves its result in
 * _pickupHover, or in _worldButton when there is no pickup, and Tick() outlines it and sets the
 * prompt. A grab press arrives separately as an event: OnGrabRight() copies the hovered pickup
 * into _pickup and records the start of the pull, and later ticks move it in AdvancePull() until
 * the grabber takes over or AbandonPull() ends it. As the pulled pickup is kept apart from the
 * hovered one, looking elsewhere does not change what is being pulled. Construct() has to come
 * before OnEnable(), which subscribes to the button and the tick service.
 */
#include "GrabSystem/HandAttractor.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/Sound.h"
#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/Utilities/UtilitiesHierarchy.h"
#include "GeneralTools/Utilities/UtilitiesTransforms.h"
#include "GeneralTools/Utilities/UtilitiesVectors.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/IActionPrompt.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Player/Input/IPlayerInputFacade.h"
#include "Player/Input/IWorldButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cmath>
#include <limits>

BIRDTOWN_REGISTER_COMPONENT(HandAttractor)

namespace
{
// A remotely configured length: a broken or non-positive value falls back to the default, others are held to
// what a search can sensibly reach.
float CheckedConfigValue(float value, float fallback, float lowest, float highest)
{
    // The finite test comes first because NaN fails every comparison and would pass through the
    // clamp. With the distance limits used in Start, 0 gives the default 100, 0.2 gives 0.5 and
    // 900 gives 500.
    if (!std::isfinite(value) || value <= 0.0f)
        return fallback;
    return std::clamp(value, lowest, highest);
}
} // namespace

void HandAttractor::Construct(HandsGrabber* handsGrabber, Velmora::Audio::AudioManager* audioManager,
                              IPlayerInputFacade* inputFacade, PersistentUpdateService* persistentUpdateService,
                              IActionPrompt* actionPrompt)
{
    _handsGrabber = handsGrabber;
    _audioManager = audioManager;
    _inputFacade = inputFacade;
    _persistentUpdateService = persistentUpdateService;
    _actionPrompt = actionPrompt;
    // The handle is made once and reused by each enable and disable, which register and remove the
    // tick under it.
    if (persistentUpdateService != nullptr)
        _updateHandle.emplace(persistentUpdateService->CreateUpdateHandle(this));
}

void HandAttractor::Start()
{
    const RemoteGameConfig& config = BrisvaneConfig::remoteConfig;
    // These replace the member defaults, so until Start has run the button search uses the values
    // in the class declaration.
    _sphereCastButtonDistance = CheckedConfigValue(config.ButtonDetectionDistance, 100.0f, 0.5f, 500.0f);
    _sphereCastRadiusButton = CheckedConfigValue(config.ButtonDetectionRadius, 0.1f, 0.01f, 2.0f);
    // A helper transform that AdvancePull() places at the grip's grab pose, so that the pickup can
    // be aligned to the paw by it.
    if (_gripTransform.Get() == nullptr)
        _gripTransform = &GetGameObject().GetScene().CreateGameObject("HandAttractor Grip").GetTransform();
}

void HandAttractor::OnEnable()
{
    if (_inputFacade != nullptr)
        _grabConnection = _inputFacade->GrabPressed().Subscribe([this] { OnGrabRight(); });
    // _ticking keeps the tick from being registered twice and tells OnDisable whether there is one
    // to remove.
    if (_persistentUpdateService != nullptr && _updateHandle && !_ticking)
    {
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, *_updateHandle, false);
        _ticking = true;
    }
}

void HandAttractor::OnDisable()
{
    // Assigning an empty connection drops the subscription, so grab presses are ignored while
    // disabled.
    _grabConnection = {};
    if (_ticking && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _ticking = false;
}

void HandAttractor::OnDestroy()
{
    // The helper was created as an object of its own in the scene, so it has to be destroyed along
    // with the attractor.
    if (Engine::Transform* grip = _gripTransform.Get())
        Engine::Object::Destroy(&grip->GetGameObject());
}

void HandAttractor::ShowInfo(Engine::Transform& target)
{
    if (_actionPrompt != nullptr)
        _actionPrompt->Show(ActionType::Grab, target);
    _infoShown = true;
}

void HandAttractor::HideInfo()
{
    // Hide is sent only after a ShowInfo from this attractor, so a prompt it did not put up is
    // left alone.
    if (_actionPrompt != nullptr && _infoShown)
        _actionPrompt->Hide();
    _infoShown = false;
}

void HandAttractor::Tick(float delta)
{
    Engine::Camera* camera = Engine::Camera::Main(GetRuntime());
    if (_isCheaperRaycast)
        RaycastPickups(camera);
    else if (camera != nullptr)
        RaycastPickupsAll(*camera);
    Pickup* hovered = _pickupHover.Get();
    if (hovered == nullptr)
    {
        // Clears the prompt of a pickup that has just been lost; if a button is found below, the
        // prompt is put up again in the same tick.
        HideInfo();
        if (camera != nullptr && TryToFindOneButton(*camera, _sphereCastRadiusButton))
        {
            IWorldButton* button = WorldButton();
            // A look-at ad button leaves its prompt to the on-screen ad button while that is switched on.
            if (!BrisvaneConfig::remoteConfig.ScreenAdButton || !button->UsesOnScreenAdButton())
                ShowInfo(button->ButtonTransform());
            // Called on every tick the button stays in view, not just on the first.
            button->OnHover();
        }
        else if (IWorldButton* button = WorldButton())
        {
            HideInfo();
            button->OnDeHover();
            _worldButton = nullptr;
            _worldButtonOwner = nullptr;
        }
    }
    else
    {
        // A pickup takes precedence over a button, so a remembered button is released as soon as a
        // pickup is hovered.
        if (IWorldButton* button = WorldButton())
        {
            button->OnDeHover();
            _worldButton = nullptr;
            _worldButtonOwner = nullptr;
        }
        hovered->OutlineShow();
        if (_handType != HandType::Left)
            ShowInfo(hovered->GetTransform());
        // The pickup in the paw can still be the one hovered; its outline, switched on just above,
        // is taken off again.
        const GripBase* held = _handsGrabber != nullptr ? _handsGrabber->GrabbedGripRight() : nullptr;
        if (held != nullptr && held->GetPickup() == hovered)
            hovered->OutlineHide();
    }
    // Runs whatever the search found, since the pull has its own pickup and must go on when the
    // view turns away.
    AdvancePull(delta);
}

void HandAttractor::RaycastPickupsAll(const Engine::Camera& camera)
{
    _pickupList.clear();
    _isHover = false;
    const Engine::Transform& view = camera.GetTransform();
    const Engine::Vector3 origin = view.GetPosition();
    const Engine::Vector3 forward = view.Forward();
    Engine::QueryFilter filter;
    filter.layerMask = _gripLayerMask;
    const int count = Engine::Physics::SphereCastNonAlloc(*this, origin, SphereCastRadius, forward, _hits,
                                                          SphereCastDistance, filter);
    for (int i = 0; i < count; ++i)
    {
        const Engine::Collider* collider = _hits[static_cast<size_t>(i)].collider.Get();
        if (collider == nullptr)
            continue;
        const GripBase* grip = collider->GetComponentInParent<GripBase>();
        Pickup* pickup = grip != nullptr ? grip->GetPickup() : nullptr;
        // What can be hovered has to be active, attractable and free to be grabbed; the rest is
        // passed over as if it had not been hit.
        if (pickup == nullptr || !pickup->GetGameObject().ActiveInHierarchy() || !pickup->IsActiveAndEnabled() ||
            !pickup->IsAttractable || !pickup->IsGrabbable())
            continue;
        // A pickup with several colliders is hit several times but listed once.
        if (std::any_of(_pickupList.begin(), _pickupList.end(),
                        [pickup](const Engine::Ref<Pickup>& p) { return p.Get() == pickup; }))
            continue;
        // A pickup with neither a rigidbody nor an articulation is not offered.
        if (pickup->Rigidbody() == nullptr && pickup->ArticulationRoot() == nullptr)
            continue;
        if (!VLM::Utilities::IsVisible(pickup->GetTransform().GetPosition(), Engine::Vector3(0.05f), camera))
            continue;
        _pickupList.emplace_back(pickup);
        _isHover = true;
    }
    Pickup* choice = nullptr;
    // The start value sets what can win: any distance beats the maximum, whereas a dot product has
    // to be above 0, so a pickup beside or behind the camera is never chosen that way.
    float best = _attractionType == AttractionType::ClosetDistance ? std::numeric_limits<float>::max() : 0.0f;
    for (const auto& ref : _pickupList)
    {
        Pickup* pickup = ref.Get();
        const Engine::Vector3 position = pickup->GetTransform().GetPosition();
        if (_attractionType == AttractionType::ClosetDistance)
        {
            // Distance is taken from the view line, so depth does not count; any point on the line
            // would serve as its origin. A pickup 0.2 m off the line at 1 m beats one 0.3 m off at
            // 5 m (0.04 against 0.09). By dot product the far one wins, with about 0.998 against
            // 0.981.
            const float distance = VLM::Utilities::GetClosestSqrDistanceToInfiniteLine(
                position, origin + forward * SphereCastDistance, forward);
            if (distance < best)
            {
                best = distance;
                choice = pickup;
            }
        }
        else
        {
            const Engine::Vector3 to = position - origin;
            const float dot = Engine::Magnitude(to) > 0.0f ? Engine::Dot(forward, Engine::Normalize(to)) : 0.0f;
            if (dot > best)
            {
                best = dot;
                choice = pickup;
            }
        }
    }
    // Only a pickup that lost the hover is cleared here; Tick() outlines the new one.
    if (Pickup* previous = _pickupHover.Get(); previous != nullptr && previous != choice)
        previous->OutlineHide();
    _pickupHover = choice;
}

void HandAttractor::RaycastPickups(const Engine::Camera* camera)
{
    _pickupList.clear();
    _isHover = false;
    // Along the attractor's own aim, nearest hit only; what it hits is taken as it is.
    const Engine::Transform& aim = GetTransform();
    Engine::QueryFilter filter;
    filter.layerMask = _gripLayerMask;
    Engine::RaycastHit hit;
    Pickup* found = nullptr;
    if (Engine::Physics::SphereCast(*this, aim.GetPosition(), SphereCastRadius, aim.Forward(), hit, SphereCastDistance,
                                    filter) &&
        hit.collider.Get() != nullptr)
    {
        // Searches up the hierarchy from the collider, and unlike the full search applies no test
        // for grabbable, visible or attractable. OnGrabRight() still checks IsGrabbable() before a
        // pull starts.
        found = VLM::Utilities::FindRootParent<Pickup>(hit.collider.Get()->GetTransform());
        if (found == nullptr)
        {
            if (camera != nullptr)
                RaycastPickupsAll(*camera);
            // The full search has already set _pickupHover and its outlines, so the code below
            // must not overwrite them with null.
            return;
        }
        _pickupList.emplace_back(found);
        _isHover = true;
    }
    // Cleared even when the same pickup was found again; Tick() puts outline and prompt back
    // straight after.
    if (Pickup* previous = _pickupHover.Get())
    {
        HideInfo();
        previous->OutlineHide();
    }
    _pickupHover = found;
}

bool HandAttractor::TryToFindOneButton(const Engine::Camera& camera, float radius)
{
    // With no button layers set there is nothing to look for, and the cast is skipped.
    if (_buttonLayerOnly == 0)
        return false;
    const Engine::Transform& view = camera.GetTransform();
    const Engine::Vector3 origin = view.GetPosition();
    const Engine::Vector3 forward = view.Forward();
    Engine::QueryFilter only;
    only.layerMask = _buttonLayerOnly;
    // Reuses the hit buffer of the pickup search, which has finished with it by now. At most
    // MaxHits results are kept.
    const int count =
        Engine::Physics::SphereCastNonAlloc(*this, origin, radius, forward, _hits, _sphereCastButtonDistance, only);
    auto centrality = [&](const Engine::RaycastHit& hit)
    {
        const Engine::Collider* c = hit.collider.Get();
        // Below any cosine, which cannot be under -1, so hits without a collider sort to the end.
        if (c == nullptr)
            return -2.0f;
        const Engine::Vector3 to = c->GetTransform().GetPosition() - origin;
        return Engine::Magnitude(to) > 0.0f ? Engine::Dot(forward, Engine::Normalize(to)) : 1.0f;
    };
    // Most central first, so the loop can stop at the first button that passes. Only the first
    // count entries belong to this cast; the rest may be left over from an earlier one.
    std::sort(_hits.begin(), _hits.begin() + count,
              [&](const Engine::RaycastHit& a, const Engine::RaycastHit& b) { return centrality(a) > centrality(b); });
    Engine::QueryFilter sight;
    sight.layerMask = _buttonLayer;
    for (int i = 0; i < count; ++i)
    {
        Engine::Collider* collider = _hits[static_cast<size_t>(i)].collider.Get();
        if (collider == nullptr)
            continue;
        IWorldButton* button = collider->GetComponentInParent<IWorldButton>();
        if (button == nullptr || !button->Enabled())
            continue;
        const Engine::Vector3 to = collider->GetTransform().GetPosition() - origin;
        const float distance = Engine::Magnitude(to);
        const Engine::Vector3 direction = distance > 0.0f ? to / distance : forward;
        // The collider's centre has to lie within about 18 degrees of the view direction. At 10 m
        // ahead, 3 m to the side gives 0.958 and passes, while 4 m gives 0.928 and is refused. The
        // negated form also refuses NaN.
        if (!(Engine::Dot(direction, forward) > 0.95f))
            continue;
        Engine::RaycastHit blocker;
        // The ray stops at the collider's centre, so things behind the button do not count.
        // Hitting another collider of the same button is not a block.
        const bool blocked = Engine::Physics::Raycast(*this, origin, direction, blocker, distance, sight) &&
                             blocker.collider.Get() != nullptr &&
                             blocker.collider.Get()->GetComponentInParent<IWorldButton>() != button;
        if (blocked)
            continue;
        // Moving straight from one button to another has to release the first here, because Tick()
        // only releases when none is found.
        if (IWorldButton* previous = WorldButton(); previous != nullptr && previous != button)
            previous->OnDeHover();
        _worldButton = button;
        // WorldButton() tests this reference before it hands out the raw pointer, so a destroyed
        // button is not returned.
        _worldButtonOwner = dynamic_cast<Engine::Behaviour*>(button);
        _isHover = true;
        return true;
    }
    return false;
}

void HandAttractor::OnGrabRight()
{
    Pickup* hovered = _pickupHover.Get();
    // The hover is as old as the last tick: a pickup taken since then is not pulled out of the paw.
    if (hovered == nullptr || !_isHover || _isInTransition || !hovered->IsGrabbable())
        return;
    hovered->OutlineHide();
    // A fake grip is told of the grab directly and nothing is pulled to the paw.
    if (GripBase* main = hovered->MainGrip(); main != nullptr && main->IsFakeGrip())
    {
        main->OnBeginGrab(false);
        return;
    }
    // An articulation-only pickup could never be moved by the pull: it is not taken.
    Engine::Rigidbody* body = hovered->RigidbodyRoot();
    const Engine::Transform* hand = _hand.Get();
    // Checked before any pull state is written, so a refused press leaves no half-started pull.
    if (body == nullptr || hand == nullptr)
        return;
    _pickup = hovered;
    _isInTransition = true;
    _progress = 0.0f;
    _currentMainGrip = nullptr;
    hovered->BeforeGrabStarts();
    hovered->GetTransform().GetPositionAndRotation(_startPos, _startRot);
    // Progress per second, not metres: at 2 m/s from 4 m away it is 0.5, so the pull lasts 2
    // seconds. A start right at the hand gives an infinite speed, which AdvancePull() treats as
    // arrival.
    _speed = _transitionSpeed / Engine::Distance(_startPos, hand->GetPosition());
    // Saved before the first pull step makes the body kinematic, so AbandonPull() can put it back.
    _wasKinematic = body->IsKinematic();
    if (AttractionSound && _audioManager != nullptr)
        _audioManager->PlaySound(AttractionSound, GetTransform().GetPosition(), &GetTransform());
}

void HandAttractor::AbandonPull()
{
    // The pickup stays where the pull left it, but no longer marked as pulled and with its body as it was,
    // unless whatever took it holds it now.
    Pickup* pickup = _pickup.Get();
    // The mark was set on the grip, so it has to be taken off before _currentMainGrip is cleared
    // below.
    if (GripBase* grip = _currentMainGrip.Get())
        (_handType == HandType::Left ? grip->IsAttractedLeft : grip->IsAttractedRight) = false;
    if (pickup != nullptr && !pickup->CheckIsGrabbed())
        if (Engine::Rigidbody* body = pickup->RigidbodyRoot())
            body->SetIsKinematic(_wasKinematic);
    _isInTransition = false;
    _progress = 0.0f;
    _currentMainGrip = nullptr;
}

void HandAttractor::AdvancePull(float delta)
{
    Pickup* pickup = _pickup.Get();
    // Also catches a pickup that was destroyed or grabbed by something else during the pull.
    if (pickup == nullptr || !pickup->IsGrabbable())
    {
        if (_isInTransition)
            AbandonPull();
        return;
    }
    if (!_isInTransition)
        return;
    // Chosen on the first step and kept, so the hold does not jump to another grip as the pickup
    // moves. The main grip wins if the pickup asks for it; otherwise it is the one nearest the
    // attractor, not the hand.
    if (_currentMainGrip.Get() == nullptr)
    {
        GripBase* main = pickup->MainGrip();
        _currentMainGrip =
            pickup->GrabMainGrip && main != nullptr ? main : pickup->GetNearestGrip(GetTransform().GetPosition());
    }
    GripBase* grip = _currentMainGrip.Get();
    Engine::Rigidbody* body = pickup->RigidbodyRoot();
    Engine::Transform* hand = _hand.Get();
    if (body == nullptr || grip == nullptr || hand == nullptr)
    {
        AbandonPull();
        return;
    }
    // Keeps the physics from moving the body against the transform written below.
    body->SetIsKinematic(true);
    bool& attracted = _handType == HandType::Left ? grip->IsAttractedLeft : grip->IsAttractedRight;
    _progress += _speed * delta;
    // Written as a negation so that NaN, from an infinite speed times a zero delta, also counts as
    // arrival instead of reaching the interpolation.
    if (!(_progress < 1.0f))
    {
        // The pull state is cleared before Grab(), so code that runs from it already sees
        // IsPulling() as false. The body is left kinematic for the grabber.
        attracted = false;
        _isInTransition = false;
        _progress = 0.0f;
        _currentMainGrip = nullptr;
        if (_handsGrabber != nullptr)
            _handsGrabber->Grab(*grip, _handType);
        return;
    }
    _progress = std::max(_progress, 0.0f);
    attracted = true;
    Engine::Vector3 gripPosition;
    Engine::Quaternion gripRotation;
    // Read again each step because the last one moved and scaled the pickup, and the grip with it.
    grip->GetGrabPointRight(gripPosition, gripRotation, *hand);
    Engine::Transform* anchor = _gripTransform.Get();
    if (anchor == nullptr)
        return;
    anchor->SetPositionAndRotation(gripPosition, gripRotation);
    Engine::Vector3 targetPosition;
    Engine::Quaternion targetRotation;
    VLM::Utilities::AlignTransformByAnchor(pickup->GetTransform(), *anchor, *hand, targetPosition, targetRotation);
    const float t = std::clamp(_progress, 0.0f, 1.0f);
    // The blend runs from the fixed start pose to a target worked out anew, so the pickup follows
    // a moving hand and still arrives on time. Halfway, t is 0.5 and it is midway between the
    // start and the hand's present place.
    pickup->GetTransform().SetPositionAndRotation(Engine::Lerp(_startPos, targetPosition, t),
                                                  Engine::Slerp(_startRot, targetRotation, t));
    // Scale goes from the scene size to the held size over the same t, so there is no jump in size
    // when the grabber takes it.
    pickup->GetTransform().SetLocalScale(Engine::Lerp(pickup->SceneScale(), Engine::Vector3(pickup->GrabScale()), t));
}

void HandAttractor::Serialize(Engine::Archive& archive)
{
    // The key strings name the stored fields and some differ from the members, such as
    // "buttonLayer" and "_TransitionSpeed"; renaming a member must not change its key. The button
    // search lengths are absent because Start() takes them from the configuration.
    archive.Field("_attractionType", _attractionType);
    archive.Field("_hand", _hand);
    archive.Field("_gripLayerMask", _gripLayerMask);
    archive.Field("buttonLayer", _buttonLayer);
    archive.Field("buttonLayerOnly", _buttonLayerOnly);
    archive.Field("_handType", _handType);
    archive.Field("_TransitionSpeed", _transitionSpeed);
    archive.Field("_SphereCastRadius", SphereCastRadius);
    archive.Field("_SphereCastDistance", SphereCastDistance);
    archive.Field("_isCheaperRaycast", _isCheaperRaycast);
    archive.Field("AttractionSound", AttractionSound);
}
