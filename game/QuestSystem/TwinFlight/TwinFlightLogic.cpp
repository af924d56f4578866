/*
 * Runs two lines of action that StartFlight sets off together. In the bird's line, area events
 * reach OnAgentInArea, which advances _currentCheckpoint until CompleteFlight. In the partner's
 * line, the TakeOff routine hands over to UpdateFlyPartner on each tick, until StopFlyPartner
 * sends the pigeon home with tweens. Each line has its own end flag, _isComplete and
 * _partnerFlightComplete, and neither is ever cleared, so a component flies once.
 * ForceCompleteFlight ends both.
 */
#include "QuestSystem/TwinFlight/TwinFlightLogic.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "NPC/Splines/SplinePoint.h"
#include "QuestSystem/HintSystem/HintTargeter.h"
#include "QuestSystem/TwinFlight/PigeonLODLogic.h"
#include "Vignette/Vignette.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"
#include "platform/splines/SplineContainer.h"

BIRDTOWN_REGISTER_COMPONENT(TwinFlightLogic)

namespace
{
// Units per second, gained each second: at the default _positionlerpSpeed of 10 the partner
// reaches full speed after one second.
constexpr float TwinFlightAcceleration = 10.0f;
constexpr float TwinFlightCrossFade = 0.25f;

// Registering and removing both build their callback here, so that the removal names the same
// method on the same object as the registration.
AreaEventCallback TwinFlightCallback(TwinFlightLogic& logic)
{
    return AreaEventCallback::Bind<&TwinFlightLogic::OnAgentInArea>(logic);
}
} // namespace

void TwinFlightLogic::Construct(DistanceCheckSystem* distanceCheckSystem,
                                PersistentUpdateService* persistentUpdateService, Vignette* vignette,
                                Velmora::Audio::AudioManager* audioManager)
{
    _distanceCheckSystem = distanceCheckSystem;
    _persistentUpdateService = persistentUpdateService;
    _updateHandle = std::make_unique<UpdateHandle>(this);
    _vignette = vignette;
    _audioManager = audioManager;
}

void TwinFlightLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_hintTargeter", _hintTargeter);
    archive.Field("_completeSound", _completeSound);
    archive.Field("_checkpoints", _checkpoints);
    archive.Field("_playerType", _playerType);
    archive.Field("_areaType", _areaType);
    archive.Field("_pigeonLODLogic", _pigeonLODLogic);
    archive.Field("_splineContainer", _splineContainer);
    archive.Field("_animator", _animator);
    archive.Field("_rireSplinePoint", _rireSplinePoint);
    archive.Field("_rireTransform", _rireTransform);
    archive.Field("_positionlerpSpeed", _positionlerpSpeed);
    archive.Field("_rotationlerpSpeed", _rotationlerpSpeed);
    archive.Field("_objectsToToggleOnFlight", _objectsToToggleOnFlight);
    archive.Field("_checkpointCompleteFx", _checkpointCompleteFx);
    archive.Field("_vignetteColor", _vignetteColor);
}

void TwinFlightLogic::Awake()
{
    _takeOffHashName = Engine::Animator::StringToHash("TakeOff");
    _landingHashName = Engine::Animator::StringToHash("Landing");
    // The partner's starting pose is kept in an object of its own, because the partner moves away
    // from it; StopFlyPartner reads the way home from here.
    Engine::GameObject& home = GetScene().CreateGameObject("Twin Flight Partner Transform", &GetTransform());
    if (_rireTransform)
        home.GetTransform().SetPositionAndRotation(_rireTransform->GetPosition(), _rireTransform->GetRotation());
    _initialPartnerTransform = &home.GetTransform();
}

void TwinFlightLogic::OnDestroy()
{
    // The area event is registered only between StartFlight and CompleteFlight, so the two flags
    // tell whether there is still something to remove.
    if (_isFlightStarted && !_isComplete && _distanceCheckSystem != nullptr)
        _distanceCheckSystem->RemoveEventOnInArea(_playerType.Value, _areaType.Value,
                                                  static_cast<int>(AreaFunction::Any), TwinFlightCallback(*this));
    // The tick captures this and must not outlive the component.
    if (_isPartnerFlying && _persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    // The tweens belong to the runtime's manager, not to this component, so they are ended by
    // hand.
    _returnJump.Kill();
    _returnTurn.Kill();
    _landing.Kill();
}

void TwinFlightLogic::ShowCheckpoint(size_t index, bool shown)
{
    // An index past the end or an empty entry is passed over, so callers need no check:
    // StartFlight may ask for checkpoint 0 of an empty list.
    if (index < _checkpoints.size() && _checkpoints[index])
        _checkpoints[index]->GetGameObject().SetActive(shown);
}

void TwinFlightLogic::SetFlightObjects(bool shown)
{
    for (const Engine::Ref<Engine::GameObject>& object : _objectsToToggleOnFlight)
        if (object)
            object->SetActive(shown);
}

void TwinFlightLogic::StartFlight()
{
    // A flight completed before it began, through CompleteFlight or ForceCompleteFlight, can no
    // longer be started.
    if (_isFlightStarted || _isComplete)
        return;
    _isFlightStarted = true;
    if (_distanceCheckSystem != nullptr)
        _distanceCheckSystem->RegisterEventOnInArea(_playerType.Value, _areaType.Value,
                                                    static_cast<int>(AreaFunction::Any), TwinFlightCallback(*this));
    ShowCheckpoint(0, true);
    if (_hintTargeter)
        _hintTargeter->ToggleGunShopHint(false);
    StartFlyPartner();
}

void TwinFlightLogic::StartFlyPartner()
{
    // A second call during the take-off does nothing, and a partner already sent home does not
    // leave again.
    if (_partnerFlightComplete || _takeOffRoutine)
        return;
    _takeOffRoutine = StartRoutine(TakeOff());
}

Engine::Routine TwinFlightLogic::TakeOff()
{
    // Freezing the level of detail comes first: it shows the close look and turns the animator on,
    // which the cross-fade below needs.
    if (_pigeonLODLogic)
        _pigeonLODLogic->SetUpdating(false);
    if (_animator)
        _animator->CrossFade(_takeOffHashName, TwinFlightCrossFade, -1);
    Engine::WaitForSeconds wait{TakeOffDelay};
    co_await wait;
    // The partner was sent home during the take-off: it stays home, with nothing shown.
    if (_partnerFlightComplete)
        co_return;
    // With no point or spline the flight is still registered below. If the point itself is
    // missing, the first tick finds none and sends the partner home.
    if (SplinePoint* point = _rireSplinePoint.Get(); point != nullptr && _splineContainer)
    {
        point->Initialize(*_splineContainer, 0.0f, 0.0f);
        point->Activate();
    }
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float dt) { UpdateFlyPartner(dt); }, *_updateHandle, true);
    // From here on StopFlyPartner has a real flight to undo; before this it takes its short way
    // out.
    _isPartnerFlying = true;
    SetFlightObjects(true);
}

void TwinFlightLogic::UpdateFlyPartner(float deltaTime)
{
    if (_partnerFlightComplete)
        return;
    SplinePoint* point = _rireSplinePoint.Get();
    // Checked before the partner's transform, so the end of the spline closes the flight even when
    // there is no partner to move.
    if (point == nullptr || point->IsCompleted())
    {
        StopFlyPartner();
        return;
    }
    Engine::Transform* partner = _rireTransform.Get();
    if (partner == nullptr)
        return;
    // Despite their names, both lerp speeds are rates, not blend factors: units per second here,
    // degrees per second for the turn. At a tick of 0.02 s the speed grows by 0.2, so the first
    // tick moves the partner by 0.2 * 0.02 = 0.004 units, and a default turn is at most 2 degrees.
    _currentSpeed = Engine::Mathf::MoveTowards(_currentSpeed, _positionlerpSpeed, TwinFlightAcceleration * deltaTime);
    Engine::Vector3 goalPosition;
    Engine::Quaternion goalRotation;
    point->LastValidTransform(goalPosition, goalRotation);
    const Engine::Vector3 from = partner->GetPosition();
    const Engine::Vector3 offset = goalPosition - from;
    const float distance = glm::length(offset);
    const float step = _currentSpeed * deltaTime;
    // The partner chases the spline's point and is not pinned to it. When the rest of the way fits
    // into one step it lands exactly on the goal, which prevents overshooting; the second test
    // avoids dividing by a distance near zero.
    const Engine::Vector3 position =
        distance <= step || distance < 0.00001f ? goalPosition : from + offset / distance * step;
    const Engine::Quaternion rotation =
        Engine::RotateTowards(partner->GetRotation(), goalRotation, _rotationlerpSpeed * deltaTime);
    partner->SetPositionAndRotation(position, rotation);
}

void TwinFlightLogic::OnAgentInArea(DistanceCheckAgent& /*agent*/, DistanceCheckArea& area)
{
    // The registration covers a whole type of area, so other areas report here too. Only the
    // checkpoint whose turn it is counts: with index 1, entering checkpoint 0 or 2 changes
    // nothing. An empty list lets no entry through.
    if (_isComplete || _currentCheckpoint < 0 || _currentCheckpoint >= static_cast<int>(_checkpoints.size()) ||
        _checkpoints[static_cast<size_t>(_currentCheckpoint)].Get() != &area)
        return;
    if (Engine::ParticleSystem* fx = _checkpointCompleteFx.Get())
    {
        // One effect serves all checkpoints, so particles left from the last one are cleared
        // before it is moved one unit in front of the vignette's transform.
        fx->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        if (_vignette != nullptr)
        {
            const Engine::Transform& view = _vignette->GetTransform();
            fx->GetTransform().SetPositionAndRotation(view.GetPosition() + view.Forward(), view.GetRotation());
        }
        fx->Play(true);
    }
    if (_audioManager != nullptr && _completeSound)
        _audioManager->PlaySound(_completeSound, area.GetTransform().GetPosition());
    if (_vignette != nullptr)
    {
        _vignette->SetColor(_vignetteColor);
        _vignette->SetVisibility(FlashVisibility);
    }
    // Listeners are told before the index moves on, so CurrentCheckpointIndex() still gives the
    // checkpoint just entered. With three checkpoints, entering the last sends 2, then the index
    // becomes 3 and the flight completes.
    const int entered = _currentCheckpoint;
    ShowCheckpoint(static_cast<size_t>(entered), false);
    OnCheckpointComplete.Invoke(entered);
    ++_currentCheckpoint;
    if (_currentCheckpoint >= static_cast<int>(_checkpoints.size()))
        CompleteFlight();
    else
        ShowCheckpoint(static_cast<size_t>(_currentCheckpoint), true);
}

void TwinFlightLogic::CompleteFlight()
{
    if (_isComplete)
        return;
    // Set before the event below, so a listener that calls back in here returns at once.
    _isComplete = true;
    if (_isFlightStarted && _distanceCheckSystem != nullptr)
        _distanceCheckSystem->RemoveEventOnInArea(_playerType.Value, _areaType.Value,
                                                  static_cast<int>(AreaFunction::Any), TwinFlightCallback(*this));
    OnFlightComplete.Invoke();
    // All of them are hidden, not just the current one, since a forced end can come at any
    // checkpoint. The partner is left alone and flies on to the end of its spline.
    for (size_t i = 0; i < _checkpoints.size(); ++i)
        ShowCheckpoint(i, false);
    if (_hintTargeter)
        _hintTargeter->ToggleGunShopHint(true);
}

void TwinFlightLogic::ForceCompleteFlight()
{
    // Each call checks its own flag, so this also works when one of the two lines has already
    // ended or the flight never began.
    CompleteFlight();
    StopFlyPartner();
}

void TwinFlightLogic::StopFlyPartner()
{
    if (_partnerFlightComplete)
        return;
    // Raised first: it bars a new take-off, and makes a tick or a take-off that still runs return
    // without moving the partner.
    _partnerFlightComplete = true;
    // During the take-off delay this keeps the routine from registering the tick and showing the
    // flight objects later.
    if (_takeOffRoutine)
        StopRoutine(_takeOffRoutine);
    _takeOffRoutine = {};
    SetFlightObjects(false);
    if (!_isPartnerFlying)
    {
        // Never left home: let the level of detail take over again, and show nothing more.
        if (_pigeonLODLogic)
            _pigeonLODLogic->SetUpdating(true);
        return;
    }
    _isPartnerFlying = false;
    if (SplinePoint* point = _rireSplinePoint.Get())
        point->Deactivate();
    // The tick has to stop before the tweens start, or both would move the partner.
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    Engine::Transform* partner = _rireTransform.Get();
    Engine::Transform* home = _initialPartnerTransform.Get();
    if (partner == nullptr || home == nullptr)
        return;
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    // The tweens capture references and not this, and test them at each use, so a partner
    // destroyed on the way is simply no longer moved.
    Engine::Ref<Engine::Transform> target = partner;
    Engine::Ref<PigeonLODLogic> lod = _pigeonLODLogic;
    _returnJump = tweens
                      .Jump([target] { return target ? target->GetPosition() : Engine::Vector3(0.0f); },
                            [target](Engine::Vector3 p)
                            {
                                if (target)
                                    target->SetPosition(p);
                            },
                            home->GetPosition(), 1.0f, 1, ReturnDuration)
                      .SetEase(Engine::Ease::InSine)
                      .SetTarget(partner)
                      .OnComplete(
                          [lod]
                          {
                              // The level of detail stays frozen until the jump is over, so the
                              // pigeon is not swapped for its far look or culled on the way home.
                              if (lod)
                                  lod->SetUpdating(true);
                          });
    _returnTurn = tweens
                      .To([target] { return target ? target->GetRotation() : Engine::Quaternion(1, 0, 0, 0); },
                          [target](Engine::Quaternion q)
                          {
                              if (target)
                                  target->SetRotation(q);
                          },
                          home->GetRotation(), 1.0f)
                      .SetTarget(partner);
    Engine::Ref<Engine::Animator> animator = _animator;
    const int landing = _landingHashName;
    // Timed to overlap the jump: the landing starts at 1.5 s and its 0.25 s cross-fade is done at
    // 1.75 s, shortly before the 2 s jump ends. The turn is over after 1 s.
    _landing = tweens.DelayedCall(
        LandingDelay,
        [animator, landing]
        {
            if (animator)
                animator->CrossFade(landing, TwinFlightCrossFade, -1);
        },
        true);
}
