#pragma once
// A label that shows the SDK's localised text for its key on the text element of its object, keeping what it
// shows for a key the table lacks. It updates when it starts and, when the SDK's table has not been loaded
// by then, once more as soon as it is. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <string>

namespace Engine
{
class Text;
}

enum class TextTransformation
{
    AsIs = 0,
    ToLower = 1,
    ToUpper = 2,
};

class BrisvaneLocalizationText final : public Engine::Behaviour
{
public:
    std::string key;
    TextTransformation textTransformation = TextTransformation::AsIs;

    void UpdateText();

    void Serialize(Engine::Archive& archive) override;
    void Start() override;

private:
    Engine::Routine UpdateWhenLoaded();

    Engine::Text* textComponent = nullptr;
};
