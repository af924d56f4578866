#pragma once
// Hands out a list's live storage without copying, so its contents can go straight into job data.
// The view is valid until the list next grows or is destroyed; the caller finishes with it before that.
// Same thread as the list's owner.

#include <span>
#include <vector>

class NoAllocHelpersExtensions
{
public:
    NoAllocHelpersExtensions() = delete;

    // The list's elements in place: writing through the view writes the list. Only the list's Count
    // elements are exposed; the spare capacity behind them holds no elements and is not part of the view.
    template <typename T> static std::span<T> ExtractArrayInternal(std::vector<T>& list)
    {
        return std::span<T>(list.data(), list.size());
    }
    template <typename T> static std::span<const T> ExtractArrayInternal(const std::vector<T>& list)
    {
        return std::span<const T>(list.data(), list.size());
    }
};
