#include "GameSystems/RecordService/RecordService.h"

#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/runtime/Runtime.h"

BIRDTOWN_REGISTER_COMPONENT(RecordService)

void RecordService::Serialize(Engine::Archive& archive)
{
    archive.Field("masterRecord", masterRecord);
    archive.Field("multiplierRecord", multiplierRecord);
}

const std::vector<std::unique_ptr<Record>>& RecordService::Records()
{
    // Loaded on first use: services made while the container starts may look records up before Awake.
    if (!_master)
    {
        Engine::AssetDatabase& assets = GetRuntime().Assets();
        _master = ::MasterRecord::Load(assets, masterRecord.Path);
        if (!multiplierRecord.Empty())
            _multiplier = RecordLoader::Load(assets, multiplierRecord.Path);
    }
    return _master->Records;
}
