#pragma once
// An authoring aid: takes the roll out of every knot of the first spline on its object, keeping pitch, yaw,
// positions and tangents, so that followers of the spline stay upright. Runs when the component is reset
// (from tools); main thread only.

#include "engine/core/Behaviour.h"

class SplineVectorUpResetter final : public Engine::Behaviour
{
public:
    void Reset();
};
