/*
 * Carries out the physics half of putting an object to sleep and waking it. A controller collects
 * the articulation bodies, polls the rest tests, then freezes the rigid bodies, saves the
 * articulations and switches them off; waking undoes this and ends by writing the saved joint
 * state back. ArticulationBodies and ArticulationSettings are parallel lists and must change
 * together. A reference whose body is gone is skipped, but its slot stays, so the indices keep
 * matching.
 */
#include "GeneralTools/ActivityController/ActivityBodies.h"

#include "GeneralTools/ActivityController/ObjectActivityController.h"

#include "engine/core/GameObject.h"

void ActivityBodies::CollectArticulationBodies(const Engine::GameObject& root)
{
    ArticulationBodies.clear();
    for (ActivityArticulationBody* body : root.GetComponentsInChildren<ActivityArticulationBody>(false))
    {
        const bool hasController = body->GetComponent<ObjectActivityController>() != nullptr;
        // A link with its own controller gives false == true and is left out, as is a root without
        // one (true == false).
        if (body->IsRoot() == hasController)
            ArticulationBodies.emplace_back(body);
    }
    // Cleared before the resize so that no record of an earlier collection survives at an index
    // that now means another body.
    ArticulationSettings.clear();
    ArticulationSettings.resize(ArticulationBodies.size());
}

bool ActivityBodies::RigidbodiesAtRest(const Options& options) const
{
    // Either option takes slot 0 out of the wait, but only skipRootPhysicsBody also keeps it out
    // of the freeze.
    const bool skipFirst = options.doNotDisableRoot || options.skipRootPhysicsBody;
    // Only linear speed counts: a body moving at 0.002 m/s has a squared speed of 4e-6 and holds
    // up the sleep unless it is reported asleep.
    for (size_t i = skipFirst ? 1 : 0; i < Rigidbodies.size(); ++i)
        if (const ActivityRigidbody* body = Rigidbodies[i].Get())
            if (!IsAtRest(body->GetVelocity(), body->IsSleeping()))
                return false;
    return true;
}

bool ActivityBodies::ArticulationsAtRest(const Options& options) const
{
    if (options.doNotDisableRoot)
        return true;
    for (const auto& ref : ArticulationBodies)
        if (const ActivityArticulationBody* body = ref.Get())
            if (!IsAtRest(body->GetVelocity(), body->IsSleeping()))
                return false;
    return true;
}

void ActivityBodies::FreezeRigidbodies(const Options& options)
{
    for (size_t i = options.skipRootPhysicsBody ? 1 : 0; i < Rigidbodies.size(); ++i)
    {
        ActivityRigidbody* body = Rigidbodies[i].Get();
        if (body == nullptr)
            continue;
        if (!body->IsKinematic())
        {
            body->SetVelocity(Engine::Vector3(0.0f));
            body->SetAngularVelocity(Engine::Vector3(0.0f));
        }
        body->Sleep();
        body->SetIsKinematic(true);
    }
}

void ActivityBodies::WakeRigidbodies(const Options& options)
{
    for (size_t i = options.skipRootPhysicsBody ? 1 : 0; i < Rigidbodies.size(); ++i)
    {
        ActivityRigidbody* body = Rigidbodies[i].Get();
        if (body == nullptr)
            continue;
        // Made dynamic before the velocities are written, the mirror of the freeze, which zeroes
        // them before making the body kinematic.
        body->SetIsKinematic(false);
        body->WakeUp();
        body->SetVelocity(Engine::Vector3(0.0f));
        body->SetAngularVelocity(Engine::Vector3(0.0f));
    }
}

void ActivityBodies::SaveArticulationSettings(const Options& options)
{
    for (size_t i = 0; i < ArticulationBodies.size(); ++i)
    {
        ActivityArticulationBody* body = ArticulationBodies[i].Get();
        if (body == nullptr)
            continue;
        std::unique_ptr<ArticulationData>& record = ArticulationSettings[i];
        // The record is made once and then reused. Later saves refresh only drives and joint
        // state, so WasActive keeps the enabled flag from the first save, even if the body is off
        // by then.
        if (!record)
        {
            if (!options.forceUseMatchAnchors)
                body->SetMatchAnchors(false);
            record = std::make_unique<ArticulationData>(*body);
        }
        record->XDrive = body->GetXDrive();
        record->YDrive = body->GetYDrive();
        record->ZDrive = body->GetZDrive();
        body->GetJointPositions(record->Positions);
        body->GetJointVelocities(record->Velocities);
    }
}

void ActivityBodies::DisableArticulations(const Options& options)
{
    // Counts down without the unsigned index wrapping: three bodies give 2, 1, 0, and an empty
    // list gives no pass.
    for (size_t i = ArticulationBodies.size(); i-- > 0;)
    {
        if (i == 0 && options.skipRootPhysicsBody)
            break;
        ActivityArticulationBody* body = ArticulationBodies[i].Get();
        if (body == nullptr)
            continue;
        // Already off when first saved; EnableArticulations passes over the same bodies, so
        // sleeping and waking never switch them on.
        if (ArticulationSettings[i] && !ArticulationSettings[i]->WasActive)
            continue;
        // Unlike the check above, this one spares slot 0 only if it really holds an articulation
        // root; a plain link there is still disabled.
        if (i == 0 && body->IsRoot() && (options.doNotDisableRoot || options.skipRootPhysicsBody))
            break;
        body->SetEnabled(false);
    }
}

void ActivityBodies::EnableArticulations(const Options& options)
{
    for (size_t i = options.skipRootPhysicsBody ? 1 : 0; i < ArticulationBodies.size(); ++i)
        if (ActivityArticulationBody* body = ArticulationBodies[i].Get())
            if (!ArticulationSettings[i] || ArticulationSettings[i]->WasActive)
                body->SetEnabled(true);
    // Runs after the whole loop, so the joint state is written once the bodies are enabled again.
    RestoreArticulationState();
}

void ActivityBodies::RestoreArticulationState()
{
    for (size_t i = 0; i < ArticulationBodies.size(); ++i)
    {
        ActivityArticulationBody* body = ArticulationBodies[i].Get();
        const ArticulationData* record = ArticulationSettings[i].get();
        // A body never saved has no record and keeps its present state, as when an object is woken
        // before its first sleep.
        if (body == nullptr || record == nullptr)
            continue;
        // Joint positions and velocities go back only through a root; links get their drives
        // alone.
        if (body->IsRoot())
        {
            body->SetJointPositions(record->Positions);
            body->SetJointVelocities(record->Velocities);
        }
        body->SetXDrive(record->XDrive);
        body->SetYDrive(record->YDrive);
        body->SetZDrive(record->ZDrive);
    }
}

// Takes its own copy of the list because it runs on over a frame, possibly under another
// component, while the caller's list may change.
Engine::Routine ActivityBodies::ResetState(std::vector<Engine::Ref<ActivityArticulationBody>> bodies)
{
    std::vector<char> wasEnabled(bodies.size(), 0);
    for (size_t i = bodies.size(); i-- > 0;)
        if (ActivityArticulationBody* body = bodies[i].Get())
        {
            wasEnabled[i] = body->IsEnabled() ? 1 : 0;
            body->SetEnabled(false);
        }
    co_await Engine::WaitForNextFrame{};
    // Enables in list order, the opposite of the disabling above; a body destroyed during the
    // frame is skipped.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (ActivityArticulationBody* body = bodies[i].Get())
            body->SetEnabled(wasEnabled[i] != 0);
}
