/*
 * Writes error text to the engine log behind the batcher's own prefix.
 */
#include "Plugins/VelmoraBatcher/BatchingValidator.h"

#include "engine/core/Log.h"

namespace Velmora::Batcher
{

void BatchingValidator::LogError(std::string_view text)
{
    Engine::Log::Error("[VelmoraBatcher] {}", text);
}

} // namespace Velmora::Batcher
