/*
 * Freezes an actor for a set time, then thaws it. StartEffect puts the actor in the Frozen state
 * or a knockout, swaps in an icy material and runs two tweens together, one slowing the animator
 * and one fading the look in. UpdateEffect counts the time and calls StopEffect, which lets the
 * actor react again and runs the opposite pair. Both sequences write the same animator speed and
 * material value, so each side kills the other's before starting its own. SetLook also keeps the
 * merged mesh held while the frozen material is worn.
 */
#include "Actors/Modules/Effects/FreezeEffect.h"

#include "Actors/Modules/Effects/IReactionSensor.h"
#include "Actors/Modules/HealthModule.h"
#include "Actors/Modules/Personality/ActorPersonality.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Skins/ActorSkinModule.h"
#include "Actors/Modules/StateMachine/ActorStates/ActorKnockoutState.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"

#include "Plugins/VelmoraBatcher/SkinsBatcher.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(FreezeEffect)

const int FreezeEffect::FrozeLerpValueHash = Engine::Shader::PropertyToID("_FrozeLerpValue");

namespace
{
// How far the icy tint goes over the actor's own skin colour, so the frozen actor still shows its colours.
constexpr float FreezeIceShare = 0.55f;
const Engine::Color FreezeIceColor(0.72f, 0.88f, 1.0f, 1.0f);
} // namespace

void FreezeEffect::Construct(Velmora::Actors::HealthModule& healthModule,
                             Velmora::Actors::StateMachineModule& stateMachine,
                             Velmora::Zoo::Actors::ActorPersonality* personality,
                             Velmora::Actors::AnimatorModule& animatorModule, IReactionSensor* pedestrianSensor,
                             Velmora::Actors::ActorSkinModule* skinModule)
{
    // Personality, sensor and skin come as pointers and may be null; the code checks each before
    // use.
    _healthModule = &healthModule;
    _stateMachine = &stateMachine;
    _personality = personality;
    _animatorModule = &animatorModule;
    _pedestrianSensor = pedestrianSensor;
    _skinModule = skinModule;
}

void FreezeEffect::Serialize(Engine::Archive& archive)
{
    ActorEffect::Serialize(archive);
    archive.Field("_frozenMaterial", _frozenMaterialPath);
    archive.Field("_knockoutState", _knockoutState);
}

void FreezeEffect::OnDestroy()
{
    // Ends both sequences with the module, so neither goes on driving an actor that is being
    // destroyed.
    _freezeSequence.Kill();
    _unfreezeSequence.Kill();
}

void FreezeEffect::StartEffect(const HitParams&)
{
    // A hit while frozen only restarts the clock: with a duration of 5, a second hit at 3 seconds
    // makes the freeze end at 8. The state, material and tweens are left alone.
    if (_isActive)
    {
        _timer = 0.0f;
        return;
    }
    _isActive = true;
    // An actor already knocked out keeps that state and gets only the look and the slowdown. A
    // HelicopterSWAT actor is knocked out instead of entering Frozen, so the Frozen branch in
    // StopEffect does not apply to it while it is down.
    if (_stateMachine != nullptr && !_stateMachine->IsState(Velmora::Actors::ActorStatesBase::Knockout))
    {
        if (_personality != nullptr && _personality->ActorType() == ActorType::HelicopterSWAT)
            _healthModule->KnockOut(ImpactType::None, Engine::Vector3(0.0f), Engine::Vector3(0.0f), true);
        else
            _stateMachine->ChangeState(Velmora::Zoo::Actors::ActorStates::Frozen);
    }
    // Stays off through the thaw as well; the thaw's speed tween turns it back on when it
    // completes.
    if (_animatorModule != nullptr)
        _animatorModule->ToggleUseAnimatorLOD(false);
    _timer = 0.0f;
    // A copy of the sensor's default set, so the erase below does not touch the sensor's own.
    // Frozen is taken out because StopEffect asks for a reaction while the actor is still in that
    // state, and it would otherwise block itself.
    _blockingStates =
        _pedestrianSensor != nullptr ? _pedestrianSensor->DefaultBlockingStates() : std::unordered_set<int>{};
    _blockingStates.erase(Velmora::Zoo::Actors::ActorStates::Frozen);
    if (!_isMaterialSetup)
        SetupMaterial();
    // A thaw still running would put the default material back when it finished, so it must end
    // before the frozen look goes on.
    _unfreezeSequence.Kill();
    SetLook(_frozenMaterial);

    Engine::TweenManager& tweens = GetRuntime().Tweens();
    _freezeSequence.Kill();
    Engine::Ref<FreezeEffect> self(this);
    // The tween holds a Ref and tests it on every step, because the module may be gone before the
    // tween ends.
    Engine::Tween slow = tweens.Value(1.0f, 0.0f, SpeedSeconds,
                                      [self](float v)
                                      {
                                          if (self)
                                              self->SetAnimatorSpeed(v);
                                      });
    slow.OnComplete(
        [self]
        {
            if (self && self->_animatorModule != nullptr)
                self->_animatorModule->SetAnimatorEnabled(false);
        });
    // The tween shares ownership of the material, so writing to it does not depend on this module
    // still existing.
    std::shared_ptr<Engine::Material> material = _frozenMaterial;
    Engine::Tween look = tweens.Value(-1.0f, 1.0f, LookSeconds,
                                      [material](float v)
                                      {
                                          if (material)
                                              material->SetFloat(FrozeLerpValueHash, v);
                                      });
    // Both tweens are inserted at time 0 and so run side by side, not one after the other.
    _freezeSequence = tweens.CreateSequence();
    _freezeSequence.Insert(0.0f, slow).Insert(0.0f, look);
}

void FreezeEffect::UpdateEffect(float deltaTime)
{
    _timer += deltaTime;
    // Restarting the knockout timer on each tick keeps a knocked-out actor from getting up while
    // it is frozen.
    if (Velmora::Actors::ActorKnockoutState* knockout = _knockoutState.Get())
        knockout->ResetTimer();
    if (_timer >= _duration)
        StopEffect();
}

void FreezeEffect::StopEffect()
{
    // Makes EffectsModule drop the effect on its next tick, and lets a new hit during the thaw
    // start a full freeze instead of only resetting the timer.
    _isActive = false;
    // A freeze still running would stop the animator after the thaw started it again and fight the thaw
    // over the look: it ends here.
    _freezeSequence.Kill();
    // Only an actor still in Frozen is released and asked to react; one that has moved to another
    // state keeps it. The thaw tweens below run in either case.
    if (_stateMachine != nullptr && _stateMachine->IsState(Velmora::Zoo::Actors::ActorStates::Frozen))
    {
        if (_animatorModule != nullptr)
            _animatorModule->SetAnimatorEnabled(true);
        if (_pedestrianSensor != nullptr)
            _pedestrianSensor->TryToReact(&_blockingStates, false);
    }
    _unfreezeSequence.Kill();

    Engine::TweenManager& tweens = GetRuntime().Tweens();
    Engine::Ref<FreezeEffect> self(this);
    Engine::Tween speed = tweens.Value(0.0f, 1.0f, SpeedSeconds,
                                       [self](float v)
                                       {
                                           if (self)
                                               self->SetAnimatorSpeed(v);
                                       });
    speed.OnComplete(
        [self]
        {
            if (self && self->_animatorModule != nullptr)
                self->_animatorModule->ToggleUseAnimatorLOD(true);
        });
    std::shared_ptr<Engine::Material> material = _frozenMaterial;
    Engine::Tween look = tweens.Value(1.0f, -1.0f, LookSeconds,
                                      [material](float v)
                                      {
                                          if (material)
                                              material->SetFloat(FrozeLerpValueHash, v);
                                      });
    // The default material returns only after the fade, since swapping it earlier would cut the
    // thaw short on screen.
    look.OnComplete(
        [self]
        {
            if (self && self->_skinModule != nullptr)
                self->SetLook(self->_skinModule->DefaultMaterial());
        });
    _unfreezeSequence = tweens.CreateSequence();
    _unfreezeSequence.Insert(0.0f, speed).Insert(0.0f, look);
}

void FreezeEffect::SetupMaterial()
{
    // With no material to load, _isMaterialSetup stays false, so the next freeze tries again.
    // SetLook ignores the null material, and the actor freezes without the icy look.
    std::shared_ptr<Engine::Material> authored;
    if (!_frozenMaterialPath.Empty())
        authored = Engine::RenderWorld::Of(GetRuntime()).Assets().LoadMaterial(_frozenMaterialPath.Path);
    if (!authored)
    {
        Engine::Log::Error("[FreezeEffect] no frozen material on {}", GetGameObject().GetName());
        return;
    }
    // Its own copy, coloured like this actor.
    _frozenMaterial = std::make_shared<Engine::Material>(*authored);
    if (_skinModule != nullptr)
    {
        _frozenMaterial->SetColor(Velmora::Actors::ActorSkinModule::SkinColorHash, _skinModule->SkinColor());
        _frozenMaterial->SetColor(Velmora::Actors::ActorSkinModule::HairColorHash, _skinModule->HairColor());
        _frozenMaterial->SetColor(Velmora::Actors::ActorSkinModule::EyeColorHash, _skinModule->EyeColor());
        // Takes 45% of the skin colour and 55% of the ice colour: a skin red of 0.9 gives 0.9 *
        // 0.45 + 0.72 * 0.55 = 0.801.
        _frozenMaterial->SetColor("_BaseColor",
                                  Engine::Color::Lerp(_skinModule->SkinColor(), FreezeIceColor, FreezeIceShare));
    }
    // Later freezes reuse this copy, with the colours the actor had when it was made.
    _isMaterialSetup = true;
}

void FreezeEffect::SetAnimatorSpeed(float speed)
{
    if (_animatorModule != nullptr)
        if (Engine::Animator* animator = _animatorModule->Animator())
            animator->speed = speed;
}

void FreezeEffect::SetLook(const std::shared_ptr<Engine::Material>& material)
{
    if (_skinModule == nullptr || !material)
        return;
    // The frozen look is a material of its own, which the merged mesh cannot wear: the parts show it.
    const bool frozen = material == _frozenMaterial;
    auto* batcher = GetGameObject().GetComponent<Velmora::Batcher::SkinsBatcher>();
    // _holdsMerge allows one hold at a time, so a new freeze during a thaw does not take a second
    // one that a single Release would leave behind.
    if (batcher != nullptr && frozen && !_holdsMerge)
        batcher->Hold();
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer : _skinModule->Renderers())
        if (Engine::SkinnedMeshRenderer* r = renderer.Get())
            r->SetSharedMaterial(material);
    // Released only after the renderers have their usual material back, so the merged mesh is not
    // let in while the parts still wear the frozen one.
    if (batcher != nullptr && !frozen && _holdsMerge)
        batcher->Release();
    _holdsMerge = batcher != nullptr && frozen;
}
