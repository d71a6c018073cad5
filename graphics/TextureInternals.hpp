#pragma once

#include <kelmo/graphics/Texture.hpp>

#include <cstdint>
#include <utility>

namespace kx
{
namespace priv
{

// What the rest of the graphics module reads of a texture besides its public
// interface: the storage really allocated, the OpenGL name, the revision that
// tells a renderer whether it already bound these contents, and the flags.
struct TextureInternals
{
    static Vector2u storageSize(const Texture& texture) { return texture.storageSize; }
    static std::uint32_t glName(const Texture& texture) { return texture.glName; }
    static std::uint64_t revision(const Texture& texture) { return texture.revision; }

    static bool smooth(const Texture& texture) { return texture.smooth; }
    static bool repeated(const Texture& texture) { return texture.repeated; }
    static bool flipped(const Texture& texture) { return texture.flipped; }
    static void setSmooth(Texture& texture, bool smooth) { texture.smooth = smooth; }
    static void setRepeated(Texture& texture, bool repeated) { texture.repeated = repeated; }
    static void setFlipped(Texture& texture, bool flipped) { texture.flipped = flipped; }
    // Gives the texture a new revision after its texels changed outside
    // Texture, e.g. by drawing into it, so renderers bind it afresh.
    static void renewRevision(Texture& texture);
    // Exchanges the OpenGL objects of two textures and all that is known of
    // them, so that a texture others refer to takes new storage only once
    // everything made for it is complete.
    static void swap(Texture& first, Texture& second)
    {
        std::swap(first.size, second.size);
        std::swap(first.storageSize, second.storageSize);
        std::swap(first.glName, second.glName);
        std::swap(first.smooth, second.smooth);
        std::swap(first.repeated, second.repeated);
        std::swap(first.flipped, second.flipped);
        std::swap(first.revision, second.revision);
    }
};

} // namespace priv
} // namespace kx
