#include "Actors/Modules/Attention/AttentionModule.h"

#include "Actors/Modules/Attention/EyesModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(AttentionModule)

AttentionModule::~AttentionModule() { _attentionTween.Kill(); }

void AttentionModule::Awake()
{
    if (!_internalTarget)
        _internalTarget = &GetGameObject().GetScene().CreateGameObject("AttentionTarget", &GetTransform()).GetTransform();
}

void AttentionModule::OnDisable()
{
    SetTarget(nullptr, -1.0f, false);
}

void AttentionModule::SetTarget(Engine::Transform* target, float duration, bool changeParent)
{
    _attentionTween.Kill();
    _target = target;
    Engine::Transform* look = _internalTarget.Get();
    if (target == nullptr)
    {
        if (_headIKModule != nullptr)
        {
            _headIKModule->SetWeight(0.0f);
            _headIKModule->SetTarget(nullptr);
        }
        if (_eyesModule != nullptr)
            _eyesModule->SetTarget(nullptr);
        if (changeParent && look != nullptr)
            look->SetParent(&GetTransform(), true);
        return;
    }
    if (look != nullptr && target != look)
    {
        look->SetParent(target, false);
        look->SetLocalPosition(Engine::Vector3(0.0f));
    }
    if (_headIKModule != nullptr)
    {
        _headIKModule->SetWeight(1.0f);
        _headIKModule->SetTarget(look);
    }
    if (_eyesModule != nullptr)
        _eyesModule->SetTarget(look);
    if (duration > 0.0f)
        _attentionTween = GetRuntime().Tweens().DelayedCall(duration, [this] { ResetAttention(); }, true);
}

void AttentionModule::SetTarget(const Engine::Vector3& targetPosition, float duration)
{
    if (Engine::Transform* look = _internalTarget.Get())
        look->SetPosition(targetPosition);
    SetTarget(_internalTarget.Get(), duration, true);
}

} // namespace Velmora::Actors
