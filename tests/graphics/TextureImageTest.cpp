// Textures and images meeting over the real driver: read-back into an image,
// updates from an image at an offset, loading from memory, and the smoothing
// and repeating switches as OpenGL holds them.
#include "ImageFixtures.hpp"
#include "TextureInternals.hpp"
#include "TextureTestSupport.hpp"
#include "glext/GlExtensions.hpp"

#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using kx::Image;
using kx::Texture;
using kx::Vector2u;
using kx::priv::TextureInternals;
using texturetest::Bytes;
using texturetest::ErrCapture;
using texturetest::integerState;

namespace
{

class TextureImageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { keeper = std::make_unique<Texture>(); }
    static void TearDownTestSuite() { keeper.reset(); }
    void SetUp() override { Texture::getMaximumSize(); }

    static std::unique_ptr<Texture> keeper;
};

std::unique_ptr<Texture> TextureImageTest::keeper;

Bytes pixelsOf(const Image& image)
{
    ErrCapture quiet;
    const std::uint8_t* data = image.getPixelData();
    if (data == nullptr)
        return {};
    return Bytes(data, data + std::size_t{image.getSize().x} * image.getSize().y * 4);
}

Image imageOf(int width, int height, const Bytes& rgba)
{
    Image image;
    EXPECT_TRUE(image.create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                             rgba.data()));
    return image;
}

// The texture's filter and wrap parameters, read from OpenGL.
struct Parameters
{
    GLint magFilter, minFilter, wrapS, wrapT;
};

Parameters parametersOf(const Texture& texture)
{
    GLint previous = integerState(GL_TEXTURE_BINDING_2D);
    glBindTexture(GL_TEXTURE_2D, TextureInternals::glName(texture));
    Parameters p{};
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &p.magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &p.minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &p.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &p.wrapT);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return p;
}

GLint clampMode()
{
    return kx::priv::glext::SGIS_texture_edge_clamp != 0 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
}

} // namespace

TEST_F(TextureImageTest, ImageToTextureToImageKeepsEveryPixel)
{
    // Odd sizes: without non-power-of-two support the storage is padded.
    const Bytes rgba = texturetest::pattern(13, 7);
    Texture texture;
    ASSERT_TRUE(texture.loadFromImage(imageOf(13, 7, rgba)));
    const Image copy = texture.copyToImage();
    EXPECT_EQ(copy.getSize(), Vector2u(13, 7));
    EXPECT_EQ(pixelsOf(copy), rgba);
}

TEST_F(TextureImageTest, CopyOfAnEmptyTextureIsAnEmptyImage)
{
    const Texture texture;
    ErrCapture capture;
    const Image copy = texture.copyToImage();
    EXPECT_EQ(copy.getSize(), Vector2u(0, 0));
    EXPECT_EQ(capture.text(), "");
}

TEST_F(TextureImageTest, FlippedContentsComeBackTopRowFirst)
{
    // Rows stored bottom-up, as a copy of a framebuffer holds them.
    const Bytes rgba = texturetest::pattern(4, 3);
    Bytes bottomUp(rgba.size());
    for (std::size_t i = 0; i < bottomUp.size(); ++i)
        bottomUp[i] = rgba[(2 - i / 16) * 16 + i % 16];
    Texture texture;
    ASSERT_TRUE(texture.create(4, 3));
    texture.update(bottomUp.data(), 4, 3, 0, 0);
    TextureInternals::setFlipped(texture, true);
    EXPECT_EQ(pixelsOf(texture.copyToImage()), rgba);
}

TEST_F(TextureImageTest, UpdateFromAnImageAtAnOffset)
{
    Texture texture;
    ASSERT_TRUE(texture.create(6, 5));
    texture.update(imageOf(6, 5, Bytes(6 * 5 * 4, 0)));
    const std::uint64_t before = TextureInternals::revision(texture);
    const Bytes patch = texturetest::pattern(3, 2);
    texture.update(imageOf(3, 2, patch), 2, 3);
    EXPECT_GT(TextureInternals::revision(texture), before);

    Bytes expected(6 * 5 * 4, 0);
    for (int row = 0; row < 2; ++row)
        for (int byte = 0; byte < 12; ++byte)
            expected[static_cast<std::size_t>(((row + 3) * 6 + 2) * 4 + byte)] =
                patch[static_cast<std::size_t>(row * 12 + byte)];
    EXPECT_EQ(pixelsOf(texture.copyToImage()), expected);
}

TEST_F(TextureImageTest, ImagesThatDoNotFitUploadNothing)
{
    Texture texture;
    ASSERT_TRUE(texture.create(6, 5));
    texture.update(imageOf(6, 5, Bytes(6 * 5 * 4, 9)));
    const std::uint64_t revision = TextureInternals::revision(texture);
    struct Case
    {
        std::uint32_t width, height, x, y;
    };
    const Case cases[] = {{3, 2, 4, 0}, {3, 2, 0, 4}, {7, 1, 0, 0}, {1, 1, 0xFFFFFFFFu, 0}};
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 " at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        SCOPED_TRACE(what);
        ErrCapture capture;
        texture.update(imageOf(static_cast<int>(c.width), static_cast<int>(c.height),
                               Bytes(std::size_t{c.width} * c.height * 4, 1)),
                       c.x, c.y);
        EXPECT_EQ(capture.text(), "Cannot update the texture of 6x5 with the image of " + what +
                                      ": it does not fit\n");
    }
    // An empty image says why instead.
    ErrCapture capture;
    texture.update(Image(), 1, 1);
    EXPECT_EQ(capture.text(), "Trying to access the pixels of an empty image\n");
    EXPECT_EQ(TextureInternals::revision(texture), revision);
    EXPECT_EQ(pixelsOf(texture.copyToImage()), Bytes(6 * 5 * 4, 9));

    // On a texture without storage there is nothing to update, silently.
    Texture empty;
    ErrCapture quiet;
    empty.update(imageOf(3, 2, Bytes(3 * 2 * 4, 1)), 0, 0);
    EXPECT_EQ(quiet.text(), "");
}

TEST_F(TextureImageTest, SmoothAndRepeatedReachOpenGlAndSurviveRecreation)
{
    Texture texture;
    EXPECT_FALSE(texture.isSmooth());
    EXPECT_FALSE(texture.isRepeated());
    // Switched before the texture exists: applied by create.
    texture.setSmooth(true);
    ASSERT_TRUE(texture.create(4, 4));
    Parameters p = parametersOf(texture);
    EXPECT_EQ(p.magFilter, GL_LINEAR);
    EXPECT_EQ(p.minFilter, GL_LINEAR);
    EXPECT_EQ(p.wrapS, clampMode());

    // Switched on a texture that exists: applied at once, binding untouched.
    Texture other;
    ASSERT_TRUE(other.create(2, 2));
    Texture::bind(&other);
    const std::uint64_t revision = TextureInternals::revision(texture);
    texture.setRepeated(true);
    texture.setSmooth(false);
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D),
              static_cast<GLint>(TextureInternals::glName(other)));
    EXPECT_EQ(TextureInternals::revision(texture), revision);
    p = parametersOf(texture);
    EXPECT_EQ(p.magFilter, GL_NEAREST);
    EXPECT_EQ(p.minFilter, GL_NEAREST);
    EXPECT_EQ(p.wrapS, GL_REPEAT);
    EXPECT_EQ(p.wrapT, GL_REPEAT);

    ASSERT_TRUE(texture.create(8, 8));
    EXPECT_TRUE(texture.isRepeated());
    EXPECT_EQ(parametersOf(texture).wrapT, GL_REPEAT);
    texture.setRepeated(false);
    EXPECT_EQ(parametersOf(texture).wrapT, clampMode());
}

TEST_F(TextureImageTest, LoadFromMemoryUploadsThePictureOrItsArea)
{
    const Bytes png = fixtures::encodePng(12, 9, texturetest::pattern(12, 9));
    Texture whole;
    ASSERT_TRUE(whole.loadFromMemory(png.data(), png.size()));
    EXPECT_EQ(whole.getSize(), Vector2u(12, 9));
    EXPECT_EQ(texturetest::readTexels(whole), texturetest::pattern(12, 9));

    Texture part;
    ASSERT_TRUE(part.loadFromMemory(png.data(), png.size(), kx::IntRect(4, 3, 5, 6)));
    EXPECT_EQ(part.getSize(), Vector2u(5, 6));
    EXPECT_EQ(texturetest::readTexels(part),
              texturetest::cut(texturetest::pattern(12, 9), 12, 4, 3, 5, 6));
}

// A picture wider than any texture still loads, so that a part of it can be.
TEST_F(TextureImageTest, APartOfAStripWiderThanAnyTextureLoads)
{
    const Bytes strip = texturetest::pattern(20000, 4);
    const Bytes png = fixtures::encodePng(20000, 4, strip);
    Texture part;
    ASSERT_TRUE(part.loadFromMemory(png.data(), png.size(), kx::IntRect(19990, 1, 10, 3)));
    EXPECT_EQ(part.getSize(), Vector2u(10, 3));
    EXPECT_EQ(texturetest::readTexels(part), texturetest::cut(strip, 20000, 19990, 1, 10, 3));
}

TEST_F(TextureImageTest, LoadFromMemoryRefusesWhatIsNoPicture)
{
    Texture texture;
    ASSERT_TRUE(texture.create(3, 3));
    const std::uint64_t revision = TextureInternals::revision(texture);
    const Bytes png = fixtures::encodePng(4, 4, texturetest::pattern(4, 4));
    const Bytes cutShort(png.begin(), png.begin() + 20);
    const Bytes noise(64, 0x5A);
    struct Case
    {
        const void* data;
        std::size_t size;
    };
    const Case cases[] = {{nullptr, 10},
                          {png.data(), 0},
                          {cutShort.data(), cutShort.size()},
                          {noise.data(), noise.size()}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        ErrCapture capture;
        EXPECT_FALSE(texture.loadFromMemory(c.data, c.size));
        const std::string text = capture.text();
        EXPECT_EQ(text.rfind("Failed to load image from memory. Reason: ", 0), 0u) << text;
        EXPECT_EQ(texturetest::countLines(text, text.substr(0, text.size() - 1)), 1u) << text;
    }
    EXPECT_EQ(texture.getSize(), Vector2u(3, 3));
    EXPECT_EQ(TextureInternals::revision(texture), revision);
}
