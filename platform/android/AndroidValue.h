#pragma once
// One argument, result or field value crossing the Android bridge: nothing (void), a Java boolean,
// int, long, float, double or String. A plain value; any thread.

#include <cstdint>
#include <string>
#include <variant>

namespace Platform
{

using AndroidValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

} // namespace Platform
