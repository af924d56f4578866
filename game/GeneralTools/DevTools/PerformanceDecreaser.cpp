#include "GeneralTools/DevTools/PerformanceDecreaser.h"

#include "engine/serialization/Archive.h"

#include <chrono>

BIRDTOWN_REGISTER_COMPONENT(PerformanceDecreaser)

void PerformanceDecreaser::Serialize(Engine::Archive& archive)
{
    archive.Field("_targetMS", _targetMS);
}

void PerformanceDecreaser::Update()
{
    // Measured on the steady clock rather than summed from the frame time: the frame time is in seconds and
    // is 0 while nothing advances it, so a sum of it would never reach the target.
    const auto start = std::chrono::steady_clock::now();
    while (_targetMS > _elapsedMS)
        _elapsedMS = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    _elapsedMS = 0.0f;
}
