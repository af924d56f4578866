#pragma once
// One culling update per occludee: from the read-back marks, the stored state and the camera distance it
// decides the occludee's visibility (staying visible for a delay after it was last seen) and distance band,
// records when it was seen, and adds an event when anything changed. Run by ColorCullingSystem over the
// occludee transforms, synchronously on the main thread when a read-back completes.

#include "Plugins/ColorCulling/ColorCullingEvent.h"

#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace Engine
{
class Transform;
}

struct GenerateCullingMessagesJob
{
    // Stored state per slot; lastSeenTime is updated here when the occludee is seen.
    std::span<ColorCullingEvent> previousVisibilityData;
    // Mark per slot; exactly 1 means seen. Slots past the end are not seen.
    std::span<const int> visibilityData;
    std::span<const float> distancesBounds; // metres, ascending
    std::vector<ColorCullingEvent>* cullingMessages = nullptr;
    Engine::Vector3 cameraPosition{0.0f};
    float currentTime = 0.0f;            // game seconds
    float delayToBecomeInvisible = 0.5f; // seconds

    void Execute(int index, const Engine::Transform& transform) const;

    // First band whose upper limit lies above `distance`; the last band beyond every limit; -1 without limits.
    static int BandOf(float distance, std::span<const float> bounds);
};
