#pragma once
// A one-line text entry with a character limit, content filter, value-changed and end-edit events.
// Typed text arrives through the event system while it is selected; main thread only.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/ITextInputHandler.h"
#include "engine/ui/widgets/Selectable.h"

#include <string>

namespace Engine
{

class Graphic;
class Text;

enum class InputContentType
{
    Standard,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
};
std::span<const std::pair<InputContentType, const char*>> EnumNames(InputContentType);

// A click (or selection) starts editing; typed text is appended (filtered, cut at characterLimit
// characters, 0 for none), backspace removes the last character, enter or selecting something else
// ends editing, escape restores the text editing started with. The text shows in the text component
// as plain text; the placeholder shows while it is empty.
class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler
{
public:
    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { Set(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

    // Characters (code points); 0 means no limit. A shorter limit cuts the current text.
    int GetCharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    InputContentType GetContentType() const { return _contentType; }
    void SetContentType(InputContentType type) { _contentType = type; }
    bool GetReadOnly() const { return _readOnly; }
    void SetReadOnly(bool readOnly) { _readOnly = readOnly; }
    Text* GetTextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* GetPlaceholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;
    void OnTextInput(std::string_view text) override;
    void OnEditKey(std::string_view key) override;

    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Archive& archive) override;

private:
    void Set(std::string text, bool notify);
    // The part of `text` that may follow `before`.
    std::string Filter(std::string_view text, const std::string& before) const;
    bool Accepts(char32_t c, const std::string& current) const;
    void UpdateLabel();

    std::string _text;
    int _characterLimit = 0;
    InputContentType _contentType = InputContentType::Standard;
    bool _readOnly = false;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    bool _focused = false;
    std::string _originalText;
};

} // namespace Engine
