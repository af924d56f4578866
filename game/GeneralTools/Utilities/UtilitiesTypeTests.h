#pragma once
// Compile-time tests on types: template arguments and what a type can be used as.

#include <type_traits>

namespace VLM
{

namespace Utilities
{

namespace Detail
{
template <typename T> struct FirstTemplateArgument;
template <template <typename...> class C, typename First, typename... Rest>
struct FirstTemplateArgument<C<First, Rest...>>
{
    using Type = First;
};
template <typename T, typename G> struct HasTemplateArgument
{
    static constexpr bool Value = false;
};
template <template <typename...> class C, typename... Args, typename G> struct HasTemplateArgument<C<Args...>, G>
{
    static constexpr bool Value = (std::is_same_v<Args, G> || ...);
};
} // namespace Detail

// Type tests (at compile time)

// The first template argument of a class template specialisation.
template <typename T> using GetFirstGenericType = typename Detail::FirstTemplateArgument<T>::Type;
// Whether `GenericType` is among the template arguments of `T`.
template <typename T, typename GenericType> constexpr bool ContainsGenericType()
{
    return Detail::HasTemplateArgument<T, GenericType>::Value;
}
// Whether a `Type` can be used as a `To`: the same type, a derived class or an implementation.
template <typename Type, typename To> constexpr bool ImplementsOrInherits()
{
    return std::is_same_v<Type, To> || std::is_base_of_v<To, Type>;
}

} // namespace Utilities

} // namespace VLM
