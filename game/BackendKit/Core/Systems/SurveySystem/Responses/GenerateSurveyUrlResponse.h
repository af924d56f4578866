#pragma once
// A generated survey link. Failed() is true exactly when Exception() is set; the survey system
// reports failures in the outer result and never sets this one. Value type.

#include <exception>
#include <string>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Responses
{

class GenerateSurveyUrlResponse
{
public:
    GenerateSurveyUrlResponse() = default;
    explicit GenerateSurveyUrlResponse(std::string generatedUrl) : _generatedUrl(std::move(generatedUrl)) {}
    explicit GenerateSurveyUrlResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::string& GeneratedUrl() const { return _generatedUrl; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::string _generatedUrl;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Responses
