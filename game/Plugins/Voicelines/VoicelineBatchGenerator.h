#pragma once
// The offline voice-line tool: reads a lines file ("Name & text" per line) and has every text spoken in
// every selected voice, one request at a time, writing one WAVE file per text and voice into the output
// folder. Lines files are read only from inside their root folder; output names are made from the text
// but hold only safe characters, stay inside the output folder and are made unique. Used by
// tools/make-voicelines and its tests; main thread (the speech requests run as tasks).

#include "Plugins/Voicelines/VoiceClass.h"

#include "platform/tts/ITextToSpeech.h"

#include "engine/async/Task.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

class VoicelineBatchGenerator
{
public:
    // Names in order of first appearance, each with its texts in file order.
    using Lines = std::vector<std::pair<std::string, std::vector<std::string>>>;

    struct Clip
    {
        std::string VoiceId;
        std::string Name;
        std::string Text;
        std::filesystem::path File;
    };
    struct Report
    {
        std::vector<Clip> Clips;
        std::vector<std::string> Errors;
        int Total = 0;     // texts times selected voices
        int Generated = 0; // requests finished, failed ones included
    };

    // Empty with `error` set when `fileName` is absolute, leaves `root`, or cannot be read.
    static Lines ReadVoiceLinesNew(const std::filesystem::path& root, const std::string& fileName, std::string& error);
    static Lines ParseLines(std::string_view text);
    // The text with ",.?!:" as "12345", everything but letters, digits, "-" and "_" as "_", at most 64
    // characters, then the voice id made safe the same way.
    static std::string OutputStem(std::string_view text, std::string_view voiceId);

    VoicelineBatchGenerator(Platform::ITextToSpeech& speech, std::filesystem::path outputFolder);
    Engine::Task<Report> GenerateLinesFromDic(Lines lines, std::vector<VoiceClass> voices);

private:
    Engine::Task<bool> GenerateAClip(const std::string& voiceline, const std::string& currentVoice,
                                     const std::string& name, Report& report);
    std::filesystem::path UniquePath(const std::string& stem);

    Platform::ITextToSpeech& _speech;
    std::filesystem::path _outputFolder;
    std::set<std::string> _usedStems;
};
