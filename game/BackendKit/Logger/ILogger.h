#pragma once
// The kit's logging interface, given to every kit component so the host decides where lines go.
// Format operations take composite formats with numbered placeholders ("{0}", "{1}"). The context
// object is accepted for hosts that attach one; the kit passes none. Main thread.

#include <string>
#include <vector>

namespace Engine
{
class Object;
}

namespace Zandori::Omnira::Logger
{

class ILogger
{
public:
    using Args = std::vector<std::string>;

    virtual ~ILogger() = default;
    virtual void DebugFormat(const std::string& format, const Args& args) = 0;
    virtual void Error(const std::string& message, const Engine::Object* context = nullptr) = 0;
    virtual void ErrorFormat(const std::string& format, const Args& args) = 0;
    virtual void Info(const std::string& message, const Engine::Object* context = nullptr) = 0;
    virtual void InfoFormat(const std::string& format, const Args& args) = 0;
    virtual void WarnFormat(const std::string& format, const Args& args) = 0;
    virtual void Warning(const std::string& message, const Engine::Object* context = nullptr) = 0;
};

} // namespace Zandori::Omnira::Logger
