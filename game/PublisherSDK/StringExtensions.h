#pragma once
// Small text helpers of the SDK. Stateless; any thread.

#include <string>

class StringExtensions
{
public:
    // "a1b2c3" becomes "a1:b2:c3": a colon before every character at an even position other than 0.
    static std::string AddColons(const std::string& hex)
    {
        std::string result;
        for (size_t i = 0; i < hex.size(); ++i)
        {
            if (i != 0 && i % 2 == 0)
                result += ':';
            result += hex[i];
        }
        return result;
    }
};
