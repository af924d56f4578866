#pragma once
// Put on a collider's object so that the surface grabber never grabs by that collider. No members.

#include "engine/core/Behaviour.h"

class UngrabableMarker final : public Engine::Behaviour
{
};
