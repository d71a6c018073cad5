#pragma once

/// \file
/// Unicode text.

#include <kelmo/system/Export.hpp>

#include <cstddef>
#include <locale>
#include <string>
#include <string_view>
#include <utility>

namespace kx
{

/// \brief Text as UTF-32 code points, one per character.
///
/// The constructors and conversions to narrow and wide text map one input
/// unit to one code point and back, through the given locale for narrow
/// text; they decode no multi-unit sequence. UTF-8 and UTF-16 are decoded and
/// encoded by fromUtf8, fromUtf16, toUtf8 and toUtf16, which replace what is
/// not valid by U+FFFD: write non-ASCII text as `String::fromUtf8("...")`.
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
    /// \brief One code point per byte, as the constructor from NUL-terminated
    ///        text does; every byte counts, NUL bytes too.
    /// \param narrowText the text; not kept
    /// \param locale the locale that widens each byte
    String(const std::string& narrowText, const std::locale& locale = std::locale());
    /// \brief One code point per wide unit, zero-extended.
    /// \param wideText NUL-terminated text; not kept
    String(const wchar_t* wideText);
    /// \brief One code point per wide unit, zero-extended.
    /// \param wideText the text; not kept
    String(const std::wstring& wideText);
    /// \brief The code points as they are.
    /// \param codePoints the text, taken over
    explicit String(std::u32string codePoints) : codePoints(std::move(codePoints)) {}

    /// \brief Decodes UTF-8.
    ///
    /// Each maximal part of an invalid sequence (a stray or missing
    /// continuation byte, an overlong form, a surrogate, a value beyond
    /// U+10FFFF, a byte that never starts a sequence) becomes one U+FFFD.
    /// \param utf8 the bytes; not kept
    /// \return the text
    static String fromUtf8(std::string_view utf8);
    /// \brief Decodes UTF-16.
    ///
    /// A surrogate without its partner becomes U+FFFD.
    /// \param utf16 the units; not kept
    /// \return the text
    static String fromUtf16(std::u16string_view utf16);

    /// \brief Encodes the text in UTF-8.
    /// \return the bytes; a surrogate or a value beyond U+10FFFF is written
    ///         as U+FFFD
    std::string toUtf8() const;
    /// \brief Encodes the text in UTF-16.
    /// \return the units; a surrogate or a value beyond U+10FFFF is written
    ///         as U+FFFD
    std::u16string toUtf16() const;

    /// \brief The text narrowed by the global locale, as toNarrow() gives it.
    /// \return the narrow text
    operator std::string() const { return toNarrow(); }
    /// \brief The text in wide units, as toWide() gives it.
    /// \return the wide text
    operator std::wstring() const { return toWide(); }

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

    /// \brief Appends text.
    /// \param tail the text appended
    /// \return this text
    String& operator+=(const String& tail)
    {
        codePoints += tail.codePoints;
        return *this;
    }
    /// \brief Two texts one after the other.
    /// \param head the first text
    /// \param tail the text after it
    /// \return the joined text
    friend String operator+(String head, const String& tail)
    {
        head += tail;
        return head;
    }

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
