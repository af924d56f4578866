/*
 * Stops the drone for a time after a frost hit and fades a frozen look in and out. The first hit
 * goes through ActivateFrost, which halts the movement, swaps the body's material and registers
 * Tick; Tick counts down and calls DeactivateFrost, which gives the speed back and fades out. Both
 * directions share StartFade and its single tween, and the default material returns only when the
 * fade out has finished.
 */
#include "Police/Drones/DroneFrozenModule.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/HitReciever/HitParams.h"
#include "Player/HitReciever/HitRecieverBase.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DroneReferences.h"

#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(DroneFrozenModule)

namespace
{
// Length of the fade in either direction. It runs beside the frost timer and does not lengthen it.
constexpr float FadeSeconds = 1.0f;
} // namespace

void DroneFrozenModule::Construct(DroneReferences& droneReferences, DroneMovement& droneMovement,
                                  PersistentUpdateService* persistentUpdateService)
{
    _droneReferences = &droneReferences;
    _droneMovement = &droneMovement;
    _persistentUpdateService = persistentUpdateService;
}

void DroneFrozenModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_duration", _duration);
    archive.Field("_frozenMaterial", _frozenMaterialPath);
    archive.Field("_bodyRenderer", _bodyRenderer);
}

void DroneFrozenModule::InitializeModule()
{
    if (HitRecieverBase* receiver = _droneReferences != nullptr ? _droneReferences->HitReciever() : nullptr)
        _hitConnection = receiver->OnHit.Subscribe([this](HitParams hit) { OnHit(hit); });
    // Its own copy: the fade must not change the look of anything else that wears the material.
    if (!_frozenMaterialPath.Empty())
        if (std::shared_ptr<Engine::Material> authored =
                Engine::RenderWorld::Of(GetRuntime()).Assets().LoadMaterial(_frozenMaterialPath.Path))
            _frozenMaterial = std::make_shared<Engine::Material>(*authored);
    // Remembered before a freeze can replace it, since the thaw puts this material back.
    if (Engine::Renderer* renderer = _bodyRenderer.Get())
        _defaultMaterial = renderer->SharedMaterial();
}

void DroneFrozenModule::OnDestroy()
{
    _hitConnection.Reset();
    // The fade's completion callback uses this object, so the tween must not outlive it.
    _freezeAnim.Kill();
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
}

void DroneFrozenModule::OnHit(const HitParams& hit)
{
    if (hit.ImpactType != ImpactType::Frost)
        return;
    // A hit while frozen only refills the timer, without adding to it or restarting the fade. With
    // a duration of 5 seconds, a second hit at 3 seconds moves the thaw to 8.
    if (!_isFrozen)
        ActivateFrost();
    else
        _timer = _duration;
}

void DroneFrozenModule::ActivateFrost()
{
    _isFrozen = true;
    _timer = _duration;
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, _updateHandle, false);
    if (_droneMovement != nullptr)
        _droneMovement->SetSpeed(0.0f);
    // Swapped before the fade starts, because the fade changes a value of the frozen material and
    // would not show on the default one.
    if (Engine::Renderer* renderer = _bodyRenderer.Get(); renderer != nullptr && _frozenMaterial)
        renderer->SetSharedMaterial(_frozenMaterial);
    StartFade(-1.0f, 2.0f, false);
}

void DroneFrozenModule::Tick(float delta)
{
    _timer -= delta;
    if (_timer <= 0.0f)
        DeactivateFrost();
}

void DroneFrozenModule::DeactivateFrost()
{
    // Cleared at the start of the thaw, so a frost hit during the fade out counts as a new freeze
    // and not as a refill.
    _isFrozen = false;
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
    if (_droneMovement != nullptr)
        _droneMovement->ResetSpeed();
    // The freeze's fade in reverse; the last argument asks for the default material at its end.
    StartFade(2.0f, -1.0f, true);
}

void DroneFrozenModule::StartFade(float from, float to, bool restoreWhenDone)
{
    // A fade still running is killed first, so a thaw's end cannot put the default look over a new freeze.
    _freezeAnim.Kill();
    std::shared_ptr<Engine::Material> material = _frozenMaterial;
    // Without a frozen material the renderer was never changed, so there is nothing to fade or
    // restore; the drone still stops and starts again.
    if (!material)
        return;
    // The callback holds its own shared pointer, which keeps the material alive for as long as the
    // tween writes to it.
    _freezeAnim = GetRuntime().Tweens().Value(from, to, FadeSeconds,
                                              [material](float value) { material->SetFloat(FrozeLerpValue, value); });
    // Only the thaw restores the look; after a fade in, the frozen material has to stay on.
    if (restoreWhenDone)
        _freezeAnim.OnComplete(
            [this]
            {
                if (Engine::Renderer* renderer = _bodyRenderer.Get(); renderer != nullptr && _defaultMaterial)
                    renderer->SetSharedMaterial(_defaultMaterial);
            });
}
