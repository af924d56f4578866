// Writes the tutorial's step clips (small MP4 files of one colour a step, brightening and dimming) into the folder
// given on the command line. Built and run by make-tutorial.py; uses the encoder the video tests use.
#include "tests/engine/video/TestVideoEncoder.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: write-clips FOLDER\n");
        return 2;
    }
    const std::vector<std::array<uint8_t, 3>> steps = {{60, 160, 90}, {70, 120, 200}, {200, 150, 60},
                                                       {200, 80, 70}, {150, 90, 190}, {120, 90, 60}};
    try
    {
        for (size_t step = 0; step < steps.size(); ++step)
        {
            std::vector<std::array<uint8_t, 3>> colours;
            for (int shade = 0; shade < 8; ++shade)
            {
                std::array<uint8_t, 3> c = steps[step];
                for (uint8_t& v : c)
                    v = static_cast<uint8_t>(std::min(255, v + shade * 10));
                colours.push_back(c);
            }
            const std::string path = std::string(argv[1]) + "/TutorialStep_" + std::to_string(step) + ".mp4";
            TestSupport::WriteTestVideo(path, 64, 36, 40, 10, colours);
        }
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "write-clips: %s\n", error.what());
        return 1;
    }
    return 0;
}
