// Textures over the real driver: storage, uploads, area clipping, revisions
// and the texture matrix of binding.
#include "ImageFixtures.hpp"
#include "TextureInternals.hpp"
#include "TextureTestSupport.hpp"
#include "glext/GlExtensions.hpp"

#include <kelmo/graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using kx::IntRect;
using kx::Texture;
using kx::Vector2u;
using kx::priv::TextureInternals;
using texturetest::Bytes;
using texturetest::ErrCapture;
using texturetest::identityMatrix;
using texturetest::integerState;
using texturetest::readTexels;
using texturetest::textureMatrix;

namespace
{

// One texture lives for the whole suite, so the process-wide contexts are
// made once and every test runs in the thread's internal context.
class TextureTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { keeper = std::make_unique<Texture>(); }
    static void TearDownTestSuite() { keeper.reset(); }

    void SetUp() override { Texture::getMaximumSize(); }

    static std::unique_ptr<Texture> keeper;
};

std::unique_ptr<Texture> TextureTest::keeper;

std::uint32_t expectedStorage(std::uint32_t n)
{
    if (kx::priv::glext::ARB_texture_non_power_of_two != 0)
        return n;
    std::uint32_t power = 1;
    while (power < n)
        power *= 2;
    return power;
}

std::string invalidSizeLine(std::uint32_t width, std::uint32_t height)
{
    return "Failed to create texture, invalid size (" + std::to_string(width) + "x" +
           std::to_string(height) + ")";
}

} // namespace

TEST_F(TextureTest, NewTextureIsEmptyAndBindsNothing)
{
    Texture texture;
    EXPECT_EQ(texture.getSize(), Vector2u(0, 0));
    EXPECT_EQ(TextureInternals::glName(texture), 0u);
    EXPECT_NE(TextureInternals::revision(texture), 0u);

    Texture other;
    other.create(4, 4);
    Texture::bind(&other);
    Texture::bind(&texture, Texture::Pixel);
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), 0);
}

TEST_F(TextureTest, CreateRefusesAZeroDimension)
{
    const Vector2u sizes[] = {{0, 10}, {10, 0}, {0, 0}};
    for (const Vector2u& size : sizes)
    {
        SCOPED_TRACE(invalidSizeLine(size.x, size.y));
        Texture texture;
        ErrCapture capture;
        EXPECT_FALSE(texture.create(size.x, size.y));
        EXPECT_EQ(capture.text(), invalidSizeLine(size.x, size.y) + "\n");
        EXPECT_EQ(TextureInternals::glName(texture), 0u);
    }
}

TEST_F(TextureTest, CreateAboveTheMaximumFailsAndKeepsTheTexture)
{
    const std::uint32_t maximum = Texture::getMaximumSize();
    ASSERT_GE(maximum, 64u);
    EXPECT_EQ(static_cast<GLint>(maximum), integerState(GL_MAX_TEXTURE_SIZE));

    Texture texture;
    ASSERT_TRUE(texture.create(3, 5));
    const std::uint32_t name = TextureInternals::glName(texture);
    const std::uint64_t revision = TextureInternals::revision(texture);

    ErrCapture capture;
    EXPECT_FALSE(texture.create(maximum + 1, 10));
    const std::string storage =
        std::to_string(expectedStorage(maximum + 1)) + "x" + std::to_string(expectedStorage(10));
    const std::string limit = std::to_string(maximum) + "x" + std::to_string(maximum);
    EXPECT_EQ(capture.text(), "Failed to create texture, its internal size is too high (" +
                                  storage + ", maximum is " + limit + ")\n");
    EXPECT_EQ(texture.getSize(), Vector2u(3, 5));
    EXPECT_EQ(TextureInternals::storageSize(texture),
              Vector2u(expectedStorage(3), expectedStorage(5)));
    EXPECT_EQ(TextureInternals::glName(texture), name);
    EXPECT_EQ(TextureInternals::revision(texture), revision);
}

TEST_F(TextureTest, RecreatingKeepsTheNameAndGivesNewStorage)
{
    Texture texture;
    ASSERT_TRUE(texture.create(8, 8));
    const std::uint32_t name = TextureInternals::glName(texture);
    ASSERT_TRUE(texture.create(16, 2));
    EXPECT_EQ(TextureInternals::glName(texture), name);
    EXPECT_EQ(texture.getSize(), Vector2u(16, 2));
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 16);
}

TEST_F(TextureTest, WholeImageUploadsEveryTexel)
{
    const kx::Image image = texturetest::patternImage(5, 3);
    Texture texture;
    ASSERT_TRUE(texture.loadFromImage(image));
    EXPECT_EQ(texture.getSize(), Vector2u(5, 3));
    EXPECT_EQ(TextureInternals::storageSize(texture),
              Vector2u(expectedStorage(5), expectedStorage(3)));
    EXPECT_EQ(readTexels(texture), texturetest::pattern(5, 3));
}

TEST_F(TextureTest, AreasAreClippedToTheImage)
{
    struct Case
    {
        IntRect area;
        IntRect expected; // the part of the image the texture holds
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 100, 100}},
        {{0, 0, 100, 100}, {0, 0, 100, 100}},
        {{-10, -10, 200, 200}, {0, 0, 100, 100}},
        {{7, 9, 0, 30}, {0, 0, 100, 100}},
        {{7, 9, 30, 0}, {0, 0, 100, 100}},
        {{-5, -5, 20, 20}, {0, 0, 20, 20}},
        {{50, 0, 100, 10}, {50, 0, 50, 10}},
        {{90, 95, 20, 20}, {90, 95, 10, 5}},
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        // The whole width or the whole height alone is not the whole image.
        {{0, 0, 100, 10}, {0, 0, 100, 10}},
        {{-3, 0, 150, 40}, {0, 0, 100, 40}},
        {{0, 0, 10, 100}, {0, 0, 10, 100}},
    };
    const kx::Image image = texturetest::patternImage(100, 100);
    const Bytes picture = texturetest::pattern(100, 100);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "area " << c.area.left << ", " << c.area.top << ", "
                                        << c.area.width << ", " << c.area.height);
        Texture texture;
        ASSERT_TRUE(texture.loadFromImage(image, c.area));
        EXPECT_EQ(texture.getSize(), Vector2u(static_cast<std::uint32_t>(c.expected.width),
                                              static_cast<std::uint32_t>(c.expected.height)));
        EXPECT_EQ(readTexels(texture),
                  texturetest::cut(picture, 100, c.expected.left, c.expected.top, c.expected.width,
                                   c.expected.height));
    }
}

TEST_F(TextureTest, AreasOutsideTheImageAreRefused)
{
    const kx::Image image = texturetest::patternImage(100, 100);
    const std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
    struct Case
    {
        IntRect area;
        std::string line;
    };
    const std::string tooHigh = "Failed to create texture, its internal size is too high (";
    const Case cases[] = {
        {{100, 0, 10, 10}, invalidSizeLine(0, 10)},
        {{0, 100, 10, 10}, invalidSizeLine(10, 0)},
        {{150, 0, 10, 10}, tooHigh},
        {{0, 0, -5, 10}, tooHigh},
        {{intMax - 5, 0, 100, 10}, tooHigh},
        {{0, intMax, 10, intMax}, tooHigh},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "area " << c.area.left << ", " << c.area.top << ", "
                                        << c.area.width << ", " << c.area.height);
        Texture texture;
        ErrCapture capture;
        EXPECT_FALSE(texture.loadFromImage(image, c.area));
        EXPECT_EQ(capture.text().rfind(c.line, 0), 0u) << capture.text();
        EXPECT_EQ(TextureInternals::glName(texture), 0u);
    }
}

TEST_F(TextureTest, LoadFromFileReportsAMissingFile)
{
    Texture texture;
    ErrCapture capture;
    EXPECT_FALSE(texture.loadFromFile("no-such-picture.png"));
    EXPECT_EQ(capture.text(),
              "Failed to load image \"no-such-picture.png\". Reason: Unable to open file\n");
    EXPECT_EQ(TextureInternals::glName(texture), 0u);
}

TEST_F(TextureTest, LoadFromFileUploadsTheFileOrItsArea)
{
    const std::string path = "texture-file-test.png";
    ASSERT_TRUE(fixtures::writeFile(path, fixtures::encodePng(12, 9, texturetest::pattern(12, 9))));
    Texture whole;
    Texture part;
    EXPECT_TRUE(whole.loadFromFile(path));
    EXPECT_TRUE(part.loadFromFile(path, IntRect(4, 3, 5, 100)));
    std::remove(path.c_str());

    EXPECT_EQ(readTexels(whole), texturetest::pattern(12, 9));
    EXPECT_EQ(part.getSize(), Vector2u(5, 6));
    EXPECT_EQ(readTexels(part), texturetest::cut(texturetest::pattern(12, 9), 12, 4, 3, 5, 6));
}

TEST_F(TextureTest, UpdateReplacesARectangle)
{
    Texture texture;
    ASSERT_TRUE(texture.loadFromImage(texturetest::patternImage(6, 4)));
    const Bytes patch(2 * 3 * 4, 7);
    texture.update(patch.data(), 2, 3, 4, 1);

    Bytes expected = texturetest::pattern(6, 4);
    for (int row = 1; row < 4; ++row)
        for (int column = 4; column < 6; ++column)
            for (int channel = 0; channel < 4; ++channel)
                expected[static_cast<std::size_t>((row * 6 + column) * 4 + channel)] = 7;
    EXPECT_EQ(readTexels(texture), expected);
}

TEST_F(TextureTest, UpdateFromNothingChangesNothing)
{
    Texture texture;
    ASSERT_TRUE(texture.create(4, 4));
    const std::uint64_t revision = TextureInternals::revision(texture);

    ErrCapture capture;
    texture.update(kx::Image());
    texture.update(nullptr, 4, 4, 0, 0);
    EXPECT_EQ(capture.text(), "Trying to access the pixels of an empty image\n");
    EXPECT_EQ(TextureInternals::revision(texture), revision);

    Texture empty;
    const std::uint64_t emptyRevision = TextureInternals::revision(empty);
    const Bytes pixels(16, 1);
    empty.update(pixels.data(), 2, 2, 0, 0);
    EXPECT_EQ(TextureInternals::revision(empty), emptyRevision);
    EXPECT_EQ(TextureInternals::glName(empty), 0u);
}

TEST_F(TextureTest, RevisionsAreNeverShared)
{
    Texture first;
    Texture second;
    std::uint64_t highest =
        std::max(TextureInternals::revision(first), TextureInternals::revision(second));
    EXPECT_NE(TextureInternals::revision(first), TextureInternals::revision(second));

    const Bytes pixels(4 * 4 * 4, 200);
    auto renewed = [&](const Texture& texture)
    {
        const std::uint64_t revision = TextureInternals::revision(texture);
        const bool larger = revision > highest;
        highest = revision;
        return larger;
    };
    ASSERT_TRUE(first.create(4, 4));
    EXPECT_TRUE(renewed(first));
    ASSERT_TRUE(second.create(4, 4));
    EXPECT_TRUE(renewed(second));
    first.update(pixels.data(), 4, 4, 0, 0);
    EXPECT_TRUE(renewed(first));
    second.update(pixels.data(), 2, 2, 1, 1);
    EXPECT_TRUE(renewed(second));
    ASSERT_TRUE(first.loadFromImage(texturetest::patternImage(4, 4), IntRect(1, 1, 2, 2)));
    EXPECT_TRUE(renewed(first));
    EXPECT_NE(TextureInternals::revision(first), TextureInternals::revision(second));
}

TEST_F(TextureTest, RevisionsAreUniqueAcrossThreads)
{
    constexpr int threadCount = 4;
    constexpr int texturesPerThread = 25;
    std::vector<std::vector<std::uint64_t>> revisions(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back(
            [&revisions, t]
            {
                for (int i = 0; i < texturesPerThread; ++i)
                {
                    Texture texture;
                    revisions[static_cast<std::size_t>(t)].push_back(
                        TextureInternals::revision(texture));
                    if (texture.create(2, 2))
                        revisions[static_cast<std::size_t>(t)].push_back(
                            TextureInternals::revision(texture));
                }
            });
    for (std::thread& thread : threads)
        thread.join();

    std::set<std::uint64_t> all;
    for (const std::vector<std::uint64_t>& each : revisions)
    {
        EXPECT_EQ(each.size(), 2u * texturesPerThread);
        EXPECT_TRUE(std::is_sorted(each.begin(), each.end()));
        all.insert(each.begin(), each.end());
    }
    EXPECT_EQ(all.size(), 2u * threadCount * texturesPerThread);
}

TEST_F(TextureTest, OperationsLeaveTheBindingAsTheyFoundIt)
{
    Texture bound;
    ASSERT_TRUE(bound.create(2, 2));
    Texture::bind(&bound);
    const GLint name = static_cast<GLint>(TextureInternals::glName(bound));

    Texture texture;
    const kx::Image image = texturetest::patternImage(8, 8);
    ASSERT_TRUE(texture.create(4, 4));
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), name);
    texture.update(image);
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), name);
    ASSERT_TRUE(texture.loadFromImage(image));
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), name);
    ASSERT_TRUE(texture.loadFromImage(image, IntRect(2, 2, 3, 3)));
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), name);
}

TEST_F(TextureTest, FlagsChooseWrapAndFilter)
{
    struct Case
    {
        bool smooth;
        bool repeated;
        GLint filter;
        GLint wrap;
    };
    const GLint clamp = kx::priv::glext::SGIS_texture_edge_clamp != 0 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    const Case cases[] = {
        {false, false, GL_NEAREST, clamp},
        {true, false, GL_LINEAR, clamp},
        {false, true, GL_NEAREST, GL_REPEAT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "smooth " << c.smooth << ", repeated " << c.repeated);
        Texture texture;
        TextureInternals::setSmooth(texture, c.smooth);
        TextureInternals::setRepeated(texture, c.repeated);
        ASSERT_TRUE(texture.create(4, 4));
        Texture::bind(&texture);
        const GLenum parameters[] = {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER,
                                     GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
        GLint values[4] = {};
        for (int i = 0; i < 4; ++i)
            glGetTexParameteriv(GL_TEXTURE_2D, parameters[i], &values[i]);
        EXPECT_EQ(values[0], c.filter);
        EXPECT_EQ(values[1], c.filter);
        EXPECT_EQ(values[2], c.wrap);
        EXPECT_EQ(values[3], c.wrap);
    }
}

TEST_F(TextureTest, DestructionDeletesTheName)
{
    GLuint name = 0;
    {
        Texture texture;
        ASSERT_TRUE(texture.create(2, 2));
        name = TextureInternals::glName(texture);
        EXPECT_EQ(glIsTexture(name), GL_TRUE);
    }
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

TEST_F(TextureTest, BindingNullResetsTheTextureMatrixInEitherUnit)
{
    const Texture::CoordinateUnits units[] = {Texture::Fraction, Texture::Pixel};
    for (Texture::CoordinateUnits unit : units)
    {
        SCOPED_TRACE(unit);
        texturetest::disturbTextureMatrix();
        Texture::bind(nullptr, unit);
        EXPECT_EQ(textureMatrix(), identityMatrix());
        EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), 0);
        EXPECT_EQ(integerState(GL_MATRIX_MODE), GL_MODELVIEW);
    }
}

TEST_F(TextureTest, BindingBuildsTheMatrixForTheUnits)
{
    Texture texture;
    ASSERT_TRUE(texture.create(300, 400));
    const Vector2u storage = TextureInternals::storageSize(texture);
    const float sx = 1.f / static_cast<float>(storage.x);
    const float sy = 1.f / static_cast<float>(storage.y);
    const float offset = 400.f / static_cast<float>(storage.y);

    struct Case
    {
        Texture::CoordinateUnits units;
        bool flipped;
        std::array<GLfloat, 16> expected;
    };
    const Case cases[] = {
        {Texture::Pixel, false, {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {Texture::Pixel, true, {sx, 0, 0, 0, 0, -sy, 0, 0, 0, 0, 1, 0, 0, offset, 0, 1}},
        {Texture::Fraction, true, {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, offset, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "units " << c.units << ", flipped " << c.flipped);
        TextureInternals::setFlipped(texture, c.flipped);
        texturetest::disturbTextureMatrix();
        Texture::bind(&texture, c.units);
        EXPECT_EQ(textureMatrix(), c.expected);
        EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D),
                  static_cast<GLint>(TextureInternals::glName(texture)));
        EXPECT_EQ(integerState(GL_MATRIX_MODE), GL_MODELVIEW);
    }
}

TEST_F(TextureTest, BindingWithFractionsLeavesTheMatrixAlone)
{
    Texture texture;
    ASSERT_TRUE(texture.create(30, 40));
    texturetest::disturbTextureMatrix();
    const std::array<GLfloat, 16> before = textureMatrix();
    Texture::bind(&texture, Texture::Fraction);
    EXPECT_EQ(textureMatrix(), before);
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D),
              static_cast<GLint>(TextureInternals::glName(texture)));
}
