#pragma once
// One voice of the game: its kind, its id at the text-to-speech service (also the name of its mixer
// group) and its gender. A plain record held by the voice-line manager and read by the batch tool.

#include "Plugins/Voicelines/VoiceTypes.h"

#include "engine/serialization/Archive.h"

#include <string>

struct VoiceClass
{
    VoiceTypes voiceType = VoiceTypes::Girl;
    std::string voiceID;
    bool isMale = false;
    float volumeMultiplier = 0.0f;
    bool generateForThisVoice = true;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("voiceType", voiceType);
        archive.Field("voiceID", voiceID);
        archive.Field("isMale", isMale);
        archive.Field("volumeMultiplier", volumeMultiplier);
        archive.Field("generateForThisVoice", generateForThisVoice);
    }
};
