#pragma once
// Reads a JSON asset of the asset database into an object through its Serialize(Archive&). Strict: a field
// the object does not read fails with its name, so a misspelt key in authored data never passes silently.
// Throws SerializationError, naming the asset and `typeName`. Main thread only, as the asset database is.

#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/JsonArchive.h"

#include <string>

namespace Engine
{

template <class T>
void ReadJsonAsset(AssetDatabase& assets, const std::string& assetPath, const char* typeName, T& target)
{
    nlohmann::json data = assets.LoadJson(assetPath);
    SerializationContext context;
    context.File = assetPath;
    context.ComponentName = typeName;
    context.Assets = &assets;
    JsonArchive archive(Archive::Mode::Read, data, context);
    target.Serialize(archive);
    if (auto unclaimed = archive.UnclaimedKeys(); !unclaimed.empty())
        archive.Fail(unclaimed.front(), "unknown field");
}

} // namespace Engine
