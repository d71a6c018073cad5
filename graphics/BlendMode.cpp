#include <kelmo/graphics/BlendMode.hpp>

#include <cstdint>
#include <cstring>

namespace kx
{

// Constant-initialised: the constructors are constexpr.
const BlendMode BlendMode::alphaBlend(SrcAlpha, OneMinusSrcAlpha, Add, One, OneMinusSrcAlpha, Add);
const BlendMode BlendMode::additiveBlend(SrcAlpha, One, Add, One, One, Add);
const BlendMode BlendMode::multiplyBlend(DstColor, Zero, Add, DstColor, Zero, Add);
const BlendMode BlendMode::noBlend(One, Zero, Add, One, Zero, Add);

bool operator==(const BlendMode& left, const BlendMode& right)
{
    return !(left != right);
}

bool operator!=(const BlendMode& left, const BlendMode& right)
{
    // Six 32-bit fields and nothing between them: one comparison of the bytes
    // is the comparison of every field.
    static_assert(sizeof(BlendMode) == 6 * sizeof(std::int32_t), "BlendMode has padding");
    return std::memcmp(&left, &right, sizeof(BlendMode)) != 0;
}

} // namespace kx
