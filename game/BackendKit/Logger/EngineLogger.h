#pragma once
// The kit's logger over the engine's log: "[Info] ", "[Warning] ", "[Error] " or "[Debug] " in
// front of the text. Warnings go out as ordinary lines (the prefix marks them), errors at the
// engine's error level. Stateless; main thread.

#include "BackendKit/Logger/ILogger.h"

namespace Zandori::Omnira::Logger
{

class EngineLogger final : public ILogger
{
public:
    void DebugFormat(const std::string& format, const Args& args) override;
    void Error(const std::string& message, const Engine::Object* context = nullptr) override;
    void ErrorFormat(const std::string& format, const Args& args) override;
    void Info(const std::string& message, const Engine::Object* context = nullptr) override;
    void InfoFormat(const std::string& format, const Args& args) override;
    void WarnFormat(const std::string& format, const Args& args) override;
    void Warning(const std::string& message, const Engine::Object* context = nullptr) override;
};

} // namespace Zandori::Omnira::Logger
