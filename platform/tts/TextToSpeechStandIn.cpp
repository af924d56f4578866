/*
 * Builds a complete WAVE file in memory from a text and a voice id, without any outside service.
 * Hashes of the voice and of the text so far choose pitch and pace, the samples are collected
 * first, and the header is written afterwards because it needs their total size. Speak wraps the
 * result in an answer that is always Ok.
 */
#include "platform/tts/TextToSpeechStandIn.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Platform
{

namespace
{
constexpr double Pi = 3.14159265358979323846;

// FNV-1a: fixed across runs and platforms, unlike std::hash.
uint32_t Fnv(std::string_view text)
{
    uint32_t hash = 2166136261u;
    // Taking bytes as unsigned keeps the hash the same where plain char is signed; otherwise bytes
    // above 127 would be sign-extended.
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

// Writes the low byte first, as RIFF requires on any machine: 0x1234 becomes 34 12.
void PutU16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool IsVowel(char c)
{
    // The cast matters because tolower is undefined for negative values other than EOF.
    switch (std::tolower(static_cast<unsigned char>(c)))
    {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
    case 'y':
        return true;
    default:
        return false;
    }
}
} // namespace

std::string TextToSpeechStandIn::Synthesize(std::string_view text, std::string_view voiceId)
{
    uint32_t voiceHash = Fnv(voiceId);
    double basePitch = 110.0 + static_cast<double>(voiceHash % 140u); // 110..250 Hz
    // Uses higher bits of the hash than the pitch does, so the two vary separately. Syllables last
    // 0.13 to 0.189 seconds.
    double syllableSeconds = 0.13 + static_cast<double>((voiceHash >> 8) % 60u) / 1000.0;

    // Syllables at every start of a vowel group; a pause at punctuation and spaces between words.
    std::vector<int16_t> samples;
    auto silence = [&](double seconds) { samples.insert(samples.end(), static_cast<size_t>(seconds * SampleRate), 0); };
    silence(0.05);
    bool inVowel = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c == ',' || c == '.' || c == '!' || c == '?' || c == ':')
        {
            silence(0.12);
            inVowel = false;
            continue;
        }
        bool vowel = IsVowel(c);
        // Only the first vowel of a group sounds: "idea" gives two syllables, one for i and one
        // for ea.
        if (vowel && !inVowel)
        {
            // Hashes the text up to and including this vowel, so the same letter can get another
            // pitch later in the line. The factor runs from 0.90 to 1.14.
            uint32_t h = Fnv(text.substr(0, i + 1)) ^ voiceHash;
            double pitch = basePitch * (0.9 + static_cast<double>(h % 25u) / 100.0);
            size_t count = static_cast<size_t>(syllableSeconds * SampleRate);
            for (size_t n = 0; n < count; ++n)
            {
                double t = static_cast<double>(n) / SampleRate;
                // Half a sine wave, rising from zero and falling back to it, so syllables join
                // without clicks.
                double envelope = std::sin(Pi * static_cast<double>(n) / static_cast<double>(count));
                // The three weights add up to 1, so samples stay within 9000 either way and fit in
                // 16 bits.
                double wave = 0.6 * std::sin(2 * Pi * pitch * t) + 0.25 * std::sin(4 * Pi * pitch * t) +
                              0.15 * std::sin(6 * Pi * pitch * t);
                samples.push_back(static_cast<int16_t>(std::lround(envelope * wave * 9000.0)));
            }
        }
        inVowel = vowel;
    }
    // With the opening pause, even an empty text gives 800 samples, a valid file of 1644 bytes.
    silence(0.05);

    std::string out;
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size counts all that follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data chunk's head, and the samples.
    PutU32(out, 36 + bytes);
    out += "WAVEfmt ";
    // The format chunk: 16 bytes long, PCM, one channel, the sample rate, bytes per second, 2
    // bytes per frame and 16 bits per sample. The rates and sizes must change together if the
    // sample format does.
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, 1);
    PutU32(out, SampleRate);
    PutU32(out, SampleRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out += "data";
    PutU32(out, bytes);
    for (int16_t s : samples)
        PutU16(out, static_cast<uint16_t>(s));
    return out;
}

Engine::Task<TextToSpeechAnswer> TextToSpeechStandIn::Speak(std::string voiceId, std::string text)
{
    TextToSpeechAnswer answer;
    answer.Ok = true;
    answer.Audio = Synthesize(text, voiceId);
    co_return answer;
}

} // namespace Platform
