#pragma once
// The bird's flight speeds: defaults in code that the record asset records/FlightTuning overrides. DebugService
// loads it once and the debug panel changes that copy while the game runs; the flight state reads the copy, or
// these defaults where no debug service is bound. A plain record; main thread only.

#include "GameSystems/RecordService/Record.h"

#include <string_view>

namespace Engine
{
class AssetDatabase;
}

class FlightTuningRecord : public Record
{
public:
    static constexpr std::string_view AssetPath = "records/FlightTuning";

    // The stored asset, or the defaults with an error logged when it is missing or malformed.
    static FlightTuningRecord Load(Engine::AssetDatabase& assets);

    void Serialize(Engine::Archive& archive) override;

    // Metres per second at full input.
    float FlySpeed = 5.0f;
    // Metres per second while boosting.
    float BoostFlySpeed = 10.0f;
    // Forward input, in joystick radii, from which flight boosts.
    float BoostMargin = 2.5f;
};
