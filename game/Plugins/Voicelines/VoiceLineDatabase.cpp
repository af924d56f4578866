/*
 * Files the recorded lines under prompt and voice and answers a prompt with one of them.
 * Initialize builds the dictionary from the serialised list, so it has to run once that list is
 * loaded. GetVoiceline then looks the prompt up as it stands, tries a reworded one when nothing is
 * filed under it, and lets SelectRandomClip choose. The dictionary and the memory of last choices
 * hold pointers into the list and are valid only while it stays as it was at Initialize.
 */
#include "Plugins/Voicelines/VoiceLineDatabase.h"

#include "engine/math/Random.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace
{
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Lowering goes byte by byte and keeps the length, so a position found in the lowered copy fits
// the original text. The search starts afresh after each cut and so also catches a match that the
// cut itself forms: "(Clo(Clone)ne)" ends up empty. `what` must not be empty, as an empty text is
// found every time and the loop would not end.
void EraseAllIgnoringCase(std::string& text, std::string_view what)
{
    std::string lowerWhat = Lower(what);
    for (;;)
    {
        std::string lowerText = Lower(text);
        size_t at = lowerText.find(lowerWhat);
        if (at == std::string::npos)
            return;
        text.erase(at, what.size());
    }
}

bool Blank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Insertion order matters: the first key found wins.
const std::vector<std::pair<std::string, std::string>>& PromptMappings()
{
    static const std::vector<std::pair<std::string, std::string>> mappings{
        {"player took off your", "player took off an item of your clothing"}};
    return mappings;
}
} // namespace

size_t VoiceLineDatabase::KeyHash::operator()(const VoiceLineKey& key) const
{
    // Mixes the same three fields that operator== compares, so equal keys get equal hashes; the
    // unsigned arithmetic may wrap.
    size_t hash = 17;
    hash = hash * 23 + std::hash<std::string>{}(key.NormalizedPrompt);
    hash = hash * 23 + (key.IsAsshole ? 1 : 0);
    hash = hash * 23 + std::hash<std::string>{}(key.VoiceID);
    return hash;
}

void VoiceLineDatabase::Serialize(Engine::Archive& archive)
{
    archive.Field("voiceLines", voiceLines);
}

void VoiceLineDatabase::Initialize()
{
    voiceLineDict.clear();
    // These point to entries as well and could dangle once the list has grown, so the memory
    // starts anew.
    lastEntries.clear();
    for (const VoiceLineEntry& entry : voiceLines)
    {
        if (entry.voiceID.empty() || entry.prompt.empty())
            continue;
        voiceLineDict[VoiceLineKey(entry.prompt, false, entry.voiceID)].push_back(&entry);
    }
}

const std::vector<const VoiceLineEntry*>*
VoiceLineDatabase::TryGetClips(const std::string& normalizedPrompt, bool isAsshole, const std::string& voiceID) const
{
    auto found = voiceLineDict.find(VoiceLineKey(normalizedPrompt, isAsshole, voiceID));
    return found == voiceLineDict.end() ? nullptr : &found->second;
}

const VoiceLineEntry* VoiceLineDatabase::GetVoiceline(std::string_view prompt, bool isAsshole,
                                                      const std::string& voiceID)
{
    if (Blank(prompt))
        return nullptr;
    std::string text(prompt);
    if (const auto* clips = TryGetClips(text, isAsshole, voiceID))
        return SelectRandomClip(VoiceLineKey(text, isAsshole, voiceID), *clips);
    std::string fallback = GenerateCustomPrompt(text);
    if (fallback.empty())
        return nullptr;
    // The choice is remembered under the reworded prompt, so different prompts that lead to it
    // share one memory.
    if (const auto* clips = TryGetClips(fallback, isAsshole, voiceID))
        return SelectRandomClip(VoiceLineKey(fallback, isAsshole, voiceID), *clips);
    return nullptr;
}

const VoiceLineEntry* VoiceLineDatabase::SelectRandomClip(const VoiceLineKey& key,
                                                          const std::vector<const VoiceLineEntry*>& clips)
{
    if (clips.empty())
        return nullptr;
    const VoiceLineEntry* chosen = clips.front();
    if (clips.size() > 1)
    {
        // With clips A, B and C and B played last, it draws until A or C comes up; two clips
        // simply alternate. On a first request there is no previous clip and the first draw
        // stands.
        auto last = lastEntries.find(key);
        const VoiceLineEntry* previous = last == lastEntries.end() ? nullptr : last->second;
        // Draws again until it differs; lists are small and hold distinct entries.
        do
            chosen = clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
        while (chosen == previous);
    }
    lastEntries.insert_or_assign(key, chosen);
    return chosen;
}

std::string VoiceLineDatabase::GenerateCustomPrompt(std::string_view normalizedPrompt)
{
    std::string lowerPrompt = Lower(normalizedPrompt);
    // A match replaces the whole prompt, not just the matching part: "the player took off your
    // hat" becomes "player took off an item of your clothing".
    for (const auto& [key, value] : PromptMappings())
        if (lowerPrompt.find(Lower(key)) != std::string::npos)
            return Lower(value);
    return {};
}

std::string VoiceLineDatabase::NormalizePrompt(std::string_view prompt)
{
    size_t begin = 0;
    size_t end = prompt.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(prompt[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(prompt[end - 1])))
        --end;
    std::string text(prompt.substr(begin, end - begin));
    EraseAllIgnoringCase(text, "(Clone)");
    EraseAllIgnoringCase(text, ". It is not your item, it is an item that player can use on you or put on you");
    text = Lower(text);
    // Dots go last because the cuts above can leave one at the end: "Red Hat(Clone)." is "red
    // hat." by now and becomes "red hat".
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}
