#pragma once
// Keyboard input for the selected UI object (input fields): typed text as UTF-8, and the editing
// keys "backspace", "enter" and "escape" as they go down. The EventSystem calls it on the main thread.

#include <string_view>

namespace Engine
{

class ITextInputHandler
{
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view text) = 0;
    virtual void OnEditKey(std::string_view key) = 0;
};

} // namespace Engine
