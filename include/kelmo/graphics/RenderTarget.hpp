#pragma once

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

// Base of everything the graphics module draws into. It remembers the OpenGL
// state it set last (view, blend mode, texture, model-view matrix, array
// pointers) so that a draw sends only what changed, and transforms small
// arrays on the CPU so that sprite-sized draws need no matrix load.
class RenderTarget : NonCopyable
{
public:
    virtual ~RenderTarget() = default;

    // Fills the whole target with one colour.
    void clear(const Color& color = Color(0, 0, 0, 255));

    // Copies the view; the next draw applies it.
    void setView(const View& view);
    const View& getView() const { return view; }
    const View& getDefaultView() const { return defaultView; }

    // The view's viewport in pixels of this target, y growing downwards.
    IntRect getViewport(const View& view) const;

    /// \brief The world point the current view shows at the pixel's top-left
    /// corner (pixels counted from the target's top left).
    Vector2f mapPixelToCoords(const Vector2i& point) const;
    /// \brief The world point the view shows at the pixel's top-left corner.
    Vector2f mapPixelToCoords(const Vector2i& point, const View& view) const;

    /// \brief The pixel corner, counted from the target's top left, at which
    /// the current view shows the world point, rounded to the nearest one.
    Vector2i mapCoordsToPixel(const Vector2f& point) const;
    /// \brief The pixel corner at which the view shows the world point,
    /// rounded to the nearest one.
    Vector2i mapCoordsToPixel(const Vector2f& point, const View& view) const;

    // The drawable draws itself with its own copy of the states.
    void draw(const Drawable& drawable, const RenderStates& states = RenderStates::defaultStates);
    void draw(const Vertex* vertices, std::size_t vertexCount, PrimitiveType type,
              const RenderStates& states = RenderStates::defaultStates);

    // Puts OpenGL into the library's baseline state and forgets what was
    // cached, e.g. after foreign code changed the state.
    void resetGlState();

    // The size of the target in pixels.
    virtual Vector2u getSize() const = 0;

protected:
    RenderTarget();

    // Makes the target's context current (true) or releases it; false on
    // failure, which the derived class reports.
    virtual bool activate(bool active) = 0;

    // For the derived class once its context exists: both views show the
    // whole target, and the next draw resets the OpenGL state.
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
