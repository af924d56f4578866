#pragma once
// Text lengths as UTF-16 counts them, for limits that servers and stores set in UTF-16 code
// units: a character outside the Basic Multilingual Plane counts 2. Any thread.

#include <cstddef>
#include <string_view>

namespace Engine
{

class Utf16
{
public:
    // Code units of `utf8` in UTF-16; a malformed byte counts as one unit (its replacement character).
    static size_t Length(std::string_view utf8);
};

} // namespace Engine
