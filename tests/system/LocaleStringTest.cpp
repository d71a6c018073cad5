// Narrow conversions under a single-byte locale other than Latin-1, made in
// the build folder and found through LOCPATH (a program of its own: glibc
// keeps the search path it builds from LOCPATH, which LeakSanitizer reports).
#include <kelmo/system/String.hpp>

#include <gtest/gtest.h>

#include <locale>
#include <stdexcept>
#include <string>

// A single-byte locale other than Latin-1: each byte is the locale's
// character, and each character narrows to the locale's byte.
TEST(String, NarrowConversionsFollowACyrillicSingleByteLocale)
{
    std::locale cyrillic;
    try
    {
        cyrillic = std::locale("ru_RU.ISO-8859-5");
    }
    catch (const std::runtime_error&)
    {
        GTEST_SKIP() << "no ISO-8859-5 locale here";
    }
    struct Case
    {
        char byte;
        char32_t character;
    };
    const Case cases[] = {
        {'\xB0', U'\u0410'},                      // the first capital letter
        {'\xC4', U'\u0424'}, {'\xEF', U'\u044F'}, // the last small letter
        {'\xF0', U'\u2116'},                      // the numero sign
        {'A', U'A'},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.byte)));
        const kx::String text(std::string(1, c.byte), cyrillic);
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0], c.character);
        EXPECT_EQ(kx::String(std::u32string(1, c.character)).toNarrow(cyrillic),
                  std::string(1, c.byte));
    }
    // Latin-1's byte for U+00C4 is another letter here; the locale has no
    // byte for it.
    EXPECT_EQ(kx::String(std::u32string(1, U'\u00C4')).toNarrow(cyrillic), std::string(1, '\0'));
}
