/*
 * Compares two names byte by byte, folding only A-Z, so the result does not depend on the locale
 * and non-ASCII letters must match exactly.
 */
#include "BackendKit/Utility/Json/JsonFields.h"

namespace Zandori::Omnira::Utility::Json
{

bool JsonFields::EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

} // namespace Zandori::Omnira::Utility::Json
