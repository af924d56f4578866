/*
 * Wraps the engine's animator with layers and states found by name and hash, gradual layer weights
 * and a reduced update rate at a distance. Callers set weight targets, and a per-frame tick,
 * registered while the module is enabled, moves the real weights towards them. The same tick
 * switches the animator off between steps in far bands and speeds up the next step to cover the
 * time skipped. A routine then puts the speed back to normal. Animator callbacks are passed on as
 * events.
 */
#include "Actors/Modules/Scripts/AnimatorModule.h"

#include "Actors/Modules/ImposterModule.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(AnimatorModule)

namespace
{
const std::string BaseLayer = "Base Layer";
const std::string DamageLayer = "Damage Layer";

// Tolerance grows with the larger value, with a tiny floor near zero. Around 0.5 it is 5e-7, so a
// gap of 1e-7 counts as equal and one of 1e-6 does not.
bool Approximately(float a, float b)
{
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8.0f);
}
} // namespace

AnimatorModule::~AnimatorModule() = default;

void AnimatorModule::Construct(PersistentUpdateService& persistentUpdateService, ImposterModule* imposterModule)
{
    _persistentUpdateService = &persistentUpdateService;
    _imposterModule = imposterModule;
    if (!_updateHandle)
        _updateHandle = std::make_unique<UpdateHandle>(this);
}

void AnimatorModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_animator", _animator);
    archive.Field("_layerWeightLerpSpeed", _layerWeightLerpSpeed);
    archive.Field("_layers", _layers);
    archive.Field("_parameters", _parameters);
    archive.Field("_events", _events);
    archive.Field("_useAnimatorLOD", _useAnimatorLOD);
    archive.Field("_animatorUpdateLODS", _animatorUpdateLODS);
    archive.Field("_linkedBehaviours", _linkedBehaviours);
}

void AnimatorModule::Awake()
{
    if (Engine::Animator* animator = _animator.Get())
    {
        // The LOD and the ragdoll both switch this animator off and on; its state is to be kept
        // across that.
        animator->logWarnings = false;
        animator->keepAnimatorStateOnDisable = true;
    }
}

// Runs once, from InitializeModule or the first lookup, whichever comes first. The maps point into
// _layers and their states, so neither may gain or lose elements afterwards. A duplicate layer
// name, or a duplicate hash within a layer, throws.
void AnimatorModule::BuildMaps()
{
    if (_mapsBuilt)
        return;
    _mapsBuilt = true;
    _layersDictionary.clear();
    for (AnimatorLayerTemp& layer : _layers)
    {
        if (!_layersDictionary.emplace(layer.Name(), &layer).second)
            throw std::invalid_argument("[AnimatorModule] Two layers named '" + layer.Name() + "'");
        layer.StatesDictionary().clear();
        for (AnimatorStateTemp& state : layer.States())
            if (!layer.StatesDictionary().emplace(state.Hash(), &state).second)
                throw std::invalid_argument("[AnimatorModule] Two states with hash " + std::to_string(state.Hash()) +
                                            " in layer '" + layer.Name() + "'");
    }
}

void AnimatorModule::InitializeModule()
{
    BuildMaps();
    if (Engine::Animator* animator = _animator.Get())
    {
        // A random offset per actor, so that actors sharing a controller do not all get the same
        // value.
        animator->SetFloat("CycleOffset", Engine::Random::Range(0.0f, 1.0f));
        animator->keepAnimatorStateOnDisable = true;
    }
}

void AnimatorModule::OnEnable()
{
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, *_updateHandle, false);
    for (const auto& behaviour : _linkedBehaviours)
        if (behaviour)
            behaviour->SetEnabled(true);
    // Only the LOD changes the speed, so the routine is not needed without it.
    if (_useAnimatorLOD && GetGameObject().ActiveInHierarchy())
        _resetSpeed = StartRoutine(ResetSpeed());
}

void AnimatorModule::OnDisable()
{
    if (_persistentUpdateService != nullptr)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Regular, *_updateHandle);
    for (const auto& behaviour : _linkedBehaviours)
        if (behaviour)
            behaviour->SetEnabled(false);
    // Stopped here because OnEnable starts a new one; otherwise every enable would add another
    // endless routine.
    if (_resetSpeed)
    {
        StopRoutine(_resetSpeed);
        _resetSpeed = {};
    }
}

// An empty name means the base layer; an unknown one gives null.
AnimatorLayerTemp* AnimatorModule::Layer(const std::string& layerName)
{
    BuildMaps();
    auto it = _layersDictionary.find(layerName.empty() ? BaseLayer : layerName);
    return it != _layersDictionary.end() ? it->second : nullptr;
}

const AnimatorLayerTemp* AnimatorModule::Layer(const std::string& layerName) const
{
    // The lookup may have to build the maps first, which a const method cannot do directly.
    return const_cast<AnimatorModule*>(this)->Layer(layerName);
}

// Does nothing when the layer is already in that state, so repeated calls do not restart it. The
// check compares full path hashes, so stateName must be one for it to match.
void AnimatorModule::Play(int stateName, const std::string& layerName)
{
    const AnimatorLayerTemp* layer = Layer(layerName);
    Engine::Animator* animator = _animator.Get();
    if (layer == nullptr || animator == nullptr || IsState(layerName, {stateName}))
        return;
    animator->Play(stateName, layer->ID());
}

// Unlike Play, this has no check for the current state: calling it again starts the fade again.
void AnimatorModule::CrossFadeInFixedTime(int statHash, float crossfadeDuration, const std::string& layerName)
{
    const AnimatorLayerTemp* layer = Layer(layerName);
    if (Engine::Animator* animator = _animator.Get(); layer != nullptr && animator != nullptr)
        animator->CrossFadeInFixedTime(statHash, crossfadeDuration, layer->ID(), 0.0f, 0.0f);
}

// Sets only the target; the tick moves the weight there. The layer must be named: an empty name
// logs an error instead of meaning the base layer.
void AnimatorModule::SetLayerWeight(const std::string& layerName, float value)
{
    if (AnimatorLayerTemp* layer = Layer(layerName); layer != nullptr && !layerName.empty())
        layer->SetWeightTarget(value);
    else
        Engine::Log::Error("[AnimatorModule] No layer named '{}'", layerName);
}

int AnimatorModule::GetLayerID(const std::string& layerName) const
{
    const AnimatorLayerTemp* layer = Layer(layerName);
    return layer != nullptr ? layer->ID() : -1;
}

float AnimatorModule::GetStateDuration(int stateHash, const std::string& layerName) const
{
    // Returns 0 both for an unknown layer and for a state missing from its table, so 0 does not
    // prove a state has no length.
    AnimatorLayerTemp* layer = const_cast<AnimatorModule*>(this)->Layer(layerName);
    if (layer == nullptr)
        return 0.0f;
    auto it = layer->StatesDictionary().find(stateHash);
    return it != layer->StatesDictionary().end() ? it->second->Duration() : 0.0f;
}

bool AnimatorModule::IsState(const std::string& layerName, std::initializer_list<int> stateHashes) const
{
    const AnimatorLayerTemp* layer = Layer(layerName);
    Engine::Animator* animator = _animator.Get();
    if (layer == nullptr || animator == nullptr)
        return false;
    int current = animator->GetCurrentAnimatorStateInfo(layer->ID()).fullPathHash;
    return std::find(stateHashes.begin(), stateHashes.end(), current) != stateHashes.end();
}

Engine::Transform& AnimatorModule::Root()
{
    // Looked up once and kept: the animator's transform if there is one, else the module's own.
    if (!_root)
        _root = _animator ? &_animator->GetTransform() : &GetTransform();
    return *_root;
}

float AnimatorModule::CurrentUpdateInterval() const
{
    return _currentAnimatorLOD >= 0 && _currentAnimatorLOD < static_cast<int>(_animatorUpdateLODS.size())
               ? _animatorUpdateLODS[_currentAnimatorLOD]
               : 0.0f;
}

bool AnimatorModule::IsAnimatorEnabled() const
{
    return _animator && _animator->IsEnabled();
}

// Switches the engine's animator, not this module. While the module still ticks with the LOD in
// use, the next step may turn it on again.
void AnimatorModule::SetAnimatorEnabled(bool enabled)
{
    if (Engine::Animator* animator = _animator.Get())
        animator->SetEnabled(enabled);
}

int AnimatorModule::AnimatorUpdateMode() const
{
    return _animator ? static_cast<int>(_animator->GetUpdateMode()) : 0;
}

void AnimatorModule::Tick(float delta)
{
    MoveLayerWeights(delta);
    if (_useAnimatorLOD)
        StepAnimatorLOD(delta);
}

// Moves each weight at a constant rate, and the damage layer at twice that. With a speed of 4 and
// a delta of 0.05 the step is 0.2, or 0.4 for damage. MoveTowards does not overshoot, so a weight
// lands on its target and is then skipped.
void AnimatorModule::MoveLayerWeights(float delta)
{
    const AnimatorLayerTemp* damage = Layer(DamageLayer);
    for (AnimatorLayerTemp& layer : _layers)
    {
        if (Approximately(layer.WeightLerp(), layer.WeightTarget()))
            continue;
        float step = _layerWeightLerpSpeed * delta;
        if (damage != nullptr && layer.ID() == damage->ID())
            step *= 2.0f;
        layer.SetWeightLerp(Engine::Mathf::MoveTowards(layer.WeightLerp(), layer.WeightTarget(), step));
        if (Engine::Animator* animator = _animator.Get())
            animator->SetLayerWeight(layer.ID(), layer.WeightLerp());
    }
}

// Far bands play in jumps. With an interval of 0.1 and frames of 0.04, the animator goes off at
// 0.04, waits at 0.08, and at 0.12 comes on with speed 0.12 / 0.04 = 3, so that one frame covers
// all three. The next frame switches it off again.
void AnimatorModule::StepAnimatorLOD(float delta)
{
    Engine::Animator* animator = _animator.Get();
    if (animator == nullptr)
        return;
    // Bands above 3 share the settings of band 3; without an imposter module the actor counts as
    // nearest.
    int band = std::min(_imposterModule != nullptr ? _imposterModule->LODDistance() : 0, 3);
    // A new band starts clean, with the animator on at normal speed, so no time gathered under the
    // old interval carries over.
    if (band != _currentAnimatorLOD)
    {
        _timer = 0.0f;
        animator->SetEnabled(true);
        animator->speed = 1.0f;
        _currentAnimatorLOD = band;
        _animatorWasOff = false;
    }
    float interval = band < static_cast<int>(_animatorUpdateLODS.size()) ? _animatorUpdateLODS[band] : 0.0f;
    if (band >= 1 && interval != 0.0f)
    {
        _timer += delta;
        if (!_animatorWasOff)
        {
            animator->SetEnabled(false);
            _animatorWasOff = true;
            // A frame as long as the interval does not wait: it goes on and switches the animator
            // back on in the same call.
            if (_timer < interval)
                return;
        }
        if (_timer < interval)
            return;
        animator->SetEnabled(true);
        // A zero frame time cannot scale the catch-up: the step then runs at normal speed.
        animator->speed = delta > 0.0f ? _timer / delta : 1.0f;
        // Tells the ResetSpeed routine that a raised speed is waiting to be undone.
        _resetAnimatorSpeed = true;
        _timer = 0.0f;
        _animatorWasOff = false;
        return;
    }
    // Reached in band 0 and in bands with no interval or a zero one: the animator runs every
    // frame.
    if (!animator->IsEnabled())
        animator->SetEnabled(true);
    animator->speed = 1.0f;
}

// Polls the flag once a frame and has no end of its own; OnDisable stops it. After seeing the flag
// it waits one more frame before setting the speed back to 1.
Engine::Routine AnimatorModule::ResetSpeed()
{
    Engine::WaitForNextFrame next;
    while (true)
    {
        co_await next;
        if (!_resetAnimatorSpeed)
            continue;
        co_await next;
        if (Engine::Animator* animator = _animator.Get())
            animator->speed = 1.0f;
        _resetAnimatorSpeed = false;
    }
}

void AnimatorModule::OnAnimatorMove()
{
    OnAnimatorMoveAction.Invoke();
}

void AnimatorModule::OnAnimatorIK(int layerIndex)
{
    OnAnimatorIKAction.Invoke(layerIndex);
}

void AnimatorModule::OnAnimationEvent(const Engine::AnimationEvent& animationEvent)
{
    // Animation events naming another function are not passed on.
    if (animationEvent.functionName == "OnAnimationEvent")
        OnAnimationEventAction.Invoke(animationEvent.stringParameter);
}

} // namespace Velmora::Actors
