#pragma once
// The outcome of a kit operation as a value: Response<> carries only the failure, Response<T>
// also the payload. A default Response<> is a success; a failed Response<T> holds the default
// T (value-initialised: zero, false, empty, a record with every member at its default). Failed()
// looks only at the exception, never at the payload. Immutable once built; copies are
// independent. Any thread.

#include "BackendKit/Utility/Responses/IResponse.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace Zandori::Omnira::Utility::Responses
{

template <typename T = void> class Response : public IResponse
{
public:
    Response() = default;
    explicit Response(T payload) : _payload(std::move(payload)) {}
    explicit Response(std::exception_ptr exception) requires(!std::is_same_v<T, std::exception_ptr>)
        : _exception(std::move(exception))
    {
    }

    const T& Payload() const { return _payload; }
    const std::exception_ptr& Exception() const override { return _exception; }
    bool Failed() const override { return _exception != nullptr; }

private:
    T _payload{};
    std::exception_ptr _exception;
};

template <> class Response<void> : public IResponse
{
public:
    Response() = default;
    explicit Response(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::exception_ptr& Exception() const override { return _exception; }
    bool Failed() const override { return _exception != nullptr; }

private:
    std::exception_ptr _exception;
};

// A failed result carrying `error`, for the common case of a freshly made exception.
template <typename T = void, typename E> Response<T> FailedWith(E&& error)
{
    return Response<T>(std::make_exception_ptr(std::forward<E>(error)));
}

} // namespace Zandori::Omnira::Utility::Responses
