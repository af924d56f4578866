/*
 * Runs a timed shock in three steps: activation knocks the actor out, starts the sparks and swaps
 * every skin renderer to one shared material; each update pushes the ragdoll and holds the
 * knockout; deactivation undoes the swap. InitializeModule must run before the first hit, as it
 * loads the shocked material and picks where the normal look comes from. _wornBefore is matched to
 * the renderer list by index, and _holdsMerge pairs each Hold on the batcher with one Release.
 */
#include "Actors/Modules/Effects/ShockerEffect.h"

#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/Ragdoll/RagdollModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/Skins/ActorSkinModule.h"
#include "Actors/Modules/StateMachine/ActorStates/ActorKnockoutState.h"

#include "Plugins/VelmoraBatcher/SkinsBatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/runtime/Runtime.h"

BIRDTOWN_REGISTER_COMPONENT(ShockerEffect)

void ShockerEffect::Construct(Velmora::Actors::BodyReferencesModule& bodyReferences, RagdollModule& ragdollModule,
                              Velmora::Actors::HealthModule& healthModule, Velmora::Actors::ActorSkinModule* skinModule)
{
    _bodyReferences = &bodyReferences;
    _ragdollModule = &ragdollModule;
    _healthModule = &healthModule;
    _skinModule = skinModule;
}

void ShockerEffect::Serialize(Engine::Archive& archive)
{
    ActorEffect::Serialize(archive);
    archive.Field("_shockVFX", _shockVFX);
    archive.Field("_knockoutState", _knockoutState);
    archive.Field("_shockedMaterial", _shockedMaterialPath);
    archive.Field("_isSkinModuleExist", _isSkinModuleExist);
}

void ShockerEffect::InitializeModule()
{
    if (!_shockedMaterialPath.Empty())
        _shockedMaterial = Engine::RenderWorld::Of(GetRuntime()).Assets().LoadMaterial(_shockedMaterialPath.Path);
    // A missing material costs only the look: the knockout, sparks and pushes still run, because
    // ActivateShocker tests for it after starting them.
    if (!_shockedMaterial)
        Engine::Log::Error("[ShockerEffect] no shocked material on {}", GetGameObject().GetName());
    if (_skinModule != nullptr)
        return;
    // Overrides the serialized flag, so that DeactivateShocker turns to _defaultMaterial when
    // there is no skin module to ask.
    _isSkinModuleExist = false;
    // Its own copy: what is restored must not change with whatever else wears the authored material.
    if (_bodyReferences != nullptr && !_bodyReferences->SkinRenderers().empty())
        if (Engine::SkinnedMeshRenderer* first = _bodyReferences->SkinRenderers().front().Get())
            if (std::shared_ptr<Engine::Material> material = first->SharedMaterial())
                _defaultMaterial = std::make_shared<Engine::Material>(*material);
}

void ShockerEffect::StartEffect(const HitParams&)
{
    // A repeat hit only restarts the clock: with a duration of 3 s, a second hit at 2 s ends the
    // shock at 5 s. Activating again would record the shocked material as the worn one.
    if (_isActive)
    {
        _timer = 0.0f;
        return;
    }
    ActivateShocker();
}

void ShockerEffect::ActivateShocker()
{
    _isActive = true;
    _timer = 0.0f;
    if (_healthModule != nullptr)
        _healthModule->KnockOut(ImpactType::Shocker, Engine::Vector3(0.0f), Engine::Vector3(0.0f), true);
    SetVFXActive(true);
    _wornBefore.clear();
    if (_bodyReferences == nullptr || !_shockedMaterial)
        return;
    // The shocked look is a material of its own, which the merged mesh cannot wear: the parts show it.
    if (auto* batcher = GetGameObject().GetComponent<Velmora::Batcher::SkinsBatcher>();
        batcher != nullptr && !_holdsMerge)
    {
        batcher->Hold();
        _holdsMerge = true;
    }
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer : _bodyReferences->SkinRenderers())
    {
        Engine::SkinnedMeshRenderer* r = renderer.Get();
        // Null renderers get an entry too, so that indices stay aligned: for renderers A, null, B,
        // the material of B is at index 2 in both lists.
        _wornBefore.push_back(r != nullptr ? r->SharedMaterial() : nullptr);
        if (r != nullptr)
            r->SetSharedMaterial(_shockedMaterial);
    }
}

void ShockerEffect::UpdateEffect(float deltaTime)
{
    _timer += deltaTime;
    if (Velmora::Actors::ActorKnockoutState* knockout = _knockoutState.Get())
        knockout->ResetTimer();
    // The push is centred one unit from the root bone in a new random direction each update, so
    // the body jerks about instead of drifting one way.
    if (_ragdollModule != nullptr)
        if (Engine::Rigidbody* root = _ragdollModule->RootBone())
            _ragdollModule->ApplyBodyImpulse(ConvulseImpulse, root->GetPosition() + Engine::Random::OnUnitSphere(),
                                             ConvulseRadius);
    if (_timer >= _duration)
        StopEffect();
}

void ShockerEffect::StopEffect()
{
    DeactivateShocker();
}

void ShockerEffect::DeactivateShocker()
{
    _isActive = false;
    SetVFXActive(false);
    // The skin module is asked at the end of the shock, not at its start, so a default look
    // changed meanwhile is the one put back.
    std::shared_ptr<Engine::Material> restore =
        _isSkinModuleExist && _skinModule != nullptr ? _skinModule->DefaultMaterial() : _defaultMaterial;
    // Leaving here skips no Release, since ActivateShocker returns on the same null before it
    // takes the hold.
    if (_bodyReferences == nullptr)
        return;
    const auto& renderers = _bodyReferences->SkinRenderers();
    for (size_t i = 0; i < renderers.size(); ++i)
        if (Engine::SkinnedMeshRenderer* r = renderers[i].Get())
        {
            // A skin never set up has no default look: it gets back what it wore.
            std::shared_ptr<Engine::Material> look =
                restore ? restore : (i < _wornBefore.size() ? _wornBefore[i] : nullptr);
            if (look)
                r->SetSharedMaterial(look);
        }
    _wornBefore.clear();
    // The hold is given up only after the loop above, once the parts have their materials back.
    if (auto* batcher = GetGameObject().GetComponent<Velmora::Batcher::SkinsBatcher>();
        batcher != nullptr && _holdsMerge)
        batcher->Release();
    _holdsMerge = false;
}

void ShockerEffect::SetVFXActive(bool active)
{
    for (const Engine::Ref<Engine::ParticleSystem>& vfx : _shockVFX)
        if (Engine::ParticleSystem* system = vfx.Get())
        {
            // The object is activated before Play, because a particle system on an inactive object
            // does not run; switching off needs no more than deactivation.
            system->GetGameObject().SetActive(active);
            if (active)
                system->Play();
        }
}
