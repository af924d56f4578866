/*
 * Switches the paint caster, nozzle button, particles and looping sound together, with
 * `_isPlayingEffects` recording whether the can sprays. Use sends a press each time, and a press
 * while already spraying falls through to the stop calls, which is what makes it a toggle. Start
 * and the release of the grip lead to the same stopped state.
 */
#include "Interactables/Graffiti/SprayCanLogic.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Pickup.h"
#include "Interactables/GenericPaintable/GenericPaintPhysicCast.h"

#include "engine/render/components/ParticleSystem.h"

BIRDTOWN_REGISTER_COMPONENT(SprayCanLogic)

void SprayCanLogic::Construct(Velmora::Audio::AudioManager* audioManager)
{
    _audioManager = audioManager;
}

void SprayCanLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_painter", _painter);
    archive.Field("_pickup", _pickup);
    archive.Field("_vfx", _vfx);
    archive.Field("_trigger", _trigger);
    archive.Field("_psssLoop", _psssLoop);
}

void SprayCanLogic::SetPainterOn(bool on)
{
    // The caster is touched only when its state differs, so repeated stops do not disable it
    // again.
    if (GenericPaintPhysicCast* painter = _painter.Get(); painter != nullptr && painter->IsEnabled() != on)
        painter->SetEnabled(on);
}

void SprayCanLogic::StopEffects()
{
    _isPlayingEffects = false;
    _trigger.UpdateLerp(0.0f);
    if (Engine::ParticleSystem* vfx = _vfx.Get())
        vfx->Stop(true);
    if (_audioManager != nullptr)
        _audioManager->StopLoopingSound(GetTransform());
}

void SprayCanLogic::Start()
{
    // Scene data may leave the caster on; the can starts idle whatever it says.
    SetPainterOn(false);
    StopEffects();
}

void SprayCanLogic::OnEnable()
{
    Pickup* pickup = _pickup.Get();
    GripBase* grip = pickup != nullptr ? pickup->MainGrip() : nullptr;
    // Subscribed on each enable and dropped on disable, so switching the component off and on
    // leaves one handler.
    if (grip != nullptr)
        _ungrabConnection = grip->OnUngrab.Subscribe([this](GripBase* g, bool left) { OnUngrab(g, left); });
}

void SprayCanLogic::OnDisable()
{
    _ungrabConnection.Reset();
}

void SprayCanLogic::ArticulateActivatorOnChangeState(bool pressed)
{
    if (pressed && !_isPlayingEffects)
    {
        // Set whichever parts are missing, so a can without particles or sound still toggles.
        _isPlayingEffects = true;
        _trigger.UpdateLerp(1.0f);
        if (Engine::ParticleSystem* vfx = _vfx.Get())
            vfx->Play(true);
        if (_audioManager != nullptr && _psssLoop)
            _audioManager->PlayLoopingSound(_psssLoop, GetTransform());
        SetPainterOn(true);
        return;
    }
    SetPainterOn(false);
    StopEffects();
}

void SprayCanLogic::OnUngrab(GripBase* /*grip*/, bool /*left*/)
{
    StopEffects();
    SetPainterOn(false);
    // Passes false, unlike Use, so letting go of an idle can never starts it.
    ArticulateActivatorOnChangeState(false);
}
