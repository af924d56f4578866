#include "Actors/Modules/Hair/HairGrowRotation.h"

#include "Actors/Modules/ImposterModule.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Renderer.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(HairGrowRotation)

namespace
{
struct HairCapsuleIds
{
    int Point = Engine::Shader::PropertyToID("_HairCapsulePoint");
    int Axis = Engine::Shader::PropertyToID("_HairCapsuleAxis");
    int Inverse = Engine::Shader::PropertyToID("_HairCapsuleInverse");
    int Height = Engine::Shader::PropertyToID("_HairCapsuleHeight");
    int Radius = Engine::Shader::PropertyToID("_HairCapsuleRadius");
    int Shake = Engine::Shader::PropertyToID("_HairShakeOffset");

    static const HairCapsuleIds& Get()
    {
        static const HairCapsuleIds ids;
        return ids;
    }
};
} // namespace

void HairGrowRotation::Construct(ImposterModule* imposterModule, PersistentUpdateService* persistentUpdateService)
{
    _imposterModule = imposterModule;
    _persistentUpdateService = persistentUpdateService;
    if (persistentUpdateService != nullptr)
        _updateHandle.emplace(persistentUpdateService->CreateUpdateHandle(this));
}

void HairGrowRotation::Serialize(Engine::Archive& archive)
{
    archive.Field("_animator", _animator);
    archive.Field("_renderer", _renderer);
    archive.Field("_offset", _offset);
    archive.Field("_axis", _axis);
    archive.Field("_inverse", _inverse);
    archive.Field("_height", _height);
    archive.Field("_radius", _radius);
    archive.Field("_shakeMultiplier", _shakeMultiplier);
    archive.Field("_shakeLerpSpeed", _shakeLerpSpeed);
    archive.Field("_useFakePhysic", _useFakePhysic);
}

void HairGrowRotation::Start()
{
    if (_imposterModule == nullptr)
    {
        Register();
        return;
    }
    _farConnection = _imposterModule->OnImposterActivated.Subscribe([this] { Unregister(); });
    _nearConnection = _imposterModule->OnImposterDeactivated.Subscribe([this] { Register(); });
    if (!_imposterModule->IsImposter())
        Register();
}

void HairGrowRotation::OnDestroy()
{
    _farConnection.Reset();
    _nearConnection.Reset();
    Unregister();
}

void HairGrowRotation::Register()
{
    if (_registered || _persistentUpdateService == nullptr || !_updateHandle)
        return;
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Late, [this](float dt) { LateTick(dt); }, *_updateHandle, false);
    _registered = true;
}

void HairGrowRotation::Unregister()
{
    if (!_registered)
        return;
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Late, *_updateHandle);
    _registered = false;
}

void HairGrowRotation::LateTick(float delta)
{
    Engine::Animator* animator = _animator.Get();
    Engine::Renderer* renderer = _renderer.Get();
    Engine::Transform* head = animator != nullptr ? animator->GetBoneTransform(Engine::HumanBodyBones::Head) : nullptr;
    if (head == nullptr || renderer == nullptr)
        return;
    const Engine::Vector3 worldPoint = head->TransformPoint(_offset);
    const Engine::Vector3 worldAxis = head->TransformDirection(_axis);
    // A skinned hair is posed in its root bone's space; a plain mesh in its own.
    Engine::Transform* space = &renderer->GetTransform();
    if (auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(renderer); skinned && skinned->RootBone())
        space = skinned->RootBone();
    const Engine::Vector3 localPoint = space->InverseTransformPoint(worldPoint);
    const Engine::Vector3 localAxis = space->InverseTransformDirection(worldAxis);

    if (_useFakePhysic)
    {
        // A frame without time has no velocity to measure.
        if (_hasLastPoint && delta > 0.0f)
        {
            const Engine::Vector3 target = (localPoint - _lastLocalPoint) / delta * _shakeMultiplier;
            const float t = std::clamp(_shakeLerpSpeed * delta, 0.0f, 1.0f);
            _localVelocity += (target - _localVelocity) * t;
        }
        _lastLocalPoint = localPoint;
        _hasLastPoint = true;
    }

    const HairCapsuleIds& ids = HairCapsuleIds::Get();
    for (const auto& material : renderer->SharedMaterials())
    {
        if (material == nullptr)
            continue;
        material->SetVector(ids.Point, Engine::Vector4(localPoint, 0.0f));
        material->SetVector(ids.Axis, Engine::Vector4(localAxis, 0.0f));
        material->SetVector(ids.Inverse, Engine::Vector4(_inverse, 0.0f));
        material->SetFloat(ids.Height, _height);
        material->SetFloat(ids.Radius, _radius);
        material->SetVector(ids.Shake, Engine::Vector4(_localVelocity, 0.0f));
    }
}
