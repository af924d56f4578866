#pragma once
// One balloon tied to a body, as its user keeps it: the body, the seconds since it was tied (the user advances
// them) and the balloon. Plain data of the balloon users (the drone's balloon module); main thread only.

#include "engine/core/Ref.h"

namespace Engine
{
class Rigidbody;
}
class ActorBalloon;

struct BalloonInfo
{
    Engine::Ref<Engine::Rigidbody> Rigidbody;
    float Time = 0.0f;
    Engine::Ref<ActorBalloon> Balloon;
};
