#pragma once
// Deduces the parameters of a type's `Construct(...)` and resolves each from a container.
// A reference parameter is required (a missing binding is an error naming both types);
// a pointer parameter is optional and receives nullptr when nothing is bound.
// Here in core because the component registry fills ComponentType::Inject with it; the
// container (engine/di) stays opaque behind DiResolveRaw.

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>

namespace Engine
{

class DiContainer;

// Resolves one contract; defined by DiContainer. Throws DiException when a required contract is missing.
void* DiResolveRaw(DiContainer& container, std::type_index contract, bool optional, std::string_view contractName,
                   std::string_view requester);
std::string TypeNameOf(const std::type_info& type);

template <typename T>
concept HasConstruct = requires
{
    &T::Construct;
};

namespace Detail
{
template <typename F> struct MemberFunctionTraits;
template <typename C, typename R, typename... A> struct MemberFunctionTraits<R (C::*)(A...)>
{
    using Args = std::tuple<A...>;
};

template <typename P> struct InjectArg;
template <typename U> struct InjectArg<U&>
{
    using Bare = std::remove_cv_t<U>;
    static U& Get(DiContainer& c, std::string_view requester)
    {
        return *static_cast<Bare*>(DiResolveRaw(c, typeid(Bare), false, TypeNameOf(typeid(Bare)), requester));
    }
};
template <typename U> struct InjectArg<U*>
{
    using Bare = std::remove_cv_t<U>;
    static U* Get(DiContainer& c, std::string_view requester)
    {
        return static_cast<Bare*>(DiResolveRaw(c, typeid(Bare), true, TypeNameOf(typeid(Bare)), requester));
    }
};

template <typename T, typename Tuple, size_t... I>
void CallConstruct(T& target, DiContainer& c, std::index_sequence<I...>)
{
    std::string requester = TypeNameOf(typeid(T));
    // Braced init keeps the resolution order left to right.
    std::tuple<std::tuple_element_t<I, Tuple>...> args{InjectArg<std::tuple_element_t<I, Tuple>>::Get(c, requester)...};
    target.Construct(std::get<I>(args)...);
}
} // namespace Detail

// Calls target.Construct(...) with resolved arguments; does nothing for types without Construct.
template <typename T> void InjectInto(T& target, DiContainer& container)
{
    if constexpr (HasConstruct<T>)
    {
        using Args = typename Detail::MemberFunctionTraits<decltype(&T::Construct)>::Args;
        Detail::CallConstruct<T, Args>(target, container, std::make_index_sequence<std::tuple_size_v<Args>>{});
    }
}

} // namespace Engine
