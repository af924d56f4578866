/*
 * Keeps the text of a one-line field and the editing session around it. Typed, assigned and loaded
 * text all go through Filter, which applies the content type and the character limit. Gaining
 * focus remembers the starting text; enter, escape, deselection and disabling all end the session
 * through DeactivateInputField, which raises OnEndEdit once. UpdateLabel carries the text to the
 * label and shows or hides the placeholder.
 */
#include "engine/ui/widgets/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/RichTextParser.h"
#include "engine/ui/text/Text.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(InputField)

std::span<const std::pair<InputContentType, const char*>> EnumNames(InputContentType)
{
    static constexpr std::pair<InputContentType, const char*> names[] = {
        {InputContentType::Standard, "Standard"},
        {InputContentType::IntegerNumber, "IntegerNumber"},
        {InputContentType::DecimalNumber, "DecimalNumber"},
        {InputContentType::Alphanumeric, "Alphanumeric"},
    };
    return names;
}

bool InputField::Accepts(char32_t c, const std::string& current) const
{
    // Control characters never enter a one-line field.
    if (c < 0x20 || c == 0x7F)
        return false;
    switch (_contentType)
    {
    case InputContentType::IntegerNumber:
        // A minus is taken only as the first character: "-5" passes whole, while "5-" loses its
        // minus.
        return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty());
    case InputContentType::DecimalNumber:
        // Allows one decimal point in the whole text, so "1.2.3" is reduced to "1.23".
        return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty()) ||
               (c == U'.' && current.find('.') == std::string::npos);
    case InputContentType::Alphanumeric:
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    case InputContentType::Standard:
    default:
        return true;
    }
}

std::string InputField::Filter(std::string_view text, const std::string& before) const
{
    std::string result;
    // Existing text counts towards the limit: with a limit of 5 and "abc" before it, "defg" yields
    // "de". Rejected characters use up none of it.
    size_t count = RichTextParser::CountCodePoints(before);
    for (size_t offset = 0; offset < text.size();)
    {
        if (_characterLimit > 0 && count >= static_cast<size_t>(_characterLimit))
            break;
        // Decoding moves offset forward, which is the only thing that advances this loop.
        char32_t c = RichTextParser::DecodeUtf8(text, offset);
        if (!Accepts(c, before + result))
            continue;
        RichTextParser::AppendUtf8(result, c);
        ++count;
    }
    return result;
}

void InputField::Set(std::string text, bool notify)
{
    std::string filtered = Filter(text, {});
    // Compared after filtering, so input that reduces to the current text raises no event.
    if (filtered == _text)
        return;
    _text = std::move(filtered);
    UpdateLabel();
    if (notify)
        OnValueChanged.Invoke(_text);
}

void InputField::SetCharacterLimit(int limit)
{
    _characterLimit = std::max(0, limit);
    // Running the current text through Set again cuts it: a limit of 3 turns "hello" into "hel"
    // and notifies listeners.
    Set(_text, true);
}

void InputField::SetTextComponent(Text* text)
{
    _textComponent = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder)
{
    _placeholder = placeholder;
    UpdateLabel();
}

void InputField::UpdateLabel()
{
    if (Text* label = _textComponent.Get())
    {
        // What the player typed is shown as typed, never as markup.
        label->SetRichText(false);
        label->SetText(_text);
    }
    if (Graphic* placeholder = _placeholder.Get())
        placeholder->SetEnabled(_text.empty());
}

void InputField::ActivateInputField()
{
    if (_focused || !IsActiveAndEnabled() || !IsInteractable())
        return;
    // Set before selecting, because selection can lead to OnSelect, which calls this method again
    // and must find the field already focused.
    _focused = true;
    _originalText = _text;
    EventSystem& events = UiSystem::Ensure(GetRuntime()).Events();
    if (events.GetCurrentSelectedGameObject() != &GetGameObject())
        events.SetSelectedGameObject(&GetGameObject());
}

void InputField::DeactivateInputField()
{
    if (!_focused)
        return;
    // Cleared before the event, so a listener that moves the selection or deactivates the field
    // cannot raise OnEndEdit twice.
    _focused = false;
    OnEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&)
{
    ActivateInputField();
}

void InputField::OnSelect(PointerEventData& eventData)
{
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& eventData)
{
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

void InputField::OnTextInput(std::string_view text)
{
    if (!_focused || _readOnly || !IsInteractable())
        return;
    std::string added = Filter(text, _text);
    if (added.empty())
        return;
    _text += added;
    UpdateLabel();
    OnValueChanged.Invoke(_text);
}

void InputField::OnEditKey(std::string_view key)
{
    if (!_focused)
        return;
    if (key == "backspace" && !_readOnly && !_text.empty())
    {
        // Drop the last whole UTF-8 character.
        size_t end = _text.size() - 1;
        // UTF-8 continuation bytes have the form 10xxxxxx, so this steps back to the lead byte.
        // For the bytes C3 A9 it moves from A9 to C3 and erases both.
        while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80)
            --end;
        _text.erase(end);
        UpdateLabel();
        OnValueChanged.Invoke(_text);
    }
    else if (key == "enter")
        DeactivateInputField();
    else if (key == "escape")
    {
        // The text is restored first, so OnEndEdit reports the original and not the abandoned
        // edit.
        Set(_originalText, true);
        DeactivateInputField();
    }
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable()
{
    // Ends a running edit, so that a field disabled while typing still raises OnEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Serialize(Archive& archive)
{
    Selectable::Serialize(archive);
    archive.Field("text", _text);
    archive.Field("characterLimit", _characterLimit);
    archive.Field("contentType", _contentType);
    archive.Field("readOnly", _readOnly);
    archive.Field("textComponent", _textComponent);
    archive.Field("placeholder", _placeholder);
    if (archive.IsReading())
    {
        _characterLimit = std::max(0, _characterLimit);
        // Must follow the fields above, since Filter uses the limit and content type. No event is
        // raised; OnEnable brings the label up to date.
        _text = Filter(_text, {});
    }
}

} // namespace Engine
