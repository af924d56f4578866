#pragma once
// What the quests need of the instant camera (a held tool on a floor above the quests): the hits of each photo
// that hit something, this photo's hits first and the entries past them empty, and the pickup the bird holds it
// by. Main thread only.

#include "engine/core/Event.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <cstddef>

class Pickup;

class IQuestPhotoCamera
{
public:
    static constexpr size_t HitCount = 5;
    using Hits = std::array<Engine::RaycastHit, HitCount>;

    virtual ~IQuestPhotoCamera() = default;
    virtual Engine::Event<const Hits&>& PhotoHitsEvent() = 0;
    virtual Pickup* CameraPickup() const = 0;
};
