// fuzz_seeds <folder>: writes the starting inputs content/ has none of (Ogg files, the player record) and small
// variants of the kinds it has few of (WAVE sample formats, PNG colour types), one subfolder per fuzz target.
#include "GameSystems/PlayerLocalData/PlayerLocalData.h"

#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavCodec.h"
#include "engine/render/assets/Texture2D.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace
{

// Replaces any earlier file of that name, so a second run into the same folder is fine. If the
// file cannot be opened, the stream is already in a failed state, the write does nothing and the
// result is false. A folder that cannot be created throws from create_directories instead.
bool WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Copies the characters alone, without a terminating zero, so a text seed ends with its last
// character.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// A short rising tone, interleaved, in -1..1.
std::vector<float> Tone(int channels, int frames)
{
    // Frame i of channel c lands at index i * channels + c, the order Wave writes out directly and
    // Vorbis has to take apart. The phase step grows with i, which makes the pitch rise, and 0.02
    // * c keeps the channels different: at frame 10 the phases are 0.51 and 0.71. A reader that
    // swaps or merges channels therefore gives other samples.
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(0.5f * std::sin(static_cast<float>(i) * (0.05f + 0.02f * c + 1e-4f * i)));
    return samples;
}

// A WAVE file in any of the layouts the reader takes: integer PCM of `bits`, or 32-bit float; optionally with
// the extensible header and an extra chunk before the data.
std::vector<uint8_t> Wave(int channels, int rate, int bits, bool isFloat, bool extensible, bool extraChunk)
{
    // WAVE numbers are little-endian. Only the low 16 bits of v are kept, so 0x1234 becomes the
    // bytes 34 12 on a host of any byte order.
    auto u16 = [](std::vector<uint8_t>& out, uint32_t v)
    {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    // Low half first, to stay little-endian: 0x00010002 becomes 02 00 01 00.
    auto u32 = [&](std::vector<uint8_t>& out, uint32_t v)
    {
        u16(out, v & 0xFFFFu);
        u16(out, v >> 16);
    };
    auto tag = [](std::vector<uint8_t>& out, const char* t) { out.insert(out.end(), t, t + 4); };
    // The format code of the samples: 3 for float, 1 for integer PCM. Float samples are written as
    // four bytes below while the sizes come from `bits`, so isFloat needs bits to be 32.
    uint16_t code = isFloat ? 3 : 1;
    int bytesPerSample = bits / 8;
    std::vector<uint8_t> body;
    tag(body, "WAVE");
    tag(body, "fmt ");
    // The size of the fmt chunk's payload. The extensible form adds 24 bytes to the basic 16: a
    // 2-byte extension length and the 22 bytes it announces.
    u32(body, extensible ? 40 : 16);
    // 0xFFFE marks the extensible form; the real format code then moves into the extension, as the
    // first two bytes of the sub-format GUID.
    u16(body, extensible ? 0xFFFE : code);
    u16(body, static_cast<uint32_t>(channels));
    u32(body, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame. For 16-bit stereo at 22050 Hz these are 88200 and 4.
    u32(body, static_cast<uint32_t>(rate * channels * bytesPerSample));
    u16(body, static_cast<uint32_t>(channels * bytesPerSample));
    u16(body, static_cast<uint32_t>(bits));
    if (extensible)
    {
        // The 22 bytes that follow are the valid bits (2), the speaker mask (4) and the GUID (2
        // for the code, 14 for the tail). Changing any of them means changing this length and the
        // 40 above.
        u16(body, 22);
        u16(body, static_cast<uint32_t>(bits));
        // The mask has one bit set per channel: two bits for stereo, one otherwise. That fits the
        // mono and stereo layouts main asks for.
        u32(body, channels == 2 ? 3u : 4u);
        u16(body, code);
        static const uint8_t guidTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        body.insert(body.end(), std::begin(guidTail), std::end(guidTail));
    }
    if (extraChunk)
    {
        tag(body, "LIST");
        // The odd size is deliberate: it counts the five characters but not the zero after them,
        // which is the padding RIFF puts after an odd-sized chunk. A reader that skips exactly
        // five bytes would look for the data chunk one byte too early.
        u32(body, 5);
        body.insert(body.end(), {'I', 'N', 'F', 'O', '!', 0});
    }
    // With 64 frames the data chunk has an even size even for 8-bit mono, so it needs no padding
    // byte.
    std::vector<float> samples = Tone(channels, 64);
    tag(body, "data");
    // Counts bytes, not samples: 16-bit stereo gives 128 samples and a size of 256.
    u32(body, static_cast<uint32_t>(samples.size() * bytesPerSample));
    for (float s : samples)
    {
        if (isFloat)
        {
            // Copies the float's bit pattern into an integer so that u32 can write it low byte
            // first.
            uint32_t raw = 0;
            std::memcpy(&raw, &s, 4);
            u32(body, raw);
            continue;
        }
        // Scales to the largest positive value of the width, 32767 for 16 bits. The shift is done
        // in 64 bits because 1 << 31 does not fit an int when bits is 32.
        int64_t value = std::lround(s * static_cast<double>((int64_t{1} << (bits - 1)) - 1));
        // 8-bit WAVE samples are unsigned with silence at 128, while wider ones are signed. A
        // sample of 0.5 gives 63.5, rounds to 64 and is stored as 192.
        if (bits == 8)
            value += 128;
        // The conversion to unsigned keeps the two's complement bits of a negative value, so the
        // shifts pick out its bytes. In 16 bits, -0.5 rounds to -16384, or 0xC000, and is written
        // as 00 C0.
        for (int b = 0; b < bytesPerSample; ++b)
            body.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * b)));
    }
    std::vector<uint8_t> out;
    tag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field themselves. Since body begins at "WAVE",
    // its length is exactly that number, and it is known only once all chunks are in place.
    u32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Red follows x and green follows y, so the picture differs along both axes, and alpha alternates
// between 1 and 0.25 like a chessboard. Dividing by the width keeps red below 1: in a 7-pixel row
// the last value is 6/7.
std::vector<uint8_t> Png(int width, int height, Engine::TextureFormat format)
{
    Engine::Texture2D texture(width, height, format, false, "Seed");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture.SetPixel(x, y,
                             Engine::Color(x / float(width), y / float(height), 0.5f, (x + y) % 2 ? 1.0f : 0.25f));
    return texture.EncodeToPNG();
}

// A short Ogg Vorbis stream made by the reference encoder.
std::vector<uint8_t> Vorbis(int channels, int rate, int frames)
{
    std::vector<uint8_t> out;
    // A page only points into memory owned by the ogg stream, so its header and body are copied
    // out before the next call on that stream.
    auto append = [&out](const ogg_page& page)
    {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    vorbis_info info;
    vorbis_info_init(&info);
    // The encoder may refuse a combination of channels and rate. Only info exists at that point,
    // so it alone is cleared, and the caller gets an empty vector.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f) != 0)
    {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "seed");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, headerComment, headerCode;
    // Vorbis requires these three packets first and in this order: identification, comment,
    // codebooks.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing pushes out pages that are not full, so the first audio packet starts on a new page,
    // as the format demands.
    while (ogg_stream_flush(&stream, &page) != 0)
        append(page);

    std::vector<float> samples = Tone(channels, frames);
    // The encoder wants one array per channel, so the interleaved tone is split up here. The
    // buffer is requested for all frames at once and holds exactly as many as are reported as
    // written below.
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            buffer[c][i] = samples[static_cast<size_t>(i * channels + c)];
    vorbis_analysis_wrote(&dsp, frames);
    // Writing zero frames tells the encoder that the input has ended. Without it the last blocks
    // would be held back and no packet would be marked as the end of the stream.
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1)
    {
        // With no packet passed in, the encoded block goes through the bitrate manager, which
        // hands out the finished packets in the inner loop.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
        {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0)
                append(page);
        }
    }
    // Pageout may hold back a page that is not yet full; this emits whatever remains.
    while (ogg_stream_flush(&stream, &page) != 0)
        append(page);
    // Teardown runs from the dependent objects to what they rely on: the block before the dsp
    // state, and info last because the dsp state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace

// Writes every seed group under the folder given as the only argument. Returns 2 on wrong usage, 1
// when a file cannot be written or an Ogg seed fails its check, and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    std::filesystem::path root = argv[1];
    // Gathers the result of every write. `ok &=` does not short-circuit, so after one failure the
    // remaining files are still attempted.
    bool ok = true;

    struct WaveLayout
    {
        const char* Name;
        int Channels, Rate, Bits;
        bool Float, Extensible, Extra;
    };
    // The rows cover each integer width, float with and without the extensible header, and the
    // extra chunk both alone and combined with that header.
    const WaveLayout layouts[] = {
        {"pcm8-mono", 1, 8000, 8, false, false, false},      {"pcm16-stereo", 2, 22050, 16, false, false, true},
        {"pcm24-mono", 1, 44100, 24, false, false, false},   {"pcm32-stereo", 2, 48000, 32, false, false, false},
        {"float-mono", 1, 44100, 32, true, false, false},    {"ext16-stereo", 2, 44100, 16, false, true, false},
        {"extfloat-stereo", 2, 96000, 32, true, true, true},
    };
    for (const WaveLayout& l : layouts)
        ok &= WriteFile(root / "wav" / (std::string(l.Name) + ".wav"),
                        Wave(l.Channels, l.Rate, l.Bits, l.Float, l.Extensible, l.Extra));

    ok &= WriteFile(root / "png" / "rgba.png", Png(7, 5, Engine::TextureFormat::RGBA32));
    ok &= WriteFile(root / "png" / "gray.png", Png(4, 9, Engine::TextureFormat::R8));

    PlayerLocalData filled;
    filled.Money = 123456;
    filled.UnlockedWeapons = {0, 3, 17};
    filled.CompletedQuests = {"FirstFlight", "Tutorial"};
    filled.PurchasedInApps = {"noads"};
    filled.GrantedMoneyPacks = {"pack.small"};
    filled.ActiveItemSkins = {{"Bat", "BatGold"}};
    filled.ClaimedItemSkins = {"BatGold", "HatRed"};
    filled.SelectedSkin = SkinType::Gold;
    filled.SpinIndex = 4;
    filled.AvatarIndex = 2;
    filled.HighScore = 9000;
    filled.SoundEnabled = false;
    filled.Language = 3;
    // The default record is dumped compactly and the filled one indented, so the seeds differ in
    // whitespace as well as in values.
    ok &= WriteFile(root / "save_record" / "first-start.json", Bytes(nlohmann::json(PlayerLocalData{}).dump()));
    ok &= WriteFile(root / "save_record" / "filled.json", Bytes(nlohmann::json(filled).dump(2)));

    // The ad network's answer to a configuration request, with its template and bundles.
    ok &= WriteFile(
        root / "ad_answers" / "config.json",
        Bytes(R"({"promo_url":"https://cdn.example.com/v.mp4","android_redirect_url":"https://x/a",)"
              R"("ios_redirect_url":"https://x/i","media_type":"video/mp4","asset":"a",)"
              R"("orig_asset_id":"creative-9","orientation":"portrait","ios_store_id":"1",)"
              R"("template":{"name":"t","placement":"main","popup":{"enabled":true},)"
              R"("native":{"enabled":true}},"bundles":{"android_bundle_id":"com.a","ios_bundle_id":"com.i"}})"));

    // The game server's answers: a login (its token carries an expiry), an account, storage and an RPC.
    // {"uid":"u1","usn":"bird","exp":4102444800,"vrs":{"a":"1"}}
    const std::string token = "e30.eyJ1aWQiOiJ1MSIsInVzbiI6ImJpcmQiLCJleHAiOjQxMDI0NDQ4MDAsInZycyI6eyJhIjoiMSJ9fQ.s";
    // Metadata, value and payload are JSON held inside a string, not nested objects. The literals
    // are raw, so the backslashes in the rpc payload reach the file and escape its inner quotes.
    const std::pair<const char*, std::string> answers[] = {
        {"session", R"({"token":")" + token + R"(","refresh_token":")" + token + R"(","created":true})"},
        {"account", R"({"user":{"id":"u1","username":"bird","metadata":"{}"},"devices":[{"id":"d1"}]})"},
        {"objects", R"({"objects":[{"collection":"c","key":"k","value":"{}","version":"1","user_id":"u1",)"
                    R"("permission_read":2,"permission_write":1,"create_time":"t","update_time":"t"}],)"
                    R"("cursor":"next"})"},
        {"acks", R"({"acks":[{"collection":"c","key":"k","version":"2","user_id":"u1"}]})"},
        {"rpc", R"({"id":"echo","payload":"{\"a\":1}"})"},
        {"error", R"({"message":"busy","code":14})"},
    };
    for (const auto& [name, body] : answers)
        ok &= WriteFile(root / "game_server_answers" / (std::string(name) + ".json"), Bytes(body));

    // A seed the decoder refuses would start the fuzzer at its first check: each must decode whole.
    struct VorbisLayout
    {
        const char* Name;
        int Channels, Rate, Frames;
    };
    // The long one lasts 2.5 seconds (20000 frames at 8000 Hz), the others less than a tenth of a
    // second.
    const VorbisLayout streams[] = {
        {"mono", 1, 22050, 2000}, {"stereo", 2, 44100, 3000}, {"long-mono", 1, 8000, 20000}};
    for (const VorbisLayout& v : streams)
    {
        std::vector<uint8_t> bytes = Vorbis(v.Channels, v.Rate, v.Frames);
        std::string error;
        std::optional<Engine::DecodedAudio> audio = Engine::OggDecoder::Decode(bytes, error);
        // Runs before the write, so a stream that fails is never stored. It ends the program at
        // once, leaving the seeds already written in place.
        if (!audio || audio->Channels != v.Channels || audio->Frequency != v.Rate)
        {
            std::fprintf(stderr, "fuzz_seeds: the %s Ogg seed does not decode: %s\n", v.Name,
                         audio ? "other channels or rate" : error.c_str());
            return 1;
        }
        ok &= WriteFile(root / "ogg" / (std::string(v.Name) + ".ogg"), bytes);
    }
    // Small ones beside content's: a quad with one shape of two frames (with normals) and one of one frame, a clip
    // of every curve kind, and a controller whose state speed a parameter scales.
    ok &= WriteFile(root / "mesh" / "quad-shapes.json",
                    Bytes(R"({"positions": [[0,0,0],[1,0,0],[1,1,0],[0,1,0]], "triangles": [0,1,2,0,2,3],
 "blendShapes": [{"name": "Lift", "frames": [{"weight": 40, "deltaVertices": [[0,0,1],[0,0,1],[0,0,0],[0,0,0]],
   "deltaNormals": [[0,1,0],[0,1,0],[0,0,0],[0,0,0]]}, {"deltaVertices": [[0,0,2],[0,0,2],[0,0,0],[0,0,0]]}]},
  {"name": "Wide", "frames": [{"weight": 100, "deltaVertices": [[-1,0,0],[1,0,0],[1,0,0],[-1,0,0]]}]}]})"));
    // Keys range from a single one, at the start or at 0.5, to a pair whose last time equals the
    // clip's length of 2. The float curve has no path.
    ok &= WriteFile(root / "clip" / "every-kind.json",
                    Bytes(R"({"name": "Seed", "length": 2, "frameRate": 30, "loop": true, "curves": [
 {"path": "Hips", "property": "position", "keys": [{"time": 0, "value": [0,0,0]}, {"time": 1, "value": [0,1,0]}]},
 {"path": "Hips/Arm", "property": "euler", "keys": [{"time": 0, "value": [0,0,0]}, {"time": 2, "value": [0,90,0]}]},
 {"path": "Hips/Arm", "property": "scale", "keys": [{"time": 0.5, "value": [1,1,1]}]},
 {"path": "Face", "property": "blendShape", "name": "Smile", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 100}]},
 {"property": "float", "name": "Speed", "keys": [{"time": 0, "value": 1}]}],
 "events": [{"time": 1, "function": "Step", "string": "left"}]})"));
    // Boost starts at 2, so scaling Fly's speed of 1.5 gives 3. The two states form a loop: the
    // trigger leads to Walk, and an exit time of 0.9 with no condition leads back. The clips are
    // only named here, not written.
    ok &= WriteFile(root / "animator" / "speed-parameter.json",
                    Bytes(R"({"parameters": [{"name": "Boost", "type": "float", "default": 2},
  {"name": "Go", "type": "trigger"}],
 "layers": [{"name": "Base Layer", "defaultState": "Fly", "states": [
  {"name": "Fly", "clip": "animations/BirdFly", "speed": 1.5, "speedParameter": "Boost",
   "transitions": [{"to": "Walk", "conditions": [{"parameter": "Go"}], "duration": 0.2}]},
  {"name": "Walk", "clip": "animations/BirdWalk", "transitions": [{"to": "Fly", "hasExitTime": true, "exitTime": 0.9}]}]}]})"));
    if (!ok)
    {
        std::fprintf(stderr, "fuzz_seeds: cannot write under %s\n", root.string().c_str());
        return 1;
    }
    return 0;
}
