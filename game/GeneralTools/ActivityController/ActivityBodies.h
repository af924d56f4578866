#pragma once
// The physics side shared by the two activity controllers: their rigid bodies and articulation bodies, the
// saved articulation records, the rest tests, freezing and waking, and the reset run before the first
// frame. Owned by one controller; main thread only.

#include "GeneralTools/ActivityController/ActivityPhysics.h"
#include "GeneralTools/ActivityController/ArticulationData.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace Engine
{
class GameObject;
}

class ActivityBodies
{
public:
    // A squared speed in (m/s)^2 at or below which a body counts as at rest even when not reported asleep.
    static constexpr float MIN_SLEEP_THRESHOLD_SQR = 1.0000001e-6f;

    struct Options
    {
        bool forceUseMatchAnchors = false;
        bool doNotDisableRoot = false;
        bool skipRootPhysicsBody = false;
    };

    std::vector<Engine::Ref<ActivityRigidbody>> Rigidbodies;
    std::vector<Engine::Ref<ActivityArticulationBody>> ArticulationBodies;
    // Slot i for articulation body i; empty until its first save.
    std::vector<std::unique_ptr<ArticulationData>> ArticulationSettings;

    // The articulation bodies of `root` and its active descendants, in hierarchy order, that a controller
    // switches: a link is kept when it has no object activity controller beside it, the articulation root
    // only when it has one.
    void CollectArticulationBodies(const Engine::GameObject& root);

    // Every rigid body outside slot 0 (and slot 0 unless doNotDisableRoot or skipRootPhysicsBody) is asleep
    // or barely moving; slots whose body is gone pass.
    bool RigidbodiesAtRest(const Options& options) const;
    // True at once with doNotDisableRoot; otherwise every articulation body is asleep or barely moving.
    bool ArticulationsAtRest(const Options& options) const;

    // Zero velocity (dynamic bodies), asleep, kinematic; slot 0 left alone with skipRootPhysicsBody.
    void FreezeRigidbodies(const Options& options);
    // Dynamic, awake, zero velocity; slot 0 left alone with skipRootPhysicsBody.
    void WakeRigidbodies(const Options& options);
    void SaveArticulationSettings(const Options& options);
    // Switches the articulation bodies off, leaves first, keeping the root as the options say.
    void DisableArticulations(const Options& options);
    // Enables the bodies that were enabled when first saved (or never saved), then restores their state.
    void EnableArticulations(const Options& options);
    void RestoreArticulationState();

    // Disables the bodies for one frame and gives each back the enabled flag it had.
    static Engine::Routine ResetState(std::vector<Engine::Ref<ActivityArticulationBody>> bodies);

    static bool IsAtRest(const Engine::Vector3& velocity, bool sleeping)
    {
        return sleeping ||
               velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z <= MIN_SLEEP_THRESHOLD_SQR;
    }
};
