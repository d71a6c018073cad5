#include <kelmo/system/String.hpp>

#include <cwchar>

namespace
{
// What ctype's widen answers for a byte the locale has no character for
// (WEOF) is no code point; such bytes read as the replacement character.
char32_t widenedCodePoint(const std::ctype<wchar_t>& facet, char byte)
{
    const wchar_t widened = facet.widen(byte);
    if (widened == static_cast<wchar_t>(WEOF))
        return U'\uFFFD';
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(widened));
}
} // namespace

namespace kx
{

String::String(const char* narrowText, const std::locale& locale)
{
    if (narrowText == nullptr || *narrowText == '\0')
        return;
    const auto& facet = std::use_facet<std::ctype<wchar_t>>(locale);
    const std::size_t length = std::char_traits<char>::length(narrowText);
    codePoints.reserve(length + 1);
    for (const char* byte = narrowText; *byte != '\0'; ++byte)
        codePoints += widenedCodePoint(facet, *byte);
}

String::String(const wchar_t* wideText)
{
    if (wideText == nullptr || *wideText == L'\0')
        return;
    const std::size_t length = std::wcslen(wideText);
    codePoints.reserve(length + 1);
    for (const wchar_t* unit = wideText; *unit != L'\0'; ++unit)
        codePoints += static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(*unit));
}

String::String(const std::wstring& wideText)
{
    codePoints.reserve(wideText.size() + 1);
    for (wchar_t unit : wideText)
        codePoints += static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(unit));
}

std::string String::toNarrow(const std::locale& locale) const
{
    const auto& facet = std::use_facet<std::ctype<wchar_t>>(locale);
    std::string result;
    result.reserve(codePoints.size() + 1);
    for (char32_t codePoint : codePoints)
        result += facet.narrow(static_cast<wchar_t>(codePoint), '\0');
    return result;
}

std::wstring String::toWide() const
{
    std::wstring result;
    result.reserve(codePoints.size() + 1);
    for (char32_t codePoint : codePoints)
    {
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (codePoint <= 0xFFFF && !surrogate)
            result += static_cast<wchar_t>(codePoint);
    }
    return result;
}

} // namespace kx
