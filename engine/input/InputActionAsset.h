#pragma once
// An input-action asset: action maps parsed from the JSON action-asset form (format version 1):
// {"name", "maps": [{"name", "actions": [{"name", "type": "Value|Button|PassThrough",
// "expectedControlType"}], "bindings": [{"name", "path", "action", "isComposite",
// "isPartOfComposite"}]}]}; a composite row ("path": "2DVector", "OneModifier", ...) is followed
// by its part rows. Main thread only.

#include "engine/input/InputActionMap.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class AssetDatabase;

class InputActionAsset
{
public:
    // Throws SerializationError naming the asset, map, action or binding at fault.
    static std::unique_ptr<InputActionAsset> FromJson(const nlohmann::json& json, const std::string& source);
    static std::unique_ptr<InputActionAsset> Load(AssetDatabase& assets, const std::string& assetPath);

    const std::string& Name() const { return _name; }
    InputActionMap* FindActionMap(std::string_view name) const;
    // "Map/Action" or a bare action name searched in every map.
    InputAction* FindAction(std::string_view nameOrPath) const;
    const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return _maps; }

    void Enable();
    void Disable();
    void Update(const InputState& state, int64_t frame);

private:
    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
};

} // namespace Engine
