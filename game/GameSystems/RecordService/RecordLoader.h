#pragma once
// Reads record assets: {"type": "<registered kind>", "customId": "...", <the kind's fields>}. Kinds register a
// factory under their class name with BIRDTOWN_REGISTER_RECORD(Kind) in their .cpp. A bad asset (missing,
// malformed, unknown kind or field) is logged and yields nothing. Main thread only.

#include "GameSystems/RecordService/Record.h"

#include "engine/core/ComponentType.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{
class AssetDatabase;
}

class RecordLoader
{
public:
    using Factory = std::unique_ptr<Record> (*)();

    template <typename T> static bool Register()
    {
        static_assert(std::is_base_of_v<Record, T>, "record kinds derive from Record");
        AddKind(Engine::UnqualifiedTypeName(typeid(T)), [] { return std::unique_ptr<Record>(std::make_unique<T>()); });
        return true;
    }

    // The record in the asset at assetPath ("records/Combo/Slam"), or null (logged).
    static std::unique_ptr<Record> Load(Engine::AssetDatabase& assets, std::string_view assetPath);

private:
    static void AddKind(std::string name, Factory factory);
};

#define BIRDTOWN_REGISTER_RECORD(T)                                                                                    \
    namespace                                                                                                          \
    {                                                                                                                  \
    [[maybe_unused]] const bool registeredRecord_##T = ::RecordLoader::Register<T>();                                  \
    }
