#pragma once
// A dictionary that scene data and data assets can store: its pairs are copied into the two parallel
// lists `keys` and `values` before saving and rebuilt from them after loading. Code uses it as an
// ordinary map; the lists are only the stored form and may be stale between the two callbacks.
// As a serialised field it reads and writes {"keys": [...], "values": [...]}; the archive calls the callbacks.
// Owned by the component or asset that declares it; main thread, like all scene data.

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

template <typename TKey, typename TValue> class SerializableDictionary : public std::unordered_map<TKey, TValue>
{
public:
    using Map = std::unordered_map<TKey, TValue>;

    std::vector<TKey> keys;
    std::vector<TValue> values;

    // The stored form only; OnBeforeSerialize and OnAfterDeserialize are the archive's to call around it.
    void Serialize(Engine::Archive& archive)
    {
        archive.Field("keys", keys);
        archive.Field("values", values);
        // Checked here as well so that the load error names the file and the field, not just the log.
        if (archive.IsReading() && keys.size() != values.size())
            archive.Fail("values", MismatchMessage());
    }

    // Copies the pairs into the lists in the map's own order.
    void OnBeforeSerialize()
    {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : static_cast<const Map&>(*this))
        {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    // Rebuilds the map from the lists, which keep what was loaded. Returns false (map left empty) when the
    // lists differ in length. A missing object key or a repeated key is logged and skipped, and the
    // remaining pairs still load, so one bad entry never drops the rest.
    bool OnAfterDeserialize()
    {
        Map::clear();
        if (keys.size() != values.size())
        {
            Engine::Log::Error("[SerializableDictionary] {}", MismatchMessage());
            return false;
        }
        for (size_t i = 0; i < keys.size(); ++i)
        {
            if constexpr (std::is_pointer_v<TKey>)
            {
                if (keys[i] == nullptr)
                {
                    Engine::Log::Error("[SerializableDictionary] Entry {} has no key and was skipped", i);
                    continue;
                }
            }
            if (!Map::emplace(keys[i], values[i]).second)
                Engine::Log::Error("[SerializableDictionary] Entry {} repeats a key and was skipped", i);
        }
        return true;
    }

private:
    std::string MismatchMessage() const
    {
        return fmt::format("there are {} keys and {} values after deserialization. Make sure that both key and value "
                           "types are serializable.",
                           keys.size(), values.size());
    }
};
