/*
 * Turns each culling event into a registration with the voice-line manager or a withdrawal from
 * it. Leaving by distance and being switched off share one path, GoAway. Until Construct has
 * supplied both references, events and GoAway do nothing.
 */
#include "Actors/Scripts/Voicelines/ProximityModule.h"

#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ProximityModule)

void ProximityModule::Construct(ActorVoicelineManager* actorVoicelineManager, MouthOpener* mouthOpener)
{
    _actorVoicelineManager = actorVoicelineManager;
    _mouthOpener = mouthOpener;
}

void ProximityModule::Serialize(Engine::Archive& archive)
{
    archive.Field("colorCullingOcclude", colorCullingOcclude);
}

void ProximityModule::InitializeModule()
{
    if (ColorCullingOcclude* occlude = colorCullingOcclude.Get())
        _subscription = occlude->OnCullingStateChanged.Subscribe([this](const ColorCullingEvent& cullingEvent)
                                                                 { HandleCullingStateChanged(cullingEvent); });
}

void ProximityModule::OnDisable()
{
    // A pooled or switched-off actor is nobody the town can hear: it leaves the talkers' list at once.
    GoAway();
}

void ProximityModule::OnDestroy()
{
    // The subscription goes first, so no culling event can register the mouth again after the
    // removal below.
    _subscription.Reset();
    if (_actorVoicelineManager)
        _actorVoicelineManager->UnregisterMouthOpener(_mouthOpener.Get());
}

bool ProximityModule::CanSpeak() const
{
    // The mouth is dereferenced unchecked, so a caller must test it first, as
    // HandleCullingStateChanged does.
    return IsActiveAndEnabled() && _mouthOpener->IsActiveAndEnabled();
}

void ProximityModule::GoAway()
{
    if (!_actorVoicelineManager || !_mouthOpener)
        return;
    if (_mouthOpener->IsSpeaking())
        _mouthOpener->StopTalking();
    _actorVoicelineManager->UnregisterMouthOpener(_mouthOpener.Get());
}

void ProximityModule::HandleCullingStateChanged(const ColorCullingEvent& cullingEvent)
{
    if (!_actorVoicelineManager || !_mouthOpener)
        return;
    // Distance 2 withdraws the mouth, 1 registers it without a line, and 0 registers it and then
    // asks for an idle line.
    if (cullingEvent.currentDistance > 1 || !CanSpeak())
    {
        GoAway();
        return;
    }
    _actorVoicelineManager->RegisterMouthOpener(_mouthOpener.Get());
    if (cullingEvent.currentDistance == 0)
        _mouthOpener->TriggerIdleLine();
}
