// The OpenGL calls that matter for fonts, text and shaders, through the
// stand-in's recording driver: glyph atlases upload each glyph once and grow
// only when a new glyph does not fit, a text drawn again uploads nothing, a
// uniform's location is asked once and the program current before is put
// back.
#include "DrawTestSupport.hpp"
#include "TextureInternals.hpp"
#include "glext/GlExtensions.hpp"

#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RenderTexture.hpp>
#include <kelmo/graphics/Shader.hpp>
#include <kelmo/graphics/Text.hpp>

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct Uploads
{
    std::size_t storage = 0; // glTexImage2D: new or grown storage
    std::size_t texels = 0;  // glTexSubImage2D
};

// The texture uploads the action makes.
Uploads uploadsOf(const std::function<void()>& action)
{
    standin::clearRecordedGlCalls();
    standin::recordGlCalls(true);
    action();
    standin::recordGlCalls(false);
    Uploads uploads{standin::recordedGlCallCount("glTexImage2D"),
                    standin::recordedGlCallCount("glTexSubImage2D")};
    standin::clearRecordedGlCalls();
    return uploads;
}

std::vector<std::string> callsOf(const std::function<void()>& action, const std::string& prefix)
{
    standin::clearRecordedGlCalls();
    standin::recordGlCalls(true);
    action();
    standin::recordGlCalls(false);
    std::vector<std::string> calls = standin::recordedGlCallTexts(prefix);
    standin::clearRecordedGlCalls();
    return calls;
}

class DrawDriver : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(font.loadFromFile(drawtest::fontPath())); }
    void TearDown() override { standin::resetGlDriver(); }

    kx::Font font;
};

} // namespace

TEST_F(DrawDriver, AtlasUploadsEachNewGlyphOnceAndGrowsOnlyWhenItDoesNotFit)
{
    constexpr std::uint32_t size = 48;
    // The first glyph of a size makes its atlas, cleared, then uploads itself.
    const Uploads first = uploadsOf([&] { font.getGlyph(U'A', size); });
    EXPECT_EQ(first.storage, 1u);
    EXPECT_EQ(first.texels, 2u);
    EXPECT_EQ(uploadsOf([&] { font.getGlyph(U'A', size); }).texels, 0u) << "known glyph";

    int growths = 0;
    for (char32_t codePoint = U'B'; codePoint < U'B' + 150; ++codePoint)
    {
        const kx::Vector2u before = font.getTexture(size).getSize();
        const Uploads uploads = uploadsOf([&] { font.getGlyph(codePoint, size); });
        const kx::Vector2u after = font.getTexture(size).getSize();
        const bool grew = after != before;
        SCOPED_TRACE(static_cast<std::uint32_t>(codePoint));
        if (font.getGlyph(codePoint, size).textureRect == kx::IntRect())
        {
            EXPECT_EQ(uploads.storage, 0u) << "a blank takes no texels";
            continue;
        }
        // Growing re-creates the storage and uploads the kept texels, then the glyph.
        EXPECT_EQ(uploads.storage, grew ? 1u : 0u);
        EXPECT_EQ(uploads.texels, grew ? 2u : 1u);
        if (grew)
        {
            ++growths;
            EXPECT_TRUE(after.y == before.y * 2 || after.x == before.x * 2);
        }
    }
    EXPECT_GE(growths, 1) << "150 glyphs of 48 pixels fit no 128 by 128 atlas";

    // Glyphs placed before the growth are still where they were.
    const kx::Glyph& a = font.getGlyph(U'A', size);
    EXPECT_EQ(uploadsOf([&] { font.getGlyph(U'A', size); }).texels, 0u);
    EXPECT_EQ(a.textureRect.left, 1) << "the first glyph sits inside the padding";
    EXPECT_EQ(a.textureRect.top, 1);
}

TEST_F(DrawDriver, TextDrawnAgainUploadsNothing)
{
    kx::RenderTexture target;
    ASSERT_TRUE(target.create(64, 64));
    kx::Text text(kx::String("Hello"), font, 16);
    target.draw(text);
    EXPECT_EQ(uploadsOf([&] { target.draw(text); }).texels, 0u);
    text.setFillColor(kx::Color(0, 255, 0, 255));
    EXPECT_EQ(uploadsOf([&] { target.draw(text); }).texels, 0u) << "a colour is no glyph";
    // One new glyph: one upload.
    text.setString(kx::String("Hellow"));
    const Uploads grown = uploadsOf([&] { target.draw(text); });
    EXPECT_EQ(grown.texels, 1u);
    EXPECT_EQ(grown.storage, 0u);
}

TEST_F(DrawDriver, UniformLocationsAreAskedOnceAndTheCurrentProgramIsKept)
{
    ASSERT_TRUE(kx::Shader::isAvailable());
    kx::Shader shader;
    ASSERT_TRUE(shader.loadFromMemory("uniform float level;\n"
                                      "void main() { gl_FragColor = vec4(level); }\n",
                                      kx::Shader::Fragment));
    const std::string program = std::to_string(shader.getNativeHandle());
    const std::vector<std::string> calls = callsOf(
        [&]
        {
            shader.setUniform("level", 0.25f);
            shader.setUniform("level", 0.5f);
        },
        "gl");
    const std::vector<std::string> expected = {
        "glGetUniformLocationARB(" + program + ", \"level\")",
        "glGetHandleARB(35648)",
        "glUseProgramObjectARB(" + program + ")",
        "glUniform1fARB(0, 0.25)",
        "glUseProgramObjectARB(0)",
        "glGetHandleARB(35648)",
        "glUseProgramObjectARB(" + program + ")",
        "glUniform1fARB(0, 0.5)",
        "glUseProgramObjectARB(0)",
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(DrawDriver, RenderTextureDisplayFlipsAndRenewsItsTextureWithoutUploads)
{
    kx::RenderTexture target;
    ASSERT_TRUE(target.create(16, 16));
    using kx::priv::TextureInternals;
    EXPECT_FALSE(TextureInternals::flipped(target.getTexture()));
    const std::uint64_t revision = TextureInternals::revision(target.getTexture());
    const Uploads uploads = uploadsOf(
        [&]
        {
            target.clear();
            target.display();
        });
    EXPECT_EQ(uploads.storage + uploads.texels, 0u);
    EXPECT_TRUE(TextureInternals::flipped(target.getTexture()));
    EXPECT_GT(TextureInternals::revision(target.getTexture()), revision);
}

TEST_F(DrawDriver, TextureUniformsStopAtTheDriversUnitsAndBindInLocationOrder)
{
    // Three units: unit 0 for the drawn texture, two for the shader's own.
    // Read once per process, on the first texture uniform.
    standin::setGlInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB, 3);
    kx::Shader shader;
    ASSERT_TRUE(shader.loadFromMemory("uniform sampler2D a;\n"
                                      "uniform sampler2D b;\n"
                                      "uniform sampler2D c;\n"
                                      "void main()\n"
                                      "{\n"
                                      "    gl_FragColor = texture2D(a, vec2(0.0)) +\n"
                                      "                   texture2D(b, vec2(0.0)) +\n"
                                      "                   texture2D(c, vec2(0.0));\n"
                                      "}\n",
                                      kx::Shader::Fragment));
    kx::Texture first;
    kx::Texture second;
    ASSERT_TRUE(first.create(2, 2));
    ASSERT_TRUE(second.create(2, 2));
    drawtest::ErrCapture capture;
    shader.setUniform("a", first);
    shader.setUniform("b", second);
    shader.setUniform("c", first);
    EXPECT_EQ(capture.text(), "Impossible to use texture \"c\" for shader: all available texture "
                              "units are used\n");
    capture.clear();
    shader.setUniform("a", second); // a known uniform takes no new unit
    EXPECT_EQ(capture.text(), "");

    standin::executeGlCommands(false);
    const std::vector<std::string> calls =
        callsOf([&] { kx::Shader::bind(&shader); }, "glActiveTextureARB");
    EXPECT_EQ(calls,
              std::vector<std::string>({"glActiveTextureARB(33985)", "glActiveTextureARB(33986)",
                                        "glActiveTextureARB(33984)"}));
}

// The contexts that deleted a framebuffer object during the action.
std::vector<HGLRC> framebufferDeletionsOf(const std::function<void()>& action)
{
    standin::clearRecordedGlCalls();
    standin::recordGlCalls(true);
    action();
    standin::recordGlCalls(false);
    std::vector<HGLRC> contexts;
    for (const standin::GlCall& call : standin::recordedGlCalls())
        if (call.name == "glDeleteFramebuffersEXT")
            contexts.push_back(call.context);
    standin::clearRecordedGlCalls();
    return contexts;
}

HGLRC contextOf(kx::RenderTexture& target)
{
    EXPECT_TRUE(target.setActive(true));
    return wglGetCurrentContext();
}

// Deleting a context frees its framebuffer objects on most drivers but not
// on all (Mesa shares them in the share group): each is deleted in its own
// context before the context goes.
TEST_F(DrawDriver, RenderTextureCreatedAgainDeletesItsFirstFramebufferAndTakesTheNewSize)
{
    auto owned = std::make_unique<kx::RenderTexture>();
    kx::RenderTexture& target = *owned;
    ASSERT_TRUE(target.create(16, 16));
    EXPECT_EQ(standin::liveFramebufferObjects(), 1);
    const HGLRC first = contextOf(target);
    EXPECT_EQ(framebufferDeletionsOf([&] { ASSERT_TRUE(target.create(32, 8)); }),
              std::vector<HGLRC>{first});
    EXPECT_EQ(standin::liveFramebufferObjects(), 1);
    EXPECT_EQ(target.getSize(), kx::Vector2u(32, 8));
    target.clear(kx::Color(0, 255, 0, 255));
    target.display();
    const kx::Image image = target.getTexture().copyToImage();
    ASSERT_EQ(image.getSize(), kx::Vector2u(32, 8));
    EXPECT_EQ(image.getPixel(31, 7), kx::Color(0, 255, 0, 255));

    const HGLRC second = contextOf(target);
    kx::RenderTexture other; // current when the first goes
    ASSERT_TRUE(other.create(4, 4));
    ASSERT_TRUE(other.setActive(true));
    EXPECT_EQ(framebufferDeletionsOf([&] { owned.reset(); }), std::vector<HGLRC>{second});
    EXPECT_EQ(standin::liveFramebufferObjects(), 1) << "the other's";
}

TEST_F(DrawDriver, IncompleteFramebufferFailsWithOneLineAndIsDeleted)
{
    constexpr GLenum unsupported = 0x8CDD; // GL_FRAMEBUFFER_UNSUPPORTED_EXT
    standin::setGlFramebufferStatus(unsupported);
    drawtest::ErrCapture capture;
    kx::RenderTexture target;
    EXPECT_EQ(framebufferDeletionsOf([&] { EXPECT_FALSE(target.create(16, 16)); }).size(), 1u);
    const std::string text = capture.text();
    EXPECT_NE(text.find("incomplete"), std::string::npos) << text;
    EXPECT_NE(text.find("8cdd"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(standin::liveFramebufferObjects(), 0);
    EXPECT_FALSE(target.setActive(true));
}

TEST_F(DrawDriver, ShaderLoadedAgainAsksItsUniformsOfTheNewProgram)
{
    ASSERT_TRUE(kx::Shader::isAvailable());
    kx::Shader shader;
    ASSERT_TRUE(shader.loadFromMemory("uniform float level;\n"
                                      "void main() { gl_FragColor = vec4(level); }\n",
                                      kx::Shader::Fragment));
    shader.setUniform("level", 0.25f);
    ASSERT_TRUE(shader.loadFromMemory("uniform vec4 first;\nuniform float level;\n"
                                      "void main() { gl_FragColor = first * level; }\n",
                                      kx::Shader::Fragment));
    const std::string program = std::to_string(shader.getNativeHandle());
    const std::vector<std::string> calls =
        callsOf([&] { shader.setUniform("level", 0.5f); }, "glGetUniformLocation");
    EXPECT_EQ(calls,
              std::vector<std::string>{"glGetUniformLocationARB(" + program + ", \"level\")"});
}

TEST_F(DrawDriver, RenderTextureActivationReportsTheDriversRefusal)
{
    kx::RenderTexture target, other;
    ASSERT_TRUE(target.create(4, 4));
    ASSERT_TRUE(other.create(4, 4));
    ASSERT_TRUE(other.setActive(true));
    drawtest::ErrCapture capture;
    standin::failWglCall("wglMakeCurrent", ERROR_INVALID_HANDLE);
    EXPECT_FALSE(target.setActive(true));
    standin::resetGlDriver();
    EXPECT_TRUE(target.setActive(true));
}
