#pragma once
// A sequence whose elements are computed only while it is enumerated; every enumeration starts afresh
// (new draws for the random ones). It owns whatever state its factory captured, so it may outlive the
// collection it was made from. Single pass per iterator; the thread that enumerates it owns the iteration.

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace VLM
{

template <typename T> class LazySequence
{
public:
    // Yields the next element, or nothing at the end.
    using Next = std::function<std::optional<T>()>;
    // Makes a fresh Next for each enumeration.
    using Factory = std::function<Next()>;

    explicit LazySequence(Factory factory) : _factory(std::move(factory)) {}

    class Iterator
    {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(Next next) : _next(std::move(next)) { Advance(); }

        const T& operator*() const { return *_current; }
        const T* operator->() const { return &*_current; }
        Iterator& operator++()
        {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const Iterator& it, std::default_sentinel_t) { return !it._current.has_value(); }

    private:
        void Advance()
        {
            if (_next)
                _current = _next();
            else
                _current.reset();
        }

        Next _next;
        std::optional<T> _current;
    };

    Iterator begin() const { return Iterator(_factory()); }
    std::default_sentinel_t end() const { return {}; }

    // Runs one enumeration to its end.
    std::vector<T> ToVector() const
    {
        std::vector<T> result;
        for (const T& item : *this)
            result.push_back(item);
        return result;
    }

private:
    Factory _factory;
};

} // namespace VLM
