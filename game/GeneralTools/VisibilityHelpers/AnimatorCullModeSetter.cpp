#include "GeneralTools/VisibilityHelpers/AnimatorCullModeSetter.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

BIRDTOWN_REGISTER_COMPONENT(AnimatorCullModeSetter)

void AnimatorCullModeSetter::Awake()
{
    _animator = GetComponent<Engine::Animator>();
    if (!_animator)
        Engine::Log::Error("[AnimatorCullModeSetter] '{}' has no animator to cull", GetGameObject().GetName());
}

void AnimatorCullModeSetter::Start()
{
    if (_animator)
        StartRoutine(SetAfterDelay());
}

Engine::Routine AnimatorCullModeSetter::SetAfterDelay()
{
    Engine::WaitForSeconds wait{Delay};
    co_await wait;
    if (Engine::Animator* animator = _animator.Get())
        animator->cullingMode = Engine::AnimatorCullingMode::CullCompletely;
}
