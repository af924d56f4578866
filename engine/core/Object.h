#pragma once
// Base of everything the engine can destroy: game objects, components and assets.
// An Object has a process-unique, non-zero instance id fixed for its life and a name.
// Destruction is deferred to the end of the frame for scene objects; `Ref<T>` and
// `LifeToken()` tell holders when the object is gone. Main thread only.

#include "engine/core/LifeTable.h"

#include <memory>
#include <string>

namespace Engine
{

class Object
{
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return _instanceId; }
    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Expires when the object is destroyed; used by tweens and delayed calls.
    std::weak_ptr<void> LifeToken() const { return _life; }
    // The same life as a slot and generation, which Ref<T> holds: copying one writes nothing shared.
    Detail::LifeId LifeId() const { return _lifeId; }
    // Destroy has been asked for and will happen at the end of the frame (or after its delay).
    bool IsPendingDestroy() const { return _pendingDestroy; }

    // Scene objects and components are destroyed at the end of the frame, or `delaySeconds`
    // of game time later. Other objects are destroyed by their owners.
    static void Destroy(Object* object, float delaySeconds = 0.0f);

protected:
    Object();
    explicit Object(std::string name);

    // Called by Destroy; scene objects queue themselves with their scene.
    virtual void ScheduleDestroy(float delaySeconds);
    // Ends the life token early, for owners that tear an object down in stages.
    void ExpireLifeToken();
    void MarkPendingDestroy() { _pendingDestroy = true; }

private:
    int _instanceId;
    std::string _name;
    std::shared_ptr<char> _life;
    Detail::LifeId _lifeId;
    bool _pendingDestroy = false;
};

} // namespace Engine
