#include "GeneralTools/DevTools/FpsCounter.h"

#include "engine/core/World.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/text/Text.h"

#include <fmt/format.h>

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(FpsCounter)

void FpsCounter::Serialize(Engine::Archive& archive)
{
    archive.Field("currentFpsLabel", currentFpsLabel);
    archive.Field("lowestFpsLabel", lowestFpsLabel);
}

void FpsCounter::Update()
{
    float frameTime = GetWorld().GetTime().DeltaTime();
    // A frame that took no game time (paused at time scale 0) has no rate to
    // show.
    if (frameTime <= 0.0f)
        return;
    _currentFps = 1.0f / frameTime;
    if (_currentFps < static_cast<float>(_lowestFps))
    {
        _lowestFps = static_cast<int>(_currentFps);
        if (Engine::Text* label = lowestFpsLabel.Get())
            label->SetText(fmt::format("Lowest FPS: {}", _lowestFps));
    }
    // Whole frames per second, halves rounded away from zero.
    if (Engine::Text* label = currentFpsLabel.Get())
        label->SetText(fmt::format("Current FPS: {}", static_cast<long long>(std::round(_currentFps))));
}
