#pragma once
// Checks with messages. BIRDTOWN_ASSERT(condition, "how to fix it") guards our own invariants: in
// debug builds a false condition aborts naming the file, line, function and message; with NDEBUG the
// condition is not evaluated. BIRDTOWN_FAIL_IF(condition, format, args...) and
// BIRDTOWN_FAIL_IF_V(condition, value, format, args...) are the error handling for bad calls and bad
// data in every build: when the condition holds they log "[ClassName] Function: message" as an error
// and return (the value). The class and function come from __PRETTY_FUNCTION__, cut at compile time;
// a free function logs its namespace in the class's place. Any thread.

#include "engine/core/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Assert
{
public:
    // The enclosing class (or namespace) and function of a __PRETTY_FUNCTION__ string, without
    // template arguments, parameters or return type.
    struct Site
    {
        std::string_view Class;
        std::string_view Function;

        static constexpr Site Parse(std::string_view pretty);
    };

    // Writes "[Assert] <file>:<line>: <function>: `<condition>` failed: <message>" and aborts.
    [[noreturn]] static void Fail(const char* condition, const char* message, const char* function, const char* file,
                                  int line);
    // Logs "[Class] Function: message" as an error.
    static void LogFailure(const Site& site, std::string_view message);

    // Aborts listing `problems`, when there are any: what a Validate pass found broken in `structure`.
    // In every build, since tests validate release builds too.
    static void RequireValid(std::string_view structure, const std::vector<std::string>& problems);

    // Whether the frame loop runs the debug Validate passes after each frame: on in debug builds, off
    // otherwise; tests switch it on. Main thread.
    static bool ValidatesEachFrame() { return _validatesEachFrame; }
    static void SetValidatesEachFrame(bool validate) { _validatesEachFrame = validate; }

private:
    static inline bool _validatesEachFrame =
#ifndef NDEBUG
        true;
#else
        false;
#endif
};

constexpr Assert::Site Assert::Site::Parse(std::string_view pretty)
{
    // The function's parameter list is the first '(' outside template arguments; a lambda's own
    // "::<lambda(...)>" and a template's "[with T = ...]" come after it. clang writes unnamed scopes in
    // parentheses with a space, "(anonymous namespace)::", which belong to the name.
    size_t nameStart = 0;
    size_t open = std::string_view::npos;
    int depth = 0;
    for (size_t i = 0; i < pretty.size(); ++i)
    {
        char c = pretty[i];
        if (depth == 0 && c == '(' && pretty.substr(i).starts_with("(anonymous "))
        {
            size_t close = pretty.find(')', i);
            i = close == std::string_view::npos ? pretty.size() : close;
            continue;
        }
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (depth == 0 && c == ' ')
            nameStart = i + 1;
        else if (depth == 0 && c == '(')
        {
            // "operator()(...)": the first pair of parentheses is the name's.
            if (pretty.substr(0, i).ends_with("operator") && i + 1 < pretty.size() && pretty[i + 1] == ')')
            {
                ++i;
                continue;
            }
            open = i;
            break;
        }
    }
    std::string_view name =
        pretty.substr(nameStart, open == std::string_view::npos ? pretty.size() - nameStart : open - nameStart);
    // Splits "A::B<T>::F" at its last two "::" outside template arguments.
    size_t last = std::string_view::npos;
    size_t previous = std::string_view::npos;
    depth = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i)
    {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>' && depth > 0)
            --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
        {
            previous = last;
            last = i;
            ++i;
        }
    }
    Site site;
    site.Function = last == std::string_view::npos ? name : name.substr(last + 2);
    std::string_view owner = last == std::string_view::npos ? name : name.substr(0, last);
    if (previous != std::string_view::npos)
        owner = owner.substr(previous + 2);
    site.Class = owner.substr(0, owner.find('<'));
    return site;
}

} // namespace Engine

#ifndef NDEBUG
#define BIRDTOWN_ASSERT(condition, message)                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            ::Engine::Assert::Fail(#condition, message, __PRETTY_FUNCTION__, __FILE__, __LINE__);                      \
    } while (false)
#else
// Unevaluated, but the names in it still count as used.
#define BIRDTOWN_ASSERT(condition, message) ((void)sizeof(!(condition)))
#endif

#define BIRDTOWN_FAIL_IF_V(condition, value, ...)                                                                      \
    do                                                                                                                 \
    {                                                                                                                  \
        if (condition) [[unlikely]]                                                                                    \
        {                                                                                                              \
            constexpr ::Engine::Assert::Site birdtownSite = ::Engine::Assert::Site::Parse(__PRETTY_FUNCTION__);        \
            ::Engine::Assert::LogFailure(birdtownSite, ::fmt::format(__VA_ARGS__));                                    \
            return value;                                                                                              \
        }                                                                                                              \
    } while (false)

#define BIRDTOWN_FAIL_IF(condition, ...) BIRDTOWN_FAIL_IF_V(condition, , __VA_ARGS__)
