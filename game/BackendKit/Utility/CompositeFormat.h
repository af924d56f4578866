#pragma once
// Fills composite formats: "{0}", "{1}", ... are replaced by the argument of that number, "{{"
// and "}}" stand for single braces; a placeholder without its argument stays as written.
// Stateless; any thread.

#include <string>
#include <vector>

namespace Zandori::Omnira::Utility
{

class CompositeFormat
{
public:
    static std::string Format(const std::string& format, const std::vector<std::string>& args);
};

} // namespace Zandori::Omnira::Utility
