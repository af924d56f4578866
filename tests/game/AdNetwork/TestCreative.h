#pragma once
// A real video creative for the ad tests: eight frames encoded with FFmpeg once per test program, with or
// without a tone as its sound.

#include "tests/engine/video/TestVideoEncoder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace TestSupport
{

inline std::string MakeTestCreative(bool withSound)
{
    auto path = std::filesystem::temp_directory_path() /
                ("ad_creative_" + std::to_string(::getpid()) + (withSound ? "_s" : "") + ".mp4");
    WriteTestVideo(path, 64, 32, 8, 10, {{200, 30, 30}, {30, 200, 30}}, withSound);
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    return content;
}

// `withSound` adds a tone as the video's audio track.
inline const std::string& TestCreativeBytes(bool withSound = false)
{
    static const std::string silent = MakeTestCreative(false);
    static const std::string sounding = MakeTestCreative(true);
    return withSound ? sounding : silent;
}

} // namespace TestSupport
