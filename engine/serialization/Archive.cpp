/*
 * Holds the non-template half of JSON field reading: key bookkeeping, error locations, object
 * references and the readers for small value types. Readers check the shape of the JSON and report
 * trouble through Fail, which throws with the location that Where builds from the shared
 * SerializationContext. References are resolved and written through callbacks in that context, so
 * this code needs no knowledge of how a file numbers its objects.
 */
#include "engine/serialization/Archive.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/AssetDatabase.h"

#include <algorithm>

namespace Engine
{

bool JsonArchive::Has(std::string_view field) const
{
    return _node.contains(field);
}

std::vector<std::string> JsonArchive::UnclaimedKeys(std::initializer_list<std::string_view> ignored) const
{
    // Meaningful only after the fields have been read, because JsonField fills _claimed as it
    // goes. A node that is not an object has no keys and yields an empty list.
    std::vector<std::string> unclaimed;
    if (!_node.is_object())
        return unclaimed;
    for (auto it = _node.begin(); it != _node.end(); ++it)
    {
        const std::string& key = it.key();
        bool known = std::find(_claimed.begin(), _claimed.end(), key) != _claimed.end() ||
                     std::find(ignored.begin(), ignored.end(), key) != ignored.end();
        if (!known)
            unclaimed.push_back(key);
    }
    return unclaimed;
}

std::string JsonArchive::Where(std::string_view field) const
{
    // Empty parts are left out. With all of them set the result looks like "a.json: object 'Lamp':
    // component 'Light': field 'range'".
    const SerializationContext& context = Context();
    std::string where = context.File.empty() ? std::string("<memory>") : context.File;
    if (!context.ObjectName.empty())
        where += ": object '" + context.ObjectName + "'";
    if (!context.ComponentName.empty())
        where += ": component '" + context.ComponentName + "'";
    if (!field.empty())
        where += ": field '" + std::string(field) + "'";
    return where;
}

void JsonArchive::Fail(std::string_view field, std::string_view message) const
{
    // Always throws; the readers rely on this and carry on after a failed check without a return.
    throw SerializationError(Where(field) + ": " + std::string(message));
}

void JsonArchive::VectorField(std::string_view name, Vector3& value)
{
    JsonField(name, value);
}

void JsonArchive::RotationField(std::string_view name, Quaternion& value)
{
    JsonField(name, value);
}

namespace Detail
{

void ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, Archive& a, std::string_view f,
                size_t* readCount)
{
    // The size is checked before anything is written, so `out` needs room for maxCount floats and
    // no more. Elements the list does not give keep what the caller put there, which is how
    // optional trailing values get defaults.
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        a.Fail(f, minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                       : "expected a list of " + std::to_string(minCount) + " to " +
                                             std::to_string(maxCount) + " numbers");
    for (size_t i = 0; i < j.size(); ++i)
    {
        if (!j[i].is_number())
            a.Fail(f, "element " + std::to_string(i) + " is not a number");
        out[i] = j[i].get<float>();
    }
    if (readCount != nullptr)
        *readCount = j.size();
}

GameObject* ReadObjectReference(const nlohmann::json& j, Archive& a, std::string_view f)
{
    if (!j.is_object() || (!j.contains("ref") && !j.contains("instance")))
        a.Fail(f, "expected an object reference {\"ref\": id}");
    // A context without a resolver is treated like an unknown object: both end in Fail, so callers
    // never receive null.
    GameObject* object = a.Context().ResolveObject ? a.Context().ResolveObject(j) : nullptr;
    if (object == nullptr)
        a.Fail(f, "references object " + j.value("ref", nlohmann::json()).dump() + ", which this file does not hold");
    return object;
}

Component* FindReferencedComponent(GameObject& object, const nlohmann::json& j, Archive& a, std::string_view f,
                                   const std::function<Component*(GameObject&)>& byType)
{
    // An explicit "component" name is matched exactly against the type name and the first match
    // wins; the field's own type is not considered here. Without a name, `byType` does the search.
    if (auto it = j.find("component"); it != j.end())
    {
        if (!it->is_string())
            a.Fail(f, "\"component\" must be a type name");
        std::string name = it->get<std::string>();
        for (const auto& component : object.Components())
            if (component->GetComponentType().Name == name)
                return component.get();
        a.Fail(f, "object '" + object.GetName() + "' has no " + name);
    }
    Component* found = byType(object);
    if (found == nullptr)
        a.Fail(f, "object '" + object.GetName() + "' has no component of the field's type");
    return found;
}

void WriteObjectReference(nlohmann::json& j, const GameObject* object, const Component* component, Archive& a)
{
    if (!a.Context().WriteObject)
        a.Fail("", "object references cannot be written here");
    // Either argument may be null, but not both, since the component can supply its owner.
    if (object == nullptr && component != nullptr)
        object = &component->GetGameObject();
    // This assignment replaces the whole node, so the component name has to be added afterwards.
    j = a.Context().WriteObject(*object);
    if (component != nullptr)
        j["component"] = component->GetComponentType().Name;
}

} // namespace Detail

namespace
{
void ReadInts(const nlohmann::json& j, int* out, size_t count, Archive& a, std::string_view f)
{
    if (!j.is_array() || j.size() != count)
        a.Fail(f, "expected a list of " + std::to_string(count) + " whole numbers");
    for (size_t i = 0; i < count; ++i)
    {
        // JsonInteger gives the reason for a refusal, and the element index is put in front of it,
        // as in "element 1: ...".
        std::string error;
        std::optional<int> read = JsonInteger::Read<int>(j[i], error);
        if (!read)
            a.Fail(f, "element " + std::to_string(i) + ": " + error);
        out[i] = *read;
    }
}
} // namespace

void FieldSerializer<Vector2Int>::Read(const nlohmann::json& j, Vector2Int& v, Archive& a, std::string_view f)
{
    // Read into a local array first, so `v` stays unchanged when an element is refused.
    int values[2];
    ReadInts(j, values, 2, a, f);
    v = {values[0], values[1]};
}

void FieldSerializer<Vector3Int>::Read(const nlohmann::json& j, Vector3Int& v, Archive& a, std::string_view f)
{
    int values[3];
    ReadInts(j, values, 3, a, f);
    v = {values[0], values[1], values[2]};
}

void FieldSerializer<Quaternion>::Read(const nlohmann::json& j, Quaternion& v, Archive& a, std::string_view f)
{
    float values[4] = {0, 0, 0, 1};
    size_t count = 0;
    Detail::ReadFloats(j, values, 3, 4, a, f, &count);
    // The count decides the meaning: three numbers are Euler angles, four are x, y, z, w. The
    // constructor takes w first, hence values[3] in front. Four values are normalised, so [0, 0,
    // 0, 2] becomes the identity rotation.
    if (count == 3)
        v = Euler(values[0], values[1], values[2]);
    else
        v = NormalizeQuaternion(Quaternion(values[3], values[0], values[1], values[2]));
}

void FieldSerializer<Color>::Read(const nlohmann::json& j, Color& v, Archive& a, std::string_view f)
{
    if (j.is_string())
    {
        std::string text = j.get<std::string>();
        // The lengths include the '#'. Checking the digits from index 1 on means std::stoi below
        // meets only hex pairs, so it cannot throw or accept a sign.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
            text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            a.Fail(f, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Turns two hex digits into 0..1: "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and
        // 0, with alpha 1 because the text has only 7 characters.
        auto channel = [&](size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0f; };
        v = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    // The last default makes a three-number colour opaque.
    float values[4] = {0, 0, 0, 1};
    Detail::ReadFloats(j, values, 3, 4, a, f);
    v = {values[0], values[1], values[2], values[3]};
}

void FieldSerializer<AssetPath>::Read(const nlohmann::json& j, AssetPath& v, Archive& a, std::string_view f)
{
    if (j.is_null())
    {
        v.Path.clear();
        return;
    }
    if (!j.is_string())
        a.Fail(f, "expected an asset path string");
    std::string path = j.get<std::string>();
    AssetDatabase* assets = a.Context().Assets;
    // An empty path means no asset and is not looked up, and without an asset database the check
    // is skipped. The extension comes from the field's code default, not from the data.
    if (!path.empty() && assets != nullptr && !assets->Exists(path, v.Extension))
        a.Fail(f, "asset '" + path + "' not found");
    v.Path = std::move(path);
}

} // namespace Engine
