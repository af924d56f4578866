#pragma once
// Runs the tutorial course from the distance-check events: each course area carries a step index, and entering it
// unlocks that step's ability (flying, boosting, droppings), starts its guide and switches the video screens;
// leaving a guide's area sends the guide back. Falling into a respawn area puts the bird back through a short
// black fade (one respawn at a time); a checkpoint flashes the screen; the final zone saves "Tutorial". Scene
// component; main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

#include <string_view>
#include <vector>

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class FlyState;
class FlyingController;
class MoveTowardsScript;
class PoopController;
class SaveLoadService;
class SocketBase;
class Socketable;
class TutorialVideoController;
class Vignette;

namespace Velmora::Audio
{
class AudioManager;
}
namespace Velmora::VR::Locomotion::States
{
class PlayerTransformManipulator;
}

// One course area and its step index.
struct TutorialAreaIndex
{
    Engine::Ref<DistanceCheckArea> Area;
    int Index = 0;
    void Serialize(Engine::Archive& archive);
};

class TutorialSceneController final : public Engine::Behaviour
{
public:
    static constexpr std::string_view TutorialSaveKey = "Tutorial";
    static constexpr float GuideReturnDuration = 10.0f;
    static constexpr float RespawnFadeDuration = 0.5f;
    static constexpr float StartTeleportDelay = 0.5f;

    void Construct(DistanceCheckSystem* distanceCheckSystem, SaveLoadService* saveLoadService, Vignette* vignette,
                   Velmora::Audio::AudioManager* audioManager);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnAgentInArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveArea(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnSocketAttach(Socketable* socketable, bool force);
    Engine::Routine Respawn(bool isFlyRespawn);

    int CurrentScreenIndex() const { return _currentScreenIndex; }
    bool IsRespawning() const { return _isRespawning; }

private:
    const int* IndexOf(const DistanceCheckArea& area) const;
    void StartGuide(MoveTowardsScript* guide, Engine::Tween& returnTween);
    void StopGuide(MoveTowardsScript* guide, const Engine::Vector3& home, Engine::Tween& returnTween);

    Engine::Ref<Velmora::VR::Locomotion::States::PlayerTransformManipulator> _transformManipulator;
    Engine::Ref<Engine::Transform> _startPoint;
    int _currentScreenIndex = 0;
    Engine::Ref<FlyState> _flyState;
    int _takeOffAreaIndex = 2;
    Engine::Ref<MoveTowardsScript> _flyFollower;
    int _flyAreaIndex = 3;
    Engine::Vector3 _followingTutorialStartPosition{0.0f};
    Engine::Tween _followingTutorialReturnTween;
    Engine::Ref<DistanceCheckArea> _flyRespawnArea;
    Engine::Ref<Engine::Transform> _flyRespawnPosition;
    std::vector<Engine::Ref<SocketBase>> _sockets;
    int _attachedSocketables = 0;
    Velmora::Audio::SoundPtr _puzzleCompleteSound;
    Engine::Ref<FlyingController> _flyingController;
    Engine::Ref<MoveTowardsScript> _boostFollower;
    int _boostAreaIndex = 3;
    Engine::Vector3 _boostTutorialStartPosition{0.0f};
    Engine::Tween _boostTutorialReturnTween;
    Engine::Ref<DistanceCheckArea> _boostRespawnArea;
    Engine::Ref<Engine::Transform> _boostRespawnPosition;
    AreaZoneType _checkPointType;
    Engine::Color _vignetteColor{1.0f, 1.0f, 1.0f, 1.0f};
    int _poopPuzzleAreaIndex = 0;
    Engine::Ref<PoopController> _poopController;
    CheckAgentType _playerType;
    AreaZoneType _finalZoneType;
    Engine::Ref<TutorialVideoController> _tutorialVideoController;
    std::vector<TutorialAreaIndex> _dcAreaIndex;

    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    SaveLoadService* _saveLoadService = nullptr;
    Vignette* _vignette = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    std::vector<Engine::ScopedConnection> _connections;
    bool _isRespawning = false;
    Engine::Tween _respawnFade;
};
