#pragma once
// A shocker hit: the actor falls knocked out and convulses in its ragdoll under the shocked look, with
// sparks on it, until the effect's duration has passed since the last shocker hit; then its own look comes
// back. The stand-up waits while it runs. Main thread only.

#include "Actors/Modules/Effects/ActorEffect.h"

#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <vector>

namespace Engine
{
class Material;
class ParticleSystem;
} // namespace Engine
class RagdollModule;

namespace Velmora::Actors
{
class ActorKnockoutState;
class ActorSkinModule;
class BodyReferencesModule;
class HealthModule;
} // namespace Velmora::Actors

class ShockerEffect final : public ActorEffectOf<ShockerEffect>
{
public:
    // Strength of the random push on every bone body each tick, and its reach in metres.
    static constexpr float ConvulseImpulse = 10.0f;
    static constexpr float ConvulseRadius = 1.0f;

    // The skin module is optional: simpler actors keep their first skin renderer's material instead.
    void Construct(Velmora::Actors::BodyReferencesModule& bodyReferences, RagdollModule& ragdollModule,
                   Velmora::Actors::HealthModule& healthModule, Velmora::Actors::ActorSkinModule* skinModule);
    void InitializeModule() override;
    void Serialize(Engine::Archive& archive) override;

    void StartEffect(const HitParams& hit) override;
    void StopEffect() override;
    void UpdateEffect(float deltaTime) override;

    const std::shared_ptr<Engine::Material>& ShockedMaterial() const { return _shockedMaterial; }

private:
    void ActivateShocker();
    void DeactivateShocker();
    void SetVFXActive(bool active);

    std::vector<Engine::Ref<Engine::ParticleSystem>> _shockVFX;
    Engine::Ref<Velmora::Actors::ActorKnockoutState> _knockoutState;
    Engine::AssetPath _shockedMaterialPath;
    std::shared_ptr<Engine::Material> _shockedMaterial;
    bool _isSkinModuleExist = true;
    bool _holdsMerge = false;
    std::shared_ptr<Engine::Material> _defaultMaterial;
    // What each skin renderer wore before the shock, for an actor whose skin was never set up.
    std::vector<std::shared_ptr<Engine::Material>> _wornBefore;

    Velmora::Actors::BodyReferencesModule* _bodyReferences = nullptr;
    RagdollModule* _ragdollModule = nullptr;
    Velmora::Actors::HealthModule* _healthModule = nullptr;
    Velmora::Actors::ActorSkinModule* _skinModule = nullptr;
};
