#pragma once
// The text-to-speech stand-in: turns a text into a babble of syllables, one per vowel group, with a pitch
// and pace taken from the voice id, as a 16-bit mono WAVE file. The same text and voice always give the
// same bytes, so clips made with it regenerate identically. Stateless; any thread for Synthesize.

#include "platform/tts/ITextToSpeech.h"

#include <string>
#include <string_view>

namespace Platform
{

class TextToSpeechStandIn final : public ITextToSpeech
{
public:
    static constexpr int SampleRate = 8000;

    static std::string Synthesize(std::string_view text, std::string_view voiceId);
    Engine::Task<TextToSpeechAnswer> Speak(std::string voiceId, std::string text) override;
};

} // namespace Platform
