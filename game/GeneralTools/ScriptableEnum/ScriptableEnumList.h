#pragma once
// The data asset that names the values of one ScriptableEnum kind: a list of (name, value) entries in the
// designers' order, kept as JSON under content/ ({"EntriesList": [{"Name": "Player", "Value": 1}, ...]}).
// Loaded on the main thread through the content assets; a loaded list is a plain value.

#include "GeneralTools/ScriptableEnum/ScriptableEnum.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

class ScriptableEnumList
{
public:
    struct Entries
    {
        Entries() = default;
        Entries(std::string name, int value) : Name(std::move(name)), Value(value) {}

        void Serialize(Engine::Archive& archive);

        std::string Name;
        int Value = 0;
    };

    virtual ~ScriptableEnumList() = default;

    // Loads and checks the list asset at `assetPath` ("Enums/SocketType"). A missing or malformed asset
    // logs "[ScriptableEnumList] ..." naming the file and the fault (also into `error` when given) and
    // gives nullopt.
    static std::optional<ScriptableEnumList> Load(Engine::AssetDatabase& assets, std::string_view assetPath,
                                                  std::string* error = nullptr);
    // The list that names the values of `kind`.
    static std::optional<ScriptableEnumList> LoadFor(Engine::AssetDatabase& assets, const ScriptableEnum& kind,
                                                     std::string* error = nullptr);

    // What the editor runs when the asset changes: numbers a freshly appended entry.
    void OnValidate() { UpdateEntries(); }

    // Hook for lists that number their items differently; the identity here.
    virtual int CalculateItemID(int id) const { return id; }

    // The first entry of that name or value, or null.
    const Entries* FindByName(std::string_view name) const;
    const Entries* FindByValue(int value) const;

    void Serialize(Engine::Archive& archive);

    std::vector<Entries> EntriesList;

protected:
    // When the list holds at least two entries and the last one is 0, numbers it one past its predecessor.
    virtual void UpdateEntries();
};
