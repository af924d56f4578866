#pragma once
// Keeps an actor's mouth known to the voice-line manager while the actor is near: registered in distance
// bands 0 and 1 (chattering on entering band 0), silenced and unregistered beyond and while the actor is
// switched off (pooled). Driven by the actor's occludee culling events; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class ActorVoicelineManager;
class ColorCullingOcclude;
class MouthOpener;
struct ColorCullingEvent;

class ProximityModule final : public Velmora::Actors::ActorModuleOf<ProximityModule>
{
public:
    void Construct(ActorVoicelineManager* actorVoicelineManager, MouthOpener* mouthOpener);
    void InitializeModule() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void HandleCullingStateChanged(const ColorCullingEvent& cullingEvent);

private:
    // Whether this module and the mouth are switched on, so the mouth may be heard.
    bool CanSpeak() const;
    // Silences the mouth and takes it off the manager's list.
    void GoAway();

    Engine::Ref<ColorCullingOcclude> colorCullingOcclude;
    // A Ref: the scene's manager may go before the actor when the scene closes.
    Engine::Ref<ActorVoicelineManager> _actorVoicelineManager;
    Engine::Ref<MouthOpener> _mouthOpener;
    Engine::ScopedConnection _subscription;
};
