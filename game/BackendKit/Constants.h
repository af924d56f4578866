#pragma once
// The kit's root word, the first level of the menu the kit's records are made under.

namespace Zandori::Omnira
{

struct Constants
{
    static constexpr const char* ROOT = "Omnira";
};

} // namespace Zandori::Omnira
