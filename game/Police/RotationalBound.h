#pragma once
// An oriented box in the world: where a police unit is placed when it comes back, and the box that must be out
// of the camera's view while it does. Plain data in the police spawner's settings; main thread.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"

struct RotationalBound
{
    Engine::Vector3 position{0.0f};
    Engine::Vector3 size{1.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("position", position);
        archive.Field("size", size);
        archive.Field("rotation", rotation);
    }
};
