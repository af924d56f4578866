#pragma once
// The Archive of scene, template and asset files: fields are the keys of one JSON object, read
// from it or written into it. In read mode a field of the wrong shape, a key no field claims, a
// dangling object reference or a missing asset raise SerializationError. Made by the serializer
// (or a loader) around one node for one Serialize call; main thread only.

#include "engine/core/Archive.h"
#include "engine/serialization/SerializationContext.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Engine
{

class JsonArchive final : public Archive
{
public:
    JsonArchive(Mode mode, nlohmann::json& node, SerializationContext& context) : Archive(mode, context), _node(node) {}

    // Every Archive is a JsonArchive (Archive's constructor is private to this class).
    static JsonArchive& Of(Archive& archive) { return static_cast<JsonArchive&>(archive); }
    static const JsonArchive& Of(const Archive& archive) { return static_cast<const JsonArchive&>(archive); }

    // The object whose keys are the fields.
    const nlohmann::json& Node() const { return _node; }
    // Archive::Field for every kind; defined in engine/serialization/Archive.h with the kinds.
    template <typename T> void JsonField(std::string_view name, T& value);

    bool Has(std::string_view field) const override;
    std::vector<std::string> UnclaimedKeys(std::initializer_list<std::string_view> ignored = {}) const override;
    void Claim(std::string_view key) override { _claimed.emplace_back(key); }
    [[noreturn]] void Fail(std::string_view field, std::string_view message) const override;
    std::string Where(std::string_view field) const override;

private:
    void VectorField(std::string_view name, Vector3& value) override;
    void RotationField(std::string_view name, Quaternion& value) override;

    nlohmann::json& _node;
    std::vector<std::string> _claimed;
};

} // namespace Engine
