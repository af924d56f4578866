/*
 * Builds the pieces the animation tests share, so that a test states just the curves and
 * transitions it is about. Clips and a finished controller are made in code, without files, and go
 * to the Animator that the fixture puts above a short bone chain. The recorders are added to that
 * same object, where they keep what the animator reports for the test to compare afterwards. Curve
 * paths are written relative to the object with the Animator, as in "Hips/Arm".
 */
#pragma once
// A small skeleton under an Animator, code-built clips and controllers, and components that
// record what the animator tells them, for the animation tests.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/animation/IAnimatorIKReceiver.h"
#include "engine/animation/IAnimatorMoveReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/RuntimeFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AnimationTesting
{

// A clip holding one constant local position on `path`.
inline std::shared_ptr<Engine::AnimationClip> PoseClip(const std::string& name, const std::string& path,
                                                       Engine::Vector3 position, float length = 1.0f, bool loop = true)
{
    auto clip = std::make_shared<Engine::AnimationClip>(name);
    clip->SetLength(length);
    clip->SetLooping(loop);
    // One key at time 0 holds for the whole clip, so a blend of two such clips depends on the
    // weights and not on the clip times.
    clip->SetPositionCurve(path, {0.0f}, {position});
    return clip;
}

// One state per clip on a "Base Layer", named as the clips.
inline std::shared_ptr<Engine::AnimatorController>
Controller(const std::vector<std::shared_ptr<Engine::AnimationClip>>& clips,
           const std::vector<Engine::AnimatorControllerParameter>& parameters = {},
           const std::function<void(Engine::AnimatorController&)>& edit = {})
{
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->SetName("Test");
    for (const auto& p : parameters)
        controller->AddParameter(p);
    // This reference is used up before `edit` runs, because `edit` may add layers and need not
    // leave earlier references valid.
    Engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    for (const auto& clip : clips)
    {
        Engine::AnimatorState state;
        state.name = clip->Name();
        state.clip = clip;
        layer.states.push_back(state);
    }
    // Comes after the clip states, so `edit` can reach them by index in clip order, and before
    // Finish, so that what it adds is part of the finished controller.
    if (edit)
        edit(*controller);
    controller->Finish();
    return controller;
}

inline Engine::AnimatorControllerParameter Parameter(const std::string& name,
                                                     Engine::AnimatorControllerParameterType type)
{
    Engine::AnimatorControllerParameter p;
    p.name = name;
    p.type = type;
    return p;
}

// Stores "function:string", so an event without a string ends in a bare colon, as in "ShotDone:".
class EventRecorder final : public Engine::Behaviour, public Engine::IAnimationEventReceiver
{
public:
    void OnAnimationEvent(const Engine::AnimationEvent& e) override
    {
        Received.push_back(e.functionName + ":" + e.stringParameter);
    }
    std::vector<std::string> Received;
};

class MoveRecorder final : public Engine::Behaviour, public Engine::IAnimatorMoveReceiver
{
public:
    void OnAnimatorMove() override
    {
        // The delta is read inside the callback, while it belongs to the evaluation that is being
        // reported.
        auto* animator = GetComponent<Engine::Animator>();
        Deltas.push_back(animator->deltaPosition());
    }
    std::vector<Engine::Vector3> Deltas;
};

class IKSetter final : public Engine::Behaviour, public Engine::IAnimatorIKReceiver
{
public:
    void OnAnimatorIK(int layer) override
    {
        Layers.push_back(layer);
        auto* animator = GetComponent<Engine::Animator>();
        // Weight and goal are set again in each pass, so the hand is pinned without any setup by
        // the test beyond Goal.
        animator->SetIKPositionWeight(Engine::AvatarIKGoal::RightHand, 1.0f);
        animator->SetIKPosition(Engine::AvatarIKGoal::RightHand, Goal);
    }
    Engine::Vector3 Goal{0.0f};
    std::vector<int> Layers;
};

// Body (animator) / Hips / Arm / Fore / Hand, each one metre above its parent; Hips / Leg too.
class AnimatorFixture : public TestSupport::RuntimeFixture
{
protected:
    AnimatorFixture()
    {
        Body = &PersistentScene().CreateGameObject("Body");
        Hips = &PersistentScene().CreateGameObject("Hips", &Body->GetTransform()).GetTransform();
        Arm = &PersistentScene().CreateGameObject("Arm", Hips).GetTransform();
        Fore = &PersistentScene().CreateGameObject("Fore", Arm).GetTransform();
        Hand = &PersistentScene().CreateGameObject("Hand", Fore).GetTransform();
        Leg = &PersistentScene().CreateGameObject("Leg", Hips).GetTransform();
        // Hips stays at its parent's origin, so with Body at the origin the arm is at y 1, the
        // forearm at 2, the hand at 3 and the leg at -1.
        for (Engine::Transform* t : {Arm, Fore, Hand})
            t->SetLocalPosition({0.0f, 1.0f, 0.0f});
        Leg->SetLocalPosition({0.0f, -1.0f, 0.0f});
        Anim = Body->AddComponent<Engine::Animator>();
    }

    // The scene owns the objects; these are plain pointers that hold as long as the objects do.
    Engine::GameObject* Body = nullptr;
    Engine::Transform* Hips = nullptr;
    Engine::Transform* Arm = nullptr;
    Engine::Transform* Fore = nullptr;
    Engine::Transform* Hand = nullptr;
    Engine::Transform* Leg = nullptr;
    Engine::Animator* Anim = nullptr;
};

} // namespace AnimationTesting
