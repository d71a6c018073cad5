// The character map and the kerning tables, checked the way the rasteriser
// reads them: it trusts their counts and offsets, searches with the search
// parameters a format 4 map stores, and reads a pair adjustment's set before
// it compares the coverage index with the number of sets.
#include "FontTableSpan.hpp"

#include <algorithm>
#include <unordered_set>

namespace kx
{
namespace priv
{
namespace
{

constexpr const char* mapPastEnd = "its character map runs past its table";
constexpr const char* positioningPastEnd = "its glyph positioning runs past its table";

// The rasteriser takes the last Unicode map of the directory: Windows
// Unicode (platform 3, encoding 1 or 10) or any encoding of platform 0.
bool findUnicodeMap(const FontTableSpan& cmap, std::size_t& offset)
{
    bool found = false;
    const std::size_t count = cmap.u16(2);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t record = 4 + i * 8;
        const std::uint16_t platform = cmap.u16(record);
        const std::uint16_t encoding = cmap.u16(record + 2);
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
        {
            offset = cmap.u32(record + 4);
            found = true;
        }
    }
    return found;
}

// The binary search over the segment ends, with the stored parameters: every
// entry it can reach, and the segment it ends on, must be one of the map's.
const char* checkSegmentSearch(const FontTableSpan& cmap, std::size_t map, std::size_t segments)
{
    std::size_t range = cmap.u16(map + 8) >> 1;
    const std::size_t steps = cmap.u16(map + 10);
    const std::size_t shift = cmap.u16(map + 12) >> 1;
    if (steps > 16)
        return "its character map's search parameters are out of range";
    std::size_t furthest = shift; // the last segment the search can end on
    for (std::size_t i = 0; i < steps; ++i)
    {
        range >>= 1;
        furthest += range;
    }
    if (shift >= segments || furthest >= segments)
        return "its character map's search parameters are out of range";
    return nullptr;
}

// Format 4: segments of code points, each mapped by a delta or through the
// glyph index array that its range offset points into.
const char* checkSegmentMap(const FontTableSpan& cmap, std::size_t map)
{
    if (!cmap.has(map, 14))
        return mapPastEnd;
    const std::size_t segments = cmap.u16(map + 6) >> 1;
    if (segments == 0)
        return "its character map has no segments";
    if (!cmap.has(map + 16, segments * 8))
        return mapPastEnd;
    if (const char* refusal = checkSegmentSearch(cmap, map, segments))
        return refusal;
    const std::size_t ends = map + 14;
    const std::size_t starts = ends + 2 + segments * 2;
    const std::size_t rangeOffsets = starts + segments * 4;
    for (std::size_t i = 0; i < segments; ++i)
    {
        const std::size_t first = cmap.u16(starts + i * 2);
        const std::size_t last = cmap.u16(ends + i * 2);
        const std::size_t rangeOffset = cmap.u16(rangeOffsets + i * 2);
        if (rangeOffset == 0 || first > last)
            continue;
        const std::size_t glyphs = rangeOffsets + i * 2 + rangeOffset;
        if (!cmap.has(glyphs, (last - first + 1) * 2))
            return mapPastEnd;
    }
    return nullptr;
}

const char* checkMapFormat(const FontTableSpan& cmap, std::size_t map, std::uint16_t format)
{
    switch (format)
    {
    case 0: // a byte per code point below the stored length less 6
        return cmap.has(map, std::max<std::size_t>(6, cmap.u16(map + 2))) ? nullptr : mapPastEnd;
    case 4:
        return checkSegmentMap(cmap, map);
    case 6: // a trimmed array
        if (!cmap.has(map, 10))
            return mapPastEnd;
        return cmap.has(map + 10, std::size_t{cmap.u16(map + 8)} * 2) ? nullptr : mapPastEnd;
    case 12:
    case 13: // groups of 12 bytes
        if (!cmap.has(map, 16))
            return mapPastEnd;
        return cmap.has(map + 16, std::size_t{cmap.u32(map + 12)} * 12) ? nullptr : mapPastEnd;
    default:
        return "its character map has a format the rasteriser cannot read";
    }
}

// Coverage: the largest coverage index a covered glyph can have, -1 when no
// glyph is covered (an unknown format covers none).
long largestCoverageIndex(const FontTableSpan& gpos, std::size_t coverage, const char*& refusal)
{
    if (!gpos.has(coverage, 4))
    {
        refusal = positioningPastEnd;
        return -1;
    }
    const std::uint16_t format = gpos.u16(coverage);
    const std::size_t count = gpos.u16(coverage + 2);
    if (format == 1)
    {
        if (!gpos.has(coverage + 4, count * 2))
            refusal = positioningPastEnd;
        return static_cast<long>(count) - 1;
    }
    if (format != 2)
        return -1;
    if (!gpos.has(coverage + 4, count * 6))
    {
        refusal = positioningPastEnd;
        return -1;
    }
    long largest = -1;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t range = coverage + 4 + i * 6;
        const long first = gpos.u16(range);
        const long last = gpos.u16(range + 2);
        if (first <= last)
            largest = std::max(largest, gpos.u16(range + 4) + last - first);
    }
    return largest;
}

bool classDefinitionFits(const FontTableSpan& gpos, std::size_t classes)
{
    if (!gpos.has(classes, 2))
        return false;
    switch (gpos.u16(classes))
    {
    case 1:
        return gpos.has(classes, 6) &&
               gpos.has(classes + 6, std::size_t{gpos.u16(classes + 4)} * 2);
    case 2:
        return gpos.has(classes, 4) &&
               gpos.has(classes + 4, std::size_t{gpos.u16(classes + 2)} * 6);
    default:
        return true; // not read further
    }
}

// Format 1: a pair set per coverage index, read for every index the
// coverage gives, whether below the set count or not.
const char* checkPairSets(const FontTableSpan& gpos, std::size_t table, long largestIndex)
{
    if (!gpos.has(table, 10))
        return positioningPastEnd;
    const long setCount = gpos.u16(table + 8);
    for (long index = 0; index <= largestIndex; ++index)
    {
        const std::size_t entry = table + 10 + static_cast<std::size_t>(index) * 2;
        if (!gpos.has(entry, 2))
            return positioningPastEnd;
        const std::size_t set = table + gpos.u16(entry);
        if (!gpos.has(set, 2))
            return positioningPastEnd;
        if (index < setCount && !gpos.has(set + 2, std::size_t{gpos.u16(set)} * 4))
            return positioningPastEnd;
    }
    return nullptr;
}

// Format 2: two class definitions and a class1 by class2 array of values.
const char* checkClassPairs(const FontTableSpan& gpos, std::size_t table)
{
    if (!gpos.has(table, 16))
        return positioningPastEnd;
    if (!classDefinitionFits(gpos, table + gpos.u16(table + 8)) ||
        !classDefinitionFits(gpos, table + gpos.u16(table + 10)))
        return positioningPastEnd;
    const std::size_t values = std::size_t{gpos.u16(table + 12)} * gpos.u16(table + 14);
    return gpos.has(table + 16, values * 2) ? nullptr : positioningPastEnd;
}

// A pair adjustment subtable; only a horizontal advance of the first glyph
// (value formats 4 and 0) is read past the coverage.
const char* checkPairAdjustment(const FontTableSpan& gpos, std::size_t table)
{
    if (!gpos.has(table, 4))
        return positioningPastEnd;
    const char* refusal = nullptr;
    const long largestIndex = largestCoverageIndex(gpos, table + gpos.u16(table + 2), refusal);
    if (refusal != nullptr || largestIndex < 0)
        return refusal;
    const std::uint16_t format = gpos.u16(table);
    if (format != 1 && format != 2)
        return nullptr;
    if (!gpos.has(table, 8))
        return positioningPastEnd;
    if (gpos.u16(table + 4) != 4 || gpos.u16(table + 6) != 0)
        return nullptr;
    return format == 1 ? checkPairSets(gpos, table, largestIndex) : checkClassPairs(gpos, table);
}

} // namespace

const char* checkCharacterMap(const FontTableSpan& cmap)
{
    if (!cmap.has(0, 4) || !cmap.has(4, std::size_t{cmap.u16(2)} * 8))
        return mapPastEnd;
    std::size_t map = 0;
    if (!findUnicodeMap(cmap, map))
        return "it has no Unicode character map";
    if (!cmap.has(map, 2))
        return mapPastEnd;
    return checkMapFormat(cmap, map, cmap.u16(map));
}

// Only the first subtable is read, and only when it is horizontal pairs
// (format 0).
const char* checkKerningTable(const FontTableSpan& kern)
{
    if (!kern.has(0, 4))
        return "its kerning table is too short";
    if (kern.u16(2) == 0)
        return nullptr;
    if (!kern.has(0, 10))
        return "its kerning table is too short";
    if (kern.u16(8) != 1)
        return nullptr;
    if (!kern.has(0, 12) || !kern.has(18, std::size_t{kern.u16(10)} * 6))
        return "its kerning pairs run past their table";
    return nullptr;
}

// Every kerning query walks each pair adjustment subtable of every lookup,
// so their number is bounded as well as their extent.
const char* checkGlyphPositioning(const FontTableSpan& gpos)
{
    constexpr std::size_t mostPairSubtables = 4096;
    if (!gpos.has(0, 4))
        return positioningPastEnd;
    if (gpos.u16(0) != 1 || gpos.u16(2) != 0)
        return nullptr; // a version the rasteriser does not read
    if (!gpos.has(0, 10))
        return positioningPastEnd;
    const std::size_t lookups = gpos.u16(8);
    if (!gpos.has(lookups, 2) || !gpos.has(lookups + 2, std::size_t{gpos.u16(lookups)} * 2))
        return positioningPastEnd;
    std::unordered_set<std::size_t> checked;
    std::size_t walked = 0;
    for (std::size_t i = 0; i < gpos.u16(lookups); ++i)
    {
        const std::size_t lookup = lookups + gpos.u16(lookups + 2 + i * 2);
        if (!gpos.has(lookup, 6))
            return positioningPastEnd;
        if (gpos.u16(lookup) != 2)
            continue; // not pair adjustment
        const std::size_t subtables = gpos.u16(lookup + 4);
        if (!gpos.has(lookup + 6, subtables * 2))
            return positioningPastEnd;
        walked += subtables;
        if (walked > mostPairSubtables)
            return "its glyph positioning has too many pair adjustments";
        for (std::size_t s = 0; s < subtables; ++s)
        {
            const std::size_t table = lookup + gpos.u16(lookup + 6 + s * 2);
            if (!checked.insert(table).second)
                continue;
            if (const char* refusal = checkPairAdjustment(gpos, table))
                return refusal;
        }
    }
    return nullptr;
}

} // namespace priv
} // namespace kx
