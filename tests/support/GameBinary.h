#pragma once
// The path of the built birdtown program, for tests that run the game as a player would start it. Any thread.

#include <string>

namespace TestSupport
{

std::string GameBinary();

} // namespace TestSupport
