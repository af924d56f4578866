#pragma once
// A real video creative for the ad tests: eight frames encoded with FFmpeg once per test program.

#include "tests/engine/video/TestVideoEncoder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace TestSupport
{

inline const std::string& TestCreativeBytes()
{
    static const std::string bytes = []
    {
        auto path = std::filesystem::temp_directory_path() / ("ad_creative_" + std::to_string(::getpid()) + ".mp4");
        WriteTestVideo(path, 64, 32, 8, 10, {{200, 30, 30}, {30, 200, 30}});
        std::ifstream in(path, std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), {});
        std::filesystem::remove(path);
        return content;
    }();
    return bytes;
}

} // namespace TestSupport
