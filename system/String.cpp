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

constexpr char32_t replacement = U'\uFFFD';

bool isEncodable(char32_t codePoint)
{
    return codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
}

// The length of the sequence a lead byte starts and the range its second
// byte must fall in (which rules out overlong forms, surrogates and values
// beyond U+10FFFF); length 0 for a byte that starts none.
struct Utf8Lead
{
    int length;
    unsigned char secondLow, secondHigh;
};

Utf8Lead utf8Lead(unsigned char byte)
{
    if (byte < 0x80)
        return {1, 0, 0};
    if (byte < 0xC2)
        return {0, 0, 0};
    if (byte < 0xE0)
        return {2, 0x80, 0xBF};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF};
    if (byte == 0xED)
        return {3, 0x80, 0x9F};
    if (byte < 0xF0)
        return {3, 0x80, 0xBF};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte < 0xF4)
        return {4, 0x80, 0xBF};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// Decodes the sequence at `at`, moving past it; what is invalid is taken up
// to the first byte that cannot continue it and gives U+FFFD.
char32_t decodeUtf8(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    const Utf8Lead shape = utf8Lead(lead);
    if (shape.length == 1)
        return lead;
    if (shape.length == 0)
        return replacement;
    char32_t codePoint = lead & (0xFFu >> (shape.length + 1));
    for (int i = 1; i < shape.length; ++i)
    {
        if (at == text.size())
            return replacement;
        const auto byte = static_cast<unsigned char>(text[at]);
        const unsigned char low = i == 1 ? shape.secondLow : 0x80;
        const unsigned char high = i == 1 ? shape.secondHigh : 0xBF;
        if (byte < low || byte > high)
            return replacement;
        codePoint = (codePoint << 6) | (byte & 0x3Fu);
        ++at;
    }
    return codePoint;
}

void appendUtf8(std::string& out, char32_t codePoint)
{
    if (!isEncodable(codePoint))
        codePoint = replacement;
    if (codePoint < 0x80)
    {
        out += static_cast<char>(codePoint);
        return;
    }
    const int length = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    const unsigned leadMarks[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(leadMarks[length] | (codePoint >> (6 * (length - 1))));
    for (int shift = 6 * (length - 2); shift >= 0; shift -= 6)
        out += static_cast<char>(0x80u | ((codePoint >> shift) & 0x3Fu));
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
} // namespace

namespace kx
{

String::String(const std::string& narrowText, const std::locale& locale)
{
    if (narrowText.empty())
        return;
    const auto& facet = std::use_facet<std::ctype<wchar_t>>(locale);
    codePoints.reserve(narrowText.size() + 1);
    for (char byte : narrowText)
        codePoints += widenedCodePoint(facet, byte);
}

String String::fromUtf8(std::string_view utf8)
{
    std::u32string decoded;
    decoded.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();)
        decoded += decodeUtf8(utf8, at);
    return String(std::move(decoded));
}

String String::fromUtf16(std::u16string_view utf16)
{
    std::u32string decoded;
    decoded.reserve(utf16.size());
    for (std::size_t at = 0; at < utf16.size(); ++at)
    {
        const char16_t unit = utf16[at];
        if (isHighSurrogate(unit) && at + 1 < utf16.size() && isLowSurrogate(utf16[at + 1]))
        {
            const char16_t low = utf16[++at];
            decoded += 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
        }
        else if (isHighSurrogate(unit) || isLowSurrogate(unit))
            decoded += replacement;
        else
            decoded += unit;
    }
    return String(std::move(decoded));
}

std::string String::toUtf8() const
{
    std::string encoded;
    encoded.reserve(codePoints.size());
    for (char32_t codePoint : codePoints)
        appendUtf8(encoded, codePoint);
    return encoded;
}

std::u16string String::toUtf16() const
{
    std::u16string encoded;
    encoded.reserve(codePoints.size());
    for (char32_t codePoint : codePoints)
    {
        if (!isEncodable(codePoint))
            codePoint = replacement;
        if (codePoint < 0x10000)
        {
            encoded += static_cast<char16_t>(codePoint);
            continue;
        }
        const char32_t offset = codePoint - 0x10000;
        encoded += static_cast<char16_t>(0xD800 + (offset >> 10));
        encoded += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    }
    return encoded;
}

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
