#include "ExpectedPicture.hpp"

#include <algorithm>
#include <cstdio>

namespace bench
{
namespace
{

// A pixel centre closer than this to an edge may be covered or not.
constexpr float edgeMargin = 1.0f / 16;

struct Expected
{
    enum Kind : std::uint8_t
    {
        Black,
        Unsure,
        Covered
    } kind = Black;
    const Quad* quad = nullptr;
    float u = 0;
    float v = 0;
};

struct Bounds
{
    int left, top, right, bottom;
};

Bounds pixelBounds(const Quad& quad)
{
    const float c = std::cos(quad.angle), s = std::sin(quad.angle);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int corner = 0; corner < 4; ++corner)
    {
        const float lx = (corner & 1 ? quad.width : 0) - quad.originX;
        const float ly = (corner & 2 ? quad.height : 0) - quad.originY;
        const float x = quad.x + lx * c - ly * s, y = quad.y + lx * s + ly * c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return {std::max(0, static_cast<int>(std::floor(minX)) - 1),
            std::max(0, static_cast<int>(std::floor(minY)) - 1),
            std::min(viewWidth, static_cast<int>(std::ceil(maxX)) + 1),
            std::min(viewHeight, static_cast<int>(std::ceil(maxY)) + 1)};
}

// Paints the quad into the expected picture: its texture coordinates where a
// pixel centre is clearly inside, "unsure" along its edges.
void paint(std::vector<Expected>& expected, const Quad& quad)
{
    const float c = std::cos(quad.angle), s = std::sin(quad.angle);
    const Bounds box = pixelBounds(quad);
    for (int py = box.top; py < box.bottom; ++py)
        for (int px = box.left; px < box.right; ++px)
        {
            const float dx = px + 0.5f - quad.x, dy = py + 0.5f - quad.y;
            const float u = c * dx + s * dy + quad.originX;
            const float v = -s * dx + c * dy + quad.originY;
            const float inside = std::min({u, v, quad.width - u, quad.height - v});
            Expected& pixel = expected[static_cast<std::size_t>(py) * viewWidth + px];
            if (inside > edgeMargin)
                pixel = Expected{Expected::Covered, &quad, u, v};
            else if (inside > -edgeMargin)
                pixel.kind = Expected::Unsure;
        }
}

bool showsTexelNear(const Expected& expected, std::uint32_t actual)
{
    const Quad& quad = *expected.quad;
    const int tu = static_cast<int>(expected.u), tv = static_cast<int>(expected.v);
    for (int dv = -1; dv <= 1; ++dv)
        for (int du = -1; du <= 1; ++du)
        {
            const int x = std::clamp(tu + du, 0, quad.width - 1);
            const int y = std::clamp(tv + dv, 0, quad.height - 1);
            if ((quad.texels->at(x, y) & 0xFFFFFFu) == actual)
                return true;
        }
    return false;
}

std::uint32_t texelUnder(const Expected& expected)
{
    return expected.quad->texels->at(static_cast<int>(expected.u), static_cast<int>(expected.v)) &
           0xFFFFFFu;
}

} // namespace

Quad demoQuad(int view, float t, const Texels& picture)
{
    Quad quad;
    quad.width = picture.width;
    quad.height = picture.height;
    quad.texels = &picture;
    if (view == 0)
    {
        quad.originX = static_cast<float>(picture.width) * 0.5f;
        quad.originY = static_cast<float>(picture.height) * 0.5f;
        quad.x = quad.originX;
        quad.y = quad.originY;
        quad.angle = std::fmod(t * 100, 360.f) * 3.141592654f / 180;
    }
    else
        quad.x = std::cos(t) * 100;
    return quad;
}

std::vector<Quad> spriteQuads(long n, float t, const Texels& picture)
{
    std::vector<Quad> quads(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i)
    {
        Quad& quad = quads[static_cast<std::size_t>(i)];
        spritePlace(i, n, t, quad.x, quad.y);
        quad.width = quad.height = smallSize;
        quad.texels = &picture;
    }
    return quads;
}

std::string viewSizeProblem(const Pixels& pixels)
{
    if (pixels.width == viewWidth && pixels.height == viewHeight)
        return {};
    char line[128];
    std::snprintf(line, sizeof line, "the view is %d x %d pixels, not %d x %d", pixels.width,
                  pixels.height, viewWidth, viewHeight);
    return line;
}

std::string differenceLine(long wrong, long judged, const char* first)
{
    if (wrong == 0)
        return {};
    char line[320];
    std::snprintf(line, sizeof line,
                  "%ld of %ld judged pixels differ from the expected picture, %s", wrong, judged,
                  first);
    return line;
}

std::string compareWithQuads(const Pixels& pixels, const std::vector<Quad>& quads)
{
    const std::string sizeProblem = viewSizeProblem(pixels);
    if (!sizeProblem.empty())
        return sizeProblem;
    std::vector<Expected> expected(static_cast<std::size_t>(viewWidth) * viewHeight);
    for (const Quad& quad : quads)
        paint(expected, quad);
    long wrong = 0, judged = 0;
    char first[160] = "";
    for (int y = 0; y < viewHeight; ++y)
        for (int x = 0; x < viewWidth; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(y) * viewWidth + x;
            const std::uint32_t actual = pixels.values[i] & 0xFFFFFFu;
            const Expected& want = expected[i];
            if (want.kind == Expected::Unsure)
                continue;
            ++judged;
            const bool right =
                want.kind == Expected::Black ? actual == 0 : showsTexelNear(want, actual);
            if (right)
                continue;
            if (wrong++ == 0)
                std::snprintf(
                    first, sizeof first, "first at (%d, %d): 0x%06x where 0x%06x is due", x, y,
                    static_cast<unsigned>(actual),
                    static_cast<unsigned>(want.kind == Expected::Black ? 0 : texelUnder(want)));
        }
    return differenceLine(wrong, judged, first);
}

std::string compareTexels(const Texels& loaded, const Texels& expected)
{
    char line[200];
    if (loaded.width != expected.width || loaded.height != expected.height)
    {
        std::snprintf(line, sizeof line, "the texture is %d x %d texels, the picture %d x %d",
                      loaded.width, loaded.height, expected.width, expected.height);
        return line;
    }
    const auto mismatch =
        std::mismatch(loaded.rgba.begin(), loaded.rgba.end(), expected.rgba.begin());
    if (mismatch.first == loaded.rgba.end())
        return {};
    const long at = static_cast<long>(mismatch.first - loaded.rgba.begin()) / 4;
    std::snprintf(line, sizeof line,
                  "the texels differ from the decoded picture, first at (%ld, %ld)",
                  at % expected.width, at / expected.width);
    return line;
}

} // namespace bench
