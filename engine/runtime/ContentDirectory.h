#pragma once
// Where the authored data lives when nothing else is said: the source tree's content/ folder, fixed at
// configure time. The runtime uses it when RuntimeOptions::ContentDirectory is empty; tests and tools that
// read content without a runtime use it too. Any thread.

#include <string>

namespace Engine
{

std::string BuiltInContentDirectory();

} // namespace Engine
