#pragma once

/// \file
/// The allocator of pixel arrays.

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kx
{
namespace priv
{

/// \brief The standard allocator, except that elements made without a value
///        are left unset instead of zeroed.
///
/// A pixel array is grown to the size of a picture just before the picture
/// is written into it; zeroing it first would write every byte twice.
/// Whoever grows such an array writes the new elements before reading them.
template <typename T> class PixelAllocator : public std::allocator<T>
{
public:
    /// \brief The element type.
    using value_type = T;

    /// \brief The same allocator for another element type.
    template <typename U> struct rebind
    {
        /// \brief The allocator for U.
        using other = PixelAllocator<U>;
    };

    /// \brief An allocator; all of them are interchangeable.
    PixelAllocator() noexcept = default;

    /// \brief An allocator made from one for another element type.
    template <typename U> PixelAllocator(const PixelAllocator<U>&) noexcept {}

    /// \brief Makes an element without a value: left unset.
    /// \param element where the element goes
    template <typename U>
    void construct(U* element) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
        ::new (static_cast<void*>(element)) U;
    }

    /// \brief Makes an element from arguments, as the standard allocator does.
    /// \param element where the element goes
    /// \param arguments what the element is made from
    template <typename U, typename... Arguments>
    void construct(U* element, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(element)) U(std::forward<Arguments>(arguments)...);
    }
};

/// \brief An array of pixel bytes whose growth leaves the new bytes unset.
using PixelArray = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

} // namespace priv
} // namespace kx
