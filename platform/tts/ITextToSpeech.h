#pragma once
// Something that speaks a text in a voice and answers the audio as WAVE bytes, or an error text that
// never holds a secret. The batch voice-line tool runs through it; main thread only.

#include "engine/async/Task.h"

#include <string>

namespace Platform
{

struct TextToSpeechAnswer
{
    bool Ok = false;
    std::string Audio; // a whole WAVE file when Ok
    std::string Error;
};

class ITextToSpeech
{
public:
    virtual ~ITextToSpeech() = default;
    virtual Engine::Task<TextToSpeechAnswer> Speak(std::string voiceId, std::string text) = 0;
};

} // namespace Platform
