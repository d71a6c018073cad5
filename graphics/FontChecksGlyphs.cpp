// The glyph locations and outlines, checked the way the rasteriser reads
// them: it follows the points of a simple glyph and the components of a
// composite one without knowing where the glyph ends, recurses into
// components without a bound, and stores transformed coordinates in 16 bits.
#include "FontTableSpan.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kx
{
namespace priv
{
namespace
{

// Components nest at most this deep (fonts use two or three levels).
constexpr int deepestNesting = 16;
// A glyph expands to at most this many outline vertices, and a composite
// glyph has at most this many components: the rasteriser copies the
// vertices gathered so far once per component, so both bound its work.
constexpr std::size_t mostVertices = 65536;
constexpr std::size_t mostComponents = 256;
// Transformed coordinates are stored in 16 bits; a margin of one unit stays
// for the rounding of the rasteriser's single-precision arithmetic.
constexpr double largestStored = 32766;

constexpr std::uint16_t xyValues = 0x0002;
constexpr std::uint16_t wordArguments = 0x0001;
constexpr std::uint16_t simpleScale = 0x0008;
constexpr std::uint16_t moreComponents = 0x0020;
constexpr std::uint16_t xyScale = 0x0040;
constexpr std::uint16_t twoByTwo = 0x0080;

struct GlyphSummary
{
    double largest = 0;       // of any vertex coordinate, in font units
    std::size_t vertices = 0; // at most, composites expanded
    int nesting = 0;          // levels of components below the glyph
};

class GlyphChecker
{
public:
    GlyphChecker(const FontTableSpan& loca, const FontTableSpan& glyf, bool longOffsets,
                 std::uint32_t glyphCount)
        : loca(loca), glyf(glyf), longOffsets(longOffsets), glyphCount(glyphCount),
          states(glyphCount, State::Unchecked), summaries(glyphCount)
    {
    }

    const char* checkAll(double& largestCoordinate)
    {
        if (const char* refusal = checkLocations())
            return refusal;
        for (std::uint32_t glyph = 0; glyph < glyphCount; ++glyph)
        {
            if (const char* refusal = check(glyph, 0))
                return refusal;
            largestCoordinate = std::max(largestCoordinate, summaries[glyph].largest);
        }
        largestCoordinate = std::max(largestCoordinate, largestBox);
        return nullptr;
    }

private:
    enum class State
    {
        Unchecked,
        Checking,
        Checked
    };

    std::size_t location(std::uint32_t index) const
    {
        return longOffsets ? loca.u32(std::size_t{index} * 4)
                           : std::size_t{loca.u16(std::size_t{index} * 2)} * 2;
    }

    const char* checkLocations() const
    {
        const std::size_t entry = longOffsets ? 4 : 2;
        if (!loca.has(0, (std::size_t{glyphCount} + 1) * entry))
            return "its glyph locations are shorter than its glyph count";
        for (std::uint32_t i = 0; i < glyphCount; ++i)
            if (location(i) > location(i + 1))
                return "its glyph locations are out of order";
        if (location(glyphCount) > glyf.size)
            return "its glyph locations run past the glyph data";
        return nullptr;
    }

    const char* check(std::uint32_t glyph, int depth)
    {
        if (states[glyph] == State::Checked)
            return nullptr;
        if (states[glyph] == State::Checking)
            return "a composite glyph contains itself";
        if (depth > deepestNesting)
            return "its composite glyphs nest too deeply";
        states[glyph] = State::Checking;
        const std::size_t start = location(glyph);
        const std::size_t length = location(glyph + 1) - start;
        const char* refusal = nullptr;
        if (length != 0)
            refusal = checkOutline(FontTableSpan{glyf.bytes + start, length}, glyph, depth);
        states[glyph] = State::Checked;
        return refusal;
    }

    const char* checkOutline(const FontTableSpan& outline, std::uint32_t glyph, int depth)
    {
        if (!outline.has(0, 10))
            return "a glyph is shorter than its header";
        for (std::size_t at = 2; at < 10; at += 2)
            largestBox = std::max(largestBox, std::fabs(static_cast<double>(outline.s16(at))));
        const std::int16_t contours = outline.s16(0);
        if (contours > 0)
            return checkSimple(outline, static_cast<std::size_t>(contours), summaries[glyph]);
        if (contours < 0)
            return checkComposite(outline, depth, summaries[glyph]);
        return nullptr;
    }

    const char* checkSimple(const FontTableSpan& outline, std::size_t contours,
                            GlyphSummary& summary);
    const char* readFlags(const FontTableSpan& outline, std::size_t& at, std::size_t points);
    bool readCoordinates(const FontTableSpan& outline, std::size_t& at, std::uint8_t shortBit,
                         std::uint8_t sameBit, double& largest) const;
    const char* checkComposite(const FontTableSpan& outline, int depth, GlyphSummary& summary);

    FontTableSpan loca;
    FontTableSpan glyf;
    bool longOffsets;
    std::uint32_t glyphCount;
    std::vector<State> states;
    std::vector<GlyphSummary> summaries;
    std::vector<std::uint8_t> flags; // of the simple glyph being checked
    double largestBox = 0;
};

const char* GlyphChecker::checkSimple(const FontTableSpan& outline, std::size_t contours,
                                      GlyphSummary& summary)
{
    if (!outline.has(10, contours * 2 + 2))
        return "a glyph's contours run past its end";
    std::size_t previousEnd = 0;
    for (std::size_t i = 0; i < contours; ++i)
    {
        const std::size_t end = outline.u16(10 + i * 2);
        if (i > 0 && end <= previousEnd)
            return "a glyph's contour ends are out of order";
        previousEnd = end;
    }
    const std::size_t points = previousEnd + 1;
    std::size_t at = 10 + contours * 2;
    at += 2 + outline.u16(at); // the instructions
    if (const char* refusal = readFlags(outline, at, points))
        return refusal;
    // A last contour of one point off the curve makes the rasteriser read
    // the point after the last.
    const std::size_t lastStart = contours > 1 ? outline.u16(10 + (contours - 2) * 2) + 1 : 0;
    if (lastStart == points - 1 && (flags.back() & 1) == 0)
        return "a glyph ends with a contour of one point off the curve";
    if (!readCoordinates(outline, at, 0x02, 0x10, summary.largest) ||
        !readCoordinates(outline, at, 0x04, 0x20, summary.largest))
        return "a glyph's points run past its end";
    summary.vertices = points + 2 * contours;
    if (summary.vertices > mostVertices)
        return "a glyph has too many points";
    return nullptr;
}

// The flags of every point, repeats expanded, as the rasteriser reads them.
const char* GlyphChecker::readFlags(const FontTableSpan& outline, std::size_t& at,
                                    std::size_t points)
{
    flags.resize(points);
    std::uint8_t flag = 0;
    std::uint8_t repeats = 0;
    for (std::size_t i = 0; i < points; ++i)
    {
        if (repeats == 0)
        {
            if (!outline.has(at, 1))
                return "a glyph's points run past its end";
            flag = outline.bytes[at++];
            if ((flag & 0x08) != 0)
            {
                if (!outline.has(at, 1))
                    return "a glyph's points run past its end";
                repeats = outline.bytes[at++];
            }
        }
        else
            --repeats;
        flags[i] = flag;
    }
    return nullptr;
}

// One coordinate of every point: a byte when shortBit is set, nothing when
// sameBit is set without it, else two bytes. Notes the largest value the
// rasteriser stores (it keeps the low 16 bits of the running sum).
bool GlyphChecker::readCoordinates(const FontTableSpan& outline, std::size_t& at,
                                   std::uint8_t shortBit, std::uint8_t sameBit,
                                   double& largest) const
{
    long value = 0;
    for (const std::uint8_t flag : flags)
    {
        if ((flag & shortBit) != 0)
        {
            if (!outline.has(at, 1))
                return false;
            const long delta = outline.bytes[at++];
            value += (flag & sameBit) != 0 ? delta : -delta;
        }
        else if ((flag & sameBit) == 0)
        {
            if (!outline.has(at, 2))
                return false;
            value += outline.s16(at);
            at += 2;
        }
        const auto stored = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
        largest = std::max(largest, std::fabs(static_cast<double>(stored)));
    }
    return true;
}

// The components in the order the rasteriser reads them. A component is
// placed by an offset (placing by matching points makes it assert) and
// transformed by a 2x2 matrix; its vertices become
// x' = m (a x + c y + e), y' = n (b x + d y + f), with m and n the lengths of
// the matrix's columns, and must stay within 16 bits.
const char* GlyphChecker::checkComposite(const FontTableSpan& outline, int depth,
                                         GlyphSummary& summary)
{
    std::size_t at = 10;
    std::size_t components = 0;
    for (bool more = true; more; ++components)
    {
        if (components == mostComponents)
            return "a composite glyph has too many components";
        if (!outline.has(at, 4))
            return "a composite glyph runs past its end";
        const std::uint16_t flag = outline.u16(at);
        const std::uint16_t component = outline.u16(at + 2);
        at += 4;
        if ((flag & xyValues) == 0)
            return "a composite glyph places a component by its points";
        const std::size_t argumentBytes = (flag & wordArguments) != 0 ? 4 : 2;
        std::size_t matrixBytes = 0;
        if ((flag & simpleScale) != 0)
            matrixBytes = 2;
        else if ((flag & xyScale) != 0)
            matrixBytes = 4;
        else if ((flag & twoByTwo) != 0)
            matrixBytes = 8;
        if (!outline.has(at, argumentBytes + matrixBytes))
            return "a composite glyph runs past its end";
        double e = 0;
        double f = 0;
        if (argumentBytes == 4)
        {
            e = outline.s16(at);
            f = outline.s16(at + 2);
        }
        else
        {
            e = static_cast<std::int8_t>(outline.bytes[at]);
            f = static_cast<std::int8_t>(outline.bytes[at + 1]);
        }
        at += argumentBytes;
        double a = 1;
        double b = 0;
        double c = 0;
        double d = 1;
        const auto unit = [&](std::size_t offset) { return outline.s16(at + offset) / 16384.0; };
        if (matrixBytes == 2)
            a = d = unit(0);
        else if (matrixBytes == 4)
        {
            a = unit(0);
            d = unit(2);
        }
        else if (matrixBytes == 8)
        {
            a = unit(0);
            b = unit(2);
            c = unit(4);
            d = unit(6);
        }
        at += matrixBytes;
        more = (flag & moreComponents) != 0;

        if (component >= glyphCount)
            continue; // the rasteriser draws nothing for it
        if (const char* refusal = check(component, depth + 1))
            return refusal;
        const GlyphSummary& part = summaries[component];
        summary.nesting = std::max(summary.nesting, part.nesting + 1);
        if (summary.nesting > deepestNesting)
            return "its composite glyphs nest too deeply";
        if (part.vertices == 0)
            continue;
        const double m = std::sqrt(a * a + b * b);
        const double n = std::sqrt(c * c + d * d);
        const double x = m * ((std::fabs(a) + std::fabs(c)) * part.largest + std::fabs(e));
        const double y = n * ((std::fabs(b) + std::fabs(d)) * part.largest + std::fabs(f));
        if (std::max(x, y) > largestStored)
            return "a composite glyph's coordinates are out of range";
        summary.largest = std::max({summary.largest, x, y});
        summary.vertices += part.vertices;
        if (summary.vertices > mostVertices)
            return "a glyph has too many points";
    }
    return nullptr;
}

} // namespace

const char* checkGlyphs(const FontTableSpan& loca, const FontTableSpan& glyf, bool longOffsets,
                        std::uint32_t glyphCount, double& largestCoordinate)
{
    GlyphChecker checker(loca, glyf, longOffsets, glyphCount);
    return checker.checkAll(largestCoordinate);
}

} // namespace priv
} // namespace kx
