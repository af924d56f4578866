// Template files, reached the way scenes reach them: through a scene object that names the input.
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
    std::string path = Fuzz::FuzzContent::Get().Write("Template", data, size);
    Fuzz::SceneFuzzHarness::Get().LoadTemplate(path);
    return 0;
}
