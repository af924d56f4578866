#pragma once
// Settings of one spring-damper drive of the rigidbody-matching components: stiffness, damping, a limit on
// the resulting vector, a final factor and the world axes it acts along. Plain data held by the matching
// component that uses it; read on the main thread in the physics step.

#include "engine/serialization/Archive.h"

#include <limits>

struct EnableAxes
{
    bool X = true;
    bool Y = true;
    bool Z = true;

    bool One() const { return X || Y || Z; }
    void Serialize(Engine::Archive& archive)
    {
        archive.Field("X", X);
        archive.Field("Y", Y);
        archive.Field("Z", Z);
    }
};

struct ForceParams
{
    float Spring = 1000.0f;
    float Damper = 50.0f;
    // The larger the value, the stronger the pressure on the other object.
    float ForceLimit = std::numeric_limits<float>::infinity();
    float Accuracy = 1.0f;
    EnableAxes Axes;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("Spring", Spring);
        archive.Field("Damper", Damper);
        archive.Field("ForceLimit", ForceLimit);
        archive.Field("Accuracy", Accuracy);
        archive.Field("EnableAxes", Axes);
    }
};
