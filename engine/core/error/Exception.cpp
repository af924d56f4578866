/*
 * Turns exceptions into text for logs. The two FullText overloads call each other, one link of the
 * inner chain per round, until an exception has no inner one.
 */
#include "engine/core/error/Exception.h"

#include "engine/core/ComponentType.h"

#include <typeinfo>

namespace Engine
{

std::string Exception::FullText(const std::exception& error)
{
    std::string text = TypeNameOf(typeid(error)) + ": " + error.what();
    if (const auto* own = dynamic_cast<const Exception*>(&error); own != nullptr && own->_inner)
        text += " ---> " + FullText(own->_inner);
    return text;
}

std::string Exception::FullText(const std::exception_ptr& error)
{
    // rethrow_exception must not be given a null pointer, so null leaves here.
    if (!error)
        return {};
    try
    {
        // An exception_ptr cannot be inspected directly; rethrowing it lets the handlers below
        // sort it by type.
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        return FullText(e);
    }
    catch (...)
    {
        return "Unknown exception";
    }
}

std::string Exception::MessageOf(const std::exception_ptr& error)
{
    if (!error)
        return {};
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "Unknown exception";
    }
}

} // namespace Engine
