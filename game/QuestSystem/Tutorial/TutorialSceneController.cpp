/*
 * Turns area events into course progress: Awake locks flying, boosting and droppings and
 * subscribes to the distance checks and sockets, and OnAgentInArea looks up the area's step index
 * to release what belongs to it. _currentScreenIndex holds the furthest step reached and decides
 * whether a guide still starts. Each guide has a return tween that must not run while the guide
 * flies, which StartGuide and StopGuide ensure between them. Respawn is a coroutine guarded by
 * _isRespawning, and the connections and tweens are released in OnDestroy.
 */
#include "QuestSystem/Tutorial/TutorialSceneController.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/SaveLoadService/SaveLoadService.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "Player/FlyPrototype/FlyingController.h"
#include "Player/LocomotionSystem/States/FlyState.h"
#include "Player/LocomotionSystem/States/PlayerTransformManipulator.h"
#include "Player/Poop/PoopController.h"
#include "QuestSystem/Tutorial/MoveTowardsScript.h"
#include "QuestSystem/Tutorial/TutorialVideoController.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Vignette/Vignette.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(TutorialSceneController)

void TutorialAreaIndex::Serialize(Engine::Archive& archive)
{
    archive.Field("Area", Area);
    archive.Field("Index", Index);
}

// Must run before Awake, which subscribes to the distance checks. The pointers are borrowed, and
// each is tested for null before use, so a missing service only disables its own part.
void TutorialSceneController::Construct(DistanceCheckSystem* distanceCheckSystem, SaveLoadService* saveLoadService,
                                        Vignette* vignette, Velmora::Audio::AudioManager* audioManager)
{
    _distanceCheckSystem = distanceCheckSystem;
    _saveLoadService = saveLoadService;
    _vignette = vignette;
    _audioManager = audioManager;
}

void TutorialSceneController::Serialize(Engine::Archive& archive)
{
    archive.Field("_transformManipulator", _transformManipulator);
    archive.Field("_startPoint", _startPoint);
    archive.Field("_flyState", _flyState);
    archive.Field("_takeOffAreaIndex", _takeOffAreaIndex);
    archive.Field("_flyFollower", _flyFollower);
    archive.Field("_flyAreaIndex", _flyAreaIndex);
    archive.Field("_flyRespawnArea", _flyRespawnArea);
    archive.Field("_flyRespawnPosition", _flyRespawnPosition);
    archive.Field("_sockets", _sockets);
    archive.Field("_puzzleCompleteSound", _puzzleCompleteSound);
    archive.Field("_flyingController", _flyingController);
    archive.Field("_boostFollower", _boostFollower);
    archive.Field("_boostAreaIndex", _boostAreaIndex);
    archive.Field("_boostRespawnArea", _boostRespawnArea);
    archive.Field("_boostRespawnPosition", _boostRespawnPosition);
    archive.Field("_checkPointType", _checkPointType);
    archive.Field("_vignetteColor", _vignetteColor);
    archive.Field("_poopPuzzleAreaIndex", _poopPuzzleAreaIndex);
    archive.Field("_poopController", _poopController);
    archive.Field("_playerType", _playerType);
    archive.Field("_finalZoneType", _finalZoneType);
    archive.Field("_tutorialVideoController", _tutorialVideoController);
    archive.Field("_dcAreaIndex", _dcAreaIndex);
}

namespace
{
// The bird comes from its template, whose parts a scene cannot reference: found in the scene when left empty.
template <typename T> void TutorialFindIfEmpty(Engine::Scene& scene, Engine::Ref<T>& ref)
{
    // A reference set in the scene wins; otherwise the first object found is taken. If none exists
    // the reference stays empty, which is why the users below test it.
    if (ref)
        return;
    std::vector<T*> found = scene.FindObjectsOfType<T>(true);
    if (!found.empty())
        ref = found.front();
}
} // namespace

void TutorialSceneController::Awake()
{
    // The lookups come first because the rest of Awake acts on the references they fill.
    TutorialFindIfEmpty(GetScene(), _flyState);
    TutorialFindIfEmpty(GetScene(), _flyingController);
    TutorialFindIfEmpty(GetScene(), _poopController);
    TutorialFindIfEmpty(GetScene(), _transformManipulator);
    // The course starts on foot: the take-off step unblocks flying.
    if (_flyState)
        _flyState->SetBlockFlying(true);
    if (_distanceCheckSystem != nullptr)
    {
        // The callbacks capture this controller, so their connections are kept and dropped in
        // OnDestroy.
        _connections.emplace_back(_distanceCheckSystem->OnAgentInArea.Subscribe(
            [this](DistanceCheckAgent& agent, DistanceCheckArea& area) { OnAgentInArea(agent, area); }));
        _connections.emplace_back(_distanceCheckSystem->OnAgentLeaveArea.Subscribe(
            [this](DistanceCheckAgent& agent, DistanceCheckArea& area) { OnAgentLeaveArea(agent, area); }));
    }
    for (const Engine::Ref<SocketBase>& socket : _sockets)
        if (socket)
            _connections.emplace_back(socket->Attached.Subscribe([this](Socketable* socketable, bool force)
                                                                 { OnSocketAttach(socketable, force); }));
    // The guides' home positions are recorded before the course can move them; StopGuide sends
    // them back to these points.
    if (_flyFollower)
        _followingTutorialStartPosition = _flyFollower->GetTransform().GetPosition();
    if (_boostFollower)
        _boostTutorialStartPosition = _boostFollower->GetTransform().GetPosition();
    // Droppings and boosting stay locked until the player enters the area that carries their step
    // index.
    if (_poopController)
        _poopController->SetEnabled(false);
    if (_flyingController)
        _flyingController->CanBoost = false;
}

void TutorialSceneController::Start()
{
    if (_transformManipulator && _startPoint)
        _transformManipulator->TeleportTo(_startPoint.Get(), StartTeleportDelay, false, false, RespawnFadeDuration);
}

void TutorialSceneController::OnDestroy()
{
    _connections.clear();
    _followingTutorialReturnTween.Kill();
    _boostTutorialReturnTween.Kill();
    _respawnFade.Kill();
}

// Returns a pointer so that null can mean "not a course area", since 0 is a valid index. The first
// matching entry wins, and the pointer is good only while _dcAreaIndex is unchanged.
const int* TutorialSceneController::IndexOf(const DistanceCheckArea& area) const
{
    for (const TutorialAreaIndex& entry : _dcAreaIndex)
        if (entry.Area.Get() == &area)
            return &entry.Index;
    return nullptr;
}

void TutorialSceneController::StartGuide(MoveTowardsScript* guide, Engine::Tween& returnTween)
{
    if (guide == nullptr)
        return;
    // A guide still on its way home is released first, otherwise the tween and the guide would
    // both write its position.
    if (returnTween.IsPlaying())
        returnTween.Kill();
    guide->SetEnabled(true);
}

void TutorialSceneController::StopGuide(MoveTowardsScript* guide, const Engine::Vector3& home,
                                        Engine::Tween& returnTween)
{
    // A guide that was never started, or has already been sent back, is left alone, so leaving
    // again does not restart the return.
    if (guide == nullptr || !guide->IsEnabled())
        return;
    guide->SetEnabled(false);
    returnTween.Kill();
    Engine::Ref<Engine::Transform> target = &guide->GetTransform();
    // The return takes the same 10 seconds whatever the distance, starting from wherever the guide
    // was stopped.
    returnTween = GetRuntime()
                      .Tweens()
                      .To([target] { return target ? target->GetPosition() : Engine::Vector3(0.0f); },
                          [target](Engine::Vector3 p)
                          {
                              if (target)
                                  target->SetPosition(p);
                          },
                          home, GuideReturnDuration)
                      .SetTarget(&guide->GetTransform());
}

void TutorialSceneController::OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (!(agent.agentType == _playerType))
        return;
    // Zone types are checked apart from the step index, so a checkpoint or final zone works
    // without an entry in _dcAreaIndex. Each entry into the final zone saves again.
    if (area.AreaZoneType == _checkPointType && _vignette != nullptr)
    {
        _vignette->SetColor(_vignetteColor);
        _vignette->SetVisibility(0.25f);
    }
    if (area.AreaZoneType == _finalZoneType && _saveLoadService != nullptr)
        _saveLoadService->Save(TutorialSaveKey, true);
    if (const int* found = IndexOf(area))
    {
        const int i = *found;
        // Separate tests rather than a chain let one index serve several steps: with the defaults,
        // both the fly and boost index are 3, so entering area 3 starts both guides.
        if (i == _takeOffAreaIndex && _flyState)
            _flyState->SetBlockFlying(false);
        // The guide starts only if the player has not gone beyond this step. After step 5,
        // returning to area 3 starts no guide, while re-entering area 3 with 3 as the furthest
        // step does.
        if (i == _flyAreaIndex && i >= _currentScreenIndex)
            StartGuide(_flyFollower.Get(), _followingTutorialReturnTween);
        if (i == _boostAreaIndex)
        {
            // The ability is released regardless of progress; only the guide below depends on it.
            if (_flyingController)
                _flyingController->CanBoost = true;
            if (i >= _currentScreenIndex)
                StartGuide(_boostFollower.Get(), _boostTutorialReturnTween);
        }
        if (i == _poopPuzzleAreaIndex && _poopController)
            _poopController->SetEnabled(true);
        // The screen follows the area just entered, but the stored index never drops: going from
        // area 3 back to area 2 shows screen 2 and keeps 3.
        if (_tutorialVideoController)
            _tutorialVideoController->SetActiveScreen(i);
        _currentScreenIndex = std::max(_currentScreenIndex, i);
    }
    // Respawn areas are recognised by identity and need no step index; an unset reference is null
    // and matches no area.
    if (&area == _flyRespawnArea.Get())
        StartRoutine(Respawn(true));
    if (&area == _boostRespawnArea.Get())
        StartRoutine(Respawn(false));
}

void TutorialSceneController::OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (!(agent.agentType == _playerType))
        return;
    const int* found = IndexOf(area);
    if (found == nullptr)
        return;
    // Leaving only sends the guides home; abilities already unlocked stay unlocked.
    if (*found == _flyAreaIndex)
        StopGuide(_flyFollower.Get(), _followingTutorialStartPosition, _followingTutorialReturnTween);
    if (*found == _boostAreaIndex)
        StopGuide(_boostFollower.Get(), _boostTutorialStartPosition, _boostTutorialReturnTween);
}

void TutorialSceneController::OnSocketAttach(Socketable* /*socketable*/, bool /*force*/)
{
    ++_attachedSocketables;
    // The equality lets the sound play once, on the attach that brings the count to the number of
    // sockets: with three sockets, the third plays it and a fourth attach does not. It is heard at
    // the first socket's position.
    if (_attachedSocketables == static_cast<int>(_sockets.size()) && _audioManager != nullptr && _puzzleCompleteSound &&
        !_sockets.empty() && _sockets.front())
        _audioManager->PlaySound(_puzzleCompleteSound, _sockets.front()->GetTransform().GetPosition());
}

// Runs over several frames: block flying, fade to black, teleport, wait for the teleport to end,
// let one more frame pass, then release the vignette and flying. A missing vignette, manipulator
// or point skips its stage but still reaches the release at the end.
Engine::Routine TutorialSceneController::Respawn(bool isFlyRespawn)
{
    // A second fall during the fade would start a second teleport and unblock flying too early.
    if (_isRespawning)
        co_return;
    _isRespawning = true;
    if (_flyState)
        _flyState->SetBlockFlying(true);
    if (_vignette != nullptr)
    {
        // Held until the teleport is over, so the vignette does not clear while the bird is being
        // moved.
        _vignette->SetCanFadeOut(false);
        _vignette->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        Vignette* vignette = _vignette;
        // Kept in a member so that OnDestroy can kill a fade in progress.
        _respawnFade = GetRuntime().Tweens().Value(0.0f, 1.0f, RespawnFadeDuration,
                                                   [vignette](float v) { vignette->SetVisibility(v); });
        // The wait holds its own copy of the tween handle and watches IsActive instead of counting
        // seconds.
        Engine::Tween fade = _respawnFade;
        auto faded = Engine::WaitUntil{[fade] { return !fade.IsActive(); }};
        co_await faded;
    }
    Engine::Transform* point = isFlyRespawn ? _flyRespawnPosition.Get() : _boostRespawnPosition.Get();
    if (_transformManipulator && point != nullptr)
    {
        _transformManipulator->TeleportTo(point, 0.0f, false, false, RespawnFadeDuration);
        Engine::Ref<Velmora::VR::Locomotion::States::PlayerTransformManipulator> manipulator = _transformManipulator;
        // An empty manipulator also ends the wait, so the routine does not hang if it disappears
        // during the teleport.
        auto moved = Engine::WaitUntil{[manipulator] { return !manipulator || !manipulator->IsTeleporting(); }};
        co_await moved;
    }
    Engine::WaitForNextFrame frame;
    co_await frame;
    if (_vignette != nullptr)
        _vignette->SetCanFadeOut(true);
    if (_flyState)
        _flyState->SetBlockFlying(false);
    // Cleared last, so a respawn requested at any earlier stage is ignored.
    _isRespawning = false;
}
