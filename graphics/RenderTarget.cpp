#include <kelmo/graphics/RenderTarget.hpp>

#include "BlendModeGl.hpp"
#include "TextureInternals.hpp"
#include "glext/GlExtensions.hpp"

#include <kelmo/graphics/Drawable.hpp>
#include <kelmo/graphics/Shader.hpp>
#include <kelmo/graphics/Texture.hpp>
#include <kelmo/system/Err.hpp>

#include <GlHeaders.hpp>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kx
{
namespace glext = priv::glext;

namespace
{

// Draws of at most this many vertices go through the target's own cache,
// transformed on the CPU: a sprite's quad.
constexpr std::size_t vertexCacheSize = 4;

// One warning about blend equations for the whole process.
std::atomic<bool> blendEquationWarned{false};

GLenum primitiveMode(PrimitiveType type)
{
    static const GLenum modes[] = {GL_POINTS,         GL_LINES,        GL_LINE_STRIP, GL_TRIANGLES,
                                   GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS};
    return modes[type];
}

// A pixel coordinate as OpenGL takes it: products beyond the int range (a
// huge viewport fraction or target) are clamped instead of overflowing, and
// a NaN counts as 0.
int clampedPixel(double value)
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// Rounds to the nearest pixel as the float arithmetic of the viewport does,
// halves going up.
int viewportPixel(float size, float fraction)
{
    return clampedPixel(static_cast<double>(size * fraction + 0.5f));
}

std::uint64_t revisionOf(const Texture* texture)
{
    return texture ? priv::TextureInternals::revision(*texture) : 0;
}

// The fields of two blend modes compared at once (BlendMode has no padding),
// in place of a call per draw.
bool sameBlendMode(const BlendMode& left, const BlendMode& right)
{
    return std::memcmp(&left, &right, sizeof(BlendMode)) == 0;
}

void pointArraysAt(const Vertex* data)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), bytes + 0);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), bytes + 8);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), bytes + 12);
}

} // namespace

RenderTarget::RenderTarget() : cache()
{
    cache.lastBlendMode = BlendMode();
    for (Vertex& vertex : cache.vertexCache)
        vertex = Vertex();
    cache.statesReady = false;
}

void RenderTarget::clear(const Color& color)
{
    if (!activate(true))
        return;
    applyTexture(nullptr);
    glClearColor(color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTarget::setView(const View& newView)
{
    view = newView;
    cache.viewChanged = true;
}

IntRect RenderTarget::getViewport(const View& of) const
{
    const float width = static_cast<float>(getSize().x);
    const float height = static_cast<float>(getSize().y);
    const FloatRect& viewport = of.getViewport();
    return IntRect(viewportPixel(width, viewport.left), viewportPixel(height, viewport.top),
                   viewportPixel(width, viewport.width), viewportPixel(height, viewport.height));
}

Vector2f RenderTarget::mapPixelToCoords(const Vector2i& point) const
{
    return mapPixelToCoords(point, view);
}

Vector2f RenderTarget::mapPixelToCoords(const Vector2i& point, const View& of) const
{
    // Into OpenGL's normalised square, whose y grows upwards, then back
    // through the projection.
    const IntRect viewport = getViewport(of);
    const Vector2f normalised(-1.f + 2.f * static_cast<float>(point.x - viewport.left) /
                                         static_cast<float>(viewport.width),
                              1.f - 2.f * static_cast<float>(point.y - viewport.top) /
                                        static_cast<float>(viewport.height));
    return of.getInverseTransform().transformPoint(normalised);
}

Vector2i RenderTarget::mapCoordsToPixel(const Vector2f& point) const
{
    return mapCoordsToPixel(point, view);
}

Vector2i RenderTarget::mapCoordsToPixel(const Vector2f& point, const View& of) const
{
    const Vector2f normalised = of.getTransform().transformPoint(point);
    const IntRect viewport = getViewport(of);
    const float x = (normalised.x + 1.f) / 2.f * static_cast<float>(viewport.width) +
                    static_cast<float>(viewport.left);
    const float y = (1.f - normalised.y) / 2.f * static_cast<float>(viewport.height) +
                    static_cast<float>(viewport.top);
    // Rounded, so that a pixel mapped to the world and back is the same
    // pixel despite the float error of the two matrices.
    return Vector2i(clampedPixel(std::floor(x + 0.5f)), clampedPixel(std::floor(y + 0.5f)));
}

void RenderTarget::draw(const Drawable& drawable, const RenderStates& states)
{
    drawable.draw(*this, states);
}

void RenderTarget::draw(const Vertex* vertices, std::size_t vertexCount, PrimitiveType type,
                        const RenderStates& states)
{
    if (vertices == nullptr || vertexCount == 0 || !activate(true))
        return;
    if (!cache.statesReady)
        resetGlState();

    const bool useCache = vertexCount <= vertexCacheSize;
    if (useCache)
    {
        for (std::size_t i = 0; i < vertexCount; ++i)
        {
            cache.vertexCache[i] = vertices[i];
            cache.vertexCache[i].position = states.transform.transformPoint(vertices[i].position);
        }
        if (!cache.vertexCacheInUse)
            glLoadMatrixf(Transform::identity.getMatrix());
    }
    else
    {
        glLoadMatrixf(states.transform.getMatrix());
    }

    if (cache.viewChanged)
        applyCurrentView();
    if (!sameBlendMode(states.blendMode, cache.lastBlendMode))
        applyBlendMode(states.blendMode);
    if (revisionOf(states.texture) != cache.lastTextureRevision)
        applyTexture(states.texture);
    if (states.shader)
        Shader::bind(states.shader);

    if (!(useCache && cache.vertexCacheInUse))
        pointArraysAt(useCache ? cache.vertexCache : vertices);
    glDrawArrays(primitiveMode(type), 0, static_cast<GLsizei>(vertexCount));

    if (states.shader)
        Shader::bind(nullptr);
    cache.vertexCacheInUse = useCache;
}

void RenderTarget::resetGlState()
{
    const bool shadersAvailable = Shader::isAvailable();
    if (!activate(true))
        return;
    priv::ensureGraphicsExtensions();

    // A listed extension may still lack an entry point (a status above 1);
    // only the functions that were found are called.
    if (glext::ARB_multitexture)
    {
        if (glext::glClientActiveTextureARB)
            glext::glClientActiveTextureARB(GL_TEXTURE0_ARB);
        if (glext::glActiveTextureARB)
            glext::glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    cache.statesReady = true;

    applyBlendMode(BlendMode::alphaBlend);
    glLoadMatrixf(Transform::identity.getMatrix());
    applyTexture(nullptr);
    if (shadersAvailable)
        Shader::bind(nullptr);

    cache.vertexCacheInUse = false;
    cache.viewChanged = true;
}

void RenderTarget::initialize()
{
    const Vector2u size = getSize();
    defaultView.reset(FloatRect(0, 0, static_cast<float>(size.x), static_cast<float>(size.y)));
    view = defaultView;
    cache.statesReady = false;
}

void RenderTarget::applyCurrentView()
{
    const IntRect viewport = getViewport(view);
    // OpenGL counts y from the bottom; in 64 bits, as the sum of a huge top and
    // height leaves the int range.
    const int top = clampedPixel(
        static_cast<double>(std::int64_t{getSize().y} - viewport.top - viewport.height));
    glViewport(viewport.left, top, viewport.width, viewport.height);

    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(view.getTransform().getMatrix());
    glMatrixMode(GL_MODELVIEW);
    cache.viewChanged = false;
}

void RenderTarget::applyBlendMode(const BlendMode& mode)
{
    using priv::equationToGlConstant;
    using priv::factorToGlConstant;

    if (glext::EXT_blend_func_separate && glext::glBlendFuncSeparateEXT)
        glext::glBlendFuncSeparateEXT(
            factorToGlConstant(mode.colorSrcFactor), factorToGlConstant(mode.colorDstFactor),
            factorToGlConstant(mode.alphaSrcFactor), factorToGlConstant(mode.alphaDstFactor));
    else
        glBlendFunc(factorToGlConstant(mode.colorSrcFactor),
                    factorToGlConstant(mode.colorDstFactor));

    const bool separate = glext::EXT_blend_equation_separate && glext::glBlendEquationSeparateEXT;
    if (glext::EXT_blend_minmax && glext::EXT_blend_subtract &&
        (separate || glext::glBlendEquationEXT))
    {
        if (separate)
            glext::glBlendEquationSeparateEXT(equationToGlConstant(mode.colorEquation),
                                              equationToGlConstant(mode.alphaEquation));
        else
            glext::glBlendEquationEXT(equationToGlConstant(mode.colorEquation));
    }
    else if ((mode.colorEquation != BlendMode::Add || mode.alphaEquation != BlendMode::Add) &&
             !blendEquationWarned.exchange(true))
    {
        err() << "OpenGL extension EXT_blend_minmax and/or EXT_blend_subtract unavailable"
              << std::endl;
        err() << "Selecting a blend equation not possible" << std::endl;
        err() << "Ensure that hardware acceleration is enabled if available" << std::endl;
    }
    cache.lastBlendMode = mode;
}

void RenderTarget::applyTexture(const Texture* texture)
{
    Texture::bind(texture, Texture::Pixel);
    cache.lastTextureRevision = revisionOf(texture);
}

} // namespace kx
