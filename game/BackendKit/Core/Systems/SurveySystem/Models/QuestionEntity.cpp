#include "BackendKit/Core/Systems/SurveySystem/Models/QuestionEntity.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
{

QuestionEntity::QuestionEntity(Text id, Text text, Text type, nlohmann::json image,
                               std::optional<std::vector<nlohmann::json>> options, bool isHidden, bool isRequired)
    : _type(std::move(type)), _image(std::move(image)), _isHidden(isHidden), _isRequired(isRequired)
{
    Validate(id, text);
    _id = std::move(*id);
    _text = std::move(*text);
    if (options)
        _options = std::move(*options);
}

void QuestionEntity::Validate(const Text& id, const Text& text)
{
    if (Utility::WhiteSpace::IsNullOrEmpty(id))
        throw Engine::ArgumentException("Question id cannot be null or empty.", "id");
    if (Utility::WhiteSpace::IsNullOrEmpty(text))
        throw Engine::ArgumentException("Question text cannot be null or empty.", "text");
}

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
