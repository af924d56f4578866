// Scene files, read by asset path as SceneManager reads "scenes/<name>"; templates they name are the real ones.
#include "FuzzContent.h"
#include "SceneFuzzHarness.h"
#include "SilentLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilentLog::Install();
    Fuzz::SceneFuzzHarness::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = Fuzz::FuzzContent::Get().Write("Scene", data, size);
    Fuzz::SceneFuzzHarness::Get().LoadAsset(path);
    return 0;
}
