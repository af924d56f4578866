#pragma once
// The sounds shared by the user interface (for now the button click), as one data asset under
// content/sounds. Bound in the game-wide context by AudioManagerInstaller; main thread only.

#include "GameSystems/AudioManager/Sound.h"

#include <memory>
#include <string>

class SoundCollection
{
public:
    // Throws SerializationError naming the file when the asset is missing or malformed.
    static std::shared_ptr<SoundCollection> Load(Engine::AssetDatabase& assets, const std::string& assetPath);

    const Velmora::Audio::SoundPtr& ButtonClickSound() const { return _buttonClickSound; }
    const std::string& AssetPath() const { return _assetPath; }

    void Serialize(Engine::Archive& archive) { archive.Field("ButtonClickSound", _buttonClickSound); }

private:
    Velmora::Audio::SoundPtr _buttonClickSound;
    std::string _assetPath;
};

using SoundCollectionPtr = std::shared_ptr<SoundCollection>;

// Written in data as the asset's content path.
template <> struct Engine::FieldSerializer<SoundCollectionPtr>
{
    static void Read(const nlohmann::json& j, SoundCollectionPtr& v, Archive& a, std::string_view f);
    static void Write(nlohmann::json& j, const SoundCollectionPtr& v, Archive& a);
};
