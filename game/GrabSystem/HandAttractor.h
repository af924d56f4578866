#pragma once
// Decides what the paw will take and brings it there. Each low-priority tick it casts along the main camera's
// view (or, cheaper, along its own aim) for a pickup (or, with none, a world button), outlines it and shows the
// HUD's info button over it; on the grab button it pulls the pickup into the paw, kinematic, over its starting
// distance at 2 m/s, and hands it to the grabber when it arrives. One for the right paw; the grabber moves it
// for flight and the ground. Main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "GrabSystem/HandType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Engine
{
class Camera;
}
namespace Velmora::Audio
{
class AudioManager;
class Sound;
} // namespace Velmora::Audio
class GripBase;
class HandsGrabber;
class IActionPrompt;
class IPlayerInputFacade;
class IWorldButton;
class PersistentUpdateService;
class Pickup;

class HandAttractor final : public Engine::Behaviour
{
public:
    enum class AttractionType
    {
        ClosetDistance = 0,
        DotProduct = 1,
    };
    static constexpr int MaxHits = 50;

    void Construct(HandsGrabber* handsGrabber, Velmora::Audio::AudioManager* audioManager,
                   IPlayerInputFacade* inputFacade, PersistentUpdateService* persistentUpdateService,
                   IActionPrompt* actionPrompt);

    int GripLayerMask() const { return _gripLayerMask; }
    Pickup* PickupHover() const { return _pickupHover.Get(); }
    bool IsHover() const { return _isHover; }
    IWorldButton* WorldButton() const { return _worldButtonOwner.Get() != nullptr ? _worldButton : nullptr; }
    bool IsPulling() const { return _isInTransition; }
    Pickup* PulledPickup() const { return _pickup.Get(); }
    // The world-button search as the remote configuration set it, checked and clamped.
    float ButtonSearchDistance() const { return _sphereCastButtonDistance; }
    float ButtonSearchRadius() const { return _sphereCastRadiusButton; }

    float SphereCastRadius = 0.25f;
    // Written by the grabber for the ground and flight.
    float SphereCastDistance = 5.0f;
    std::shared_ptr<const Velmora::Audio::Sound> AttractionSound;

    // One tick: search, mark and advance the pull (the tick service calls it at low priority).
    void Tick(float delta);
    // The grab button.
    void OnGrabRight();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    // The cheaper search: one cast along the attractor's own aim, falling back to the full search when what it
    // hits belongs to no pickup.
    void RaycastPickups(const Engine::Camera* camera);
    void RaycastPickupsAll(const Engine::Camera& camera);
    bool TryToFindOneButton(const Engine::Camera& camera, float radius);
    void AdvancePull(float delta);
    void AbandonPull();
    void ShowInfo(Engine::Transform& target);
    void HideInfo();

    AttractionType _attractionType = AttractionType::ClosetDistance;
    Engine::Ref<Engine::Transform> _hand;
    int _gripLayerMask = 0;
    int _buttonLayer = 0;
    int _buttonLayerOnly = 0;
    HandType _handType = HandType::Right;
    float _transitionSpeed = 2.0f;
    float _sphereCastRadiusButton = 0.1f;
    float _sphereCastButtonDistance = 5.0f;
    bool _isCheaperRaycast = false;

    Engine::Ref<Pickup> _pickupHover;
    bool _isHover = false;
    std::vector<Engine::Ref<Pickup>> _pickupList;
    Engine::Vector3 _startPos{0.0f};
    Engine::Quaternion _startRot{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Ref<Pickup> _pickup;
    bool _isInTransition = false;
    float _progress = 0.0f;
    float _speed = 0.0f;
    bool _wasKinematic = false;
    Engine::Ref<GripBase> _currentMainGrip;
    Engine::Ref<Engine::Transform> _gripTransform;
    std::array<Engine::RaycastHit, MaxHits> _hits;
    IWorldButton* _worldButton = nullptr;
    Engine::Ref<Engine::Behaviour> _worldButtonOwner;
    bool _infoShown = false;

    HandsGrabber* _handsGrabber = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    IPlayerInputFacade* _inputFacade = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    IActionPrompt* _actionPrompt = nullptr;
    std::optional<UpdateHandle> _updateHandle;
    Engine::ScopedConnection _grabConnection;
    bool _ticking = false;
};
