#pragma once
// The hub, an enclosed place of the town with curtains at its way in: it wakes (its objects on, the curtains
// opening) when the player comes into its activation area and sleeps (the curtains closing, then its objects off)
// when the player leaves that area from outside; a wanted player inside gets the curtains closed behind them. The
// player's position arrives as the distance-check system's enter and leave events. Scene component; main thread.

#include "GameSystems/AudioManager/Sound.h"
#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace Engine
{
class Collider;
class GameObject;
class SkinnedMeshRenderer;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class IWantedLevelSource;

class HubLogic final : public Engine::Behaviour
{
public:
    void Construct(DistanceCheckSystem* distanceCheckSystem, Velmora::Audio::AudioManager* audioManager,
                   IWantedLevelSource* wantedSystem);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnAgentInHubZone(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveHubZone(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentInActivationZone(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void OnAgentLeaveActivationZone(DistanceCheckAgent& agent, DistanceCheckArea& area);

    void Wake();
    void Sleep();
    void OpenCurtains();
    // The completion runs once the curtains are shut; at once when they already are.
    void CloseCurtains(std::function<void()> onClosed = {});

    bool IsActive() const { return _isActive; }
    bool IsCurtainOpened() const { return _isCurtainOpened; }
    bool IsInsideHub() const { return _isInsideHub; }
    // The opening's blend-shape weight: 0 closed, 100 open.
    float CurtainWeight() const { return _curtainWeight; }

private:
    void SetCurtainWeight(float weight);
    void SetObjectsActive(bool active);

    bool _isActive = false;
    AreaZoneType _hubActivationZone;
    AreaZoneType _hubZone;
    CheckAgentType _playerAgentType;
    std::vector<Engine::Ref<Engine::GameObject>> _hubObjects;
    Engine::Ref<Engine::SkinnedMeshRenderer> _curtainsSkinned;
    Engine::Ref<Engine::GameObject> _curtainsClosed;
    // Seconds of one opening or closing.
    float _curtainsAnimDuration = 0.5f;
    Engine::Ref<Engine::Collider> _curtainsCollider;
    Engine::Tween _curtainsTween;
    // Run when the running closing completes.
    std::function<void()> _onClosed;
    bool _isCurtainOpened = false;
    Velmora::Audio::SoundPtr _curtainsOpenSFX;
    Velmora::Audio::SoundPtr _curtainsCloseSFX;
    bool _isInsideHub = false;
    float _curtainWeight = 0.0f;

    DistanceCheckSystem* _distanceCheckSystem = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    IWantedLevelSource* _wantedSystem = nullptr;
    AreaEventCallback _inHub;
    AreaEventCallback _leaveHub;
    AreaEventCallback _inActivation;
    AreaEventCallback _leaveActivation;
};
