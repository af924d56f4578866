/*
 * Stores what the devices hold and answers reads by control path, comparing names in lower case.
 * ReadFloat and ReadVector2 complete each other: a vector read of a scalar control puts it in x,
 * and a scalar read of a stick, the mouse position or the mouse delta gives its length. Both
 * return false for a path they do not know and leave the caller's value as it was. IsKnownPath
 * relies on those return values, so a control added to the readers becomes valid in action assets
 * as well.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cctype>

namespace Engine
{

namespace
{
// Separates a known button that was never pressed, which reads 0, from an unknown name, which
// makes the read fail.
const char* const kGamepadButtons[] = {
    "buttonsouth",   "buttonnorth",    "buttoneast",      "buttonwest", "start",     "select",    "leftshoulder",
    "rightshoulder", "leftstickpress", "rightstickpress", "dpad/up",    "dpad/down", "dpad/left", "dpad/right"};

// Expects a lower-case name; "W" would not match.
bool IsKeyName(std::string_view key)
{
    if (key.size() == 1)
        return (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9');
    static const char* const names[] = {
        "space",     "enter",   "escape",   "tab",       "backspace", "leftshift", "rightshift", "leftctrl",
        "rightctrl", "leftalt", "rightalt", "uparrow",   "downarrow", "leftarrow", "rightarrow", "f1",
        "f2",        "f3",      "f4",       "f5",        "f6",        "f7",        "f8",         "f9",
        "f10",       "f11",     "f12",      "backquote", "minus",     "equals",    "delete"};
    for (const char* name : names)
        if (key == name)
            return true;
    return false;
}

// The path must start with the prefix. The result is a view into the path's own text, so that text
// must outlive it.
std::string_view After(std::string_view path, std::string_view prefix)
{
    return path.substr(prefix.size());
}
} // namespace

std::string InputState::Lower(std::string_view text)
{
    std::string lower(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for bytes outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

void InputState::SetKey(std::string_view key, bool down)
{
    _keys[Lower(key)] = down;
}

bool InputState::Key(std::string_view key) const
{
    // A key that was never set has no entry and counts as up.
    auto it = _keys.find(Lower(key));
    return it != _keys.end() && it->second;
}

void InputState::BeginFrame()
{
    // Only motion and edges are per frame. Held keys, buttons, sticks and positions stay until an
    // event changes them.
    MouseDelta = Vector2(0.0f);
    MouseScroll = Vector2(0.0f);
    for (TouchPoint& touch : Touches)
        touch.Delta = Vector2(0.0f);
    Edges.clear();
}

bool InputState::ReadVector2(std::string_view pathText, Vector2& value) const
{
    // The view below points into this string, so it has to stay alive for the whole function.
    std::string lowered = Lower(pathText);
    std::string_view path = lowered;
    if (path == "<mouse>/delta")
        value = MouseDelta;
    else if (path == "<mouse>/position")
        value = MousePosition;
    else if (path == "<mouse>/scroll")
        value = MouseScroll;
    else if (path == "<gamepad>/leftstick")
        value = LeftStick;
    else if (path == "<gamepad>/rightstick")
        value = RightStick;
    else if (path == "<touchscreen>/primarytouch/position" || path == "<touchscreen>/position")
        value = Touches.empty() ? Vector2(0.0f) : Touches.front().Position;
    else if (path == "<touchscreen>/primarytouch/delta" || path == "<touchscreen>/delta")
        value = Touches.empty() ? Vector2(0.0f) : Touches.front().Delta;
    else
    {
        float f = 0.0f;
        if (!ReadFloat(path, f))
            return false;
        value = Vector2(f, 0.0f);
    }
    return true;
}

bool InputState::ReadFloat(std::string_view pathText, float& value) const
{
    std::string lowered = Lower(pathText);
    std::string_view path = lowered;
    // "touch*" stands for any finger.
    if (path.starts_with("<touchscreen>/touch*/") || path.starts_with("<touchscreen>/touch0/"))
    {
        std::string_view control = path.substr(path.find('/', 14) + 1);
        if (control == "press")
        {
            value = Touches.empty() ? 0.0f : 1.0f;
            return true;
        }
    }
    if (path.starts_with("<keyboard>/"))
    {
        std::string_view key = After(path, "<keyboard>/");
        if (!IsKeyName(key))
            return false;
        value = Key(key) ? 1.0f : 0.0f;
        return true;
    }
    if (path == "<mouse>/leftbutton" || path == "<mouse>/rightbutton" || path == "<mouse>/middlebutton")
    {
        int index = path == "<mouse>/leftbutton" ? 0 : path == "<mouse>/rightbutton" ? 1 : 2;
        value = MouseButtons[index] ? 1.0f : 0.0f;
        return true;
    }
    if (path == "<mouse>/scroll/y")
    {
        value = MouseScroll.y;
        return true;
    }
    if (path == "<touchscreen>/primarytouch/press" || path == "<touchscreen>/press")
    {
        value = Touches.empty() ? 0.0f : 1.0f;
        return true;
    }
    if (path.starts_with("<gamepad>/"))
    {
        std::string_view control = After(path, "<gamepad>/");
        if (control == "lefttrigger")
            value = LeftTrigger;
        else if (control == "righttrigger")
            value = RightTrigger;
        else if (control == "leftstick/x")
            value = LeftStick.x;
        else if (control == "leftstick/y")
            value = LeftStick.y;
        else if (control == "rightstick/x")
            value = RightStick.x;
        else if (control == "rightstick/y")
            value = RightStick.y;
        else
        {
            bool known = false;
            for (const char* name : kGamepadButtons)
                known = known || control == name;
            if (!known)
                return false;
            // Names are normally stored in lower case, but the map is public and may hold a key
            // such as "buttonSouth". The scan finds such a key when the direct lookup misses.
            auto it = GamepadButtons.find(std::string(control));
            if (it == GamepadButtons.end())
                for (const auto& [name, down] : GamepadButtons)
                    if (Lower(name) == control)
                        it = GamepadButtons.find(name);
            value = it != GamepadButtons.end() && it->second ? 1.0f : 0.0f;
        }
        return true;
    }
    Vector2 v;
    // ReadVector2 handles these four paths itself and does not come back here, so the two readers
    // cannot call each other without end.
    if (path == "<mouse>/delta" || path == "<mouse>/position" || path == "<gamepad>/leftstick" ||
        path == "<gamepad>/rightstick")
    {
        ReadVector2(path, v);
        value = Magnitude(v);
        return true;
    }
    return false;
}

bool InputState::IsKnownPath(std::string_view path)
{
    // An empty state is enough, since only the return values count. Both readers are asked because
    // some paths, such as "<mouse>/scroll", are known only to ReadVector2.
    InputState probe;
    float f = 0.0f;
    Vector2 v;
    return probe.ReadFloat(path, f) || probe.ReadVector2(path, v);
}

} // namespace Engine
