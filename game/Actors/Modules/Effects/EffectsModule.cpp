/*
 * Routes hits to effects and drives them until they end. The connections made in InitializeModule
 * call OnHit, which picks an effect by impact type; TryStartEffect starts it, lists it in
 * ActiveEffects and asks for an update. Tick advances the listed effects, drops those that are
 * gone or inactive, and unregisters once the list is empty. _hasUpdate keeps registering and
 * removing paired, so CreateUpdate and RemoveUpdate may be called repeatedly.
 */
#include "Actors/Modules/Effects/EffectsModule.h"

#include "Actors/Modules/Effects/ActorEffect.h"
#include "Actors/Modules/Effects/FreezeEffect.h"
#include "Actors/Modules/Effects/HarpoonEffect.h"
#include "Actors/Modules/Effects/ShockerEffect.h"
#include "Actors/Modules/Ragdoll/HitReciever/RagdollHitReciever.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(EffectsModule)

void EffectsModule::Construct(PersistentUpdateService& persistentUpdateService,
                              Velmora::Actors::BodyReferencesModule& bodyReferences)
{
    _persistentUpdateService = &persistentUpdateService;
    _bodyReferences = &bodyReferences;
    // CreateUpdate does nothing until this handle exists, and removal must pass the same handle
    // that was registered.
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void EffectsModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_shockerEffect", _shockerEffect);
    archive.Field("_freezeEffect", _freezeEffect);
    archive.Field("_balloonEffect", _balloonEffect);
    archive.Field("_harpoonEffect", _harpoonEffect);
}

void EffectsModule::InitializeModule()
{
    // Dropping the earlier connections first keeps a second call from delivering each hit twice.
    _hitConnections.clear();
    if (_bodyReferences == nullptr)
        return;
    for (RagdollHitReciever* receiver : {_bodyReferences->ImposterHitReciever(), _bodyReferences->BodyHitReciever(),
                                         _bodyReferences->HeadHitReciever()})
        if (receiver != nullptr)
            _hitConnections.emplace_back(receiver->OnHit.Subscribe([this](HitParams hit) { OnHit(hit); }));
}

void EffectsModule::OnDisable()
{
    // Only the ticking stops here; the effects stay listed.
    RemoveUpdate();
}

void EffectsModule::OnDestroy()
{
    _hitConnections.clear();
    RemoveUpdate();
}

void EffectsModule::OnHit(const HitParams& hit)
{
    switch (hit.ImpactType)
    {
    case ImpactType::Shocker:
        TryStartEffect(_shockerEffect.Get(), hit);
        break;
    case ImpactType::Frost:
        TryStartEffect(_freezeEffect.Get(), hit);
        break;
    case ImpactType::BalloonBlue:
    case ImpactType::BalloonGreen:
    case ImpactType::BalloonYellow:
        TryStartEffect(_balloonEffect.Get(), hit);
        break;
    case ImpactType::Harpoon:
        // The gun sends the same impact when it lets go: the second hit ends the hold.
        if (HarpoonEffect* harpoon = _harpoonEffect.Get(); harpoon != nullptr && IsListed(harpoon))
            harpoon->StopEffect();
        else
            TryStartEffect(harpoon, hit);
        break;
    default:
        break;
    }
}

bool EffectsModule::IsListed(const ActorEffect* effect) const
{
    // Callers rule out null first, because an entry whose effect is gone would compare equal to
    // it.
    return std::any_of(ActiveEffects.begin(), ActiveEffects.end(),
                       [effect](const Engine::Ref<ActorEffect>& listed) { return listed.Get() == effect; });
}

void EffectsModule::TryStartEffect(ActorEffect* effect, const HitParams& hit)
{
    if (effect == nullptr)
        return;
    // Runs for a listed effect too, so a repeated hit reaches it; FreezeEffect, for one, restarts
    // its timer. Only the listing is guarded, since a second entry would advance the effect twice
    // per tick.
    effect->StartEffect(hit);
    if (!IsListed(effect))
        ActiveEffects.emplace_back(effect);
    // Asked for even when the effect was already listed, so a hit after a disable and enable
    // brings the tick back.
    CreateUpdate();
}

void EffectsModule::CreateUpdate()
{
    if (_hasUpdate || _persistentUpdateService == nullptr || !_updateHandle || !IsActiveAndEnabled())
        return;
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, *_updateHandle, false);
    _hasUpdate = true;
}

void EffectsModule::RemoveUpdate()
{
    if (!_hasUpdate)
        return;
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    _hasUpdate = false;
}

void EffectsModule::Tick(float deltaTime)
{
    // Goes backwards so that erasing shifts only entries already handled: with three entries,
    // erasing index 1 moves the old index 2 down, and the loop goes on to 0.
    for (size_t i = ActiveEffects.size(); i-- > 0;)
    {
        // An update may run code that shortens the list, which would leave this index past the
        // end.
        if (i >= ActiveEffects.size())
            continue;
        ActorEffect* effect = ActiveEffects[i].Get();
        if (effect != nullptr && effect->IsActive())
        {
            effect->UpdateEffect(deltaTime);
            continue;
        }
        ActiveEffects.erase(ActiveEffects.begin() + static_cast<std::ptrdiff_t>(i));
        if (ActiveEffects.empty())
            RemoveUpdate();
    }
}
