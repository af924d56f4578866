/*
 * Loads the user interface's sound collection from a JSON asset and lets data fields refer to it
 * by content path. Reading such a field checks the path and calls Load, and the collection's own
 * sound field goes through the Sound serializer in turn.
 */
#include "GameSystems/AudioManager/SoundCollection.h"

#include "engine/serialization/JsonAsset.h"

std::shared_ptr<SoundCollection> SoundCollection::Load(Engine::AssetDatabase& assets, const std::string& assetPath)
{
    // Each call makes a new object, so two fields naming the same path get separate collections,
    // while the sound inside still comes from Sound's cache.
    auto collection = std::make_shared<SoundCollection>();
    Engine::ReadJsonAsset(assets, assetPath, "SoundCollection", *collection);
    collection->_assetPath = assetPath;
    return collection;
}

void Engine::FieldSerializer<SoundCollectionPtr>::Read(const nlohmann::json& j, SoundCollectionPtr& v, Archive& a,
                                                       std::string_view f)
{
    if (j.is_null())
    {
        v = nullptr;
        return;
    }
    if (!j.is_string())
        a.Fail(f, std::string("expected a sound collection path, got ") + j.type_name());
    if (a.Context().Assets == nullptr)
        a.Fail(f, "no content to load from");
    std::string path = j.get<std::string>();
    if (!a.Context().Assets->Exists(path))
        a.Fail(f, "no sound collection '" + path + "'");
    v = SoundCollection::Load(*a.Context().Assets, path);
}

void Engine::FieldSerializer<SoundCollectionPtr>::Write(nlohmann::json& j, const SoundCollectionPtr& v, Archive&)
{
    if (v == nullptr || v->AssetPath().empty())
        j = nullptr;
    else
        j = v->AssetPath();
}
