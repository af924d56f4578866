/*
 * Decodes UTF-8 by hand to tell blank text from content, and turns a caught exception into the
 * text shown inside a wrapping message.
 */
#include "AdNetwork/AdText.h"

#include "GeneralTools/Utilities/UtilitiesTweens.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::AdService
{

bool AdText::IsBlank(std::string_view utf8)
{
    size_t i = 0;
    while (i < utf8.size())
    {
        auto byte = static_cast<unsigned char>(utf8[i]);
        char32_t c = byte;
        // The lead byte's top bits give the number of bytes that follow: 0xE2 >> 4 is 0xE, so two.
        size_t extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : 0;
        if (byte >= 0x80 && extra == 0)
            return false; // a stray byte is content
        if (extra > 0)
        {
            // A sequence cut off by the end of the text counts as content.
            if (i + extra >= utf8.size())
                return false;
            // The mask keeps the lead byte's payload bits. For E2 80 83 it leaves 2, and the loop
            // builds 0x80, then 0x2003, an em space.
            c = byte & (0x3F >> extra);
            for (size_t k = 1; k <= extra; ++k)
                c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        if (!VLM::Utilities::Detail::IsWhiteSpace(c))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string AdText::Embedded(const std::exception_ptr& error)
{
    try
    {
        // Rethrowing is how the stored error's type is recovered; the pointer must not be null.
        std::rethrow_exception(error);
    }
    catch (const Engine::ArgumentException& argument)
    {
        if (argument.ParamName().empty())
            return argument.BareMessage();
        return argument.BareMessage() + "\nParameter name: " + argument.ParamName();
    }
    catch (const std::exception& other)
    {
        return other.what();
    }
    catch (...)
    {
        return "Unknown exception";
    }
}

} // namespace Zandori::AdService
