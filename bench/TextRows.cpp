/*
 * Times a text of 2000 glyphs drawn by the library and by AtlasProgram, a raw OpenGL program
 * working from glyph tables and an atlas image that Atlas extracts from the same font. layOut
 * turns a string into textured quads; AtlasProgram draws them, reads the frame back and stores it
 * top-down. ExpectedText first has AtlasProgram draw both strings, judges those pictures against
 * the atlas's alpha, and then uses them as the reference for each timed run. The Atlas is held by
 * reference throughout, so it has to be built first and outlive the rest.
 */
#include "TextRows.hpp"

#include "BenchPicture.hpp"
#include "PairedRuns.hpp"
#include "RawGl.hpp"

#include <kelmo/Graphics.hpp>

#include <standin/window_control.hpp>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace bench
{
namespace
{

// Both sides must use this one size: the atlas is rasterised for it, and layOut also takes it as
// the first baseline.
constexpr unsigned textSize = 16;
// Code points below this have a place in the atlas program's tables.
constexpr int tableSize = 128;

// 2000 glyphs in 40 lines of 50, two strings in turn so that a changing
// text is new every frame.
std::u32string benchString(int which)
{
    std::u32string text;
    for (int line = 0; line < 40; ++line)
    {
        for (int i = 0; i < 50; ++i)
            text += static_cast<char32_t>('A' + (i * 7 + line + which) % 58);
        text += U'\n';
    }
    return text;
}

// Which string frame f shows.
int stringOf(bool changing, long frame)
{
    // Even frames show string 0 and odd ones string 1; an unchanged text stays at string 0.
    return changing ? static_cast<int>(frame % 2) : 0;
}

// Three pixels to the side are enough to make the picture differ from the expected one.
// LibraryText reads this once, in its constructor, and AtlasProgram at each layout.
float shiftOf(Fault broken)
{
    return fault() == broken ? 3.f : 0.f;
}

// Both sides have to return pixels in the same channel and row order, because ExpectedText::check
// compares them value by value.
class TextSide
{
public:
    virtual ~TextSide() = default;
    virtual void frame(bool changing, long frame) = 0;
    // 0xAABBGGRR, rows from the top.
    virtual Pixels pixels() const = 0;
};

// ---- The library: a text drawn into a render window -------------------------

class LibraryText : public TextSide
{
public:
    explicit LibraryText(const std::string& fontFile)
        : main(CreateWindowExA(0, "STATIC", "bench text", WS_POPUP | WS_VISIBLE, 100, 100,
                               viewWidth + 40, viewHeight + 40, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr)),
          view(CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE, 20, 20, viewWidth,
                               viewHeight, main, nullptr, GetModuleHandleA(nullptr), nullptr))
    {
        window = std::make_unique<kx::RenderWindow>(view);
        font.loadFromFile(fontFile);
        // Both strings are converted ahead of time, so a changing frame pays for setString and the
        // new layout but not for building the string.
        for (int k = 0; k < 2; ++k)
            strings[k] = kx::String(benchString(k));
        text = std::make_unique<kx::Text>(strings[0], font, textSize);
        text->setPosition(shiftOf(Fault::LibraryPixels), 0);
    }
    ~LibraryText() override
    {
        text.reset();
        // Must come before DestroyWindow, which takes the child view under the render window down
        // together with main.
        window.reset();
        DestroyWindow(main);
    }

    void frame(bool changing, long frame) override
    {
        window->clear(kx::Color(0, 0, 0, 255));
        // An unchanged text keeps whatever string was set last, which is strings[0] only as long
        // as no changing frame has run on this object.
        if (changing)
            text->setString(strings[stringOf(true, frame)]);
        window->draw(*text, kx::RenderStates::defaultStates);
        window->display();
    }

    Pixels pixels() const override
    {
        Pixels pixels;
        pixels.values = standin::clientPixels(view, &pixels.width, &pixels.height);
        return pixels;
    }

private:
    HWND main;
    HWND view;
    std::unique_ptr<kx::RenderWindow> window;
    kx::Font font;
    kx::String strings[2];
    std::unique_ptr<kx::Text> text;
};

// ---- The glyph-atlas program: raw EGL and OpenGL 1.1 -------------------------

// What the atlas program knows of a glyph: where it sits against the pen and
// where its texels are in the atlas.
struct AtlasGlyph
{
    // Advance, offsets and size are in pixels relative to the pen on the baseline; u, v and the
    // texel sizes are whole atlas texels. A glyph whose texel fields are all zero has nothing to
    // draw and only moves the pen.
    float advance = 0;
    float left = 0, top = 0, width = 0, height = 0;
    int u = 0, v = 0, texelWidth = 0, texelHeight = 0;
};

// The atlas and its tables, taken once from a font of the library.
struct Atlas
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    AtlasGlyph glyphs[tableSize];
    float kerning[tableSize][tableSize] = {};
    float lineSpacing = 0;

    // If the font does not load, the tables stay zero and rgba stays empty. layOut then makes no
    // quads, and ExpectedText::judge rejects a text in which it could judge nothing.
    explicit Atlas(const std::string& fontFile)
    {
        kx::Font font;
        if (!font.loadFromFile(fontFile))
            return;
        for (int c = 0; c < tableSize; ++c)
        {
            const kx::Glyph& glyph = font.getGlyph(static_cast<char32_t>(c), textSize);
            AtlasGlyph& entry = glyphs[c];
            entry.advance = glyph.advance;
            entry.left = glyph.bounds.left;
            entry.top = glyph.bounds.top;
            entry.width = glyph.bounds.width;
            entry.height = glyph.bounds.height;
            entry.u = glyph.textureRect.left;
            entry.v = glyph.textureRect.top;
            entry.texelWidth = glyph.textureRect.width;
            entry.texelHeight = glyph.textureRect.height;
        }
        // Indexed by the left character, then the right one. Asking for all 16384 pairs here
        // leaves layOut with plain array lookups, so no library call falls into the atlas
        // program's timed frames.
        for (int a = 0; a < tableSize; ++a)
            for (int b = 0; b < tableSize; ++b)
                kerning[a][b] =
                    font.getKerning(static_cast<char32_t>(a), static_cast<char32_t>(b), textSize);
        lineSpacing = font.getLineSpacing(textSize);
        // Taken only after the loop above has asked for every glyph, so the image shows the font's
        // texture with the whole table requested.
        const kx::Image image = font.getTexture(textSize).copyToImage();
        width = static_cast<int>(image.getSize().x);
        height = static_cast<int>(image.getSize().y);
        const std::uint8_t* texels = image.getPixelData();
        // image is a local and owns the memory behind texels, so the bytes are copied out before
        // it goes.
        rgba.assign(texels, texels + static_cast<std::size_t>(width) * height * 4);
    }

    std::uint8_t alphaAt(int x, int y) const
    {
        // Four bytes per texel with alpha last: in an atlas 128 wide, texel (2, 1) has its alpha
        // at byte (128 + 2) * 4 + 3 = 523. x and y must lie inside the atlas.
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    }
};

// The smallest rectangle holding the quads.
struct Bounds
{
    bool any = false;
    float left = 0, top = 0, right = 0, bottom = 0;
};

// The atlas program's layout: pen moves by kerning and advance, a quad of
// two triangles per visible glyph, the bounds taken on the way.
void layOut(const Atlas& atlas, const std::u32string& text, float shift,
            std::vector<RawVertex>& vertices, Bounds& bounds)
{
    // clear keeps the vector's capacity, so laying out a changing text again and again soon stops
    // allocating.
    vertices.clear();
    bounds = Bounds{};
    float x = 0.f;
    // The pen's y is the baseline; glyph tops are added to it, so the first line starts one text
    // size down.
    float y = static_cast<float>(textSize);
    char32_t previous = 0;
    for (char32_t c : text)
    {
        // Code points outside the tables fall back to entry 0. previous takes the index, not the
        // raw character, so the kerning lookup stays in range too.
        const int index = c < tableSize ? static_cast<int>(c) : 0;
        x += atlas.kerning[previous][index];
        previous = static_cast<char32_t>(index);
        if (c == U'\n')
        {
            // A line break puts x back to 0, which also drops the kerning just added. previous is
            // now the break itself, so the next line's first glyph is kerned against '\n' and not
            // against the last visible one.
            x = 0.f;
            y += atlas.lineSpacing;
            continue;
        }
        const AtlasGlyph& glyph = atlas.glyphs[index];
        // Blank glyphs such as a space skip the quad but still advance the pen below.
        if (glyph.u != 0 || glyph.v != 0 || glyph.texelWidth != 0 || glyph.texelHeight != 0)
        {
            // The shift goes into the quad and not into the pen, so it moves every glyph by the
            // same amount instead of adding up along the line.
            const float left = x + glyph.left + shift, top = y + glyph.top;
            const float right = left + glyph.width, bottom = top + glyph.height;
            const float u0 = static_cast<float>(glyph.u), v0 = static_cast<float>(glyph.v);
            const float u1 = static_cast<float>(glyph.u + glyph.texelWidth);
            const float v1 = static_cast<float>(glyph.v + glyph.texelHeight);
            // Two triangles with the top-left corner first and the bottom-right one last. judge
            // reads exactly those two, at offsets 0 and 5, so this order must not change alone.
            const RawVertex corners[6] = {{left, top, {255, 255, 255, 255}, u0, v0},
                                          {right, top, {255, 255, 255, 255}, u1, v0},
                                          {left, bottom, {255, 255, 255, 255}, u0, v1},
                                          {left, bottom, {255, 255, 255, 255}, u0, v1},
                                          {right, top, {255, 255, 255, 255}, u1, v0},
                                          {right, bottom, {255, 255, 255, 255}, u1, v1}};
            vertices.insert(vertices.end(), corners, corners + 6);
            // The first quad replaces the zero rectangle; merging with it would pull the origin
            // into the bounds.
            if (!bounds.any)
                bounds = Bounds{true, left, top, right, bottom};
            bounds.left = std::min(bounds.left, left);
            bounds.top = std::min(bounds.top, top);
            bounds.right = std::max(bounds.right, right);
            bounds.bottom = std::max(bounds.bottom, bottom);
        }
        x += glyph.advance;
    }
}

class AtlasProgram : public TextSide
{
public:
    // The strings and both pixel buffers are prepared here, so that timed frames neither build
    // text nor size buffers.
    explicit AtlasProgram(const Atlas& atlas)
        : raw(viewWidth, viewHeight, "atlas program"), gl(raw.gl()), atlas(atlas)
    {
        RawSurface::Binding binding(raw);
        setUp();
        for (int k = 0; k < 2; ++k)
            strings[k] = benchString(k);
        frameBuffer.resize(static_cast<std::size_t>(viewWidth) * viewHeight * 4);
        desktop.resize(frameBuffer.size());
    }
    ~AtlasProgram() override
    {
        RawSurface::Binding binding(raw);
        gl.DeleteTextures(1, &texture);
    }

    // A static text is laid out once; a changing one at every frame.
    void frame(bool changing, long frame) override
    {
        RawSurface::Binding binding(raw);
        gl.ClearColor(0, 0, 0, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        const int which = stringOf(changing, frame);
        // laidOut starts at -1, so the first frame always lays out. After that an unchanged text
        // matches and reuses its vertices, while a changing one alternates between 0 and 1 and is
        // laid out anew at each consecutive frame.
        if (which != laidOut)
        {
            layOut(atlas, strings[which], shiftOf(Fault::ReferencePixels), vertices, bounds);
            laidOut = which;
        }
        // Set at every frame because a layout may have moved the vector's storage, which would
        // leave the old pointers dangling.
        raw.pointArraysAt(vertices.data());
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        present();
    }

    Pixels pixels() const override
    {
        Pixels pixels{viewWidth, viewHeight, {}};
        pixels.values.resize(desktop.size() / 4);
        for (std::size_t i = 0; i < pixels.values.size(); ++i)
        {
            const std::uint8_t* p = &desktop[i * 4];
            // The desktop bytes are blue, green, red, alpha; red goes to the low byte to match the
            // library side. Bytes 10, 20, 30, 255 become 0xff0a141e.
            pixels.values[i] =
                p[2] | (p[1] << 8) | (p[0] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        }
        return pixels;
    }

private:
    void setUp()
    {
        texture = raw.upload(atlas.width, atlas.height, atlas.rgba.data());
        raw.setUpTwoDimensions(viewWidth, viewHeight);
        // The layout's texture coordinates are the atlas's texels.
        float texels[16] = {};
        // Scales texels to the 0..1 range: in an atlas 128 wide, u = 32 becomes 0.25. layOut can
        // thus keep whole texel numbers, which judge converts back to integers.
        texels[0] = 1.f / static_cast<float>(atlas.width);
        texels[5] = 1.f / static_cast<float>(atlas.height);
        texels[10] = texels[15] = 1.f;
        gl.MatrixMode(GL_TEXTURE);
        gl.LoadMatrixf(texels);
        // Back to the model-view stack, so that later matrix calls do not change the texture
        // scale.
        gl.MatrixMode(GL_MODELVIEW);
    }

    // Read back and copied top-down, as the stand-in's SwapBuffers does.
    void present()
    {
        // OpenGL delivers the bottom row first, so the loop below copies source row viewHeight - 1
        // - y to row y. Rows are a multiple of four bytes long and need no padding under the
        // default pack alignment.
        gl.ReadPixels(0, 0, viewWidth, viewHeight, GL_BGRA, GL_UNSIGNED_BYTE, frameBuffer.data());
        const std::size_t row = static_cast<std::size_t>(viewWidth) * 4;
        for (int y = 0; y < viewHeight; ++y)
            std::memcpy(&desktop[static_cast<std::size_t>(y) * row],
                        &frameBuffer[static_cast<std::size_t>(viewHeight - 1 - y) * row], row);
    }

    RawSurface raw;
    const RawGl& gl;
    // Not a copy: whoever creates the program must keep the atlas alive for as long as it draws.
    const Atlas& atlas;
    GLuint texture = 0;
    std::u32string strings[2];
    int laidOut = -1;
    std::vector<RawVertex> vertices;
    Bounds bounds;
    std::vector<std::uint8_t> frameBuffer;
    std::vector<std::uint8_t> desktop;
};

// ---- The checks ----------------------------------------------------------------

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "bench: FAILED: %s\n", what.c_str());
    std::fflush(stderr);
    std::exit(1);
}

// The pictures both sides must show, as the atlas program draws them, each
// first judged on its own: every glyph wholly in the view shows white at
// its first fully covered texel.
class ExpectedText
{
public:
    // Frames 0 and 1 of a changing text are strings 0 and 1, so each picture lands at the index
    // stringOf later looks up. judge ends the process on a bad picture, so no run is compared with
    // one that failed.
    ExpectedText(const Atlas& atlas) : atlas(atlas)
    {
        AtlasProgram program(atlas);
        for (int which = 0; which < 2; ++which)
        {
            program.frame(true, which);
            pictures[which] = program.pixels();
            judge(which, pictures[which]);
        }
    }

    void check(const TextSide& side, bool onLibrarySide, const char* name, bool changing,
               long lastFrame) const
    {
        const Pixels drawn = side.pixels();
        const Pixels& expected = pictures[stringOf(changing, lastFrame)];
        long wrong = 0;
        // Only the common part is compared, which keeps the loop inside both vectors; a difference
        // in size still fails below, even when wrong is 0.
        const std::size_t count = std::min(drawn.values.size(), expected.values.size());
        for (std::size_t i = 0; i < count; ++i)
            wrong += drawn.values[i] != expected.values[i];
        if (wrong == 0 && drawn.values.size() == expected.values.size())
            return;
        char line[200];
        std::snprintf(line, sizeof line,
                      "%s, %s: %ld of %zu judged pixels differ from the expected picture "
                      "(the atlas program's)",
                      onLibrarySide ? "library side" : "reference side", name, wrong,
                      expected.values.size());
        fail(line);
    }

private:
    void judge(int which, const Pixels& picture) const
    {
        std::vector<RawVertex> quads;
        Bounds bounds;
        // Laid out with shift 0 whatever fault is chosen. A program drawing with
        // Fault::ReferencePixels therefore misses these positions, and its picture is not taken as
        // the expected one unnoticed.
        layOut(atlas, benchString(which), 0.f, quads, bounds);
        long wrong = 0, judged = 0;
        for (std::size_t q = 0; q + 5 < quads.size(); q += 6)
        {
            const RawVertex& topLeft = quads[q];
            const RawVertex& bottomRight = quads[q + 5];
            // Glyphs that reach over an edge are left out, since the pixel looked up for them
            // might lie outside the picture.
            if (topLeft.x < 0 || topLeft.y < 0 || bottomRight.x > viewWidth ||
                bottomRight.y > viewHeight)
                continue;
            const int u = static_cast<int>(topLeft.u), v = static_cast<int>(topLeft.v);
            const int w = static_cast<int>(bottomRight.u) - u,
                      h = static_cast<int>(bottomRight.v) - v;
            // Walks the glyph's texels row by row: with w = 8, i = 19 is column 3, row 2. It stops
            // at the first opaque texel, so a glyph counts at most once, and one without such a
            // texel is not judged. An empty glyph skips the loop, so there is no division by zero.
            for (int i = 0; i < w * h; ++i)
                if (atlas.alphaAt(u + i % w, v + i / w) == 255)
                {
                    const int x = static_cast<int>(topLeft.x) + i % w;
                    const int y = static_cast<int>(topLeft.y) + i / w;
                    ++judged;
                    // Full coverage with white vertices must give opaque white; partly covered
                    // texels would mix with the black background and prove less.
                    wrong +=
                        picture.values[static_cast<std::size_t>(y) * viewWidth + x] != 0xffffffffu;
                    break;
                }
        }
        // Having judged nothing counts as a failure as well, otherwise an empty layout would pass.
        if (wrong != 0 || judged == 0)
        {
            char line[200];
            std::snprintf(line, sizeof line,
                          "reference side, text: %ld of %ld judged pixels differ from the expected "
                          "picture (white where a glyph is fully covered)",
                          wrong, judged);
            fail(line);
        }
    }

    const Atlas& atlas;
    Pixels pictures[2];
};

// changing selects both the work per frame and, through stringOf, the picture a run is compared
// with.
struct Row
{
    const char* key;
    const char* name;
    bool changing;
};

// The unchanged row has to come first: both rows share one LibraryText, and after a changing run
// nothing sets its text back to string 0, which the unchanged row is checked against.
const Row rows[] = {
    {"text-static", "text of 2000 glyphs, 16 px, unchanged", false},
    {"text-changing", "text of 2000 glyphs, 16 px, changed every frame", true},
};

// Mean microseconds per frame. The clock stops before the comparison with the expected picture,
// and frames must be at least 1, since it is the divisor and fixes the last frame.
double timedRun(TextSide& side, bool onLibrarySide, const Row& row, long first, long frames,
                const ExpectedText& expected)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (long f = first; f < first + frames; ++f)
        side.frame(row.changing, f);
    const double micro = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    expected.check(side, onLibrarySide, row.name, row.changing, first + frames - 1);
    return micro / static_cast<double>(frames);
}

} // namespace

// Locals are destroyed in reverse order, so the atlas outlives all that refer to it. Building
// expected before the sides means a bad reference picture ends the process before anything is
// timed.
void printTextRows(int runs, long frames, const std::string& fontFile)
{
    const Atlas atlas(fontFile);
    const ExpectedText expected(atlas);
    LibraryText library(fontFile);
    AtlasProgram reference(atlas);
    for (const Row& row : rows)
    {
        printPairedRuns(row.key, row.name, runs, frames,
                        [&](bool onLibrarySide, long first)
                        {
                            TextSide& side = onLibrarySide ? static_cast<TextSide&>(library)
                                                           : static_cast<TextSide&>(reference);
                            return timedRun(side, onLibrarySide, row, first, frames, expected);
                        });
    }
}

// An unknown name is turned away before the font is read. For the others, the run is checked
// against the string of frame frames - 1: ten changing frames end on frame 9, which shows string
// 1.
bool countText(const std::string& what, long frames, const std::string& fontFile)
{
    if (what.rfind("text-static-", 0) != 0 && what.rfind("text-changing-", 0) != 0)
        return false;
    const bool changing = what.rfind("text-changing-", 0) == 0;
    const bool onLibrarySide = what.find("-library") != std::string::npos;
    const Atlas atlas(fontFile);
    const ExpectedText expected(atlas);
    std::unique_ptr<TextSide> side;
    if (onLibrarySide)
        side = std::make_unique<LibraryText>(fontFile);
    else
        side = std::make_unique<AtlasProgram>(atlas);
    for (long f = 0; f < frames; ++f)
        side->frame(changing, f);
    expected.check(*side, onLibrarySide, "count", changing, frames - 1);
    return true;
}

} // namespace bench
