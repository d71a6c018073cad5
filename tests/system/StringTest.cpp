#include <kelmo/system/String.hpp>

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <locale>
#include <string>
#include <string_view>

namespace
{
std::u32string codePoints(const kx::String& text)
{
    return text.data();
}

// What the string holds for one narrow byte: the locale's widened character,
// or U+FFFD for a byte it has none for.
char32_t widenedOrReplacement(const std::ctype<wchar_t>& facet, char byte)
{
    const wchar_t widened = facet.widen(byte);
    if (widened == static_cast<wchar_t>(WEOF))
        return U'\uFFFD';
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(widened));
}

// Locales to run the narrow conversions under: the classic one, and a UTF-8
// one where the system has it.
std::vector<std::locale> testLocales()
{
    std::vector<std::locale> locales{std::locale::classic()};
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    {
        try
        {
            locales.emplace_back(name);
            break;
        }
        catch (const std::runtime_error&)
        {
        }
    }
    return locales;
}
} // namespace

TEST(String, NullAndEmptyInputsGiveEmptyStrings)
{
    EXPECT_TRUE(kx::String(static_cast<const char*>(nullptr)).empty());
    EXPECT_TRUE(kx::String("").empty());
    EXPECT_TRUE(kx::String(static_cast<const wchar_t*>(nullptr)).empty());
    EXPECT_TRUE(kx::String(L"").empty());
    EXPECT_TRUE(kx::String(std::wstring()).empty());
    EXPECT_TRUE(kx::String().toWide().empty());
    EXPECT_TRUE(kx::String().toNarrow().empty());
}

TEST(String, AsciiRoundTripsThroughEveryLocale)
{
    for (const std::locale& locale : testLocales())
    {
        const kx::String text("No Joystick", locale);
        ASSERT_EQ(text.size(), 11u) << locale.name();
        for (std::size_t i = 0; i < 11; ++i)
            EXPECT_EQ(text[i], static_cast<char32_t>("No Joystick"[i]));
        EXPECT_EQ(text.toNarrow(locale), "No Joystick") << locale.name();
        EXPECT_EQ(text.toWide(), L"No Joystick");
    }
}

TEST(String, NarrowInputGivesOneCodePointPerByte)
{
    const char utf8[] = "\xC3\xA9"; // one character in UTF-8, two bytes
    for (const std::locale& locale : testLocales())
    {
        const auto& facet = std::use_facet<std::ctype<wchar_t>>(locale);
        const kx::String text(utf8, locale);
        ASSERT_EQ(text.size(), 2u) << locale.name();
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(text[i], widenedOrReplacement(facet, utf8[i])) << locale.name();
    }
}

TEST(String, NarrowingKeepsOneCharacterPerCodePoint)
{
    // U+4E2D has no single-byte form in either locale: it becomes NUL.
    const kx::String text(std::wstring{L'A', static_cast<wchar_t>(0x4E2D), L'B'});
    for (const std::locale& locale : testLocales())
    {
        const std::string narrow = text.toNarrow(locale);
        EXPECT_EQ(narrow, std::string("A\0B", 3)) << locale.name();
    }
}

TEST(String, WideInputKeepsEveryUnitIncludingSurrogatesAndNuls)
{
    const std::wstring pair{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)};
    const kx::String fromPair(pair);
    EXPECT_EQ(codePoints(fromPair), (std::u32string{0xD83D, 0xDE00}));
    EXPECT_TRUE(fromPair.toWide().empty()); // both surrogates are dropped

    const kx::String withNul(std::wstring(L"a\0b", 3));
    EXPECT_EQ(codePoints(withNul), (std::u32string{U'a', 0, U'b'}));
    EXPECT_EQ(codePoints(kx::String(L"a\0b")), std::u32string{U'a'}); // pointer stops at NUL
}

TEST(String, ToWideDropsCodePointsThatDoNotFitOneUnit)
{
    const kx::String text(std::u32string{0x41, 0x1F600, 0xD800, 0x42});
    EXPECT_EQ(text.toWide(), L"AB");
    EXPECT_EQ(kx::String(std::u32string{0xDFFF, 0xFFFF, 0x110000}).toWide(),
              std::wstring(1, static_cast<wchar_t>(0xFFFF)));
}

// A byte the locale cannot widen (any byte from 0x80 on in the classic
// locale, or a lone UTF-8 lead byte) is no character; it reads as U+FFFD,
// the replacement character, and never as 0xFFFFFFFF.
TEST(String, BytesTheLocaleCannotWidenBecomeTheReplacementCharacter)
{
    for (const std::locale& locale : testLocales())
    {
        const auto& facet = std::use_facet<std::ctype<wchar_t>>(locale);
        for (int byte = 0x80; byte <= 0xFF; ++byte)
        {
            const char text[] = {static_cast<char>(byte), 'A', '\0'};
            const kx::String converted(text, locale);
            ASSERT_EQ(converted.size(), 2u);
            EXPECT_EQ(converted[0], widenedOrReplacement(facet, text[0]))
                << locale.name() << " byte " << byte;
            EXPECT_NE(converted[0], 0xFFFFFFFFu) << locale.name() << " byte " << byte;
            EXPECT_LE(converted[0], 0x10FFFFu) << locale.name() << " byte " << byte;
            EXPECT_EQ(converted[1], U'A');
        }
    }
}

TEST(StringUtf8, DecodesValidSequencesAndReplacesEachInvalidPart)
{
    using namespace std::string_view_literals;
    struct Case
    {
        const char* name;
        std::string_view bytes;
        std::u32string codePoints;
    } cases[] = {
        {"empty", ""sv, U""},
        {"ASCII", "Ab~"sv, U"Ab~"},
        {"a NUL byte is a character", "a\0b"sv, std::u32string(U"a\0b", 3)},
        {"two bytes", "\xC3\xA9"sv, U"\u00E9"},
        {"three bytes", "\xE2\x82\xAC"sv, U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80"sv, U"\U0001F600"},
        {"the last code point", "\xF4\x8F\xBF\xBF"sv, U"\U0010FFFF"},
        {"the first of each length", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80"sv,
         U"\u0080\u0800\U00010000"},
        {"a stray continuation byte", "a\x80z"sv, U"a\uFFFDz"},
        {"an overlong NUL", "\xC0\x80"sv, U"\uFFFD\uFFFD"},
        {"an overlong three-byte form", "\xE0\x80\x80"sv, U"\uFFFD\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80"sv, U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"sv, U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a byte that starts nothing", "\xF5\xFF"sv, U"\uFFFD\uFFFD"},
        {"a sequence cut short by ASCII",
         "\xE2\x82"
         "A"sv,
         U"\uFFFDA"},
        {"a sequence cut short by a lead", "\xF0\x9F\xC3\xA9"sv, U"\uFFFD\u00E9"},
        {"a sequence cut short by the end", "x\xF0\x9F\x98"sv, U"x\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codePoints(kx::String::fromUtf8(c.bytes)), c.codePoints) << c.name;
}

TEST(StringUtf8, EncodesEveryCodePointAndReplacesWhatIsNone)
{
    struct Case
    {
        std::u32string codePoints;
        std::string bytes;
    } cases[] = {
        {U"", ""},
        {U"Az", "Az"},
        {std::u32string(1, U'\0'), std::string(1, '\0')},
        {U"\u007F\u0080", "\x7F\xC2\x80"},
        {U"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
        {U"\uFFFF\U00010000", "\xEF\xBF\xBF\xF0\x90\x80\x80"},
        {U"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {std::u32string(1, char32_t(0xD800)), "\xEF\xBF\xBD"},
        {std::u32string(1, char32_t(0x110000)), "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kx::String(c.codePoints).toUtf8(), c.bytes) << c.bytes;
}

TEST(StringUtf16, DecodesPairsAndReplacesLoneSurrogates)
{
    struct Case
    {
        const char* name;
        std::u16string units;
        std::u32string codePoints;
    } cases[] = {
        {"empty", u"", U""},
        {"the basic plane", u"A\u00E9\u20AC\uFFFF", U"A\u00E9\u20AC\uFFFF"},
        {"a pair", u"\xD83D\xDE00", U"\U0001F600"},
        {"the last pair", u"\xDBFF\xDFFF", U"\U0010FFFF"},
        {"a high surrogate at the end", u"a\xD83D", U"a\uFFFD"},
        {"a high surrogate before a letter", u"\xD83Dz", U"\uFFFDz"},
        {"two high surrogates, then a low one", u"\xD83D\xD83D\xDE00", U"\uFFFD\U0001F600"},
        {"a low surrogate alone", u"\xDE00", U"\uFFFD"},
        {"a pair the wrong way round", u"\xDE00\xD83D", U"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codePoints(kx::String::fromUtf16(c.units)), c.codePoints) << c.name;

    EXPECT_EQ(kx::String(U"\U0001F600z").toUtf16(), u"\xD83D\xDE00z");
    EXPECT_EQ(kx::String(std::u32string(1, char32_t(0xDC00))).toUtf16(), u"\uFFFD");
    EXPECT_EQ(kx::String(std::u32string(1, char32_t(0x7FFFFFFF))).toUtf16(), u"\uFFFD");
}

TEST(StringUtf, EveryCodePointRoundTripsThroughBothEncodings)
{
    std::u32string all;
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint)
        if (codePoint < 0xD800 || codePoint > 0xDFFF)
            all += codePoint;
    const kx::String text{std::u32string(all)};
    EXPECT_EQ(codePoints(kx::String::fromUtf8(text.toUtf8())), all);
    EXPECT_EQ(codePoints(kx::String::fromUtf16(text.toUtf16())), all);
}

TEST(String, StandardStringsInAndOutAndJoined)
{
    for (const std::locale& locale : testLocales())
    {
        const std::string narrow = "Plain \xE9 text";
        EXPECT_EQ(kx::String(narrow, locale), kx::String(narrow.c_str(), locale))
            << "the same bytes as the NUL-terminated form";
    }
    EXPECT_EQ(kx::String(std::string("a\0b", 3)).size(), 3u) << "every byte counts";
    EXPECT_TRUE(kx::String(std::string()).empty());

    const std::string narrow = kx::String("ASCII out");
    EXPECT_EQ(narrow, "ASCII out");
    const std::wstring wide = kx::String(L"wide out");
    EXPECT_EQ(wide, L"wide out");

    kx::String score = kx::String("Score: ");
    score += kx::String(std::to_string(42));
    EXPECT_EQ(score, kx::String("Score: 42"));
    EXPECT_EQ(kx::String("a") + kx::String::fromUtf8("\xC3\xA9") + "z", kx::String(U"a\u00E9z"));
}
