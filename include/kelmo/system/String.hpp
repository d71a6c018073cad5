#pragma once

#include <cstddef>
#include <locale>
#include <string>
#include <utility>

namespace kx
{

// Text as UTF-32 code points, one per character. The conversions map one
// input unit to one code point and back, through the given locale for narrow
// text; none of them decodes multi-unit sequences.
class String
{
public:
    String() = default;
    // One code point per byte, widened by the locale's ctype<wchar_t> facet;
    // a byte the locale has no character for becomes U+FFFD.
    String(const char* narrowText, const std::locale& locale = std::locale());
    // One code point per wide unit, zero-extended.
    String(const wchar_t* wideText);
    String(const std::wstring& wideText);
    // The code points as they are.
    explicit String(std::u32string codePoints) : codePoints(std::move(codePoints)) {}

    // One character per code point; code points the locale cannot narrow
    // become NUL characters.
    std::string toNarrow(const std::locale& locale = std::locale()) const;
    // Code points outside the Basic Multilingual Plane and surrogates are left
    // out.
    std::wstring toWide() const;

    std::size_t size() const { return codePoints.size(); }
    bool empty() const { return codePoints.empty(); }
    char32_t operator[](std::size_t index) const { return codePoints[index]; }
    const std::u32string& data() const { return codePoints; }

    friend bool operator==(const String& a, const String& b)
    {
        return a.codePoints == b.codePoints;
    }
    friend bool operator!=(const String& a, const String& b)
    {
        return a.codePoints != b.codePoints;
    }

private:
    std::u32string codePoints;
};

} // namespace kx
