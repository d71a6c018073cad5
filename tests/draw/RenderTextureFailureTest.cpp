// Render textures over the stand-in's failure injection: every failing call
// of the creation gives false and one line naming it, and a draw into a
// render texture whose context cannot be made current (text included, whose
// glyphs are made in another context) says so instead of drawing nothing in
// silence.
#include "DrawTestSupport.hpp"

#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RectangleShape.hpp>
#include <kelmo/graphics/RenderTexture.hpp>
#include <kelmo/graphics/Text.hpp>

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <string>

namespace
{

using testsupport::ErrCapture;

enum class Layer
{
    Gl,
    Wgl
};

struct FailingCall
{
    Layer layer;
    const char* name;
    int times;
    std::string lines;
};

class RenderTextureFailure : public ::testing::Test
{
protected:
    void TearDown() override { standin::resetGlDriver(); }
};

TEST_F(RenderTextureFailure, EveryFailingCallOfTheCreationGivesFalseAndOneLine)
{
    const FailingCall cases[] = {
        {Layer::Gl, "glGenFramebuffersEXT", 1,
         "Failed to create render texture, OpenGL gave no framebuffer name: GL_OUT_OF_MEMORY"},
        {Layer::Gl, "glBindFramebufferEXT", 1,
         "Failed to create render texture, OpenGL refused the framebuffer: GL_OUT_OF_MEMORY"},
        {Layer::Gl, "glFramebufferTexture2DEXT", 1,
         "Failed to create render texture, OpenGL refused the framebuffer: GL_OUT_OF_MEMORY"},
        {Layer::Gl, "glCheckFramebufferStatusEXT", 1,
         "Failed to create render texture, the framebuffer is incomplete (status 0x0)"},
        {Layer::Gl, "glTexImage2D", 1,
         "Failed to create texture, OpenGL could not make its storage (24x16): GL_OUT_OF_MEMORY"},
        // The first activation is the new context's own set-up, which says
        // so itself and goes on; the second the render texture's.
        {Layer::Wgl, "wglMakeCurrent", 2,
         "Failed to activate a new OpenGL context\n"
         "Failed to create render texture, its OpenGL context could not be activated"},
    };
    {
        // The largest texture and the extensions are read before the cases.
        kx::RenderTexture first;
        ASSERT_TRUE(first.create(8, 8));
    }
    for (const FailingCall& c : cases)
    {
        SCOPED_TRACE(c.name);
        kx::RenderTexture target;
        ErrCapture err;
        if (c.layer == Layer::Gl)
            standin::failGlCall(c.name, GL_OUT_OF_MEMORY, 0, c.times);
        else
            standin::failWglCall(c.name, ERROR_INVALID_HANDLE, 0, c.times);
        EXPECT_FALSE(target.create(24, 16));
        standin::resetGlDriver();
        EXPECT_EQ(err.text(), c.lines + "\n");
        // A failed creation leaves the target usable for the next one.
        err.clear();
        ASSERT_TRUE(target.create(24, 16));
        target.clear(kx::Color::Red);
        target.display();
        EXPECT_EQ(target.getTexture().copyToImage().getPixel(3, 3), kx::Color::Red);
        EXPECT_EQ(err.text(), "");
    }
}

// A render texture made again that fails keeps what it had: its size, view,
// texture and drawing.
TEST_F(RenderTextureFailure, AFailedRecreationLeavesTheRenderTextureAsItWas)
{
    kx::RenderTexture target;
    ASSERT_TRUE(target.create(16, 8));
    target.clear(kx::Color::Green);
    target.display();
    const GLenum failures[] = {GL_OUT_OF_MEMORY, GL_INVALID_OPERATION};
    for (const char* call : {"glGenFramebuffersEXT", "glFramebufferTexture2DEXT"})
        for (const GLenum error : failures)
        {
            SCOPED_TRACE(call);
            ErrCapture err;
            standin::failGlCall(call, error, 0, 1);
            EXPECT_FALSE(target.create(40, 30));
            standin::resetGlDriver();
            EXPECT_EQ(target.getSize(), kx::Vector2u(16, 8));
            EXPECT_EQ(target.getTexture().getSize(), kx::Vector2u(16, 8));
            EXPECT_EQ(target.getView().getSize(), kx::Vector2f(16, 8));
            const kx::Image kept = target.getTexture().copyToImage();
            ASSERT_EQ(kept.getSize(), kx::Vector2u(16, 8));
            EXPECT_EQ(kept.getPixel(15, 7), kx::Color::Green);
            target.clear(kx::Color::Red);
            target.display();
            EXPECT_EQ(target.getTexture().copyToImage().getPixel(15, 7), kx::Color::Red);
            target.clear(kx::Color::Green);
            target.display();
        }
}

// Made again, the texture keeps the switches set on it.
TEST_F(RenderTextureFailure, ARecreatedTextureKeepsItsSmoothingAndRepeating)
{
    kx::RenderTexture target;
    ASSERT_TRUE(target.create(16, 8));
    target.setSmooth(true);
    target.setRepeated(true);
    ASSERT_TRUE(target.create(32, 8));
    EXPECT_TRUE(target.getTexture().isSmooth());
    EXPECT_TRUE(target.getTexture().isRepeated());
}

TEST_F(RenderTextureFailure, DrawsThatCannotActivateTheContextSaySoOnceEach)
{
    kx::Font font;
    ASSERT_TRUE(font.loadFromFile(drawtest::fontPath()));
    kx::RenderTexture target;
    ASSERT_TRUE(target.create(64, 32));
    target.clear(kx::Color::Blue);
    target.draw(kx::RectangleShape(kx::Vector2f(4, 4)));
    // Another context is current, as after a glyph atlas was made in the
    // thread's own: each draw must switch back to the render texture's.
    kx::RenderTexture other;
    ASSERT_TRUE(other.create(8, 8));
    other.clear();
    const kx::Text text("Hi", font, 20);
    standin::failWglCall("wglMakeCurrent", ERROR_INVALID_HANDLE);
    ErrCapture err;
    target.draw(text);
    target.draw(kx::RectangleShape(kx::Vector2f(4, 4)));
    target.display();
    standin::resetGlDriver();
    const std::string line = "Failed to activate the render texture's context\n";
    EXPECT_EQ(err.text(), line + line + line);
}

} // namespace

// The line names the error the driver gave, whatever it was, and says so
// when it gave none.
TEST_F(RenderTextureFailure, TheLineNamesTheErrorTheDriverGave)
{
    const struct
    {
        GLenum error;
        const char* name;
    } cases[] = {
        {GL_NO_ERROR, "no error reported"},
        {GL_INVALID_ENUM, "GL_INVALID_ENUM"},
        {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
        {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
        {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
        {0x0506, "an unknown OpenGL error"}, // GL_INVALID_FRAMEBUFFER_OPERATION
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        kx::RenderTexture target;
        ErrCapture err;
        standin::failGlCall("glGenFramebuffersEXT", c.error, 0, 1);
        EXPECT_FALSE(target.create(8, 8));
        standin::resetGlDriver();
        EXPECT_EQ(err.text(), std::string("Failed to create render texture, OpenGL gave no "
                                          "framebuffer name: ") +
                                  c.name + "\n");
    }
}

// Errors left over from earlier calls, several of them, are not taken for
// the failure of a new texture's calls.
TEST_F(RenderTextureFailure, StaleErrorsAreNotTakenForANewTexturesFailure)
{
    kx::Texture first;
    ASSERT_TRUE(first.create(4, 4));
    for (const GLenum error : {GL_INVALID_ENUM, GL_INVALID_VALUE, GL_INVALID_OPERATION})
        standin::raiseGlError(error);
    ErrCapture err;
    kx::Texture second;
    EXPECT_TRUE(second.create(4, 4));
    EXPECT_EQ(err.text(), "");
}
