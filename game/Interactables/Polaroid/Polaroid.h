#pragma once
// The instant camera the bird carries in its paw. The attack input uses it: the first use renders the lens into
// a new photo texture, shows it on the camera's photo square, slides a card out over `_photoCardDuration` and
// reports what one sphere cast along the lens hit through OnObjectPhotographed; the use after the card is out
// hands the paw a loose card from PhotocardObjectPool bearing the photo, and the camera leaves the paw. Photos
// are kept on textures only. Main thread only.

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/Sound.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "GeneralTools/LerpableTransform/LerpableTransform.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "Player/Input/IPlayerInputFacade.h"
#include "QuestSystem/Tasks/IQuestPhotoCamera.h"
#include "Weapons/IUsableItem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/Tween.h"

#include <array>
#include <memory>

namespace Engine
{
class Camera;
class MeshRenderer;
class RenderTexture;
class Transform;
} // namespace Engine
class GripBase;
class Photocard;
class PhotocardObjectPool;
class Pickup;

class Polaroid final : public Engine::Behaviour, public IActivationHandler, public IUsableItem, public IQuestPhotoCamera
{
public:
    void Construct(PersistentUpdateService* persistentUpdateService, Velmora::Audio::AudioManager* audioManager,
                   IPlayerInputFacade* inputFacade, HandsGrabber* handsGrabber, ObjectPoolMaster* objectPoolMaster);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void OnDestroy() override;

    // Takes a photo, or hands over the card once it is out; nothing while the camera is not held or the card is
    // still sliding out.
    void Use() override { OnTrigger(); }
    void OnTrigger();

    void OnActivateObject() override { SetEnabled(true); }
    void OnDeactivateObject() override { SetEnabled(false); }
    void OnRigidbodyUpdated(ActivityRigidbody& /*newRigidbody*/) override {}

    Pickup* GetPickup() const { return _pickup.Get(); }
    Pickup* CameraPickup() const override { return _pickup.Get(); }
    Engine::Event<const Hits&>& PhotoHitsEvent() override { return OnObjectPhotographed; }
    bool IsBusy() const { return _isBusy; }
    bool PhotoReady() const { return _photoReady; }
    const std::shared_ptr<Engine::RenderTexture>& LiveTexture() const { return _renderTexture; }
    // The last photo while no card has taken it yet.
    const std::shared_ptr<Engine::RenderTexture>& PendingPhoto() const { return _photoTemp; }
    Photocard* LastPhotocard() const { return _photoCard.Get(); }

    // Raised after a photo whose cast hit something: the hit buffer, this photo's hits first and the entries
    // past them empty (no collider).
    Engine::Event<const Hits&> OnObjectPhotographed;

private:
    void MakePhoto();
    void OnGrabPhotocard();
    void MovePhotocardEnd();
    void OnAlphaUpdate(const Engine::Color& color);

    Engine::Ref<Pickup> _pickup;
    Engine::Ref<Engine::Camera> _camera;
    int _resolution = 0;
    int _resolutionPhoto = 0;
    Velmora::Audio::SoundPtr _photoSound;
    float _hapticForce = 0.5f;
    float _hapticDuration = 0.2f;
    Engine::Ref<Engine::Transform> _photoCardTransform;
    LerpableTransform _photoCardLerp;
    Engine::Ref<Engine::MeshRenderer> _photoSquare;
    float _photoCardDuration = 1.0f;
    Engine::Ref<GripBase> _photoCardGrip;
    PhotocardObjectPool* _photocardObjectPool = nullptr;
    float _alphaDuration = 1.0f;
    Engine::Ref<Engine::Transform> _spherecastPoint;
    float _spherecastRadius = 0.25f;
    float _spherecastMaxDistance = 100.0f;
    int _raycastMask = 0;
    Hits _raycastHits{};

    bool _isBusy = false;
    bool _photoReady = false;
    std::shared_ptr<Engine::RenderTexture> _renderTexture;
    std::shared_ptr<Engine::RenderTexture> _photoTemp;
    Engine::Ref<Engine::Transform> _transform;
    Engine::Ref<Photocard> _photoCard;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    HandsGrabber* _handsGrabber = nullptr;
    Engine::Tween _slide;
    Engine::Tween _fade;
};
