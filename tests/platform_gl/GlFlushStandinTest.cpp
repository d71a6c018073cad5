// The stand-in's model of commands not flushed yet: a texture changed in a
// context on one thread and bound in another context before the first has
// flushed is written down; any flush, implicit or not, settles it.
#include "GlTestWindow.hpp"

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{

struct FlushCase
{
    const char* name;
    void (*afterChange)(HDC dc); // on the changing thread, its context current
    bool written;
};

const FlushCase flushCases[] = {
    {"nothing", [](HDC) {}, true},
    {"glFlush", [](HDC) { glFlush(); }, false},
    {"glFinish", [](HDC) { glFinish(); }, false},
    {"SwapBuffers", [](HDC dc) { SwapBuffers(dc); }, false},
    {"made not current", [](HDC) { wglMakeCurrent(nullptr, nullptr); }, false},
};

class GlFlushModel : public ::testing::TestWithParam<FlushCase>
{
};

// The changing thread stays alive, its context current, until the texture
// was bound in the other context: a thread that ends releases its context,
// which flushes it.
std::vector<std::string> usesOfATextureChangedOnAnotherThread(void (*afterChange)(HDC))
{
    GlTestWindow window;
    EXPECT_NE(window.setFormat(), 0);
    const HGLRC changer = wglCreateContext(window.dc);
    const HGLRC user = wglCreateContext(window.dc);
    EXPECT_TRUE(wglShareLists(changer, user));
    standin::modelUnflushedCommands(true);

    std::mutex mutex;
    std::condition_variable changed;
    bool changeDone = false, useDone = false;
    GLuint texture = 0;
    std::thread changing(
        [&]
        {
            wglMakeCurrent(window.dc, changer);
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            const std::uint32_t texel = 0xFF00FF00u;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &texel);
            afterChange(window.dc);
            std::unique_lock<std::mutex> lock(mutex);
            changeDone = true;
            changed.notify_all();
            changed.wait(lock, [&] { return useDone; });
        });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return changeDone; });
    }
    EXPECT_TRUE(wglMakeCurrent(window.dc, user));
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<std::string> uses = standin::unflushedUses();
    wglMakeCurrent(nullptr, nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex);
        useDone = true;
    }
    changed.notify_all();
    changing.join();
    standin::modelUnflushedCommands(false);
    wglDeleteContext(changer);
    wglDeleteContext(user);
    return uses;
}

} // namespace

TEST_P(GlFlushModel, AChangeSeenFromAnotherContextBeforeAFlushIsWrittenDown)
{
    standin::resetGlDriver();
    const std::vector<std::string> uses =
        usesOfATextureChangedOnAnotherThread(GetParam().afterChange);
    EXPECT_EQ(uses.size(), GetParam().written ? 1u : 0u);
    for (const std::string& use : uses)
        EXPECT_NE(use.find("texture 1 used in"), std::string::npos) << use;
    standin::resetGlDriver();
}

INSTANTIATE_TEST_SUITE_P(Flushes, GlFlushModel, ::testing::ValuesIn(flushCases),
                         [](const auto& info)
                         {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });
