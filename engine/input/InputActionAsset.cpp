/*
 * Builds an asset's maps, actions and bindings from JSON and passes lookups, enabling and updates
 * on to the maps. FromJson reads the actions of a map before its bindings, because each binding
 * row must name an action already in that map. Binding rows depend on their order: a composite row
 * opens a composite, and the part rows after it fill it in. Bad input ends in a SerializationError
 * thrown by Fail, and the half-built asset is freed by its unique_ptr.
 */
#include "engine/input/InputActionAsset.h"

#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/SerializationError.h"

namespace Engine
{

namespace
{
// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& message)
{
    throw SerializationError(source + ": " + where + ": " + message);
}

std::string Text(const nlohmann::json& j, const char* key, const std::string& source, const std::string& where,
                 bool required = true)
{
    // On a value that is not an object, find gives end(), so a row that is a plain number or
    // string is reported as missing the key. An absent optional key gives an empty string, but one
    // of the wrong type still fails.
    auto it = j.find(key);
    if (it == j.end())
    {
        if (required)
            Fail(source, where, std::string("missing \"") + key + "\"");
        return {};
    }
    if (!it->is_string())
        Fail(source, where, std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

// A missing key and a value that is not a boolean both count as false, so 1 or "true" does not set
// the flag.
bool Flag(const nlohmann::json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// Lower case, and the same spellings that InputAction::Evaluate compares with. A kind added only
// here would load but evaluate to zero.
const char* const kComposites[] = {"2dvector", "1daxis", "onemodifier", "buttonwithonemodifier"};
} // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const nlohmann::json& json, const std::string& source)
{
    auto asset = std::make_unique<InputActionAsset>();
    if (!json.is_object() || !json.contains("maps") || !json["maps"].is_array())
        Fail(source, "asset", "needs a \"maps\" list");
    asset->_name = Text(json, "name", source, "asset", false);
    for (const nlohmann::json& mapJson : json["maps"])
    {
        std::string mapName = Text(mapJson, "name", source, "map");
        auto map = std::make_unique<InputActionMap>(mapName);
        std::string mapWhere = "map '" + mapName + "'";
        for (const nlohmann::json& actionJson : mapJson.value("actions", nlohmann::json::array()))
        {
            std::string name = Text(actionJson, "name", source, mapWhere + " action");
            std::string where = mapWhere + " action '" + name + "'";
            std::string typeText = InputState::Lower(Text(actionJson, "type", source, where));
            // Each branch below sets the type or leaves through Fail, so it is never read unset.
            InputActionType type;
            if (typeText == "value")
                type = InputActionType::Value;
            else if (typeText == "button")
                type = InputActionType::Button;
            else if (typeText == "passthrough")
                type = InputActionType::PassThrough;
            else
                Fail(source, where, "unknown type '" + typeText + "'");
            std::string control = InputState::Lower(Text(actionJson, "expectedControlType", source, where, false));
            // FindAction ignores case, so "Jump" and "jump" in one map are duplicates.
            if (map->FindAction(name) != nullptr)
                Fail(source, where, "the action is listed twice");
            map->AddAction(name, type, control == "vector2");
        }
        // Points into the binding vector of compositeAction, so it holds only until that action
        // gets another binding. Both AddBinding calls below are followed by a new value for it:
        // the new composite or null.
        InputBinding* composite = nullptr;
        InputAction* compositeAction = nullptr;
        size_t index = 0;
        for (const nlohmann::json& bindingJson : mapJson.value("bindings", nlohmann::json::array()))
        {
            std::string where = mapWhere + " binding " + std::to_string(index++);
            std::string actionName = Text(bindingJson, "action", source, where);
            InputAction* action = map->FindAction(actionName);
            if (action == nullptr)
                Fail(source, where, "names no action of the map: '" + actionName + "'");
            std::string path = Text(bindingJson, "path", source, where);
            // Tested before the control check, since the path of a composite row holds its kind,
            // not a control.
            if (Flag(bindingJson, "isComposite"))
            {
                std::string kind = InputState::Lower(path);
                bool known = false;
                for (const char* c : kComposites)
                    known = known || kind == c;
                if (!known)
                    Fail(source, where, "unknown composite '" + path + "'");
                action->AddBinding(InputBinding{{}, kind, {}});
                composite = const_cast<InputBinding*>(&action->Bindings().back());
                compositeAction = action;
                continue;
            }
            // Checked at load, because reading an unknown path later gives no error and just
            // leaves the value at zero.
            if (!InputState::IsKnownPath(path))
                Fail(source, where, "unknown control '" + path + "'");
            if (Flag(bindingJson, "isPartOfComposite"))
            {
                if (composite == nullptr || compositeAction != action)
                    Fail(source, where, "a composite part without its composite");
                // Part names are lowered to match the keys Evaluate looks up, so "Up" is stored as
                // "up". A repeated part name replaces the earlier path.
                composite->Parts[InputState::Lower(Text(bindingJson, "name", source, where))] = path;
                continue;
            }
            composite = nullptr;
            action->AddBinding(InputBinding{path, {}, {}});
        }
        asset->_maps.push_back(std::move(map));
    }
    return asset;
}

std::unique_ptr<InputActionAsset> InputActionAsset::Load(AssetDatabase& assets, const std::string& assetPath)
{
    return FromJson(assets.LoadJson(assetPath), assetPath);
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) const
{
    std::string wanted = InputState::Lower(name);
    for (const auto& map : _maps)
        if (InputState::Lower(map->Name()) == wanted)
            return map.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrPath) const
{
    // Splits at the first slash: "Player/Move" looks for Move in the map Player only. Without a
    // slash, the first map in list order that has the name wins.
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos)
    {
        InputActionMap* map = FindActionMap(nameOrPath.substr(0, slash));
        return map != nullptr ? map->FindAction(nameOrPath.substr(slash + 1)) : nullptr;
    }
    for (const auto& map : _maps)
        if (InputAction* action = map->FindAction(nameOrPath))
            return action;
    return nullptr;
}

void InputActionAsset::Enable()
{
    for (auto& map : _maps)
        map->Enable();
}

void InputActionAsset::Disable()
{
    for (auto& map : _maps)
        map->Disable();
}

void InputActionAsset::Update(const InputState& state, int64_t frame)
{
    // Disabled maps are skipped whole, so their actions receive no new frame number either.
    for (auto& map : _maps)
        if (map->Enabled())
            map->Update(state, frame);
}

} // namespace Engine
