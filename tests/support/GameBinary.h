#pragma once
// The path of the built birdtown program, for tests that run the game as a player would start it, and the build
// folder and cmake it was built with, for tests that install it. Any thread.

#include <string>

namespace TestSupport
{

std::string GameBinary();
std::string BuildFolder();
std::string CMakeProgram();

} // namespace TestSupport
