/*
 * Reads a skin set from a JSON asset into ActorSkin records. The load is all or nothing: the first
 * malformed entry discards the entries already read and returns an empty list with the error
 * filled in. A skin's name may be missing, while its gender, eye position and mesh paths are
 * required.
 */
#include "Actors/Modules/Skins/ActorSkin.h"

#include "engine/serialization/AssetDatabase.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace Velmora::Actors
{

std::vector<ActorSkin> ActorSkin::LoadSet(Engine::AssetDatabase& assets, const std::string& assetPath,
                                          std::string& error)
{
    // A pointer, so that the document can be bound inside the try block and still be read after it
    // without a copy.
    const nlohmann::json* document = nullptr;
    try
    {
        document = &assets.LoadJson(assetPath);
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return {};
    }
    auto fail = [&](const std::string& what)
    {
        error = "skin set '" + assetPath + "': " + what;
        return std::vector<ActorSkin>{};
    };
    // An empty "skins" array passes this test and leaves error untouched; RandomizeSkins tells an
    // empty set from a broken one that way.
    if (!document->is_object() || !document->contains("skins") || !(*document)["skins"].is_array())
        return fail("needs a list of \"skins\"");
    std::vector<ActorSkin> skins;
    for (const nlohmann::json& entry : (*document)["skins"])
    {
        ActorSkin skin;
        // Earlier entries have all been pushed by now, so the size is this entry's index from
        // zero: the third entry is reported as "skin 2".
        const std::string where = "skin " + std::to_string(skins.size());
        if (!entry.is_object())
            return fail(where + " is not an object");
        if (auto it = entry.find("name"); it != entry.end() && it->is_string())
            skin.Name = it->get<std::string>();
        auto male = entry.find("IsMale");
        if (male == entry.end() || !male->is_boolean())
            return fail(where + " needs \"IsMale\"");
        skin.IsMale = male->get<bool>();
        auto eye = entry.find("LeftEyeBonePos");
        if (eye == entry.end() || !eye->is_array() || eye->size() != 3 || !(*eye)[0].is_number() ||
            !(*eye)[1].is_number() || !(*eye)[2].is_number())
            return fail(where + " needs \"LeftEyeBonePos\" as three numbers");
        skin.LeftEyeBonePos = {(*eye)[0].get<float>(), (*eye)[1].get<float>(), (*eye)[2].get<float>()};
        auto lods = entry.find("LODReferences");
        if (lods == entry.end() || !lods->is_array() || lods->empty())
            return fail(where + " needs \"LODReferences\"");
        for (const nlohmann::json& path : *lods)
        {
            if (!path.is_string())
                return fail(where + ": a mesh reference is not a path");
            skin.LODReferences.push_back(path.get<std::string>());
        }
        skins.push_back(std::move(skin));
    }
    return skins;
}

} // namespace Velmora::Actors
