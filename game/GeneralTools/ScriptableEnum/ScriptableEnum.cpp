/*
 * Compares optional values by number and turns a name from scene data into its number. Each name
 * lookup goes through ScriptableEnumList::Load, so a list that fails its checks fails the field
 * too, even if the wanted name is in it.
 */
#include "GeneralTools/ScriptableEnum/ScriptableEnum.h"

#include "GeneralTools/ScriptableEnum/ScriptableEnumList.h"

#include "engine/serialization/AssetDatabase.h"

bool ScriptableEnum::Equals(const ScriptableEnum* a, const ScriptableEnum* b)
{
    // Covers two null pointers as well as one object compared with itself.
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return a->Value == b->Value;
}

namespace Engine::Detail
{

int ReadScriptableEnumName(const std::string& name, std::string_view listPath, Archive& a, std::string_view f)
{
    AssetDatabase* assets = a.Context().Assets;
    if (assets == nullptr)
        a.Fail(f, "the name '" + name + "' needs the list asset '" + std::string(listPath) +
                      "', but no content is at hand; write the number instead");
    std::string error;
    auto list = ScriptableEnumList::Load(*assets, listPath, &error);
    if (!list)
        a.Fail(f, error);
    const ScriptableEnumList::Entries* entry = list->FindByName(name);
    if (entry == nullptr)
        a.Fail(f, "'" + name + "' is not a value of '" + std::string(listPath) + "'");
    // Returned as a plain int because the entry lives in the local list.
    return entry->Value;
}

} // namespace Engine::Detail
