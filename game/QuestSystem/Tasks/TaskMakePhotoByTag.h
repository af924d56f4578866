#pragma once
// Counts photos of the instant camera that show an object carrying one of the listed tag components (and a
// collider), one per photo: the first target in hit order counts and loses its marker, and stays a target. The
// markers show the camera until the bird first grabs it, the targets while it holds it, and the camera again once
// no grip holds it. Scene component under its quest; main thread only.

#include "GeneralTools/Utilities/TypeReference.h"
#include "QuestSystem/QuestTask.h"
#include "QuestSystem/Tasks/IQuestPhotoCamera.h"

#include "engine/core/InterfaceRef.h"
#include "engine/physics/PhysicsTypes.h"

#include <span>
#include <vector>

class GripBase;

namespace Engine
{
class Collider;
}

class TaskMakePhotoByTag final : public QuestTask
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;

    void Init() override;
    void GetHintPoints() override;
    void ActivateTask() override;
    void DeactivateTask() override;

    void HandleShot(const IQuestPhotoCamera::Hits& shots);
    void OnGrabHandler(GripBase* grip, bool left);
    void OnReleaseHandler(GripBase* grip, bool left);
    void ShowTargetHint();
    void ShowPolaroidHint();
    bool IsShowingTargetHint() const { return _isShowingTargetHint; }

private:
    std::vector<VLM::TypeReference> _needToShootTags;
    Engine::InterfaceRef<IQuestPhotoCamera> _polaroid;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    std::vector<HintPoint> _polaroidHintPoints;
    std::vector<HintPoint> _targetsHintPoints;
    bool _isShowingTargetHint = false;
    std::vector<Engine::ScopedConnection> _connections;
};
