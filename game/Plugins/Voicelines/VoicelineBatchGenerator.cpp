/*
 * Turns a text file of names and spoken lines into sound files, one per text and selected voice.
 * ReadVoiceLinesNew checks the path and hands the content to ParseLines; GenerateLinesFromDic
 * walks voices, then names, then texts, and awaits GenerateAClip for each. A failed clip is noted
 * in the shared report and the batch goes on. The tasks use the generator's own members, so it
 * must outlive them, as must the speech service it refers to.
 */
#include "Plugins/Voicelines/VoicelineBatchGenerator.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace
{
std::string Trim(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Works on bytes, so in the C locale a letter of several UTF-8 bytes becomes as many underscores.
// The cast matters because std::isalnum is undefined for negative values.
std::string SafeCharacters(std::string_view text)
{
    std::string safe;
    for (char c : text)
    {
        unsigned char u = static_cast<unsigned char>(c);
        safe.push_back(std::isalnum(u) != 0 || c == '-' || c == '_' ? c : '_');
    }
    return safe;
}

bool Inside(const std::filesystem::path& root, const std::filesystem::path& path)
{
    auto base = std::filesystem::weakly_canonical(root);
    auto full = std::filesystem::weakly_canonical(path);
    // Compares whole path components after ".." and links are resolved, so "/out-old/a" does not
    // count as inside "/out" although the text begins alike. The root itself does not count
    // either.
    auto [rootEnd, pathAt] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    return rootEnd == base.end() && full != base;
}
} // namespace

VoicelineBatchGenerator::Lines VoicelineBatchGenerator::ParseLines(std::string_view text)
{
    Lines lines;
    std::istringstream stream{std::string(text)};
    std::string line;
    while (std::getline(stream, line))
    {
        size_t separator = line.find('&');
        // A line without the separator (an empty last line too) says nothing.
        if (separator == std::string::npos)
            continue;
        // The text ends at a second separator, if there is one: "Bob & Hi there & note" gives the
        // name "Bob" and the text "Hi there". Trimming also drops the carriage return that a
        // Windows line ending leaves, since the file is read in binary mode.
        std::string name = Trim(std::string_view(line).substr(0, separator));
        std::string_view rest = std::string_view(line).substr(separator + 1);
        std::string spoken = Trim(rest.substr(0, rest.find('&')));
        if (name.empty() || spoken.empty())
            continue;
        // A linear search over a vector keeps the names in order of first appearance, which a map
        // would lose. Repeated texts are kept.
        auto found = std::find_if(lines.begin(), lines.end(), [&](const auto& entry) { return entry.first == name; });
        if (found == lines.end())
            lines.emplace_back(name, std::vector<std::string>{spoken});
        else
            found->second.push_back(spoken);
    }
    return lines;
}

VoicelineBatchGenerator::Lines VoicelineBatchGenerator::ReadVoiceLinesNew(const std::filesystem::path& root,
                                                                          const std::string& fileName,
                                                                          std::string& error)
{
    std::filesystem::path relative(fileName);
    // A root name is tested separately because on Windows "C:lines.txt" is not absolute, yet
    // joining it to `root` can discard `root`. `error` is written only on failure, and a file
    // without usable lines also gives an empty result, so callers must tell the two apart by
    // `error`.
    if (fileName.empty() || relative.is_absolute() || relative.has_root_name() || !Inside(root, root / relative))
    {
        error = "the lines file must lie inside " + root.string();
        return {};
    }
    std::ifstream file(root / relative, std::ios::binary);
    if (!file)
    {
        error = "cannot read the lines file " + (root / relative).string();
        return {};
    }
    std::stringstream text;
    text << file.rdbuf();
    return ParseLines(text.str());
}

std::string VoicelineBatchGenerator::OutputStem(std::string_view text, std::string_view voiceId)
{
    // Punctuation is mapped before the other characters become underscores, so that "Go!" and
    // "Go?" stay apart as "Go4" and "Go3". With the voice id "v-1", "Stop! Now." gives
    // "Stop4_Now2v-1".
    std::string mapped;
    for (char c : Trim(text))
        switch (c)
        {
        case ',':
            mapped.push_back('1');
            break;
        case '.':
            mapped.push_back('2');
            break;
        case '?':
            mapped.push_back('3');
            break;
        case '!':
            mapped.push_back('4');
            break;
        case ':':
            mapped.push_back('5');
            break;
        default:
            mapped.push_back(c);
        }
    std::string stem = SafeCharacters(mapped).substr(0, 64);
    return stem + SafeCharacters(voiceId).substr(0, 64);
}

VoicelineBatchGenerator::VoicelineBatchGenerator(Platform::ITextToSpeech& speech, std::filesystem::path outputFolder)
    : _speech(speech), _outputFolder(std::move(outputFolder))
{
}

std::filesystem::path VoicelineBatchGenerator::UniquePath(const std::string& stem)
{
    // Texts differing only in characters made safe would otherwise overwrite each other's clips.
    std::string unique = stem;
    // A stem wanted three times gives "stem", "stem-2" and "stem-3". Only names handed out by this
    // object are compared, not files already on disk, and a name stays taken even if its write
    // fails.
    for (int n = 2; _usedStems.contains(unique); ++n)
        unique = stem + "-" + std::to_string(n);
    _usedStems.insert(unique);
    return _outputFolder / (unique + ".wav");
}

Engine::Task<VoicelineBatchGenerator::Report>
VoicelineBatchGenerator::GenerateLinesFromDic(Lines lines, std::vector<VoiceClass> voices)
{
    Report report;
    int texts = 0;
    for (const auto& [name, spoken] : lines)
        texts += static_cast<int>(spoken.size());
    int selected = static_cast<int>(
        std::count_if(voices.begin(), voices.end(), [](const VoiceClass& v) { return v.generateForThisVoice; }));
    // Five texts and three voices, two of them selected, make a total of 10.
    report.Total = texts * selected;
    for (const VoiceClass& voice : voices)
    {
        if (!voice.generateForThisVoice)
            continue;
        for (const auto& [name, spoken] : lines)
            for (const std::string& text : spoken)
            {
                // The clip task takes references to the text, the voice and the report. They stay
                // valid because `lines` and `voices` were passed by value and live in this
                // coroutine, which waits for the clip before it moves on. The result is not needed
                // here, as failures are already in the report.
                Engine::Task<bool> clip = GenerateAClip(text, voice.voiceID, name, report);
                co_await clip;
                ++report.Generated;
                Engine::Log::Info("[VoicelineBatchGenerator] Generated: {} out of {}", report.Generated, report.Total);
            }
    }
    co_return report;
}

Engine::Task<bool> VoicelineBatchGenerator::GenerateAClip(const std::string& voiceline, const std::string& currentVoice,
                                                          const std::string& name, Report& report)
{
    Engine::Log::Info("[VoicelineBatchGenerator] Generating voiceline: {} for voice: {}", voiceline, currentVoice);
    Engine::Task<Platform::TextToSpeechAnswer> speaking = _speech.Speak(currentVoice, voiceline);
    Platform::TextToSpeechAnswer answer = co_await speaking;
    if (!answer.Ok)
    {
        Engine::Log::Error("[VoicelineBatchGenerator] {}", answer.Error);
        report.Errors.push_back(answer.Error);
        co_return false;
    }
    std::error_code ec;
    // The error code keeps this call from throwing on a file system error; it is not read, and
    // success is judged by the write below.
    std::filesystem::create_directories(_outputFolder, ec);
    std::filesystem::path file = UniquePath(OutputStem(voiceline, currentVoice));
    if (!Inside(_outputFolder, file) || !Engine::AtomicFile::Write(file, std::string_view(answer.Audio)))
    {
        std::string error = "cannot write " + file.string();
        Engine::Log::Error("[VoicelineBatchGenerator] {}", error);
        report.Errors.push_back(error);
        co_return false;
    }
    report.Clips.push_back({currentVoice, name, voiceline, file});
    co_return true;
}
