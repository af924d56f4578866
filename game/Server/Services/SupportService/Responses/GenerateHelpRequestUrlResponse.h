#pragma once
// What the help-request client hands back: the link, or the error that kept it. Value record; any thread.

#include <exception>
#include <string>

namespace Skyvarn::Server::Support
{

struct GenerateHelpRequestUrlResponse
{
    explicit GenerateHelpRequestUrlResponse(std::string url) : Url(std::move(url)) {}
    explicit GenerateHelpRequestUrlResponse(std::exception_ptr exception) : Exception(std::move(exception)) {}

    bool Failed() const { return Exception != nullptr; }

    std::string Url;
    std::exception_ptr Exception;
};

} // namespace Skyvarn::Server::Support
