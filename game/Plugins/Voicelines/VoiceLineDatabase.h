#pragma once
// Every recorded voice line, filed by prompt and voice after Initialize, handing out a random line
// per prompt and voice that differs from the previous one when there is a choice. Held by the
// voice-line manager as data; main thread only.

#include "Plugins/Voicelines/VoiceLineEntry.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class VoiceLineDatabase
{
public:
    struct VoiceLineKey
    {
        VoiceLineKey(std::string normalizedPrompt, bool isAsshole, std::string voiceID)
            : NormalizedPrompt(std::move(normalizedPrompt)), IsAsshole(isAsshole), VoiceID(std::move(voiceID))
        {
        }
        std::string NormalizedPrompt;
        bool IsAsshole = false;
        std::string VoiceID;
        friend bool operator==(const VoiceLineKey&, const VoiceLineKey&) = default;
    };
    struct KeyHash
    {
        size_t operator()(const VoiceLineKey& key) const;
    };

    // Entries are kept by index into voiceLines, which stays unchanged after Initialize.
    void Initialize();
    // Nullptr when no line answers the prompt and voice.
    const VoiceLineEntry* GetVoiceline(std::string_view prompt, bool isAsshole, const std::string& voiceID);
    const std::vector<const VoiceLineEntry*>* TryGetClips(const std::string& normalizedPrompt, bool isAsshole,
                                                          const std::string& voiceID) const;
    const VoiceLineEntry* SelectRandomClip(const VoiceLineKey& key, const std::vector<const VoiceLineEntry*>& clips);
    static std::string GenerateCustomPrompt(std::string_view normalizedPrompt);
    static std::string NormalizePrompt(std::string_view prompt);

    // Files it at once: the filed lists point into voiceLines.
    void AddVoiceLine(VoiceLineEntry entry)
    {
        voiceLines.push_back(std::move(entry));
        Initialize();
    }
    const std::vector<VoiceLineEntry>& VoiceLines() const { return voiceLines; }
    void Serialize(Engine::Archive& archive);

private:
    std::vector<VoiceLineEntry> voiceLines;
    std::unordered_map<VoiceLineKey, std::vector<const VoiceLineEntry*>, KeyHash> voiceLineDict;
    std::unordered_map<VoiceLineKey, const VoiceLineEntry*, KeyHash> lastEntries;
};
