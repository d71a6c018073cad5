/*
 * Times frames of n sprites or n circles that all cover one presented pixel, once through the
 * library and once through raw OpenGL. Both sides take positions from spriteCorner and
 * circleCorner, so expectedPixel can work out the colour of the last item drawn without asking
 * either side. timedRun sends a range of frames through TinySide::frame, stops the clock and hands
 * the side to check, which ends the process on a mismatch. printCpuSideRows keeps both sides alive
 * across its rows, while countCpuSide builds just the one asked for.
 */
#include "SpriteCpuRows.hpp"

#include "BenchPicture.hpp"
#include "PairedRuns.hpp"
#include "RawGl.hpp"

#include <kelmo/Graphics.hpp>

#include <standin/window_control.hpp>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace bench
{
namespace
{

// Both sides clear to blue: no texel of the sprites' corner of the picture
// and not the circles' colour, so a side that draws nothing over the pixel
// fails its check.
constexpr std::uint8_t clearRgba[4] = {0, 0, 255, 255};
constexpr std::uint8_t circleRgba[4] = {200, 120, 40, 255};
// Large against the wobble of at most a quarter pixel per axis in circleCorner, so the pixel lies
// deep inside the circle and no edge crosses it.
constexpr float circleRadius = 4.f;
constexpr int circlePoints = 30;

enum class Item
{
    Sprite,
    Circle
};

// Sprite i of frame f at (-k, -j), k and j in 0..15: the pixel's centre
// (0.5, 0.5) falls on the centre of texel (k, j), which the pixel shows.
void spriteCorner(long i, long frame, float& x, float& y)
{
    // The frame number shifts the sequence by one, so the texel on show changes from frame to
    // frame. Step 37 gives (-5, -2), which puts texel (5, 2) on the pixel; the positions repeat
    // after 256 steps.
    const long step = i + frame;
    x = -static_cast<float>(step % smallSize);
    y = -static_cast<float>(step / smallSize % smallSize);
}

// Circle i's top-left corner: its centre within half a pixel of the pixel's.
void circleCorner(long i, long frame, float& x, float& y)
{
    // Runs from -0.25 to 0.1875 in sixteenths. Step 0 gives the corner (-3.75, -3.25), hence a
    // centre at (0.25, 0.75).
    const float wobble = static_cast<float>((i + frame) % 8) / 16.f - 0.25f;
    x = 0.5f - circleRadius + wobble;
    y = 0.5f - circleRadius - wobble;
}

// A side broken on purpose draws everything off the pixel.
float shiftOf(Fault broken)
{
    // 16 is enough for both items: a sprite's left edge moves from -15..0 to 1..16, past the
    // pixel's right edge at 1, and check then meets the clear colour.
    return fault() == broken ? 16.f : 0.f;
}

std::uint32_t packed(const std::uint8_t* rgba)
{
    // Alpha is widened before the shift because 255 << 24 does not fit a signed int. The circles'
    // colour becomes 0xff2878c8.
    return rgba[0] | (rgba[1] << 8) | (rgba[2] << 16) | (static_cast<std::uint32_t>(rgba[3]) << 24);
}

// Items are drawn in rising order, so item n - 1 ends on top and alone decides the colour. With n
// = 1000 and frame 0 the last step is 999, which is texel (7, 14). n must be at least 1.
std::uint32_t expectedPixel(Item item, long n, long frame, const Texels& picture)
{
    if (item == Item::Circle)
        return packed(circleRgba);
    float x = 0, y = 0;
    spriteCorner(n - 1, frame, x, y);
    return picture.at(static_cast<int>(-x), static_cast<int>(-y));
}

// What timedRun and check need of a side. frame has to include presenting the result, so that both
// sides are timed over the same span and pixel can report the last frame.
class TinySide
{
public:
    virtual ~TinySide() = default;
    virtual void frame(Item item, long frame, long n) = 0;
    // 0xAABBGGRR of the presented pixel.
    virtual std::uint32_t pixel() const = 0;
};

// ---- The library: a render window over a 1 x 1 child view ------------------

class LibraryTiny : public TinySide
{
public:
    // The view is created with main as its parent, so main has to be initialised first; the order
    // of the member declarations decides that, not the order written here.
    LibraryTiny()
        : main(CreateWindowExA(0, "STATIC", "bench 1x1", WS_POPUP | WS_VISIBLE, 100, 100, 40, 40,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)),
          view(CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 1, 1, main,
                               nullptr, GetModuleHandleA(nullptr), nullptr))
    {
        window = std::make_unique<kx::RenderWindow>(view);
        const Texels picture = generatedPicture();
        texture.create(pictureSize, pictureSize);
        texture.update(picture.rgba.data(), pictureSize, pictureSize, 0, 0);
        sprite = std::make_unique<kx::Sprite>(texture);
        // Only the corner of the picture that spriteCorner walks through; the reference cuts out
        // the same part with its texture coordinates.
        sprite->setTextureRect(kx::IntRect(0, 0, smallSize, smallSize));
        circle.setRadius(circleRadius);
        circle.setPointCount(circlePoints);
        circle.setFillColor(kx::Color(circleRgba[0], circleRgba[1], circleRgba[2], circleRgba[3]));
    }
    ~LibraryTiny() override
    {
        // The render window sits on the view, and destroying main destroys its child view too, so
        // the render window has to go first.
        window.reset();
        DestroyWindow(main);
    }

    void frame(Item item, long frame, long n) override
    {
        const float shift = shiftOf(Fault::LibraryPixels);
        window->clear(kx::Color(clearRgba[0], clearRgba[1], clearRgba[2], clearRgba[3]));
        for (long i = 0; i < n; ++i)
        {
            float x = 0, y = 0;
            if (item == Item::Sprite)
            {
                // The one sprite object is moved and drawn again for each item, so the loop
                // measures the cost of a position change plus a draw.
                spriteCorner(i, frame, x, y);
                sprite->setPosition(x + shift, y);
                window->draw(*sprite, kx::RenderStates::defaultStates);
            }
            else
            {
                circleCorner(i, frame, x, y);
                circle.setPosition(x + shift, y);
                window->draw(circle, kx::RenderStates::defaultStates);
            }
        }
        // Presenting belongs to the timed frame, as the read-back does on the reference side.
        window->display();
    }

    std::uint32_t pixel() const override
    {
        int width = 0, height = 0;
        const std::vector<std::uint32_t> pixels = standin::clientPixels(view, &width, &height);
        // Any size other than one pixel yields 0. That cannot pass for a circle, whose expected
        // value has alpha 255.
        return pixels.size() == 1 ? pixels[0] : 0;
    }

private:
    HWND main;
    HWND view;
    std::unique_ptr<kx::RenderWindow> window;
    kx::Texture texture;
    std::unique_ptr<kx::Sprite> sprite;
    kx::CircleShape circle;
};

// ---- The reference: raw EGL and OpenGL 1.1 on a 1 x 1 pbuffer --------------

class ReferenceTiny : public TinySide
{
public:
    // gl refers to something obtained from raw, so raw must be declared, and thus built, before
    // it.
    ReferenceTiny() : raw(1, 1, "reference 1x1"), gl(raw.gl())
    {
        RawSurface::Binding binding(raw);
        setUp();
    }
    ~ReferenceTiny() override
    {
        // Deleting the texture needs the context current. raw is still alive here, since members
        // are destroyed only after this body has run.
        RawSurface::Binding binding(raw);
        gl.DeleteTextures(1, &texture);
    }

    void frame(Item item, long frame, long n) override
    {
        RawSurface::Binding binding(raw);
        gl.ClearColor(clearRgba[0] / 255.f, clearRgba[1] / 255.f, clearRgba[2] / 255.f,
                      clearRgba[3] / 255.f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        if (item == Item::Sprite)
            sprites(frame, n);
        else
            circles(frame, n);
        // glReadPixels returns once the pixel is in memory, so the drawing queued before it is
        // finished inside the timed frame. With a single row there is nothing to flip.
        gl.ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, presented);
    }

    std::uint32_t pixel() const override { return packed(presented); }

private:
    void setUp()
    {
        const Texels picture = generatedPicture();
        texture = raw.upload(picture.width, picture.height, picture.rgba.data());
        raw.setUpTwoDimensions(1, 1);
        // The circle's fan: the centre, the points, the first point again.
        circle.resize(circlePoints + 2);
        // Points 12 degrees apart, starting at -90 degrees: point 0 is (4, 0), and all lie in the
        // box 0..8. The corner from circleCorner can therefore serve directly as the translation.
        for (int i = 0; i < circlePoints; ++i)
        {
            const double angle =
                i * 2.0 * 3.14159265358979323846 / circlePoints - 3.14159265358979323846 / 2.0;
            circle[i + 1].x = circleRadius + circleRadius * static_cast<float>(std::cos(angle));
            circle[i + 1].y = circleRadius + circleRadius * static_cast<float>(std::sin(angle));
        }
        circle[0].x = circle[0].y = circleRadius;
        // Copied rather than computed for a full turn, so the last vertex equals the first bit for
        // bit and the fan closes without a gap.
        circle[circlePoints + 1] = circle[1];
        for (RawVertex& vertex : circle)
            std::memcpy(vertex.colour, circleRgba, 4);
    }

    // Each sprite's quad written and drawn, as a program without a library
    // draws moving sprites one by one.
    void sprites(long frame, long n)
    {
        // circles leaves texture 0 bound and its last translation loaded. Both are set again here,
        // or the quads would come out untextured and displaced.
        gl.BindTexture(GL_TEXTURE_2D, texture);
        gl.LoadIdentity();
        // Once is enough although quad is rewritten for each sprite: glDrawArrays reads client
        // memory during the call, so the next item may overwrite it.
        raw.pointArraysAt(quad);
        const float shift = shiftOf(Fault::ReferencePixels);
        const float size = smallSize, part = static_cast<float>(smallSize) / pictureSize;
        // Strip order: the two triangles share the edge between corners 1 and 2.
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        for (long i = 0; i < n; ++i)
        {
            float x = 0, y = 0;
            spriteCorner(i, frame, x, y);
            for (int c = 0; c < 4; ++c)
            {
                quad[c].x = x + shift + corners[c][0] * size;
                quad[c].y = y + corners[c][1] * size;
                // White, so that the texel's own colour reaches the pixel, as expectedPixel
                // assumes.
                std::memset(quad[c].colour, 255, 4);
                quad[c].u = corners[c][0] * part;
                quad[c].v = corners[c][1] * part;
            }
            gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
    }

    // Each circle's matrix loaded and its fan drawn.
    void circles(long frame, long n)
    {
        // The fan carries no texture coordinates of its own; with no texture bound, its vertex
        // colour is drawn as it is.
        gl.BindTexture(GL_TEXTURE_2D, 0);
        const float shift = shiftOf(Fault::ReferencePixels);
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (long i = 0; i < n; ++i)
        {
            float x = 0, y = 0;
            circleCorner(i, frame, x, y);
            // OpenGL matrices are stored by columns, so elements 12 and 13 are the x and y
            // translation; the rest stays identity.
            matrix[12] = x + shift;
            matrix[13] = y;
            gl.LoadMatrixf(matrix);
            raw.pointArraysAt(circle.data());
            gl.DrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(circle.size()));
        }
    }

    RawSurface raw;
    const RawGl& gl;
    GLuint texture = 0;
    RawVertex quad[4] = {};
    std::vector<RawVertex> circle;
    std::uint8_t presented[4] = {};
};

// ---- The rows ----------------------------------------------------------------

struct Row
{
    const char* key;
    const char* name;
    Item item;
    long n;
};

const Row rows[] = {
    {"tiny-sprites-1000", "1000 sprites on a 1x1 target", Item::Sprite, 1000},
    {"tiny-circles-1000", "1000 circle shapes on a 1x1 target", Item::Circle, 1000},
};

// std::exit does not unwind the stack, so the sides' destructors are skipped and nothing after the
// failing call runs.
[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "bench: FAILED: %s\n", what.c_str());
    std::fflush(stderr);
    std::exit(1);
}

// lastFrame must be the frame the side drew last, because the expected texel depends on it.
void check(const TinySide& side, bool onLibrarySide, const Row& row, long lastFrame,
           const Texels& picture)
{
    const std::uint32_t drawn = side.pixel();
    const std::uint32_t expected = expectedPixel(row.item, row.n, lastFrame, picture);
    if (drawn == expected)
        return;
    char line[160];
    std::snprintf(line, sizeof line,
                  "%s, %s: 1 of 1 judged pixels differ from the expected picture, "
                  "0x%08x instead of 0x%08x",
                  onLibrarySide ? "library side" : "reference side", row.name, drawn, expected);
    fail(line);
}

// Microseconds per frame of one run, checked afterwards.
double timedRun(TinySide& side, bool onLibrarySide, const Row& row, long first, long frames,
                const Texels& picture)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (long f = first; f < first + frames; ++f)
        side.frame(row.item, f, row.n);
    // The clock is read before check, so reading the window back and comparing cost no measured
    // time.
    const double micro = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    // Only the last frame is judged: first = 20 and frames = 10 give frame 29. frames must be at
    // least 1, also for the division below.
    check(side, onLibrarySide, row, first + frames - 1, picture);
    return micro / static_cast<double>(frames);
}

} // namespace

void printCpuSideRows(int runs, long frames)
{
    const Texels picture = generatedPicture();
    LibraryTiny library;
    ReferenceTiny reference;
    for (const Row& row : rows)
    {
        printPairedRuns(row.key, row.name, runs, frames,
                        [&](bool onLibrarySide, long first)
                        {
                            // The casts give both branches a common type; the two classes are
                            // related only through TinySide.
                            TinySide& side = onLibrarySide ? static_cast<TinySide&>(library)
                                                           : static_cast<TinySide&>(reference);
                            return timedRun(side, onLibrarySide, row, first, frames, picture);
                        });
    }
}

bool countCpuSide(const std::string& what, long n, long frames)
{
    const bool onLibrarySide = what.find("-library") != std::string::npos;
    const Item item = what.rfind("tiny-sprites-", 0) == 0   ? Item::Sprite
                      : what.rfind("tiny-circles-", 0) == 0 ? Item::Circle
                                                            : Item::Sprite;
    // Returns before any window or surface has been created.
    if (what.rfind("tiny-", 0) != 0)
        return false;
    const Row row{"count", "count", item, n};
    const Texels picture = generatedPicture();
    std::unique_ptr<TinySide> side;
    if (onLibrarySide)
        side = std::make_unique<LibraryTiny>();
    else
        side = std::make_unique<ReferenceTiny>();
    for (long f = 0; f < frames; ++f)
        side->frame(item, f, n);
    check(*side, onLibrarySide, row, frames - 1, picture);
    return true;
}

} // namespace bench
