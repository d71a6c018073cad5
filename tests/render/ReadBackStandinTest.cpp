// Read-backs through the stand-in's failure injection: a texture copied to an
// image and a window's capture either hold the real pixels or come back
// empty with one line, never zeros or another texture's texels presented as
// the picture, and the buffer the driver writes is sized from what is bound.
#include "RenderTestSupport.hpp"

#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

namespace
{

struct FailingCall
{
    const char* name;
    int skip;
    GLenum error;
    const char* line; // what the failure writes
};

class ReadBack : public ::testing::Test
{
protected:
    void TearDown() override { standin::resetGlDriver(); }

    rendertest::NativeView view;
    kx::RenderWindow window{view.handle()};
};

const char* const copyPrefix = "Failed to copy the texture to an image, ";

TEST_F(ReadBack, AFailingCallOfATextureCopyGivesAnEmptyImageAndOneLine)
{
    const FailingCall cases[] = {
        {"glBindTexture", 0, GL_INVALID_OPERATION,
         "the texture could not be bound: GL_INVALID_OPERATION"},
        // The binding guard's query comes first, the check's second.
        {"glGetIntegerv", 1, GL_INVALID_ENUM, "the texture could not be bound: GL_INVALID_ENUM"},
        {"glGetTexLevelParameteriv", 0, GL_INVALID_ENUM,
         "OpenGL reports a storage of 0x32 instead of 64x32"},
        {"glGetTexLevelParameteriv", 1, GL_INVALID_ENUM,
         "OpenGL reports a storage of 64x0 instead of 64x32"},
        {"glGetTexImage", 0, GL_OUT_OF_MEMORY, "OpenGL refused the read-back: GL_OUT_OF_MEMORY"},
    };
    const std::unique_ptr<kx::Texture> texture = rendertest::makePictureTexture();
    ASSERT_TRUE(window.setActive(true));
    for (const FailingCall& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(c.skip));
        standin::failGlCall(c.name, c.error, c.skip, 1);
        rendertest::ErrCapture err;
        const kx::Image image = texture->copyToImage();
        standin::resetGlDriver();
        EXPECT_EQ(image.getSize(), kx::Vector2u(0, 0));
        EXPECT_EQ(err.text(), std::string(copyPrefix) + c.line + "\n");
        // Nothing stays broken: the next copy holds the picture.
        const kx::Image again = texture->copyToImage();
        ASSERT_EQ(again.getSize(), kx::Vector2u(64, 32));
        EXPECT_EQ(again.getPixel(2, 2), kx::Color::Blue);
        EXPECT_EQ(again.getPixel(60, 30), kx::Color::Green);
    }
}

// The driver writes the storage of whatever texture is bound: with the bind
// refused, a larger one bound before (a font's atlas, say) must not be
// written into a buffer sized for this one.
TEST_F(ReadBack, ALargerTextureLeftBoundIsNeverReadIntoTheBuffer)
{
    kx::Texture atlas;
    ASSERT_TRUE(atlas.create(128, 128));
    kx::Texture small;
    ASSERT_TRUE(small.create(80, 60));
    ASSERT_TRUE(window.setActive(true));
    kx::Texture::bind(&atlas);
    standin::failGlCall("glBindTexture", GL_INVALID_OPERATION, 0, 1);
    rendertest::ErrCapture err;
    const kx::Image image = small.copyToImage();
    EXPECT_EQ(image.getSize(), kx::Vector2u(0, 0));
    EXPECT_EQ(err.text(),
              std::string(copyPrefix) + "the texture could not be bound: GL_INVALID_OPERATION\n");
}

// Another program's pack state left in the context does not widen the rows
// the driver writes; it is put back afterwards.
TEST_F(ReadBack, PackStateLeftByOtherCodeIsSetAsideForTheReadBack)
{
    const std::unique_ptr<kx::Texture> texture = rendertest::makePictureTexture();
    window.clear(kx::Color::Red);
    ASSERT_TRUE(window.setActive(true));
    glPixelStorei(GL_PACK_ROW_LENGTH, 500);
    glPixelStorei(GL_PACK_SKIP_ROWS, 7);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    const kx::Image copy = texture->copyToImage();
    ASSERT_EQ(copy.getSize(), kx::Vector2u(64, 32));
    EXPECT_EQ(copy.getPixel(2, 2), kx::Color::Blue);
    EXPECT_EQ(copy.getPixel(63, 31), kx::Color::Green);
    const kx::Image shot = window.capture();
    ASSERT_EQ(shot.getSize(), kx::Vector2u(300, 400));
    EXPECT_EQ(shot.getPixel(299, 399), kx::Color::Red);
    ASSERT_TRUE(window.setActive(true));
    GLint rowLength = 0;
    GLint skipRows = 0;
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(rowLength, 500);
    EXPECT_EQ(skipRows, 7);
    EXPECT_EQ(alignment, 8);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

TEST_F(ReadBack, AFailingCallOfACaptureGivesAnEmptyImageAndOneLine)
{
    const FailingCall cases[] = {
        {"glReadPixels", 0, GL_OUT_OF_MEMORY, "OpenGL refused the read-back: GL_OUT_OF_MEMORY"},
        {"glReadPixels", 0, GL_INVALID_OPERATION,
         "OpenGL refused the read-back: GL_INVALID_OPERATION"},
    };
    window.clear(kx::Color::Red);
    for (const FailingCall& c : cases)
    {
        SCOPED_TRACE(c.line);
        standin::failGlCall(c.name, c.error, c.skip, 1);
        rendertest::ErrCapture err;
        const kx::Image shot = window.capture();
        standin::resetGlDriver();
        EXPECT_EQ(shot.getSize(), kx::Vector2u(0, 0));
        EXPECT_EQ(err.text(), std::string("Failed to capture the window, ") + c.line + "\n");
        const kx::Image again = window.capture();
        ASSERT_EQ(again.getSize(), kx::Vector2u(300, 400));
        EXPECT_EQ(again.getPixel(10, 10), kx::Color::Red);
    }
}

TEST_F(ReadBack, AFailingReadOfTheWindowLeavesTheTextureAsItWas)
{
    window.clear(kx::Color::Red);
    kx::Texture copy;
    kx::Image blank;
    ASSERT_TRUE(blank.create(300, 400, kx::Color::Magenta));
    ASSERT_TRUE(copy.loadFromImage(blank));
    standin::failGlCall("glReadPixels", GL_OUT_OF_MEMORY, 0, 1);
    rendertest::ErrCapture err;
    copy.update(window, 0, 0);
    EXPECT_EQ(err.text(), "Failed to update the texture from the window, OpenGL refused the "
                          "read-back: GL_OUT_OF_MEMORY\n");
    EXPECT_EQ(copy.copyToImage().getPixel(150, 200), kx::Color::Magenta);
}

// Bindings of other OpenGL code that would take the read-back elsewhere: a
// framebuffer object would be read instead of the window, a pixel pack
// buffer written instead of the image.
TEST_F(ReadBack, ForeignBindingsAreNotReadFromOrInto)
{
    struct Case
    {
        GLenum binding;
        bool window;
        const char* line;
    };
    const Case cases[] = {
        {0x8CA6, true, // GL_FRAMEBUFFER_BINDING_EXT
         "Failed to capture the window, a framebuffer object is bound in the window's context"},
        {0x88ED, true, // GL_PIXEL_PACK_BUFFER_BINDING
         "Failed to capture the window, a pixel pack buffer is bound in the context"},
        {0x88ED, false,
         "Failed to copy the texture to an image, a pixel pack buffer is bound in the context"},
    };
    const std::unique_ptr<kx::Texture> texture = rendertest::makePictureTexture();
    window.clear(kx::Color::Red);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(window.setActive(true));
        standin::setGlInteger(c.binding, 5);
        rendertest::ErrCapture err;
        const kx::Image image = c.window ? window.capture() : texture->copyToImage();
        standin::resetGlDriver();
        EXPECT_EQ(image.getSize(), kx::Vector2u(0, 0));
        EXPECT_EQ(err.text(), std::string(c.line) + "\n");
    }
}

} // namespace
