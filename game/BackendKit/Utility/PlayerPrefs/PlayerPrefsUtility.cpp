/*
 * Writes flags as integers and reads them back, using the default only when the key does not
 * exist: a stored 2 reads false even if the default is true.
 */
#include "BackendKit/Utility/PlayerPrefs/PlayerPrefsUtility.h"

#include "engine/storage/PreferenceStore.h"

namespace Zandori::Omnira::Utility::PlayerPrefs
{

void PlayerPrefsUtility::SetBool(Engine::PreferenceStore& store, std::string_view key, bool value)
{
    store.SetInt(key, value ? 1 : 0);
    store.Save();
}

bool PlayerPrefsUtility::GetBool(const Engine::PreferenceStore& store, std::string_view key, bool defaultValue)
{
    if (!store.HasKey(key))
        return defaultValue;
    return store.GetInt(key, 0) == 1;
}

} // namespace Zandori::Omnira::Utility::PlayerPrefs
