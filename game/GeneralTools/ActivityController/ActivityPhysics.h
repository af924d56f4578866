#pragma once
// The physics types the activity controllers switch, named in one place: the engine's rigid bodies,
// articulation bodies (with their drives) and colliders.

#include "engine/physics/ArticulationBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using ActivityRigidbody = Engine::Rigidbody;
using ActivityArticulationBody = Engine::ArticulationBody;
using ActivityArticulationDrive = Engine::ArticulationDrive;
using ActivityCollider = Engine::Collider;
