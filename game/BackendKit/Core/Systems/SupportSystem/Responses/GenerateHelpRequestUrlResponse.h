#pragma once
// A generated help-request link. Failed() is true exactly when Exception() is set; the support
// system reports failures in the outer result and never sets this one. Value type.

#include <exception>
#include <string>

namespace Zandori::Omnira::Core::Systems::SupportSystem::Responses
{

class GenerateHelpRequestUrlResponse
{
public:
    GenerateHelpRequestUrlResponse() = default;
    explicit GenerateHelpRequestUrlResponse(std::string generatedUrl) : _url(std::move(generatedUrl)) {}
    explicit GenerateHelpRequestUrlResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::string& Url() const { return _url; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::string _url;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::SupportSystem::Responses
