/*
 * Makes the geometry and the shaded picture for the circle, vertex-array, render-texture and
 * shader rows, and the list that pairs each row's unit of work with its check. A check works out
 * the last frame again from the same functions, the same frame number and the same drawing order,
 * then compares it with the pixels a side presented. Drawing order and frame number therefore
 * matter as much as positions, and the shader text and its CPU counterpart have to change
 * together.
 */
#include "DrawingRows.hpp"

#include "ExpectedPicture.hpp"
#include "ExpectedSolids.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace bench
{
namespace
{

struct Direction
{
    float x, y;
};

// The lowest eight bits go to byte 0, so 0xFF2878C8 is stored as C8, 78, 28, FF: red, green, blue,
// alpha.
void setColour(RowVertex& vertex, std::uint32_t colour)
{
    for (int i = 0; i < 4; ++i)
        vertex.rgba[i] = static_cast<std::uint8_t>(colour >> (8 * i));
}

RowVertex vertexAt(float x, float y, std::uint32_t colour)
{
    RowVertex vertex;
    vertex.x = x;
    vertex.y = y;
    setColour(vertex, colour);
    return vertex;
}

// The unit normal of the edge from a to b on the side away from `centre`.
Direction outwardNormal(const RowVertex& a, const RowVertex& b, const RowVertex& centre)
{
    // A quarter turn of the edge gives a perpendicular. The two points must differ, or the length
    // is zero and the division fails.
    float nx = a.y - b.y, ny = b.x - a.x;
    const float length = std::sqrt(nx * nx + ny * ny);
    nx /= length;
    ny /= length;
    // A positive dot product with the direction to the centre means the normal points inwards, so
    // it is reversed. The order in which the points run therefore doesn't matter.
    if (nx * (centre.x - a.x) + ny * (centre.y - a.y) > 0)
        return {-nx, -ny};
    return {nx, ny};
}

// The corner offset that moves both edges out by 1.
Direction mitre(const Direction& before, const Direction& after)
{
    // For unit normals this is one plus the cosine of the angle between them. Normals (1, 0) and
    // (0, 1) give a factor of 1 and the offset (1, 1), which moves both edges by exactly 1.
    // Opposite normals would make the factor zero.
    const float factor = 1 + before.x * after.x + before.y * after.y;
    return {(before.x + after.x) / factor, (before.y + after.y) / factor};
}

// A small deterministic generator, so that both sides and the check see the
// same "random" geometry.
class Sequence
{
public:
    int below(int limit)
    {
        // The unsigned state wraps at 32 bits by definition. The shift drops the low bits, which
        // repeat soonest in a generator of this kind, and leaves 24 bits, so the result is 0 to
        // limit - 1 for a positive limit.
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(limit));
    }

private:
    std::uint32_t state = 12345;
};

constexpr std::uint32_t palette[4] = {0xFF2878C8u, 0xFFC85028u, 0xFF3CB43Cu, 0xFFB43CB4u};

std::vector<ExpectedSolids::Point> placed(const std::vector<RowVertex>& vertices, std::size_t first,
                                          std::size_t count, float x, float y)
{
    std::vector<ExpectedSolids::Point> points;
    for (std::size_t i = first; i < first + count; ++i)
        points.push_back({vertices[i].x + x, vertices[i].y + y});
    return points;
}

std::string checkCircles(const Pixels& pixels, long last, bool outlined)
{
    ExpectedSolids expected;
    for (long i = 0; i < circleCount; ++i)
    {
        float x = 0, y = 0;
        spritePlace(i, circleCount, frameTime(last), x, y);
        const CircleGeometry circle = circleGeometry(i, outlined);
        // Starting at 1 skips the fan's centre, and the count stops before the repeated first
        // point. Fill and outline are painted circle by circle, because a later circle may cover
        // an earlier one's outline.
        expected.paintPolygon(placed(circle.fan, 1, circlePoints, x, y), circleColour(i));
        for (int k = 0; outlined && k < circlePoints; ++k)
        {
            // Band k takes strip vertices 2k to 2k + 3. For k = 29 these are 58 to 61, so the
            // strip has to end with its first pair again.
            std::vector<ExpectedSolids::Point> band = placed(circle.strip, 2 * k, 4, x, y);
            std::swap(band[2], band[3]); // inner, outer, outer of the next, inner of the next
            expected.paintPolygon(band, outlineColour);
        }
    }
    return expected.compare(pixels);
}

std::uint32_t colourOf(const RowVertex& vertex)
{
    std::uint32_t colour = 0;
    for (int i = 0; i < 4; ++i)
        colour |= static_cast<std::uint32_t>(vertex.rgba[i]) << (8 * i);
    return colour;
}

std::string checkArrays(const Pixels& pixels, long last)
{
    const ArrayGeometry& geometry = arrayGeometry();
    const auto shift = static_cast<float>(arrayShift(last));
    ExpectedSolids expected;
    for (std::size_t i = 0; i < geometry.triangles.size(); i += 6)
    {
        // Triangles (0, 1, 2) and (2, 1, 3) of a quad: its outline is 0, 1, 3, 2.
        std::vector<ExpectedSolids::Point> corners = placed(geometry.triangles, i, 3, shift, 0);
        // Vertex i + 5 is corner 3, the only corner that the first triangle lacks.
        corners.insert(corners.begin() + 2,
                       {geometry.triangles[i + 5].x + shift, geometry.triangles[i + 5].y});
        expected.paintPolygon(corners, colourOf(geometry.triangles[i]));
    }
    // Painted after all the quads, as in the drawing order, so that a point shows on top of a
    // quad.
    for (const RowVertex& point : geometry.points)
        expected.paintPoint(point.x + shift, point.y, colourOf(point));
    return expected.compare(pixels);
}

long passUnits(long frames)
{
    return std::max(2L, frames * 100 / passSprites);
}

} // namespace

std::uint32_t circleColour(long index)
{
    return palette[index % 4];
}

CircleGeometry circleGeometry(long index, bool outlined)
{
    constexpr double pi = 3.14159265358979323846;
    CircleGeometry circle;
    const std::uint32_t fill = circleColour(index);
    circle.fan.resize(circlePoints + 2);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int i = 0; i < circlePoints; ++i)
    {
        const double angle = i * 2.0 * pi / circlePoints - pi / 2.0;
        const float x = circleRadius + circleRadius * static_cast<float>(std::cos(angle));
        const float y = circleRadius + circleRadius * static_cast<float>(std::sin(angle));
        circle.fan[static_cast<std::size_t>(i) + 1] = vertexAt(x, y, fill);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    circle.fan[0] = vertexAt(minX + (maxX - minX) / 2, minY + (maxY - minY) / 2, fill);
    // Has to be set before the outline loop, which reads this slot as the point after the last
    // one.
    circle.fan[circlePoints + 1] = circle.fan[1];
    if (!outlined)
        return circle;
    const RowVertex centre = vertexAt(circleRadius, circleRadius, 0);
    for (int i = 0; i < circlePoints; ++i)
    {
        // Point i is in slot i + 1, so slot i holds its predecessor. For point 0 that is the last
        // point, in slot 30, not the centre in slot 0.
        const RowVertex& previous = circle.fan[i == 0 ? circlePoints : i];
        const RowVertex& point = circle.fan[static_cast<std::size_t>(i) + 1];
        const RowVertex& next = circle.fan[static_cast<std::size_t>(i) + 2];
        const Direction offset =
            mitre(outwardNormal(previous, point, centre), outwardNormal(point, next, centre));
        circle.strip.push_back(vertexAt(point.x, point.y, outlineColour));
        circle.strip.push_back(vertexAt(point.x + offset.x * circleOutline,
                                        point.y + offset.y * circleOutline, outlineColour));
    }
    circle.strip.push_back(circle.strip[0]);
    circle.strip.push_back(circle.strip[1]);
    return circle;
}

const ArrayGeometry& arrayGeometry()
{
    // Built once, on the first call; later calls return the same object.
    static const ArrayGeometry geometry = []
    {
        ArrayGeometry made;
        Sequence random;
        for (long i = 0; i < arrayQuads; ++i)
        {
            // The order of the calls fixes the geometry, so x and y are drawn in separate
            // statements; as arguments of one call their order would be unspecified. The largest x
            // is 291, which with the quad's width of 4 and the largest shift of 3 ends at 298,
            // inside the view.
            const auto x = static_cast<float>(random.below(viewWidth - 8));
            const auto y = static_cast<float>(random.below(viewHeight - 4));
            const std::uint32_t colour = palette[i % 4];
            const RowVertex corners[4] = {vertexAt(x, y, colour), vertexAt(x, y + 4, colour),
                                          vertexAt(x + 4, y, colour),
                                          vertexAt(x + 4, y + 4, colour)};
            for (int corner : {0, 1, 2, 2, 1, 3})
                made.triangles.push_back(corners[corner]);
        }
        for (long i = 0; i < arrayPoints; ++i)
        {
            const float x = static_cast<float>(random.below(viewWidth - 4)) + 0.5f;
            const float y = static_cast<float>(random.below(viewHeight)) + 0.5f;
            // The exclusive or inverts the colour bytes and keeps alpha: 0xFFC85028 becomes
            // 0xFF37AFD7.
            made.points.push_back(vertexAt(x, y, palette[(i + 1) % 4] ^ 0x00FFFFFFu));
        }
        return made;
    }();
    return geometry;
}

// With `invert` at 0 or 1, mix picks the swapped colour or its inverse. The product with gl_Color
// leaves the texel as it is only for white vertices.
const char* const passShaderSource = "uniform sampler2D picture;\n"
                                     "uniform float invert;\n"
                                     "void main()\n"
                                     "{\n"
                                     "    vec4 texel = texture2D(picture, gl_TexCoord[0].xy);\n"
                                     "    vec3 swapped = texel.bgr;\n"
                                     "    gl_FragColor = vec4(mix(swapped, vec3(1.0) - swapped, "
                                     "invert), texel.a) * gl_Color;\n"
                                     "}\n";

Texels shadedPicture(const Texels& picture, long frame)
{
    Texels shaded = picture;
    const bool invert = frame % 2 != 0;
    for (std::size_t i = 0; i < shaded.rgba.size(); i += 4)
    {
        // A texel (10, 20, 30) becomes (30, 20, 10) in an even frame and (225, 235, 245) in an odd
        // one; alpha stays.
        std::swap(shaded.rgba[i], shaded.rgba[i + 2]);
        for (std::size_t c = 0; invert && c < 3; ++c)
            shaded.rgba[i + c] = static_cast<std::uint8_t>(255 - shaded.rgba[i + c]);
    }
    return shaded;
}

float rowFaultShift(bool onLibrarySide, const char* family)
{
    const char* chosen = std::getenv("KELMO_BENCH_BREAK");
    if (chosen == nullptr)
        return 0;
    // The variable has to match the side and family exactly; any other value gives no shift.
    const std::string wanted = std::string(onLibrarySide ? "library-" : "reference-") + family;
    return wanted == chosen ? 3.f : 0.f;
}

std::vector<RowWork> drawingRowWorks(long frames)
{
    // The checks hold this pointer by value, so the picture lives as long as a row that needs it,
    // even after this function returns.
    const auto picture = std::make_shared<const Texels>(generatedPicture());
    const long circleUnits = std::max(2L, frames * 100 / circleCount);
    std::vector<RowWork> works;
    for (bool outlined : {false, true})
        works.push_back(RowWork{outlined ? "circles-outlined" : "circles",
                                outlined ? "1000 circle shapes, filled and outlined (1 view)"
                                         : "1000 circle shapes, filled (1 view)",
                                circleUnits,
                                [outlined](RowSide& side, long unit)
                                { side.circlesFrame(unit, outlined); },
                                [outlined](const Pixels& pixels, long last)
                                { return checkCircles(pixels, last, outlined); }});
    works.push_back(RowWork{"arrays", "vertex arrays: 10 000 quads as triangles, 100 000 points",
                            std::max(2L, frames / 10),
                            [](RowSide& side, long unit) { side.arrayFrame(unit); }, checkArrays});
    works.push_back(RowWork{
        "render-texture", "render-texture pass: 100 sprites into it, it into the view",
        passUnits(frames), [](RowSide& side, long unit) { side.renderTextureFrame(unit); },
        [picture](const Pixels& pixels, long last)
        { return compareWithQuads(pixels, spriteQuads(passSprites, frameTime(last), *picture)); }});
    for (bool eachDraw : {false, true})
        works.push_back(RowWork{
            eachDraw ? "shader-each-draw" : "shader",
            eachDraw ? "shader pass, the reference binding the program around each draw"
                     : "shader pass: 100 sprites through a fragment shader",
            passUnits(frames),
            [eachDraw](RowSide& side, long unit) { side.shaderFrame(unit, eachDraw); },
            [picture](const Pixels& pixels, long last)
            {
                // The quads only point to their texels, so this copy has to outlive the
                // comparison. `last` must be the number of the unit drawn last, since it sets both
                // the inversion and the sprite places.
                const Texels shaded = shadedPicture(*picture, last);
                return compareWithQuads(pixels, spriteQuads(passSprites, frameTime(last), shaded));
            }});
    return works;
}

} // namespace bench
