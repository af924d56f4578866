#pragma once
// The physics types the activity controllers switch, in one place. The engine's physics bodies are not
// in the build yet: until they are, the controllers work on stand-ins that carry exactly the members they
// use (velocity, kinematic flag, sleep and wake; for articulations the enabled flag, root test, anchor
// matching, the three drives and the joint state). Pointing these aliases at the engine's Rigidbody,
// ArticulationBody, ArticulationDrive and Collider is the whole switch.

#include "GeneralTools/ActivityController/ArticulationDrive.h"
#include "GeneralTools/ActivityController/StandInArticulationBody.h"
#include "GeneralTools/ActivityController/StandInRigidbody.h"

#include "engine/core/Behaviour.h"

using ActivityRigidbody = StandInRigidbody;
using ActivityArticulationBody = StandInArticulationBody;
using ActivityArticulationDrive = ArticulationDrive;
// Anything with an enabled flag: the colliders linked to an object activity controller.
using ActivityCollider = Engine::Behaviour;
