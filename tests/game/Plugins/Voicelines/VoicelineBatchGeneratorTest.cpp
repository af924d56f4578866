#include "support/LoopbackTtsServer.h"
#include "support/WebFixture.h"

#include "Plugins/Voicelines/VoicelineBatchGenerator.h"

#include "platform/tts/TextToSpeechClient.h"
#include "platform/tts/TextToSpeechStandIn.h"

#include "engine/core/Log.h"
#include "engine/web/HttpClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
// Binary mode keeps line-ending translation from changing audio bytes before they are compared. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

VoiceClass Voice(std::string id, bool selected)
{
    VoiceClass voice;
    voice.voiceID = std::move(id);
    voice.generateForThisVoice = selected;
    return voice;
}

class VoicelineBatchGeneratorTest : public TestSupport::WebFixture
{
protected:
    TestSupport::LoopbackTtsServer Tts;
    // The options read the certificate file from Tts.Server, so Tts has to be declared, and
    // thereby constructed, before this member.
    Engine::HttpClient Http{Runtime, Engine::HttpClientOptions{Tts.Server.CertificateFile()}};
    std::filesystem::path Out = DataFolder.Path / "out";
    static constexpr const char* Key = "sk_0123456789abcdef0123456789abcdef0123456789abcdef";

    Platform::TextToSpeechClient Client(double timeout = 10.0)
    {
        return Platform::TextToSpeechClient(Http, {Tts.BaseUrl(), Key}, timeout);
    }
    // The generator is a local and the speech object is only borrowed, so both must stay alive
    // while the batch runs. That is why the result is taken here, after waiting up to 20 seconds,
    // and not handed back as a pending batch.
    VoicelineBatchGenerator::Report Run(Platform::ITextToSpeech& speech, const std::string& lines,
                                        std::vector<VoiceClass> voices)
    {
        VoicelineBatchGenerator generator(speech, Out);
        auto batch = generator.GenerateLinesFromDic(VoicelineBatchGenerator::ParseLines(lines), std::move(voices));
        EXPECT_TRUE(RunUntilDone(batch, 20.0));
        return batch.Result();
    }
};
} // namespace

TEST_F(VoicelineBatchGeneratorTest, SpeaksEveryTextInEverySelectedVoiceThroughTheService)
{
    Tts.AddVoice("v1");
    Tts.AddVoice("v2");
    auto client = Client();
    Engine::LogCapture log;
    // The input mixes both line endings and spacing around the separator. Three lines are usable;
    // the blank one and the one without an ampersand are skipped without an error.
    auto report = Run(client, "PoopedOn & Hey, you?\r\nPoopedOn & Not again!\nIdle&Hm.\n\nno separator\n",
                      {Voice("v1", true), Voice("v2", false)});
    EXPECT_EQ(report.Total, 3) << "only the selected voice counts";
    EXPECT_EQ(report.Generated, 3);
    ASSERT_EQ(report.Clips.size(), 3u);
    EXPECT_EQ(Tts.Server.RequestCount("/v1/text-to-speech/v1/stream"), 3u);
    EXPECT_EQ(Tts.Server.RequestCount("/v1/text-to-speech/v2/stream"), 0u);
    // The name is the text followed by the voice id, with awkward characters replaced: the comma
    // becomes 1, the space an underscore and the question mark 3, so "Hey, you?" in v1 gives
    // Hey1_you3v1.
    EXPECT_EQ(report.Clips[0].File.filename(), "Hey1_you3v1.wav");
    EXPECT_EQ(report.Clips[1].Name, "PoopedOn");
    EXPECT_EQ(report.Clips[2].Name, "Idle");
    EXPECT_EQ(ReadFile(report.Clips[0].File), Platform::TextToSpeechStandIn::Synthesize("Hey, you?", "v1"));

    auto request = Tts.Server.Requests().front();
    EXPECT_EQ(request.Header("xi-api-key"), Key);
    // Compared as one exact string, so field order and number format count too: writing 0 instead
    // of 0.0 would fail here.
    EXPECT_EQ(request.Body, R"({"text":"Hey, you?","model_id":"eleven_turbo_v2_5","voice_settings":)"
                            R"({"stability":0.5,"similarity_boost":0.8,"style":0.0,"use_speaker_boost":false}})");
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.Message.find(Key), std::string::npos) << "the key is never logged";
    EXPECT_NE(log.Entries().back().Message.find("Generated: 3 out of 3"), std::string::npos);
}

TEST_F(VoicelineBatchGeneratorTest, AFailingSlowOrGarbledServiceLosesOnlyThatClip)
{
    Tts.AddVoice("v1");
    // Six times the 0.5 second timeout given to the client below, so the slow case has to end by
    // timeout and not by a late answer.
    Tts.SlowSeconds = 3.0;
    struct Case
    {
        TestSupport::LoopbackTtsServer::Mode mode;
        const char* error;
    };
    using Mode = TestSupport::LoopbackTtsServer::Mode;
    for (Case c :
         {Case{Mode::Fail, "HTTP 500"}, Case{Mode::Slow, "Voice request error"}, Case{Mode::Garbage, "not a WAVE"}})
    {
        SCOPED_TRACE(c.error);
        Tts.SetMode(c.mode);
        auto client = Client(0.5);
        Engine::LogCapture log;
        auto report = Run(client, "A & one\nA & two\n", {Voice("v1", true)});
        // Generated counts the lines worked through, not the clips made: here it reaches 2 while
        // Clips stays empty. Success has to be read from Clips and Errors.
        EXPECT_EQ(report.Generated, 2) << "the batch goes on after an error";
        EXPECT_TRUE(report.Clips.empty());
        ASSERT_EQ(report.Errors.size(), 2u);
        EXPECT_NE(report.Errors[0].find(c.error), std::string::npos) << report.Errors[0];
        EXPECT_FALSE(std::filesystem::exists(Out / "onev1.wav"));
    }
}

TEST_F(VoicelineBatchGeneratorTest, RequestsStayOnTheConfiguredHostWithTheVoiceEscaped)
{
    // Registered in escaped form, as it appears in the request path. The slash, question mark and
    // equals sign are escaped while the dots stay, so the whole id remains one path segment.
    Tts.AddVoice("..%2Fadmin%3Fx%3D1");
    // A 307 asks the client to repeat the same POST at the new address. The client must report the
    // status as an error for that clip, while the other voice still gets its own.
    Tts.Server.Route("POST", "/v1/text-to-speech/moved/stream",
                     TestSupport::LoopbackResponse::Redirect("https://example.invalid/v1/steal", 307));
    auto client = Client();
    EXPECT_EQ(client.BuildRequest("../admin?x=1", "hi").Url,
              Tts.BaseUrl() + "/v1/text-to-speech/..%2Fadmin%3Fx%3D1/stream");
    auto report = Run(client, "A & hi\n", {Voice("../admin?x=1", true), Voice("moved", true)});
    EXPECT_EQ(report.Clips.size(), 1u);
    ASSERT_EQ(report.Errors.size(), 1u) << "the redirect is not followed";
    EXPECT_NE(report.Errors[0].find("307"), std::string::npos);
    EXPECT_EQ(report.Clips[0].File.parent_path(), Out) << "the voice id cannot steer the file out";

    // Only an https host with nothing after it is a speech service address.
    for (const char* url :
         {"http://127.0.0.1:1", "https://", "https://host/path", "https://user@host", "https://host?x", "ftp://host"})
        EXPECT_EQ(Platform::TextToSpeechSettings::HttpsAuthority(url), "") << url;
    // Scheme and closing slash are dropped and the port is kept.
    EXPECT_EQ(Platform::TextToSpeechSettings::HttpsAuthority("https://tts.example:8443/"), "tts.example:8443");
}

TEST_F(VoicelineBatchGeneratorTest, OutputNamesAreSafeUniqueAndInsideTheFolderAndInputIsConfined)
{
    Platform::TextToSpeechStandIn standIn;
    // "Hi," and "Hi1" both turn into Hi1, so the second clip needs a suffix to avoid overwriting
    // the first. The next two texts look like paths, the last is far longer than the 140
    // characters a name may have, and the slash in the voice id must become an underscore.
    auto report =
        Run(standIn, "A & Hi,\nA & Hi1\nA & ../../etc/passwd\nA & C:\\x\\y\nA & " + std::string(300, 'w') + "\n",
            {Voice("v/1", true)});
    ASSERT_EQ(report.Clips.size(), 5u);
    std::set<std::filesystem::path> files;
    for (const auto& clip : report.Clips)
    {
        EXPECT_EQ(clip.File.parent_path(), Out) << clip.File;
        EXPECT_LE(clip.File.filename().string().size(), 140u);
        files.insert(clip.File);
        EXPECT_TRUE(std::filesystem::exists(clip.File));
    }
    EXPECT_EQ(files.size(), 5u) << "\"Hi,\" and \"Hi1\" keep a clip each";
    EXPECT_EQ(report.Clips[0].File.filename(), "Hi1v_1.wav");
    EXPECT_EQ(report.Clips[1].File.filename(), "Hi1v_1-2.wav");

    std::filesystem::create_directories(DataFolder.Path / "lines");
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read back.
    std::ofstream(DataFolder.Path / "lines" / "ok.txt") << "Idle & Hm\n";
    // This file exists and holds a valid line, so an empty result below comes from the folder
    // check and not from a missing or unusable file.
    std::ofstream(DataFolder.Path / "secret.txt") << "Idle & secret\n";
    std::string error;
    EXPECT_EQ(VoicelineBatchGenerator::ReadVoiceLinesNew(DataFolder.Path / "lines", "ok.txt", error).size(), 1u);
    // The absolute path matters as well as the dots: joining a folder with an absolute path in
    // std::filesystem drops the folder.
    for (std::string outside :
         {std::string("../secret.txt"), (DataFolder.Path / "secret.txt").string(), std::string("")})
    {
        // Cleared each time, so that a message from the previous path cannot satisfy the check.
        error.clear();
        EXPECT_TRUE(VoicelineBatchGenerator::ReadVoiceLinesNew(DataFolder.Path / "lines", outside, error).empty());
        EXPECT_FALSE(error.empty()) << outside;
    }
}
