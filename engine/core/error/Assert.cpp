/*
 * Reports failed checks: Fail and RequireValid print to stderr and abort, while LogFailure writes
 * an error through Log and returns, so its caller carries on.
 */
#include "engine/core/error/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Engine
{

void Assert::Fail(const char* condition, const char* message, const char* function, const char* file, int line)
{
    std::fprintf(stderr, "[Assert] %s:%d: %s: `%s` failed: %s\n", file, line, function, condition, message);
    // abort need not flush open streams, so the text is pushed out first.
    std::fflush(stderr);
    std::abort();
}

void Assert::RequireValid(std::string_view structure, const std::vector<std::string>& problems)
{
    if (problems.empty())
        return;
    std::string text = fmt::format("[Assert] {} is inconsistent:\n", structure);
    for (const std::string& problem : problems)
        text += fmt::format("  - {}\n", problem);
    // Written with fputs because a problem text may contain a percent sign.
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    std::abort();
}

void Assert::LogFailure(const Site& site, std::string_view message)
{
    Log::Error("[{}] {}: {}", site.Class, site.Function, message);
}

} // namespace Engine
