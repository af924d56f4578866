#pragma once
// A sound as an asset: decoded 16-bit PCM, mono or stereo, shared by every source that plays it.
// Clips are immutable once made. Loaded from content by path ("sounds/Click" finds
// sounds/Click.wav or sounds/Click.ogg); loads of one file share one clip while anyone holds it.
// Main thread for loading; a loaded clip may be read from any thread.

#include "engine/audio/DecodedAudio.h"
#include "engine/core/GameObject.h" // before Archive.h, whose templates need it complete
#include "engine/core/Object.h"
#include "engine/serialization/Archive.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class AssetDatabase;

class AudioClip final : public Object
{
public:
    // Nullptr with a log line when the audio is empty or has no valid format.
    static std::shared_ptr<const AudioClip> Create(std::string name, DecodedAudio audio);
    // Decodes WAVE or Ogg Vorbis bytes (told apart by their header); nullptr with `error` set otherwise.
    static std::shared_ptr<const AudioClip> FromBytes(std::string name, std::span<const uint8_t> bytes,
                                                      std::string& error);
    // The clip at a content path without extension; nullptr with `error` set when there is no such
    // file or it does not decode.
    static std::shared_ptr<const AudioClip> Load(AssetDatabase& assets, std::string_view assetPath, std::string& error);

    int Channels() const { return _audio.Channels; }
    int Frequency() const { return _audio.Frequency; }
    // Sample frames per channel.
    int64_t Samples() const { return _audio.FrameCount(); }
    // Seconds.
    float Length() const { return _length; }
    const std::vector<int16_t>& Data() const { return _audio.Samples; }
    // The content path it was loaded from; empty for clips made in code.
    const std::string& AssetPath() const { return _assetPath; }

    explicit AudioClip(std::string name, DecodedAudio audio);

private:
    DecodedAudio _audio;
    float _length = 0.0f;
    std::string _assetPath;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Clip fields in data are content paths: "clip": "sounds/Click" (null for none).
template <> struct FieldSerializer<AudioClipPtr>
{
    static void Read(const nlohmann::json& j, AudioClipPtr& v, Archive& a, std::string_view f);
    static void Write(nlohmann::json& j, const AudioClipPtr& v, Archive& a);
};

} // namespace Engine
