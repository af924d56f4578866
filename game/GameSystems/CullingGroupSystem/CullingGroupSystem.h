#pragma once
// Tells scene components, without per-object work, whether the main camera sees them and in which distance
// band from it they are. Feeds the engine's CullingGroup with one bounding sphere per registered
// CullingGroupElement, moves the spheres onto the elements in its late pass (execution order 9999, after
// every ordinary component has moved) and turns the group's reports into element state and events.
// One per scene context, made and initialised by CullingGroupSystemInstaller; main thread only.

#include "GameSystems/CullingGroupSystem/CullingGroupElement.h"
#include "GeneralTools/StaticList/StaticList.h"

#include "engine/core/Behaviour.h"
#include "engine/di/Lifecycle.h"
#include "engine/render/CullingGroup.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

namespace Engine
{
class Transform;
}

class CullingGroupSystem final : public Engine::Behaviour, public Engine::IDisposable
{
public:
    static constexpr int ExecutionOrder = 9999;
    // Highest `_maxCount` honoured (content uses 500); a larger one is logged and this many slots are made.
    static constexpr int MaxCountLimit = 65536;

    void Serialize(Engine::Archive& archive) override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Builds the engine group on the main camera and the arrays; called once by the installer.
    void Initialize();
    // Adds an element (its sphere gets the element's radius); nothing before Initialize, after Dispose,
    // for an element already registered, or once `_maxCount` elements are registered (logged).
    void Register(CullingGroupElement& cullingGroupElement);
    // Removes an element by swap-back; nothing for an element that is not registered.
    void Unregister(CullingGroupElement& cullingGroupElement);
    // The engine group's callback: applies the report to the element at the record's index.
    void OnStateChanged(const Engine::CullingGroupEvent& event);
    // Gives `_distanceBounds` to the engine group again, after bands were changed at run time.
    void UpdateDistanceBounds();
    void Dispose() override;

    // A view onto a caller-owned array, which must outlive the view; throws std::invalid_argument with
    // "Managed array cannot be null or empty." for an empty one.
    template <typename T> static std::span<T> ConvertToNativeArrayGC(std::vector<T>& managedArray)
    {
        if (managedArray.empty())
            throw std::invalid_argument("Managed array cannot be null or empty.");
        return std::span<T>(managedArray);
    }

    bool IsInitialized() const { return _isInitialized; }
    int Count() const { return _count; }
    int MaxCount() const { return _maxCount; }
    std::vector<float>& DistanceBounds() { return _distanceBounds; }
    const StaticList<CullingGroupElement>& Elements() const { return _cullingGroupElements; }
    std::span<const Engine::BoundingSphere> BoundingSpheres() const { return _boundingSpheres; }
    const std::vector<Engine::Transform*>& Transforms() const { return _transforms; }
    Engine::CullingGroup* Group() const { return _cullingGroup.get(); }

private:
    // Keeps the group on the current main camera: the scene may swap cameras after initialisation.
    void FollowMainCamera();

    bool _isInitialized = false;
    StaticList<CullingGroupElement> _cullingGroupElements{0};
    std::vector<Engine::Transform*> _transforms;
    std::span<Engine::BoundingSphere> _boundingSpheres;
    std::vector<Engine::BoundingSphere> _boundingSpheresManaged;
    std::unique_ptr<Engine::CullingGroup> _cullingGroup;
    int _count = 0;
    int _maxCount = 500;
    std::vector<float> _distanceBounds; // metres, ascending
};
