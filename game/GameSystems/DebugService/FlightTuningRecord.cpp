/*
 * Reads the flight speeds through the record loader and falls back to the defaults in code when
 * that gives no FlightTuningRecord.
 */
#include "GameSystems/DebugService/FlightTuningRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_RECORD(FlightTuningRecord)

FlightTuningRecord FlightTuningRecord::Load(Engine::AssetDatabase& assets)
{
    // RecordLoader logs an asset that is missing or malformed.
    std::unique_ptr<Record> loaded = RecordLoader::Load(assets, AssetPath);
    // Returned by value, because the loaded record is destroyed when this function ends.
    if (auto* tuning = dynamic_cast<FlightTuningRecord*>(loaded.get()))
        return *tuning;
    // A null record was already logged by the loader; only a wrong class is reported here.
    if (loaded != nullptr)
        Engine::Log::Error("[FlightTuningRecord] '{}' is not a FlightTuningRecord; flying at the defaults", AssetPath);
    return {};
}

void FlightTuningRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("FlySpeed", FlySpeed);
    archive.Field("BoostFlySpeed", BoostFlySpeed);
    archive.Field("BoostMargin", BoostMargin);
}
