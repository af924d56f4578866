/*
 * Turns a typed field into JSON and back by choosing a FieldSerializer specialisation at compile
 * time. Archive::Field forwards to JsonArchive::JsonField, which claims the key, finds or creates
 * its node and hands it to the specialisation; lists, maps and nested structs recurse from there.
 * Reading reports errors by throwing through Fail, while the SerializationContext shared by nested
 * archives supplies the location. Ref fields are completed at the end, after GameObject is
 * included.
 */
#pragma once
// Every field kind an Archive (engine/core/Archive.h) reads or writes, in the JSON of scene,
// template and asset files (JsonArchive). In read mode a field missing from the data keeps
// its code default; a field of the wrong shape, a key no field claims, a dangling object
// reference or a missing asset raise SerializationError naming file, object, component and field.
//
// Field kinds: bool, integers, floats, std::string, enums (number, or name when the enum has an
// `EnumNames` overload), Vector2/3/4, Quaternion ([x,y,z,w] or Euler degrees [x,y,z]), Color
// ([r,g,b] / [r,g,b,a] or "#RRGGBB[AA]"), std::vector and std::map<std::string, T> of those,
// nested structs, Ref<GameObject> / Ref<Component type> ({"ref": id[, "component": "Type"]}),
// and AssetPath (a content path string, checked to exist).

#include "engine/core/Archive.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/JsonArchive.h"
#include "engine/serialization/JsonInteger.h"
#include "engine/serialization/SerializationContext.h"
#include "engine/serialization/SerializationError.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine
{

class GameObject;
class Component;
class AssetDatabase;

// A path to a content asset, as written in data ("templates/PersistentUpdateService").
struct AssetPath
{
    std::string Path;
    // Extension the asset has on disk; ".json" for templates, records and enums.
    std::string Extension = ".json";
    bool Empty() const { return Path.empty(); }
    // Compares the path only; two values that differ just in Extension are equal.
    friend bool operator==(const AssetPath& a, const AssetPath& b) { return a.Path == b.Path; }
};

// Per-type read and write; specialise (or give the type a Serialize member) to add kinds.
template <typename T, typename Enable = void> struct FieldSerializer;

template <typename T>
concept HasSerializeMember = requires(T& t, Archive& a)
{
    // Having this member is what selects the nested-struct serialiser further down.
    t.Serialize(a);
};

template <typename T> void Archive::Field(std::string_view name, T& value)
{
    // The base class declares Field, but the work needs the JSON node, so the call goes on to the
    // JsonArchive behind this object.
    JsonArchive::Of(*this).JsonField(name, value);
}

template <typename T> void JsonArchive::JsonField(std::string_view name, T& value)
{
    std::string key(name);
    if (IsReading())
    {
        // Claimed before the lookup, so the list records what the code asks for, whether or not
        // the data has it. UnclaimedKeys later compares the data's keys with this list.
        _claimed.push_back(key);
        auto it = _node.find(key);
        // Returning without touching `value` is what keeps the code default for a missing field.
        if (it == _node.end())
            return;
        FieldSerializer<T>::Read(*it, value, *this, name);
    }
    else
    {
        // Indexing with the key creates the entry when it is not there yet.
        FieldSerializer<T>::Write(_node[key], value, *this);
    }
}

namespace Detail
{
inline const char* JsonKind(const nlohmann::json& j)
{
    return j.type_name();
}
} // namespace Detail

template <> struct FieldSerializer<bool>
{
    static void Read(const nlohmann::json& j, bool& v, Archive& a, std::string_view f)
    {
        // Strict on purpose of shape: 0, 1 and "true" are refused.
        if (!j.is_boolean())
            a.Fail(f, std::string("expected true or false, got ") + Detail::JsonKind(j));
        v = j.get<bool>();
    }
    static void Write(nlohmann::json& j, const bool& v, Archive&) { j = v; }
};

// std::is_integral_v is true for bool as well, so bool is excluded here and keeps its own reader.
template <typename T> struct FieldSerializer<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static void Read(const nlohmann::json& j, T& v, Archive& a, std::string_view f)
    {
        std::string error;
        // An empty result means the value was refused and `error` says why; `v` is assigned only
        // after that check.
        std::optional<T> read = JsonInteger::Read<T>(j, error);
        if (!read)
            a.Fail(f, error);
        v = *read;
    }
    static void Write(nlohmann::json& j, const T& v, Archive&) { j = v; }
};

template <typename T> struct FieldSerializer<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static void Read(const nlohmann::json& j, T& v, Archive& a, std::string_view f)
    {
        // Whole numbers pass too, so 2 in the data reads as 2.0.
        if (!j.is_number())
            a.Fail(f, std::string("expected a number, got ") + Detail::JsonKind(j));
        v = j.get<T>();
    }
    static void Write(nlohmann::json& j, const T& v, Archive&) { j = v; }
};

template <> struct FieldSerializer<std::string>
{
    static void Read(const nlohmann::json& j, std::string& v, Archive& a, std::string_view f)
    {
        if (!j.is_string())
            a.Fail(f, std::string("expected a string, got ") + Detail::JsonKind(j));
        v = j.get<std::string>();
    }
    static void Write(nlohmann::json& j, const std::string& v, Archive&) { j = v; }
};

// Enums with names: declare `std::span<const std::pair<E, const char*>> EnumNames(E)` beside the enum.
template <typename E>
concept HasEnumNames = std::is_enum_v<E> && requires(E e)
{
    // An unqualified call, found through the enum's own namespace when the template is
    // instantiated; an overload declared elsewhere may go unnoticed and the enum would then count
    // as nameless.
    EnumNames(e);
};

template <typename E> struct FieldSerializer<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static void Read(const nlohmann::json& j, E& v, Archive& a, std::string_view f)
    {
        // A number has to fit the underlying type but is not compared with the named values, so
        // one without a name is accepted.
        if (j.is_number_integer())
        {
            std::string error;
            std::optional<std::underlying_type_t<E>> read = JsonInteger::Read<std::underlying_type_t<E>>(j, error);
            if (!read)
                a.Fail(f, error);
            v = static_cast<E>(*read);
            return;
        }
        if constexpr (HasEnumNames<E>)
        {
            if (j.is_string())
            {
                std::string name = j.get<std::string>();
                // Names match exactly, including case. An unknown name fails with its text rather
                // than falling through to the general message below.
                for (const auto& [value, text] : EnumNames(E{}))
                    if (name == text)
                    {
                        v = value;
                        return;
                    }
                a.Fail(f, "unknown value '" + name + "'");
            }
        }
        // Reached by anything that is neither a whole number nor, for an enum with names, a
        // string; 1.5 and true end here.
        a.Fail(f, std::string("expected an enum value, got ") + Detail::JsonKind(j));
    }
    static void Write(nlohmann::json& j, const E& v, Archive&)
    {
        if constexpr (HasEnumNames<E>)
        {
            // The first name listed for a value is written. A value without a name falls through
            // to its number, which Read accepts, so it still survives a round trip.
            for (const auto& [value, text] : EnumNames(E{}))
                if (value == v)
                {
                    j = text;
                    return;
                }
        }
        j = static_cast<int64_t>(v);
    }
};

namespace Detail
{
void ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, Archive& a, std::string_view f,
                size_t* readCount = nullptr);
}

template <> struct FieldSerializer<Vector2>
{
    static void Read(const nlohmann::json& j, Vector2& v, Archive& a, std::string_view f)
    {
        // Writes through &v.x as if it were an array, so the components must stay adjacent floats
        // in x, y order; the other float vectors depend on the same layout.
        Detail::ReadFloats(j, &v.x, 2, 2, a, f);
    }
    // A braced list of plain numbers becomes a JSON array; nlohmann makes an object only from
    // pairs that start with a string.
    static void Write(nlohmann::json& j, const Vector2& v, Archive&) { j = {v.x, v.y}; }
};
template <> struct FieldSerializer<Vector3>
{
    static void Read(const nlohmann::json& j, Vector3& v, Archive& a, std::string_view f)
    {
        Detail::ReadFloats(j, &v.x, 3, 3, a, f);
    }
    static void Write(nlohmann::json& j, const Vector3& v, Archive&) { j = {v.x, v.y, v.z}; }
};
template <> struct FieldSerializer<Vector4>
{
    static void Read(const nlohmann::json& j, Vector4& v, Archive& a, std::string_view f)
    {
        Detail::ReadFloats(j, &v.x, 4, 4, a, f);
    }
    static void Write(nlohmann::json& j, const Vector4& v, Archive&) { j = {v.x, v.y, v.z, v.w}; }
};
template <> struct FieldSerializer<Vector2Int>
{
    static void Read(const nlohmann::json& j, Vector2Int& v, Archive& a, std::string_view f);
    static void Write(nlohmann::json& j, const Vector2Int& v, Archive&) { j = {v.x, v.y}; }
};
template <> struct FieldSerializer<Vector3Int>
{
    static void Read(const nlohmann::json& j, Vector3Int& v, Archive& a, std::string_view f);
    static void Write(nlohmann::json& j, const Vector3Int& v, Archive&) { j = {v.x, v.y, v.z}; }
};
template <> struct FieldSerializer<Quaternion>
{
    static void Read(const nlohmann::json& j, Quaternion& v, Archive& a, std::string_view f);
    // Writes four numbers, so reading back takes the x, y, z, w branch and never the Euler one.
    static void Write(nlohmann::json& j, const Quaternion& v, Archive&) { j = {v.x, v.y, v.z, v.w}; }
};
template <> struct FieldSerializer<Color>
{
    static void Read(const nlohmann::json& j, Color& v, Archive& a, std::string_view f);
    // Written as four floats even if the colour was read from hex text, so the notation in the
    // file may change on saving.
    static void Write(nlohmann::json& j, const Color& v, Archive&) { j = {v.r, v.g, v.b, v.a}; }
};
template <> struct FieldSerializer<AssetPath>
{
    static void Read(const nlohmann::json& j, AssetPath& v, Archive& a, std::string_view f);
    // The extension is not stored, and an empty path is written as an empty string, which Read
    // takes without a lookup.
    static void Write(nlohmann::json& j, const AssetPath& v, Archive&) { j = v.Path; }
};

template <typename T> struct FieldSerializer<std::vector<T>>
{
    static void Read(const nlohmann::json& j, std::vector<T>& v, Archive& a, std::string_view f)
    {
        if (!j.is_array())
            a.Fail(f, std::string("expected a list, got ") + Detail::JsonKind(j));
        // Elements are read into a fresh list that replaces the old one at the end, so `v` is
        // neither appended to nor left half-filled when an element fails. Each starts from its
        // default value, which struct elements keep for fields they omit.
        std::vector<T> result(j.size());
        // The index becomes part of the field name, so an error in the third element of `points`
        // names "points[2]".
        for (size_t i = 0; i < j.size(); ++i)
            FieldSerializer<T>::Read(j[i], result[i], a, std::string(f) + "[" + std::to_string(i) + "]");
        v = std::move(result);
    }
    static void Write(nlohmann::json& j, const std::vector<T>& v, Archive& a)
    {
        // Makes an empty list come out as [] rather than null, which Read would refuse.
        j = nlohmann::json::array();
        for (const T& item : v)
        {
            nlohmann::json element;
            FieldSerializer<T>::Write(element, item, a);
            j.push_back(std::move(element));
        }
    }
};

template <typename T> struct FieldSerializer<std::map<std::string, T>>
{
    static void Read(const nlohmann::json& j, std::map<std::string, T>& v, Archive& a, std::string_view f)
    {
        if (!j.is_object())
            a.Fail(f, std::string("expected an object, got ") + Detail::JsonKind(j));
        // Replaces the whole map, as the list reader does: keys that exist only in the old value
        // are gone afterwards. Errors name the entry as field, dot, key, for example
        // "prices.apple".
        std::map<std::string, T> result;
        for (auto it = j.begin(); it != j.end(); ++it)
            FieldSerializer<T>::Read(it.value(), result[it.key()], a, std::string(f) + "." + it.key());
        v = std::move(result);
    }
    static void Write(nlohmann::json& j, const std::map<std::string, T>& v, Archive& a)
    {
        // An empty map must be written as {}, because Read refuses null.
        j = nlohmann::json::object();
        for (const auto& [key, item] : v)
            FieldSerializer<T>::Write(j[key], item, a);
    }
};

// A type whose stored form differs from its live state (a map kept as parallel lists) refreshes that form in
// `OnBeforeSerialize()` before it is written and rebuilds itself in `OnAfterDeserialize()` once it is read; a
// `false` from the latter fails the field. The nested-struct serialiser below calls both when present.
template <typename T>
concept HasBeforeSerialize = requires(T& t)
{
    t.OnBeforeSerialize();
};
template <typename T>
concept HasAfterDeserialize = requires(T& t)
{
    // Accepts any return type; Detail::AfterDeserialize tells bool from the rest.
    t.OnAfterDeserialize();
};

namespace Detail
{
template <typename T> void AfterDeserialize(T& v, Archive& a, std::string_view f)
{
    if constexpr (HasAfterDeserialize<T>)
    {
        // Only an exact bool return is taken as a verdict; any other result is ignored.
        if constexpr (std::is_same_v<decltype(v.OnAfterDeserialize()), bool>)
        {
            if (!v.OnAfterDeserialize())
                a.Fail(f, "the loaded data is inconsistent");
        }
        else
            v.OnAfterDeserialize();
    }
}
} // namespace Detail

// Nested plain structs.
template <typename T>
struct FieldSerializer<T, std::enable_if_t<HasSerializeMember<T> && !std::is_base_of_v<Component, T>>>
{
    // Components are kept out of this specialisation, so they are not embedded as values; fields
    // point at them through Ref. The order matters: Serialize claims the keys, then leftovers are
    // checked, then the struct rebuilds its live state.
    static void Read(const nlohmann::json& j, T& v, Archive& a, std::string_view f)
    {
        if (!j.is_object())
            a.Fail(f, std::string("expected an object, got ") + Detail::JsonKind(j));
        // The nested archive works on its own copy, because `j` is const here.
        nlohmann::json copy = j;
        SerializationContext& context = a.Context();
        std::string saved = context.ComponentName;
        // Extends the location for errors inside the struct: field `hinge` of component Door reads
        // as "Door.hinge", and a deeper struct adds another part.
        context.ComponentName = saved + "." + std::string(f);
        JsonArchive nested(Archive::Mode::Read, copy, context);
        v.Serialize(nested);
        // Catches misspelt keys, which would otherwise silently leave the default in place. It has
        // to follow Serialize, which fills the claimed list.
        auto unclaimed = nested.UnclaimedKeys();
        if (!unclaimed.empty())
            nested.Fail(unclaimed.front(), "unknown field");
        // Restored before the rebuild hook, so a failure there is reported as the field `f` of the
        // enclosing component.
        context.ComponentName = saved;
        Detail::AfterDeserialize(v, a, f);
    }
    static void Write(nlohmann::json& j, const T& v, Archive& a)
    {
        j = nlohmann::json::object();
        JsonArchive nested(Archive::Mode::Write, j, a.Context());
        // Serialize serves both directions and so is not const, which is why the cast is needed.
        // OnBeforeSerialize may really change the object, so a value declared const must not be
        // passed for such a type.
        if constexpr (HasBeforeSerialize<T>)
            const_cast<T&>(v).OnBeforeSerialize();
        const_cast<T&>(v).Serialize(nested);
    }
};

namespace Detail
{
GameObject* ReadObjectReference(const nlohmann::json& j, Archive& a, std::string_view f);
// `byType` carries the field's type into this non-template function as a callback.
Component* FindReferencedComponent(GameObject& object, const nlohmann::json& j, Archive& a, std::string_view f,
                                   const std::function<Component*(GameObject&)>& byType);
void WriteObjectReference(nlohmann::json& j, const GameObject* object, const Component* component, Archive& a);
} // namespace Detail

template <typename T> struct FieldSerializer<Ref<T>>
{
    static void Read(const nlohmann::json& j, Ref<T>& v, Archive& a, std::string_view f);
    static void Write(nlohmann::json& j, const Ref<T>& v, Archive& a);
};

} // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine
{

// Defined here, where GameObject and Component are complete.
template <typename T>
void FieldSerializer<Ref<T>>::Read(const nlohmann::json& j, Ref<T>& v, Archive& a, std::string_view f)
{
    // An explicit null clears the reference, whereas a missing key leaves the default, since
    // JsonField then never gets here.
    if (j.is_null())
    {
        v = nullptr;
        return;
    }
    // Not null from here on, because an unresolved reference throws.
    GameObject* object = Detail::ReadObjectReference(j, a, f);
    if constexpr (std::is_same_v<T, GameObject>)
        v = object;
    else
    {
        Component* c = Detail::FindReferencedComponent(
            *object, j, a, f,
            [](GameObject& go) -> Component* { return dynamic_cast<Component*>(go.template GetComponent<T>()); });
        // Needed because a component chosen by name was not checked against T: a "Light" named in
        // a field of type Ref<Door> is found, then refused here.
        T* typed = dynamic_cast<T*>(c);
        if (typed == nullptr)
            a.Fail(f, "the referenced component is not of the field's type");
        v = typed;
    }
}

template <typename T> void FieldSerializer<Ref<T>>::Write(nlohmann::json& j, const Ref<T>& v, Archive& a)
{
    T* target = v.Get();
    // A reference without a target becomes null, which Read turns back into an empty one.
    if (target == nullptr)
    {
        j = nullptr;
        return;
    }
    if constexpr (std::is_same_v<T, GameObject>)
        Detail::WriteObjectReference(j, target, nullptr, a);
    else
    {
        // The cast goes through the runtime type, so T may be an interface that does not itself
        // derive from Component. The component's type name is stored with the owner, so reading
        // searches by that name instead of by T.
        Component* c = dynamic_cast<Component*>(target);
        Detail::WriteObjectReference(j, &c->GetGameObject(), c, a);
    }
}

} // namespace Engine
