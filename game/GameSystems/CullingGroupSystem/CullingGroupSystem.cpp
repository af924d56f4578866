/*
 * Keeps elements, transforms and spheres in parallel arrays, so one index names the same object in
 * each of them and in the engine's culling group. Initialize sizes the arrays, Register appends at
 * _count, and Unregister fills the hole with the last entry. LateUpdate copies current positions
 * into the spheres; the group's reports come back through OnStateChanged, which finds the element
 * by index. Before Initialize and after Dispose, registration and updates do nothing.
 */
#include "GameSystems/CullingGroupSystem/CullingGroupSystem.h"

#include "GameSystems/CullingGroupSystem/BoundingSphereUpdateJob.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(CullingGroupSystem)

void CullingGroupSystem::Serialize(Engine::Archive& archive)
{
    archive.Field("_maxCount", _maxCount);
    archive.Field("_distanceBounds", _distanceBounds);
}

void CullingGroupSystem::Initialize()
{
    if (_isInitialized)
    {
        Engine::Log::Warning("[CullingGroupSystem] Initialize called twice; the second call is ignored");
        return;
    }
    if (_maxCount < 1)
    {
        Engine::Log::Error("[CullingGroupSystem] _maxCount is {}; the system stays off", _maxCount);
        return;
    }
    if (_maxCount > MaxCountLimit)
    {
        Engine::Log::Error("[CullingGroupSystem] _maxCount {} is above the limit of {}; {} slots are made", _maxCount,
                           MaxCountLimit, MaxCountLimit);
        _maxCount = MaxCountLimit;
    }
    _cullingGroup = std::make_unique<Engine::CullingGroup>(GetRuntime());
    // Scene cameras may not be enabled yet while the scene installs; the late pass keeps looking.
    FollowMainCamera();
    _cullingGroup->SetBoundingDistances(_distanceBounds);

    _cullingGroupElements = StaticList<CullingGroupElement>(_maxCount);
    _transforms.clear();
    _transforms.reserve(static_cast<size_t>(_maxCount));
    _boundingSpheresManaged.assign(static_cast<size_t>(_maxCount), Engine::BoundingSphere{});
    // The group and the update job work through this view, so the vector behind it must not be
    // resized while they use it. _maxCount is at least 1 here, so the conversion does not throw.
    _boundingSpheres = ConvertToNativeArrayGC(_boundingSpheresManaged);
    _count = 0;

    _cullingGroup->SetBoundingSpheres(_boundingSpheres);
    // The whole buffer is handed over, but no slot counts as occupied until Register raises the
    // number.
    _cullingGroup->SetBoundingSphereCount(0);
    // The callback captures this, so Dispose clears it before the component goes.
    _cullingGroup->SetStateChangedCallback([this](const Engine::CullingGroupEvent& event) { OnStateChanged(event); });
    _isInitialized = true;
}

void CullingGroupSystem::Register(CullingGroupElement& cullingGroupElement)
{
    if (!_isInitialized)
        return;
    if (cullingGroupElement.AddedToList())
    {
        Engine::Log::Warning("[CullingGroupSystem] '{}' is registered already",
                             cullingGroupElement.GetGameObject().GetName());
        return;
    }
    if (_count >= _maxCount)
    {
        Engine::Log::Error("[CullingGroupSystem] All {} slots are taken; '{}' gets no culling reports", _maxCount,
                           cullingGroupElement.GetGameObject().GetName());
        return;
    }
    _cullingGroupElements.Add(&cullingGroupElement);
    Engine::BoundingSphere& sphere = _boundingSpheres[static_cast<size_t>(_count)];
    // The radius is copied once, here. LateUpdate refreshes positions only, so a later SetRadius
    // on the element takes effect when it registers again.
    sphere.radius = cullingGroupElement.Radius();
    // Placed at once, so a sphere registered after the late pass is not tested where its slot's last
    // occupant was.
    sphere.position = cullingGroupElement.GetTransform().GetPosition();
    _transforms.push_back(&cullingGroupElement.GetTransform());
    ++_count;
    _cullingGroup->SetBoundingSphereCount(_count);
}

void CullingGroupSystem::Unregister(CullingGroupElement& cullingGroupElement)
{
    if (!_isInitialized)
        return;
    // With elements A, B, C, D, removing B puts D into slot 1. The group and _transforms must make
    // the same move, or D's reports and position would go to the wrong slot.
    int slot = _cullingGroupElements.RemoveSwapBack(&cullingGroupElement);
    if (slot < 0)
        return;
    // The group moves the last sphere, and the state it reported for it, into the slot.
    _cullingGroup->EraseSwapBack(slot);
    // For the last slot this assigns the entry to itself, and the pop then removes it.
    _transforms[static_cast<size_t>(slot)] = _transforms.back();
    _transforms.pop_back();
    --_count;
}

void CullingGroupSystem::LateUpdate()
{
    if (!_isInitialized)
        return;
    FollowMainCamera();
    BoundingSphereUpdateJob job{_boundingSpheres};
    for (int i = 0; i < _count; ++i)
        job.Execute(i, *_transforms[static_cast<size_t>(i)]);
}

void CullingGroupSystem::FollowMainCamera()
{
    Engine::Camera* main = Engine::Camera::Main(GetRuntime());
    // While there is no main camera the group keeps its previous target; an unchanged camera needs
    // no new setup.
    if (main == nullptr || main == _cullingGroup->TargetCamera())
        return;
    _cullingGroup->SetTargetCamera(main);
    // Distance bands are measured from the same camera that decides visibility, so both change
    // together.
    _cullingGroup->SetDistanceReferencePoint(&main->GetTransform());
}

void CullingGroupSystem::OnStateChanged(const Engine::CullingGroupEvent& event)
{
    // Slots at or beyond _count have no registered element, so a report for one is dropped before
    // the list is read.
    if (event.index < 0 || event.index >= _count)
        return;
    if (CullingGroupElement* element = _cullingGroupElements[event.index])
        element->OnStateChange(event);
}

void CullingGroupSystem::UpdateDistanceBounds()
{
    if (_cullingGroup)
        _cullingGroup->SetBoundingDistances(_distanceBounds);
}

void CullingGroupSystem::Dispose()
{
    // _transforms is emptied below while _count keeps its value; with this flag still set,
    // LateUpdate would read past the end of the array.
    _isInitialized = false;
    _transforms.clear();
    if (_cullingGroup)
    {
        _cullingGroup->SetStateChangedCallback(nullptr);
        // Kept until the component goes: Dispose may come from inside the group's own callback.
        _cullingGroup->Dispose();
    }
}

void CullingGroupSystem::OnDestroy()
{
    Dispose();
}
