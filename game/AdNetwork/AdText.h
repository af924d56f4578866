#pragma once
// Text rules of the ad layer: blank (empty or only Unicode white space), the text an embedded
// argument error shows ("message\nParameter name: x"), and the em dash of its log lines. Any thread.

#include <exception>
#include <string>
#include <string_view>

namespace Zandori::AdService
{

class AdText
{
public:
    static bool IsBlank(std::string_view utf8);
    // The text of `error` as a wrapping message embeds it; argument errors name their parameter.
    static std::string Embedded(const std::exception_ptr& error);
    static constexpr const char* EmDash = "\xE2\x80\x94";
};

} // namespace Zandori::AdService
