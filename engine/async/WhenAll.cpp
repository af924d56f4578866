#include "engine/async/WhenAll.h"

namespace Engine
{

Task<> WhenAll(std::vector<Task<>> tasks)
{
    std::exception_ptr fault;
    std::exception_ptr cancellation;
    // Awaiting each in turn ends after the last one, and observes every fault.
    for (const Task<>& task : tasks)
    {
        try
        {
            co_await task;
        }
        catch (...)
        {
            std::exception_ptr error = std::current_exception();
            if (Detail::TaskStateBase::IsCancellation(error))
            {
                if (!cancellation)
                    cancellation = error;
            }
            else if (!fault)
                fault = error;
        }
    }
    if (fault)
        std::rethrow_exception(fault);
    if (cancellation)
        std::rethrow_exception(cancellation);
}

} // namespace Engine
