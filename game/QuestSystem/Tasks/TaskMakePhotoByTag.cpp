/*
 * The camera's photo event drives the count, while its grab events only choose which markers are
 * shown. Init finds the camera and the target colliders, and GetHintPoints turns them into two
 * separate lists. HintPoints is a copy of one of these, swapped by ShowTargetHint and
 * ShowPolaroidHint, with _isShowingTargetHint telling which. HandleShot shortens the target list
 * itself, so a photographed target stays unmarked after later swaps.
 */
#include "QuestSystem/Tasks/TaskMakePhotoByTag.h"

#include "GeneralTools/Utilities/UtilitiesHierarchy.h"
#include "GrabSystem/Pickup.h"
#include "QuestSystem/Tasks/TaskHintLists.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(TaskMakePhotoByTag)

void TaskMakePhotoByTag::Serialize(Engine::Archive& archive)
{
    QuestTask::Serialize(archive);
    archive.Field("_needToShootTags", _needToShootTags);
}

void TaskMakePhotoByTag::OnDestroy()
{
    _connections.clear();
}

void TaskMakePhotoByTag::Init()
{
    std::vector<IQuestPhotoCamera*> cameras = GetScene().FindObjectsOfType<IQuestPhotoCamera>(true);
    // With no camera in the scene this stays null, and ActivateTask then returns without
    // subscribing to anything.
    _polaroid = cameras.empty() ? nullptr : cameras.front();
    _colliders.clear();
    // Shots are matched by collider, so a tagged object without one could never be recognised and
    // is left out.
    for (Engine::GameObject* object : VLM::Utilities::FindObjectsByTag(GetRuntime().Scenes(), _needToShootTags, true))
        if (auto* collider = object->GetComponent<Engine::Collider>())
            _colliders.emplace_back(collider);
    QuestTask::Init();
}

void TaskMakePhotoByTag::GetHintPoints()
{
    if (auto* camera = dynamic_cast<Engine::Component*>(_polaroid.Get()))
        _polaroidHintPoints.emplace_back(&camera->GetTransform(), HintType::Grab, 0.0f, Engine::AssetPath{});
    for (const Engine::Ref<Engine::Collider>& collider : _colliders)
        _targetsHintPoints.emplace_back(&collider->GetTransform(), HintType::Area, 0.0f, Engine::AssetPath{});
    // The camera's markers come first, in line with _isShowingTargetHint starting as false.
    HintPoints = _polaroidHintPoints;
}

void TaskMakePhotoByTag::ActivateTask()
{
    _connections.clear();
    if (!_polaroid)
        return;
    _connections.emplace_back(
        _polaroid->PhotoHitsEvent().Subscribe([this](const IQuestPhotoCamera::Hits& hits) { HandleShot(hits); }));
    if (Pickup* pickup = _polaroid->CameraPickup())
    {
        _connections.emplace_back(pickup->OnGrab.Subscribe([this](GripBase* g, bool left) { OnGrabHandler(g, left); }));
        _connections.emplace_back(
            pickup->OnUngrab.Subscribe([this](GripBase* g, bool left) { OnReleaseHandler(g, left); }));
    }
}

void TaskMakePhotoByTag::DeactivateTask()
{
    _connections.clear();
}

void TaskMakePhotoByTag::OnGrabHandler(GripBase* /*grip*/, bool /*left*/)
{
    if (!_isShowingTargetHint)
        ShowTargetHint();
}

void TaskMakePhotoByTag::OnReleaseHandler(GripBase* /*grip*/, bool /*left*/)
{
    // Letting go with one grip is not enough to switch: while another grip still holds the camera,
    // CheckIsGrabbed keeps the target markers up.
    Pickup* pickup = _polaroid ? _polaroid->CameraPickup() : nullptr;
    if ((pickup != nullptr && pickup->CheckIsGrabbed()) || !_isShowingTargetHint)
        return;
    ShowPolaroidHint();
}

void TaskMakePhotoByTag::ShowTargetHint()
{
    HintPoints = _targetsHintPoints;
    _isShowingTargetHint = true;
    OnHintPointsUpdated.Invoke(*this);
}

void TaskMakePhotoByTag::ShowPolaroidHint()
{
    HintPoints = _polaroidHintPoints;
    _isShowingTargetHint = false;
    OnHintPointsUpdated.Invoke(*this);
}

void TaskMakePhotoByTag::HandleShot(const IQuestPhotoCamera::Hits& shots)
{
    // For hits on a wall, target A and target B, the wall is skipped, A counts and the return
    // below leaves B for another photo.
    for (const Engine::RaycastHit& hit : shots)
    {
        const Engine::Collider* collider = hit.collider.Get();
        if (collider == nullptr)
            continue;
        auto target = std::find_if(_colliders.begin(), _colliders.end(),
                                   [collider](const Engine::Ref<Engine::Collider>& c) { return c.Get() == collider; });
        if (target == _colliders.end())
            continue;
        // The result is ignored because a target photographed again has no marker left but still
        // counts.
        TaskHintLists::RemoveFirst(_targetsHintPoints, &collider->GetTransform());
        HintPoints = _targetsHintPoints;
        if (SubTaskCompletedCount < SubTaskCount)
            ActionSubTaskIncrement();
        if (SubTaskCompletedCount >= SubTaskCount)
            ActionTaskEnd();
        return;
    }
}
