/*
 * Copies the format in one left-to-right pass, deciding at each brace whether it is an escape, a
 * placeholder or plain text.
 */
#include "BackendKit/Utility/CompositeFormat.h"

namespace Zandori::Omnira::Utility
{

std::string CompositeFormat::Format(const std::string& format, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i)
    {
        char c = format[i];
        // Doubled braces are tested first, so "{{0}}" yields "{0}" and never takes an argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c)
        {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c == '{')
        {
            size_t close = format.find('}', i + 1);
            if (close != std::string::npos && close > i + 1)
            {
                std::string digits = format.substr(i + 1, close - i - 1);
                // Five digits at most keep stoul within range; "{x}" or "{0:N2}" is copied
                // literally.
                if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 6)
                {
                    size_t index = std::stoul(digits);
                    if (index < args.size())
                    {
                        // Inserted text is not scanned again, so braces inside an argument stay.
                        out += args[index];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out.push_back(c);
    }
    return out;
}

} // namespace Zandori::Omnira::Utility
