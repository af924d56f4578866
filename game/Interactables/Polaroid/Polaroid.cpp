/*
 * Runs a cycle with two flags: idle, busy while the card slides out, then ready until the card is
 * taken. OnTrigger picks the step: MakePhoto renders the photo, casts the sphere and starts the
 * tweens, MovePhotocardEnd turns busy into ready, and OnGrabPhotocard moves the photo onto a
 * pooled card and returns to idle. The photo texture in _photoTemp is shared by pointer between
 * the camera, its square and the card, so it lives as long as one of them holds it.
 */
#include "Interactables/Polaroid/Polaroid.h"

#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/Polaroid/Photocard.h"
#include "Interactables/Polaroid/PhotocardObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(Polaroid)

void Polaroid::Construct(PersistentUpdateService* /*persistentUpdateService*/,
                         Velmora::Audio::AudioManager* audioManager, IPlayerInputFacade* /*inputFacade*/,
                         HandsGrabber* handsGrabber, ObjectPoolMaster* objectPoolMaster)
{
    // Any of these may be null; the places that use them check first, so a camera without audio,
    // grabber or pool still takes photos.
    _audioManager = audioManager;
    _handsGrabber = handsGrabber;
    _photocardObjectPool = objectPoolMaster != nullptr ? objectPoolMaster->TryGetPool<PhotocardObjectPool>() : nullptr;
}

void Polaroid::Serialize(Engine::Archive& archive)
{
    // Only settings and scene references are archived. The busy and ready flags and the photo
    // itself are not, so a loaded camera starts idle.
    archive.Field("_pickup", _pickup);
    archive.Field("_camera", _camera);
    archive.Field("_resolution", _resolution);
    archive.Field("_resolutionPhoto", _resolutionPhoto);
    archive.Field("_photoSound", _photoSound);
    archive.Field("_hapticForce", _hapticForce);
    archive.Field("_hapticDuration", _hapticDuration);
    archive.Field("_photoCardTransform", _photoCardTransform);
    archive.Field("_photoCardLerp", _photoCardLerp);
    archive.Field("_photoSquare", _photoSquare);
    archive.Field("_photoCardDuration", _photoCardDuration);
    archive.Field("_photoCardGrip", _photoCardGrip);
    archive.Field("_alphaDuration", _alphaDuration);
    archive.Field("_spherecastPoint", _spherecastPoint);
    archive.Field("_spherecastRadius", _spherecastRadius);
    archive.Field("_spherecastMaxDistance", _spherecastMaxDistance);
    archive.Field("_raycastMask", _raycastMask);
}

void Polaroid::Awake()
{
    // With a resolution of 0 or less no live texture is made, and the camera's target is then set
    // to null, here and after each photo.
    if (_resolution > 0)
        _renderTexture = std::make_shared<Engine::RenderTexture>(_resolution, _resolution, 16,
                                                                 Engine::TextureFormat::RGBA32, "PolaroidLive");
    if (Engine::Camera* lens = _camera.Get())
        lens->SetTargetTexture(_renderTexture);
    _transform = &GetTransform();
    // This grip belongs to the card shown in the camera. It stays off until MovePhotocardEnd, so
    // nobody can grab the card before it is out.
    if (GripBase* cardGrip = _photoCardGrip.Get())
        cardGrip->GetGameObject().SetActive(false);
}

void Polaroid::OnDestroy()
{
    // The tween callbacks write to this object's members, so they stop before anything is let go.
    _slide.Kill();
    _fade.Kill();
    if (Engine::Camera* lens = _camera.Get())
        lens->SetTargetTexture(nullptr);
    // The live texture is the camera's alone; a photo no card took goes with it.
    _renderTexture.reset();
    _photoTemp.reset();
}

void Polaroid::OnTrigger()
{
    Pickup* pickup = _pickup.Get();
    GripBase* grip = pickup != nullptr ? pickup->MainGrip() : nullptr;
    if (grip == nullptr || !grip->IsGrabbed())
        return;
    // While the card slides out _photoReady is still false, so without this check a second use
    // would fall through to MakePhoto and replace the photo halfway.
    if (_isBusy)
        return;
    if (_photoReady)
        OnGrabPhotocard();
    else
        MakePhoto();
}

// Takes one photo and starts the slide that ends the busy state. A _resolutionPhoto of 0 or less
// still gives a texture of 1 by 1 pixel.
void Polaroid::MakePhoto()
{
    // _hapticForce and _hapticDuration are for paws with a motor; the bird's touch controls have none.
    if (_audioManager != nullptr && _photoSound)
        _audioManager->PlaySound(_photoSound, _transform.Get()->GetPosition());

    // The previous photo goes when neither a card nor the square shows it any more.
    _photoTemp = std::make_shared<Engine::RenderTexture>(std::max(_resolutionPhoto, 1), std::max(_resolutionPhoto, 1),
                                                         24, Engine::TextureFormat::SRGBA32, "PolaroidPhoto");
    if (Engine::Camera* lens = _camera.Get())
    {
        // The lens is pointed at the photo for one explicit render, then back at the live texture.
        // Left on the photo, later camera frames would draw over the picture.
        lens->SetTargetTexture(_photoTemp);
        lens->Render();
        lens->SetTargetTexture(_renderTexture);
    }
    std::shared_ptr<Engine::Material> square;
    if (Engine::MeshRenderer* renderer = _photoSquare.Get())
        square = renderer->GetMaterial();
    if (square)
        square->SetTexture("_BaseMap", _photoTemp);
    // Set before the hits are reported: a listener that calls Use from the event is turned away at
    // the busy check instead of starting a second photo.
    _isBusy = true;

    // Entries an earlier photo left past this one's hits are cleared, so listeners see this photo's alone.
    _raycastHits.fill(Engine::RaycastHit{});
    if (Engine::Transform* point = _spherecastPoint.Get())
    {
        const int count = Engine::Physics::SphereCastNonAlloc(
            *this, point->GetPosition(), _spherecastRadius, point->Forward(), _raycastHits, _spherecastMaxDistance,
            {_raycastMask, Engine::QueryTriggerInteraction::UseGlobal});
        // A photo that hits nothing raises no event, so listeners cannot count photos by it.
        if (count > 0)
            OnObjectPhotographed.Invoke(_raycastHits);
    }

    Engine::TweenManager& tweens = GetRuntime().Tweens();
    _slide.Kill();
    // The lerp runs from 0 (card in) to 1 (card out), and its completion is the only way out of
    // the busy state. The link to the life token ends the tween with this object.
    _slide = tweens.Value(0.0f, 1.0f, _photoCardDuration, [this](float value) { _photoCardLerp.UpdateLerp(value); })
                 .OnComplete([this] { MovePhotocardEnd(); })
                 .SetLink(LifeToken());
    // The fade can outlast the slide. With _alphaDuration 3 and _photoCardDuration 1, a card taken
    // and a new photo made after 2 seconds find the old fade still running, and both would write
    // the same colour.
    _fade.Kill();
    // The alpha of _BaseColor goes from 1 to 0 over white, whatever colour the last fade left
    // behind. Without a square there is nothing to fade, and the slide still runs.
    if (square)
        _fade = tweens
                    .FromTo([square] { return square->GetColor("_BaseColor"); },
                            [this](Engine::Color color) { OnAlphaUpdate(color); }, Engine::Color(1, 1, 1, 1),
                            Engine::Color(1, 1, 1, 0), _alphaDuration)
                    .SetLink(LifeToken());
}

void Polaroid::MovePhotocardEnd()
{
    _isBusy = false;
    _photoReady = true;
    if (GripBase* cardGrip = _photoCardGrip.Get())
        cardGrip->GetGameObject().SetActive(true);
}

void Polaroid::OnAlphaUpdate(const Engine::Color& color)
{
    // Looked up again at each step, so a square that disappears during the fade is simply skipped.
    if (Engine::MeshRenderer* renderer = _photoSquare.Get())
        if (std::shared_ptr<Engine::Material> material = renderer->GetMaterial())
            material->SetColor("_BaseColor", color);
}

void Polaroid::OnGrabPhotocard()
{
    if (!_photoReady)
        return;
    Photocard* card = _photocardObjectPool != nullptr ? _photocardObjectPool->GetPhotocard() : nullptr;
    if (card == nullptr || card->Grip() == nullptr)
    {
        // Without cards the photo stays in the camera, ready, and the camera stays in the paw.
        Engine::Log::Warning("[Polaroid] No photo card to hand over: the scene's pools hold none");
        // No state has changed yet, so _photoReady stays true and the next use asks the pool again
        // with the same photo.
        return;
    }
    _photoCard = card;
    // Posed before the grab, so the loose card starts where the camera showed its own.
    if (Engine::Transform* pose = _photoCardTransform.Get())
        card->GetTransform().SetPositionAndRotation(pose->GetPosition(), pose->GetRotation());
    card->SetupPhoto(_photoTemp);

    // The card goes into the paw that holds the camera.
    GripBase* cameraGrip = _pickup.Get()->MainGrip();
    // Read before the drops below, because a released grip no longer tells which paw held it. A
    // camera held on both sides counts as left.
    const HandType hand = cameraGrip->IsGrabbedLeft()    ? HandType::Left
                          : cameraGrip->IsGrabbedRight() ? HandType::Right
                                                         : HandType::None;
    // The camera must be out of the paw before Grab puts the card into it.
    if (_handsGrabber != nullptr)
        _handsGrabber->Drop(true, true);
    // The grabber lets go of the right paw's grip only; a camera held on the left is let go of here.
    if (cameraGrip->IsGrabbedLeft())
        cameraGrip->DropLeft();
    if (_handsGrabber != nullptr)
        _handsGrabber->Grab(*card->Grip(), hand);

    // Back to idle. The card holds its own share of the texture, so this reset does not destroy
    // the photo; the lerp at 0 draws the camera's card in again for the next one.
    _photoTemp.reset();
    _photoCardLerp.UpdateLerp(0.0f);
    _photoReady = false;
    if (GripBase* cardGrip = _photoCardGrip.Get())
        cardGrip->GetGameObject().SetActive(false);
}
