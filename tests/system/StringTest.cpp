#include <kelmo/system/String.hpp>

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <locale>
#include <string>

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
