/*
 * Loads a list of named integers from a JSON asset and searches it by name or by value. Load hands
 * out a list only after its checks pass; a serialization error becomes a log entry, an optional
 * message for the caller and an empty result. Duplicate names or values are not rejected, and both
 * searches return the first match in list order.
 */
#include "GeneralTools/ScriptableEnum/ScriptableEnumList.h"

#include "engine/core/Log.h"
#include "engine/serialization/AssetDatabase.h"

void ScriptableEnumList::Entries::Serialize(Engine::Archive& archive)
{
    archive.Field("Name", Name);
    archive.Field("Value", Value);
}

void ScriptableEnumList::Serialize(Engine::Archive& archive)
{
    archive.Field("EntriesList", EntriesList);
}

std::optional<ScriptableEnumList> ScriptableEnumList::Load(Engine::AssetDatabase& assets, std::string_view assetPath,
                                                           std::string* error)
{
    std::string message;
    try
    {
        nlohmann::json data = assets.LoadJson(assetPath);
        if (!data.is_object())
            throw Engine::SerializationError("enum list asset '" + std::string(assetPath) + "' is not a JSON object");
        Engine::SerializationContext context;
        context.File = std::string(assetPath);
        context.Assets = &assets;
        Engine::JsonArchive archive(Engine::Archive::Mode::Read, data, context);
        ScriptableEnumList list;
        list.Serialize(archive);
        // Has to follow Serialize, which claims the keys it reads. A misspelt EntriesList is
        // therefore reported by its wrong name before the missing-field check runs.
        if (auto unclaimed = archive.UnclaimedKeys(); !unclaimed.empty())
            archive.Fail(unclaimed.front(), "unknown field");
        // An empty EntriesList is accepted, an absent one is not.
        if (!data.contains("EntriesList"))
            archive.Fail("EntriesList", "missing");
        for (const Entries& entry : list.EntriesList)
            if (entry.Name.empty())
                archive.Fail("EntriesList", "an entry has no name");
        return list;
    }
    catch (const Engine::SerializationError& e)
    {
        // Copied because the exception ends with this handler. Other exception types pass through
        // to the caller.
        message = e.what();
    }
    Engine::Log::Error("[ScriptableEnumList] {}", message);
    if (error != nullptr)
        *error = message;
    return std::nullopt;
}

std::optional<ScriptableEnumList> ScriptableEnumList::LoadFor(Engine::AssetDatabase& assets, const ScriptableEnum& kind,
                                                              std::string* error)
{
    return Load(assets, kind.GetAssociatedScriptableName(), error);
}

// The match is exact, including case. The returned pointer leads into EntriesList, so it must not
// outlive the list or a change that moves its entries.
const ScriptableEnumList::Entries* ScriptableEnumList::FindByName(std::string_view name) const
{
    for (const Entries& entry : EntriesList)
        if (entry.Name == name)
            return &entry;
    return nullptr;
}

const ScriptableEnumList::Entries* ScriptableEnumList::FindByValue(int value) const
{
    for (const Entries& entry : EntriesList)
        if (entry.Value == value)
            return &entry;
    return nullptr;
}

void ScriptableEnumList::UpdateEntries()
{
    size_t count = EntriesList.size();
    // A last entry still at 0 gets its predecessor's value plus one: 4, 7, 0 becomes 4, 7, 8.
    // Earlier zeros and a sole entry stay as they are.
    if (count >= 2 && EntriesList[count - 1].Value == 0)
        EntriesList[count - 1].Value = EntriesList[count - 2].Value + 1;
}
