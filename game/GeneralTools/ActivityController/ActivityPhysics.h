#pragma once
// The physics types the activity controllers switch, in one place. Rigid bodies and colliders are the
// engine's. The engine has no articulation bodies yet: until it does, the controllers work on a stand-in
// that carries exactly the members they use (enabled flag, root test, anchor matching, the three drives,
// the joint state, velocity and sleep); pointing the two articulation aliases at the engine's
// ArticulationBody and ArticulationDrive is the whole switch.

#include "GeneralTools/ActivityController/ArticulationDrive.h"
#include "GeneralTools/ActivityController/StandInArticulationBody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using ActivityRigidbody = Engine::Rigidbody;
using ActivityArticulationBody = StandInArticulationBody;
using ActivityArticulationDrive = ArticulationDrive;
using ActivityCollider = Engine::Collider;
