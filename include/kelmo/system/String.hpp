#pragma once

/// \file
/// Unicode text.

#include <kelmo/system/Export.hpp>

#include <cstddef>
#include <locale>
#include <string>
#include <utility>

namespace kx
{

/// \brief Text as UTF-32 code points, one per character.
///
/// The conversions map one input unit to one code point and back, through
/// the given locale for narrow text; none of them decodes multi-unit
/// sequences (UTF-8 bytes or UTF-16 surrogate pairs). For text beyond
/// Latin-1, build the String from wide text or from code points.
class KELMO_SYSTEM_API String
{
public:
    /// \brief Empty text.
    String() = default;
    /// \brief One code point per byte, widened by the locale's
    ///        `ctype<wchar_t>` facet; a byte the locale has no character for
    ///        becomes U+FFFD.
    /// \param narrowText NUL-terminated text; not kept
    /// \param locale the locale that widens each byte
    String(const char* narrowText, const std::locale& locale = std::locale());
    /// \brief One code point per wide unit, zero-extended.
    /// \param wideText NUL-terminated text; not kept
    String(const wchar_t* wideText);
    /// \brief One code point per wide unit, zero-extended.
    /// \param wideText the text; not kept
    String(const std::wstring& wideText);
    /// \brief The code points as they are.
    /// \param codePoints the text, taken over
    explicit String(std::u32string codePoints) : codePoints(std::move(codePoints)) {}

    /// \brief One character per code point, narrowed by the locale.
    /// \param locale the locale whose `ctype<wchar_t>` facet narrows
    /// \return the text; code points the locale cannot narrow become NUL
    ///         characters
    std::string toNarrow(const std::locale& locale = std::locale()) const;
    /// \brief One wide unit per code point.
    /// \return the text without the code points outside the Basic
    ///         Multilingual Plane and without surrogates
    std::wstring toWide() const;

    /// \brief The number of code points.
    /// \return the length in code points
    std::size_t size() const { return codePoints.size(); }
    /// \brief Whether the text has no code point.
    /// \return true for empty text
    bool empty() const { return codePoints.empty(); }
    /// \brief A code point.
    /// \param index position, below size()
    /// \return the code point at `index`
    char32_t operator[](std::size_t index) const { return codePoints[index]; }
    /// \brief The code points.
    /// \return the text as UTF-32, valid while the String lives unchanged
    const std::u32string& data() const { return codePoints; }

    /// \brief Whether two texts have the same code points.
    /// \param a one text
    /// \param b the other
    /// \return true when equal
    friend bool operator==(const String& a, const String& b)
    {
        return a.codePoints == b.codePoints;
    }
    /// \brief Whether two texts differ.
    /// \param a one text
    /// \param b the other
    /// \return true when they differ in any code point
    friend bool operator!=(const String& a, const String& b)
    {
        return a.codePoints != b.codePoints;
    }

private:
    std::u32string codePoints;
};

} // namespace kx
