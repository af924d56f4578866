// Input action assets, loaded by asset path as InputSystem loads them, then enabled and driven through a
// few frames so the bindings they made are read.
#include "FuzzContent.h"
#include "SilentLog.h"

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputState.h"
#include "engine/serialization/AssetDatabase.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::SilentLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::FuzzContent& content = Fuzz::FuzzContent::Get();
    std::string path = content.Write("InputActions", data, size);
    Engine::AssetDatabase assets(content.Root());
    std::unique_ptr<Engine::InputActionAsset> asset;
    try
    {
        asset = Engine::InputActionAsset::Load(assets, path);
    }
    catch (const Engine::SerializationError& e)
    {
        Engine::Log::Info("[InputActionFuzzer] refused: {}", e.what());
        return 0;
    }
    Engine::InputState state;
    asset->Enable();
    asset->Update(state, 1);
    for (const char* key : {"w", "a", "space", "leftShift", "upArrow", "escape"})
        state.SetKey(key, true);
    state.MouseButtons = {true, true, true};
    state.LeftStick = {0.5f, -1.0f};
    state.RightTrigger = 1.0f;
    asset->Update(state, 2);
    asset->Update(Engine::InputState{}, 3);
    asset->Disable();
    return 0;
}
