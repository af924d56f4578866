#pragma once
// Starts an actor's effects from the hits its imposter, body and head receivers report, by impact type:
// shocker, frost, the three balloon colours and the harpoon (whose second hit ends it). Ticks the running
// effects on the regular pass of the tick service only while one is listed, and drops a stopped effect on
// the next tick. Main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "Player/HitReciever/HitParams.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

class ActorEffect;
class FreezeEffect;
class HarpoonEffect;
class PersistentUpdateService;
class ShockerEffect;

namespace Velmora::Actors
{
class BodyReferencesModule;
}

class EffectsModule final : public Velmora::Actors::ActorModuleOf<EffectsModule>
{
public:
    void Construct(PersistentUpdateService& persistentUpdateService,
                   Velmora::Actors::BodyReferencesModule& bodyReferences);
    void InitializeModule() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnHit(const HitParams& hit);
    void CreateUpdate();
    void RemoveUpdate();
    // One tick of `deltaTime` game seconds.
    void Tick(float deltaTime);

    bool HasUpdate() const { return _hasUpdate; }
    // The effects started and not yet dropped, each once.
    std::vector<Engine::Ref<ActorEffect>> ActiveEffects;
    // Whether no effect is listed; an effect just stopped stays listed until the next tick.
    bool HasNoActiveEffects() const { return ActiveEffects.empty(); }

private:
    void TryStartEffect(ActorEffect* effect, const HitParams& hit);
    bool IsListed(const ActorEffect* effect) const;

    Engine::Ref<ShockerEffect> _shockerEffect;
    Engine::Ref<FreezeEffect> _freezeEffect;
    // The balloon effect lives with the balloons it ties, a floor above the actors.
    Engine::Ref<ActorEffect> _balloonEffect;
    Engine::Ref<HarpoonEffect> _harpoonEffect;
    bool _hasUpdate = false;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    std::vector<Engine::ScopedConnection> _hitConnections;
};
