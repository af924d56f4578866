#pragma once
// The surveys of a list call that have not expired, in reply order (possibly none). Failed() is
// true exactly when Exception() is set; the survey system reports failures in the outer result
// and never sets this one. Value type.

#include "BackendKit/Core/Systems/SurveySystem/Models/SurveyEntity.h"

#include <exception>
#include <vector>

namespace Zandori::Omnira::Core::Systems::SurveySystem::Responses
{

class GetSurveysResponse
{
public:
    GetSurveysResponse() = default;
    explicit GetSurveysResponse(std::vector<Models::SurveyEntity> surveys) : _surveys(std::move(surveys)) {}
    explicit GetSurveysResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::vector<Models::SurveyEntity>& Surveys() const { return _surveys; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::vector<Models::SurveyEntity> _surveys;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Responses
