/*
 * Turns a status code into a name by a linear scan of a constant table and falls back to the
 * decimal number, so the caller gets a non-empty string for any int.
 */
#include "engine/web/HttpStatus.h"

#include <string_view>

namespace Engine
{

std::string HttpStatus::Name(int statusCode)
{
    struct Entry
    {
        int Code;
        std::string_view Name;
    };
    // A constexpr table of views over string literals needs no set-up at run time and no locking
    // between threads. The scan stops at the first match, so a code entered twice would show only
    // its earlier name.
    static constexpr Entry Names[] = {
        {100, "Continue"},
        {101, "SwitchingProtocols"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "NonAuthoritativeInformation"},
        {204, "NoContent"},
        {205, "ResetContent"},
        {206, "PartialContent"},
        {300, "MultipleChoices"},
        {301, "MovedPermanently"},
        {302, "Found"},
        {303, "SeeOther"},
        {304, "NotModified"},
        {305, "UseProxy"},
        {307, "TemporaryRedirect"},
        {308, "PermanentRedirect"},
        {400, "BadRequest"},
        {401, "Unauthorized"},
        {402, "PaymentRequired"},
        {403, "Forbidden"},
        {404, "NotFound"},
        {405, "MethodNotAllowed"},
        {406, "NotAcceptable"},
        {407, "ProxyAuthenticationRequired"},
        {408, "RequestTimeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "LengthRequired"},
        {412, "PreconditionFailed"},
        {413, "RequestEntityTooLarge"},
        {414, "RequestUriTooLong"},
        {415, "UnsupportedMediaType"},
        {416, "RequestedRangeNotSatisfiable"},
        {417, "ExpectationFailed"},
        {422, "UnprocessableEntity"},
        {426, "UpgradeRequired"},
        {429, "TooManyRequests"},
        {500, "InternalServerError"},
        {501, "NotImplemented"},
        {502, "BadGateway"},
        {503, "ServiceUnavailable"},
        {504, "GatewayTimeout"},
        {505, "HttpVersionNotSupported"},
    };
    for (const Entry& entry : Names)
        if (entry.Code == statusCode)
            return std::string(entry.Name);
    // Codes outside the table keep their number: 418 gives "418", and 0, the status of a response
    // that got no answer, gives "0".
    return std::to_string(statusCode);
}

} // namespace Engine
