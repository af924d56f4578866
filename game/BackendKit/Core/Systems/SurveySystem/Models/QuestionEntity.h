#pragma once
// One survey question as the kit hands it out: id and text not empty, the image and options kept
// as the web API sent them (absent options as an empty list). Immutable value.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
{

class QuestionEntity
{
public:
    using Text = std::optional<std::string>;

    // Throws Engine::ArgumentException for an empty id or text.
    QuestionEntity(Text id, Text text, Text type, nlohmann::json image,
                   std::optional<std::vector<nlohmann::json>> options, bool isHidden, bool isRequired);

    static void Validate(const Text& id, const Text& text);

    const std::string& Id() const { return _id; }
    const std::string& QuestionText() const { return _text; }
    const Text& Type() const { return _type; }
    const nlohmann::json& Image() const { return _image; }
    const std::vector<nlohmann::json>& Options() const { return _options; }
    bool IsHidden() const { return _isHidden; }
    bool IsRequired() const { return _isRequired; }

private:
    std::string _id;
    std::string _text;
    Text _type;
    nlohmann::json _image;
    std::vector<nlohmann::json> _options;
    bool _isHidden;
    bool _isRequired;
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
