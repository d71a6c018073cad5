// A driver without framebuffer objects or shaders and with a 256-texel
// largest texture. Extension statuses and the largest size are read once per
// process, so this runs in a process of its own with the driver's answers set
// before the first context.
#include "DrawTestSupport.hpp"

#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RenderTexture.hpp>
#include <kelmo/graphics/Shader.hpp>

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class SmallDriver : public ::testing::Environment
{
public:
    void SetUp() override
    {
        standin::setGlExtensions({"GL_ARB_multitexture", "GL_EXT_blend_func_separate",
                                  "GL_EXT_blend_minmax", "GL_EXT_blend_subtract",
                                  "GL_ARB_texture_non_power_of_two", "GL_SGIS_texture_edge_clamp"});
        standin::setGlInteger(GL_MAX_TEXTURE_SIZE, 256);
    }
};

const ::testing::Environment* const smallDriver =
    ::testing::AddGlobalTestEnvironment(new SmallDriver);

} // namespace

TEST(SmallDriver, RenderTextureIsRefusedWithoutFramebufferObjects)
{
    kx::RenderTexture target;
    drawtest::ErrCapture capture;
    EXPECT_FALSE(target.create(16, 16));
    EXPECT_EQ(capture.text(), "Failed to create render texture, your system doesn't support "
                              "framebuffer objects\n");
    EXPECT_FALSE(target.setActive(true));
    EXPECT_EQ(target.getSize(), kx::Vector2u(0, 0));
}

TEST(SmallDriver, ShaderIsRefusedWithoutShaderSupport)
{
    ASSERT_FALSE(kx::Shader::isAvailable());
    kx::Shader shader;
    drawtest::ErrCapture capture;
    EXPECT_FALSE(
        shader.loadFromMemory("void main() { gl_FragColor = vec4(1.0); }", kx::Shader::Fragment));
    EXPECT_EQ(capture.text(), "Failed to create a shader: your system doesn't support shaders "
                              "(you should test Shader::isAvailable() before trying to use the "
                              "Shader class)\n");
    capture.clear();
    shader.setUniform("anything", 1.f); // no program: nothing to set, nothing to say
    EXPECT_EQ(capture.text(), "");
}

TEST(SmallDriver, FullAtlasRefusesNewGlyphsWithOneLineAndKeepsTheOthers)
{
    kx::Font font;
    ASSERT_TRUE(font.loadFromFile(drawtest::fontPath()));
    constexpr std::uint32_t size = 90; // about 9 glyphs fill 256 by 256 texels
    drawtest::ErrCapture capture;
    const kx::Glyph& first = font.getGlyph(U'A', size);
    ASSERT_NE(first.textureRect, kx::IntRect());
    char32_t refused = 0;
    for (char32_t codePoint = U'B'; codePoint <= U'Z' && refused == 0; ++codePoint)
        if (font.getGlyph(codePoint, size).textureRect == kx::IntRect())
            refused = codePoint;
    ASSERT_NE(refused, 0u) << "the atlas never filled";
    EXPECT_EQ(capture.text(), "Failed to add a new character to the font: the maximum texture "
                              "size has been reached\n");
    EXPECT_EQ(font.getTexture(size).getSize(), kx::Vector2u(256, 256));
    EXPECT_EQ(font.getGlyph(refused, size).bounds, kx::FloatRect()) << "drawn as nothing";
    EXPECT_GT(font.getGlyph(refused, size).advance, 0.f) << "but still moves the pen";
    EXPECT_EQ(font.getGlyph(U'A', size).textureRect, first.textureRect);
}

namespace
{

std::vector<kx::Color> texelsOf(const kx::Image& atlas, const kx::IntRect& rect)
{
    std::vector<kx::Color> texels;
    for (int y = rect.top; y < rect.top + rect.height; ++y)
        for (int x = rect.left; x < rect.left + rect.width; ++x)
            texels.push_back(atlas.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    return texels;
}

} // namespace

// Glyphs short and tall, placed while the atlas grows taller and then wider:
// each keeps its own texels, one empty texel apart from any other, and the
// texels no glyph covers are white without coverage, so that the atlas tints
// like any texture.
TEST(SmallDriver, GlyphsKeepTheirOwnTexelsWhileTheAtlasGrowsTallerAndWider)
{
    kx::Font font;
    ASSERT_TRUE(font.loadFromFile(drawtest::fontPath()));
    constexpr std::uint32_t size = 44;
    const std::u32string characters = U".l,M-gW_'Q|A~jb=^Xo:T;yH`kR*p#d+f/%e!&Z?";
    struct Placed
    {
        kx::IntRect rect;
        std::vector<kx::Color> texels;
    };
    std::vector<Placed> placed;
    int placedSinceWider = -1;
    for (std::size_t i = 0; i < characters.size() && placedSinceWider < 4; ++i)
    {
        const kx::Vector2u before = font.getTexture(size).getSize();
        const kx::IntRect rect = font.getGlyph(characters[i], size).textureRect;
        ASSERT_NE(rect, kx::IntRect()) << static_cast<char>(characters[i]);
        if (placedSinceWider >= 0 || font.getTexture(size).getSize().x > before.x)
            ++placedSinceWider;
        placed.push_back({rect, texelsOf(font.getTexture(size).copyToImage(), rect)});
    }
    ASSERT_GE(placedSinceWider, 0) << "the atlas never grew wider";

    const kx::Image atlas = font.getTexture(size).copyToImage();
    for (std::size_t i = 0; i < placed.size(); ++i)
    {
        SCOPED_TRACE(static_cast<char>(characters[i]));
        EXPECT_EQ(texelsOf(atlas, placed[i].rect), placed[i].texels);
        const kx::IntRect& r = placed[i].rect;
        const kx::IntRect padded(r.left - 1, r.top - 1, r.width + 2, r.height + 2);
        for (std::size_t j = 0; j < placed.size(); ++j)
            EXPECT_TRUE(j == i || !padded.intersects(placed[j].rect))
                << "overlaps " << static_cast<char>(characters[j]);
    }
    const kx::Vector2u atlasSize = atlas.getSize();
    EXPECT_EQ(atlas.getPixel(0, 0), kx::Color(255, 255, 255, 0));
    EXPECT_EQ(atlas.getPixel(atlasSize.x - 1, atlasSize.y - 1), kx::Color(255, 255, 255, 0));
}
