/*
 * Each enable walks the root list, notes a root's full size, hides it at scale zero and hands the
 * growth to the tween manager. The tweens carry this component as their target, which is how the
 * next enable finds and completes them.
 */
#include "GeneralTools/DevTools/AnimateOnEnable.h"

#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(AnimateOnEnable)

void AnimateOnEnable::Serialize(Engine::Archive& archive)
{
    archive.Field("_roots", _roots);
    archive.Field("_duration", _duration);
}

void AnimateOnEnable::OnEnable()
{
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    // Enabled again mid-animation: finish the running pops first, so their full sizes are the ones read below.
    tweens.Kill(this, true);
    for (Engine::Ref<Engine::Transform>& root : _roots)
    {
        Engine::Transform* target = root.Get();
        if (target == nullptr)
            continue;
        // Must be read before the next line zeroes the scale. Only x is kept, so a root at (2, 3,
        // 1) ends at (2, 2, 2).
        float size = target->GetLocalScale().x;
        target->SetLocalScale(Engine::Vector3(0.0f));
        tweens
            .FromTo([target] { return target->GetLocalScale(); },
                    [target](Engine::Vector3 scale) { target->SetLocalScale(scale); }, Engine::Vector3(0.0f),
                    Engine::Vector3(size), _duration)
            .SetEase(Engine::Ease::OutBack)
            .SetTarget(this)
            .SetLink(target->LifeToken());
    }
}
