#pragma once
// Boolean flags over the preference store, kept as the integer 1 (true) or 0 (false). A key
// holding any other number, or no integer, reads false. Stateless; main thread.

#include <string_view>

namespace Engine
{
class PreferenceStore;
}

namespace Zandori::Omnira::Utility::PlayerPrefs
{

class PlayerPrefsUtility
{
public:
    // Stores 1 or 0 and saves the store at once.
    static void SetBool(Engine::PreferenceStore& store, std::string_view key, bool value);
    static bool GetBool(const Engine::PreferenceStore& store, std::string_view key, bool defaultValue);
};

} // namespace Zandori::Omnira::Utility::PlayerPrefs
