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

void ProximityModule::OnDestroy()
{
    _subscription.Reset();
    if (_actorVoicelineManager)
        _actorVoicelineManager->UnregisterMouthOpener(_mouthOpener);
}

void ProximityModule::HandleCullingStateChanged(const ColorCullingEvent& cullingEvent)
{
    if (!_actorVoicelineManager || _mouthOpener == nullptr)
        return;
    if (cullingEvent.currentDistance > 1)
    {
        if (_mouthOpener->IsSpeaking())
            _mouthOpener->StopTalking();
        _actorVoicelineManager->UnregisterMouthOpener(_mouthOpener);
        return;
    }
    _actorVoicelineManager->RegisterMouthOpener(_mouthOpener);
    if (cullingEvent.currentDistance == 0)
        _mouthOpener->TriggerIdleLine();
}
