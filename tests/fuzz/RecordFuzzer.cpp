// Record assets: the input read as one record (RecordLoader) and as the master list (MasterRecord), which
// names records by asset path and may name itself.
#include "FuzzContent.h"
#include "SilentLog.h"

#include "GameSystems/RecordService/MasterRecord.h"
#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/serialization/AssetDatabase.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilentLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::FuzzContent& content = Fuzz::FuzzContent::Get();
    std::string path = content.Write("Record", data, size);
    Engine::AssetDatabase assets(content.Root());
    RecordLoader::Load(assets, path);
    MasterRecord::Load(assets, path);
    return 0;
}
