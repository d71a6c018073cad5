#pragma once

/// \file
/// Drawing into a texture.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/RenderTarget.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <cstdint>
#include <memory>

namespace kx
{
namespace priv
{
class GlContext;
}

/// \brief A render target whose pixels land in a texture.
///
/// Drawing goes to a framebuffer object over the texture, in an OpenGL
/// context of the render texture's own that shares its objects with every
/// other. After display() the texture shows what was drawn, the right way
/// up, and can be drawn elsewhere, e.g. as a sprite's texture.
class KELMO_GRAPHICS_API RenderTexture : public RenderTarget
{
public:
    /// \brief Nothing to draw into until create succeeds.
    RenderTexture();

    /// \brief Releases the framebuffer object and the context.
    ~RenderTexture() override;

    /// \brief Makes the target width by height pixels.
    ///
    /// Fails with one line on the error stream for a zero size ("Failed to create
    /// render texture, invalid size"), a size beyond the driver's largest texture
    /// ("... its size is too high"), an incomplete framebuffer ("... the framebuffer
    /// is incomplete (status 0x...)"), a framebuffer the driver gives no name
    /// ("... OpenGL gave no framebuffer name: ...") or refuses to bind or attach
    /// ("... OpenGL refused the framebuffer: ..."), a context of its own that
    /// cannot be made current ("... its OpenGL context could not be activated"),
    /// a texture that cannot be made (the texture's line) or a driver without
    /// framebuffer objects ("... your system doesn't support framebuffer
    /// objects"); the render texture is then left as it was.
    /// \param width width in pixels
    /// \param height height in pixels
    /// \return true when it can be drawn into
    bool create(std::uint32_t width, std::uint32_t height);

    /// \brief Makes the render texture's context current (true) or releases it.
    ///
    /// A context that cannot be made current writes "Failed to activate the
    /// render texture's context"; so does every clear, draw and display that
    /// finds it so, and draws nothing.
    /// \param active true to make it current
    /// \return false when it has not been created or cannot be made current
    bool setActive(bool active = true);

    /// \brief Finishes the drawing so far and makes it the texture's contents.
    void display();

    /// \brief The size given to create.
    /// \return width and height in pixels; (0, 0) before create
    Vector2u getSize() const override;

    /// \brief Linear filtering of the texture when it is drawn scaled.
    /// \param smooth true for linear filtering
    void setSmooth(bool smooth) { texture.setSmooth(smooth); }
    /// \brief Whether the texture is filtered linearly.
    /// \return true when smooth
    bool isSmooth() const { return texture.isSmooth(); }

    /// \brief Whether coordinates beyond the texture wrap round.
    /// \param repeated true to wrap round
    void setRepeated(bool repeated) { texture.setRepeated(repeated); }
    /// \brief Whether coordinates beyond the texture wrap round.
    /// \return true when repeated
    bool isRepeated() const { return texture.isRepeated(); }

    /// \brief The texture drawn into; up to date after display().
    /// \return the texture, owned by the render texture
    const Texture& getTexture() const { return texture; }

protected:
    /// \brief Activates the render texture's context.
    /// \param active true to make it current
    /// \return false when it has not been created
    bool activate(bool active) override;

private:
    void release();

    std::unique_ptr<priv::GlContext> context;
    std::uint32_t frameBuffer; // 0: none
    Texture texture;
};

} // namespace kx
