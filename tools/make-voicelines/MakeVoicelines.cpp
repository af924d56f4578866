// Speaks the game's voice lines into WAVE clips: every text of a lines file in every selected voice of
// the voice-line manager's template. With --stand-in the clips come from the text-to-speech stand-in
// (what is committed under content/sounds/voicelines, byte for byte the same on every run); without it
// they come from the speech service configured by BIRDTOWN_TTS_API_KEY / BIRDTOWN_TTS_URL or the local
// settings file. Writes a manifest of the clips (voice, prompt, file stem) for the database.
// Usage: make_voicelines --lines-root DIR --lines FILE --template FILE --out DIR --manifest FILE [--stand-in]

#include "Plugins/Voicelines/VoicelineBatchGenerator.h"

#include "platform/tts/TextToSpeechClient.h"
#include "platform/tts/TextToSpeechStandIn.h"

#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/AtomicFile.h"
#include "engine/web/HttpClient.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace
{
std::vector<VoiceClass> ReadVoices(const std::string& templatePath)
{
    std::ifstream file(templatePath);
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::json document = Engine::JsonText::Parse(text.str(), templatePath);
    std::vector<VoiceClass> voices;
    for (const auto& component : document.at("objects").at(0).at("components"))
        if (component.at("type") == "ActorVoicelineManager")
            for (const auto& v : component.at("voices"))
            {
                VoiceClass voice;
                voice.voiceType = static_cast<VoiceTypes>(v.at("voiceType").get<int>());
                voice.voiceID = v.at("voiceID").get<std::string>();
                voice.isMale = v.at("isMale").get<bool>();
                voice.generateForThisVoice = v.value("generateForThisVoice", true);
                voices.push_back(voice);
            }
    return voices;
}
} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> args;
    bool standIn = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (arg == "--stand-in")
            standIn = true;
        else if (arg.rfind("--", 0) == 0 && i + 1 < argc)
            args[arg] = argv[++i];
    }
    for (const char* required : {"--lines-root", "--lines", "--template", "--out", "--manifest"})
        if (!args.contains(required))
        {
            std::fprintf(stderr, "make_voicelines: %s is missing\n", required);
            return 2;
        }

    Engine::RuntimeOptions options;
    Engine::Runtime runtime(options);
    std::unique_ptr<Platform::ITextToSpeech> speech;
    if (standIn)
        speech = std::make_unique<Platform::TextToSpeechStandIn>();
    else
    {
        std::string error;
        auto settings =
            Platform::TextToSpeechSettings::Load(Platform::TextToSpeechSettings::DefaultConfigPath(), error);
        if (!settings)
        {
            std::fprintf(stderr, "make_voicelines: %s\n", error.c_str());
            return 2;
        }
        speech = std::make_unique<Platform::TextToSpeechClient>(Engine::HttpClient::Ensure(runtime), *settings);
    }

    std::string error;
    auto lines = VoicelineBatchGenerator::ReadVoiceLinesNew(args["--lines-root"], args["--lines"], error);
    if (!error.empty())
    {
        std::fprintf(stderr, "make_voicelines: %s\n", error.c_str());
        return 2;
    }
    VoicelineBatchGenerator generator(*speech, args["--out"]);
    Engine::Task<VoicelineBatchGenerator::Report> batch =
        generator.GenerateLinesFromDic(lines, ReadVoices(args["--template"]));
    while (!batch.IsCompleted())
    {
        runtime.Loop().RunFrame(1.0f / 60.0f);
        if (!standIn)
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    const VoicelineBatchGenerator::Report& report = batch.Result();
    nlohmann::ordered_json manifest = nlohmann::ordered_json::array();
    for (const auto& clip : report.Clips)
        manifest.push_back({{"voiceID", clip.VoiceId}, {"prompt", clip.Name}, {"file", clip.File.stem().string()}});
    if (!Engine::AtomicFile::Write(args["--manifest"], std::string_view(manifest.dump(1))))
        return 1;
    std::printf("make_voicelines: %zu clips, %zu errors\n", report.Clips.size(), report.Errors.size());
    return report.Errors.empty() ? 0 : 1;
}
