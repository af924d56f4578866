#pragma once
// The actor's animator wrapper on the animator's object: states play and cross-fade by hash and layer name,
// layer weights ease toward targets, far actors step the animator once per interval with the skipped time
// caught up (the animator LOD), and the IK, root-motion and animation-event passes are relayed to
// listeners. Main thread only.

#include "Actors/Modules/Animator/AnimatorLayerTemp.h"
#include "Actors/Modules/Animator/AnimatorParameterTemp.h"
#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/animation/IAnimatorIKReceiver.h"
#include "engine/animation/IAnimatorMoveReceiver.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine
{
class Animator;
class Transform;
} // namespace Engine
class ImposterModule;
class PersistentUpdateService;

namespace Velmora::Actors
{

class AnimatorModule final : public ActorModuleOf<AnimatorModule>,
                             public Engine::IAnimatorMoveReceiver,
                             public Engine::IAnimatorIKReceiver,
                             public Engine::IAnimationEventReceiver
{
public:
    ~AnimatorModule() override;

    void Construct(PersistentUpdateService& persistentUpdateService, ImposterModule* imposterModule);
    void Awake() override;
    void InitializeModule() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    // `layerName` empty: "Base Layer".
    void Play(int stateName, const std::string& layerName = {});
    void CrossFadeInFixedTime(int statHash, float crossfadeDuration, const std::string& layerName = {});
    void SetLayerWeight(const std::string& layerName, float value);
    int GetLayerID(const std::string& layerName = {}) const;
    float GetStateDuration(int stateHash, const std::string& layerName = {}) const;
    // During a transition the state being left counts.
    bool IsState(const std::string& layerName, std::initializer_list<int> stateHashes) const;
    void ToggleUseAnimatorLOD(bool enable) { _useAnimatorLOD = enable; }

    Engine::Animator* Animator() const { return _animator.Get(); }
    Engine::Transform& Root();
    int CurrentAnimatorLOD() const { return _currentAnimatorLOD; }
    float CurrentUpdateInterval() const;

    bool IsAnimatorEnabled() const;
    void SetAnimatorEnabled(bool enabled);
    // 0 normal, 1 animate physics, 2 unscaled time.
    int AnimatorUpdateMode() const;

    Engine::Event<int> OnAnimatorIKAction;
    Engine::Event<std::string> OnAnimationEventAction;
    Engine::Event<> OnAnimatorMoveAction;

    void OnAnimatorMove() override;
    void OnAnimatorIK(int layerIndex) override;
    void OnAnimationEvent(const Engine::AnimationEvent& animationEvent) override;

    // The tick, public so tests can step it with a chosen delta.
    void Tick(float delta);

private:
    void BuildMaps();
    AnimatorLayerTemp* Layer(const std::string& layerName);
    const AnimatorLayerTemp* Layer(const std::string& layerName) const;
    void MoveLayerWeights(float delta);
    void StepAnimatorLOD(float delta);
    Engine::Routine ResetSpeed();

    Engine::Ref<Engine::Animator> _animator;
    float _layerWeightLerpSpeed = 2.0f;
    std::vector<AnimatorLayerTemp> _layers;
    std::vector<AnimatorParameterTemp> _parameters;
    std::vector<std::string> _events;
    std::unordered_map<std::string, AnimatorLayerTemp*> _layersDictionary;
    Engine::Ref<Engine::Transform> _root;
    bool _useAnimatorLOD = true;
    // Seconds between animator steps for distance bands 0 to 3.
    std::vector<float> _animatorUpdateLODS{0.0f, 0.1f, 0.25f, 0.5f};
    float _timer = 0.0f;
    int _currentAnimatorLOD = 0;
    bool _animatorWasOff = false;
    std::vector<Engine::Ref<Engine::Behaviour>> _linkedBehaviours;
    ImposterModule* _imposterModule = nullptr;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    bool _resetAnimatorSpeed = false;
    Engine::RoutineHandle _resetSpeed;
    bool _mapsBuilt = false;
};

} // namespace Velmora::Actors
