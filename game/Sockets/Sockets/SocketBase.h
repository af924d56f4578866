#pragma once
// A place where a socketable of a matching kind snaps in (a key into a lock, a prop into a hand). The base owns
// the detection cycle (a batched overlap sphere each frame, the nearest candidate hovered, candidates that
// left unhovered), the release of an attached socketable that the paw grabs, the auto-attach rules, the attach
// pose and the forced attach and release that other features call. How an attached socketable is held is the
// concrete socket's (Socket, SocketJoint); used as it is, the base carries its socketables under its own
// transform, which is how actors hold their hand props. Socketables named in `_attachOnStart` are
// force-attached at start. The concrete sockets register Tick and FixedTick with the tick service while
// enabled. Main thread only; the overlap query runs as the factory's batch.

#include "GeneralTools/OverlapSphereFactory/ScheduledOverlapSphereHandle.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "GeneralTools/ScriptableEnum/SocketType.h"
#include "GeneralTools/ScriptableEnum/SocketableType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace Engine
{
class SphereCollider;
}

class OverlapSphereFactory;
class PersistentUpdateService;
class Socketable;

class SocketBase : public Engine::Behaviour
{
public:
    void Construct(OverlapSphereFactory* overlapSphereFactory) { _overlapSphereFactory = overlapSphereFactory; }
    void SetServices(OverlapSphereFactory* overlapSphereFactory, PersistentUpdateService* persistentUpdateService);
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    virtual int MaxAttachedCount() const { return 1; }
    // Frame pass: schedules this frame's detection query.
    virtual void Tick(float delta);
    // Physics pass: candidates, hover and unhover, release on grab, attach.
    virtual void FixedTick(float delta);

    // Takes the socketable from any socket holding it; nothing when this socket already holds it.
    void Attach(Socketable& socketable) { Attach(socketable, false); }
    // Lets go of one socketable; nothing when this socket does not hold it.
    void Unattach(Socketable& socketable) { Unattach(socketable, false); }
    // Places the socketable at the attach pose at once and attaches it, whatever its kind and the locks.
    virtual void ForceAttach(Socketable& socketable);
    // Releases everything it holds, last attached first, marking each as force-released.
    virtual void ForceUnattach(bool dueToDisabling);
    virtual void ForceUnattach(Socketable& socketable, bool dueToDisabling);

    bool CanUnattach() const { return _canUnattach; }
    void SetCanUnattach(bool value) { _canUnattach = value; }
    bool CanAttach() const { return _canAttach; }
    void SetCanAttach(bool value) { _canAttach = value; }
    bool IsAttached() const { return !_socketables.empty(); }
    int SocketablesCount() const { return static_cast<int>(_socketables.size()); }
    const std::vector<Engine::Ref<Socketable>>& Socketables() const { return _socketables; }
    const std::vector<Engine::Ref<Socketable>>& Hoverings() const { return _hoverings; }
    Socketable* Hovering() const { return _hovering.Get(); }
    bool Holds(const Socketable& socketable) const;
    bool Supports(const Velmora::VR::SocketableType& type) const;
    // The pose a socketable's root takes so that its attach point lies on this socket's.
    Engine::Transform* AttachPoint() const { return _attachPointReal.Get(); }
    const Velmora::VR::SocketType& GetSocketType() const { return _socketType; }
    const std::vector<Velmora::VR::SocketableType>& SupportedSocketables() const { return _supportedSocketables; }

    Engine::Event<Socketable*> Hovered;
    Engine::Event<Socketable*> Unhovered;
    // (socketable, forced)
    Engine::Event<Socketable*, bool> Attached;
    Engine::Event<Socketable*> Unattached;

protected:
    virtual void Hover(Socketable& socketable);
    virtual void Unhover(Socketable& socketable);
    virtual void Attach(Socketable& socketable, bool force);
    virtual void Unattach(Socketable& socketable, bool force);

    // Computes and returns the pose for `attachPoint`; null without one.
    Engine::Transform* CalculateAttachPoint(Socketable& socketable, Engine::Transform* attachPoint);
    // Tick in the frame pass and FixedTick in the physics pass, at normal priority, while enabled.
    void RegisterTicks();
    // Releases everything first when `_unattachOnDisable` is set.
    void RemoveTicks();
    // List bookkeeping shared by every concrete socket; false when already listed, or not listed.
    bool AddSocketable(Socketable& socketable);
    bool RemoveSocketable(Socketable& socketable);

    Velmora::VR::SocketType _socketType;
    std::vector<Velmora::VR::SocketableType> _supportedSocketables;
    Engine::Ref<Engine::SphereCollider> _detectorArea;
    bool _instantAttach = false;
    int _pickupLayerMask = 0;
    Engine::Ref<Engine::Transform> _attachPoint;
    bool _canUnattach = true;
    bool _canAttach = true;
    bool _unattachOnDisable = true;
    bool _changeIsTrigger = false;
    bool _changeLayer = false;
    int _changeLayerTo = 13;
    float _changeScaleTo = 1.0f;

    std::vector<Engine::Ref<Socketable>> _socketables;
    Engine::Ref<Engine::Transform> _attachPointReal;
    Engine::Ref<Engine::Transform> _attachChildReal;

private:
    friend class Socketable;
    // A destroyed socketable leaves the lists without a detach: nobody took it.
    void Forget(const Socketable& socketable);
    void FindSocketables();
    void CalculateNearest();
    void CheckUnhover();
    // Moves the latest query to the readable one once its hits are in.
    void TakeCompletedQuery();

    std::vector<Engine::Ref<Socketable>> _attachOnStart;
    Engine::Ref<Socketable> _hovering;
    std::vector<Engine::Ref<Socketable>> _hoverings;
    std::vector<Engine::Ref<Socketable>> _hoveringsNew;
    // The latest query, and the latest one whose hits could be read: a query scheduled in the frame pass is
    // batched at the next frame pass, so the physics steps read the one before while the latest is in flight.
    ScheduledOverlapSphereHandle _overlapOrderIndex;
    ScheduledOverlapSphereHandle _readableOverlap;
    // Frames the latest query has been in flight; a new one waits for it, unless it was lost.
    int _framesInFlight = 0;
    OverlapSphereFactory* _overlapSphereFactory = nullptr;

protected:
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
};
