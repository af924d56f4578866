#pragma once
// The game's one door to persistent values under string keys: every call goes straight to the key-value save
// package, so storage location, file and format are decided there. Bound once per container by
// SaveLoadServiceInstaller; the player record and the quest system use it. Main thread only.

#include "platform/savekit/KeyValueSaveStore.h"

#include <optional>
#include <string_view>

class SaveLoadService
{
public:
    void Construct(Platform::KeyValueSaveStore& store) { _store = &store; }

    // Replaces what is stored under key. False (logged by the package) when nothing was written.
    template <typename T> bool Save(std::string_view key, const T& value) { return _store->Save(key, value); }
    // The value under key read as T; empty (logged by the package) when missing or unreadable.
    template <typename T> std::optional<T> Load(std::string_view key) const { return _store->Load<T>(key); }
    bool KeyExists(std::string_view key) const { return _store->KeyExists(key); }
    // Deletes key and its value; T plays no part.
    template <typename T> bool Clear(std::string_view key) { return _store->Delete(key); }
    // Moves a stored value to another key without reading it (used to keep an unreadable value aside).
    bool Rename(std::string_view from, std::string_view to) { return _store->RenameKey(from, to); }

private:
    Platform::KeyValueSaveStore* _store = nullptr;
};
