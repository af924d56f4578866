#pragma once
// One recorded line: the voice that speaks it, the prompt it answers and its clip. A plain record of
// the voice-line database.

#include "engine/audio/AudioClip.h"
#include "engine/serialization/Archive.h"

#include <string>

struct VoiceLineEntry
{
    std::string voiceID;
    std::string prompt;
    Engine::AudioClipPtr audioClip;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("voiceID", voiceID);
        archive.Field("prompt", prompt);
        archive.Field("audioClip", audioClip);
    }
};
