#pragma once

/// \file
/// What the graphics module draws into.

#include <kelmo/graphics/Export.hpp>
#include <kelmo/graphics/BlendMode.hpp>
#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/PrimitiveType.hpp>
#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/RenderStates.hpp>
#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/graphics/Vertex.hpp>
#include <kelmo/graphics/View.hpp>
#include <kelmo/system/NonCopyable.hpp>

#include <cstddef>
#include <cstdint>

namespace kx
{

class Drawable;

/// \brief Base of everything the graphics module draws into: RenderWindow and
///        RenderTexture.
///
/// It remembers the OpenGL state it set last (view, blend mode, texture,
/// model-view matrix, array pointers) so that a draw sends only what changed,
/// and transforms small arrays on the CPU so that sprite-sized draws need no
/// matrix load. Every call makes the target's context current on the calling
/// thread first; a target is used on one thread at a time.
class KELMO_GRAPHICS_API RenderTarget : NonCopyable
{
public:
    /// \brief Virtual: targets may be deleted through this base.
    virtual ~RenderTarget() = default;

    /// \brief Fills the whole target with one colour.
    /// \param color the colour; opaque black by default
    void clear(const Color& color = Color(0, 0, 0, 255));

    /// \brief Copies the view; the next draw applies it.
    /// \param view the view to draw through
    void setView(const View& view);
    /// \brief The view draws go through.
    /// \return the current view
    const View& getView() const { return view; }
    /// \brief The view that shows the target one world unit per pixel, y down.
    /// \return the default view, which follows the target's size
    const View& getDefaultView() const { return defaultView; }

    /// \brief The view's viewport in pixels of this target, y growing downwards.
    /// \param view any view
    /// \return left, top, width and height in pixels
    IntRect getViewport(const View& view) const;

    /// \brief The world point the current view shows at the pixel's top-left
    ///        corner.
    /// \param point the pixel, counted from the target's top left
    /// \return world coordinates
    Vector2f mapPixelToCoords(const Vector2i& point) const;
    /// \brief The world point the view shows at the pixel's top-left corner.
    /// \param point the pixel, counted from the target's top left
    /// \param view the view
    /// \return world coordinates
    Vector2f mapPixelToCoords(const Vector2i& point, const View& view) const;

    /// \brief The pixel corner at which the current view shows the world point.
    /// \param point world coordinates
    /// \return the nearest pixel corner, counted from the target's top left
    Vector2i mapCoordsToPixel(const Vector2f& point) const;
    /// \brief The pixel corner at which the view shows the world point.
    /// \param point world coordinates
    /// \param view the view
    /// \return the nearest pixel corner, counted from the target's top left
    Vector2i mapCoordsToPixel(const Vector2f& point, const View& view) const;

    /// \brief Draws a drawable (sprite, shape, text, vertex array or a program's own).
    /// \param drawable the object; it draws itself with its own copy of the states
    /// \param states blend mode, transform, texture and shader to start from
    void draw(const Drawable& drawable, const RenderStates& states = RenderStates::defaultStates);
    /// \brief Draws primitives from an array of vertices.
    ///
    /// Nothing is drawn for a null array or a count of 0. Arrays of up to four
    /// vertices are transformed on the CPU.
    /// \param vertices the vertices; read during the call only
    /// \param vertexCount how many
    /// \param type how they form primitives
    /// \param states blend mode, transform, texture and shader
    void draw(const Vertex* vertices, std::size_t vertexCount, PrimitiveType type,
              const RenderStates& states = RenderStates::defaultStates);

    /// \brief Puts OpenGL into the library's baseline state and forgets what was
    ///        cached, e.g. after the program's own OpenGL calls changed the state.
    void resetGlState();

    /// \brief The size of the target.
    /// \return width and height in pixels
    virtual Vector2u getSize() const = 0;

protected:
    /// \brief A target without a context yet; the derived class calls initialize().
    RenderTarget();

    /// \brief Makes the target's context current (true) or releases it.
    /// \param active true to make it current
    /// \return false on failure, which the derived class reports
    virtual bool activate(bool active) = 0;

    /// \brief For the derived class once its context exists: both views show the
    ///        whole target, and the next draw resets the OpenGL state.
    void initialize();

private:
    void applyCurrentView();
    void applyBlendMode(const BlendMode& mode);
    void applyTexture(const Texture* texture);

    // What this target last sent to OpenGL.
    struct StatesCache
    {
        bool statesReady;
        bool viewChanged;
        BlendMode lastBlendMode;
        std::uint64_t lastTextureRevision;
        bool vertexCacheInUse; // identity loaded, arrays pointing at vertexCache
        Vertex vertexCache[4];
    };

    View defaultView;
    View view;
    StatesCache cache;
};

} // namespace kx
