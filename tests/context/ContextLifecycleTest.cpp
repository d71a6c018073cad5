// Shared, internal and standalone contexts over the real driver.
#include "ContextTestSupport.hpp"
#include "GlContext.hpp"
#include "win32/WglExtensions.hpp"

#include <kelmo/window/StandaloneContext.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>

#include <thread>

using contexttest::NativeWindow;
using contexttest::Resource;
using contexttest::TestWindowImpl;
using kx::ContextSettings;
using kx::priv::GlContext;

namespace
{
std::unique_ptr<GlContext> windowContext(const NativeWindow& window,
                                         const ContextSettings& settings = ContextSettings())
{
    return GlContext::createForWindow(settings, TestWindowImpl(window.handle()), 32);
}

// A 2 by 2 texture with known texels, made in the current context.
GLuint makeTexture()
{
    const unsigned char texels[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                      0,   0, 255, 255, 255, 255, 255, 255};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glFinish();
    return name;
}

bool textureHasKnownTexels(GLuint name)
{
    if (glIsTexture(name) != GL_TRUE)
        return false;
    unsigned char texels[16] = {};
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return texels[0] == 255 && texels[1] == 0 && texels[5] == 255 && texels[10] == 255 &&
           texels[15] == 255 && glGetError() == GL_NO_ERROR;
}
} // namespace

TEST(ContextLifecycle, ThreadThatNeverAsksHasNoInternalContext)
{
    Resource resource;
    bool hasContext = true;
    std::thread([&] { hasContext = GlContext::hasThreadContext(); }).join();
    EXPECT_FALSE(hasContext);
}

// A resource made on a thread without a context makes one current there, so
// that the resource can make its OpenGL objects at once.
TEST(ContextLifecycle, ANewResourceFindsAContextCurrentOnItsThread)
{
    Resource resource;
    HGLRC current = nullptr;
    std::thread(
        [&]
        {
            Resource another;
            current = wglGetCurrentContext();
        })
        .join();
    EXPECT_NE(current, nullptr);
}

// A window context made on a thread that has none current: the thread's
// internal context is made first, so that a context is active while the new
// one is set up.
TEST(ContextLifecycle, AWindowContextOnANewThreadComesAfterTheThreadsOwn)
{
    Resource resource;
    NativeWindow window;
    bool hadInternal = false;
    bool hasInternal = false;
    std::thread(
        [&]
        {
            hadInternal = GlContext::hasThreadContext();
            auto context = windowContext(window);
            hasInternal = GlContext::hasThreadContext();
        })
        .join();
    EXPECT_FALSE(hadInternal);
    EXPECT_TRUE(hasInternal);
}

TEST(ContextLifecycle, FirstResourceLeavesTheInternalContextCurrent)
{
    {
        Resource resource;
        ASSERT_TRUE(GlContext::hasThreadContext());
        const HGLRC internal = wglGetCurrentContext();
        ASSERT_NE(internal, nullptr);
        // Already current: nothing to do.
        EXPECT_TRUE(GlContext::threadContext()->activate(true));
        EXPECT_EQ(wglGetCurrentContext(), internal);
    }
    // The last resource took every context with it.
    EXPECT_FALSE(GlContext::hasThreadContext());
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST(ContextLifecycle, FirstContextLoadsTheExtensionsTheDriverOffers)
{
    Resource resource;
    const kx::priv::WglExtensionStatuses& statuses = kx::priv::wglExtensions;
    EXPECT_EQ(statuses.swapControl, 1);
    EXPECT_EQ(statuses.multisample, 1);
    EXPECT_EQ(statuses.pixelFormat, 1);
    EXPECT_EQ(statuses.createContext, 1);
    EXPECT_EQ(statuses.createContextProfile, 1);
}

TEST(ContextLifecycle, LastResourceTearsDownAndTheNextOneRebuilds)
{
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        Resource resource;
        ASSERT_TRUE(GlContext::hasThreadContext());
        ASSERT_NE(wglGetCurrentContext(), nullptr);
        const GLuint texture = makeTexture();
        EXPECT_TRUE(textureHasKnownTexels(texture));
        glDeleteTextures(1, &texture);
    }
    EXPECT_FALSE(GlContext::hasThreadContext());
}

TEST(ContextLifecycle, StandaloneContextHandsOverToTheInternalContext)
{
    Resource resource;
    NativeWindow window;
    const HGLRC internal = wglGetCurrentContext();
    auto context = windowContext(window);
    ASSERT_TRUE(context->activate(true));
    const HGLRC windowHandle = wglGetCurrentContext();
    ASSERT_NE(windowHandle, internal);
    {
        kx::StandaloneContext standalone;
        const HGLRC own = wglGetCurrentContext();
        EXPECT_NE(own, nullptr);
        EXPECT_NE(own, internal);
        EXPECT_NE(own, windowHandle);
    }
    // Not the window's context that was current before.
    EXPECT_EQ(wglGetCurrentContext(), internal);
}

TEST(ContextLifecycle, DeactivationSwitchesToTheInternalContextOnlyWhenCurrent)
{
    Resource resource;
    NativeWindow window;
    const HGLRC internal = wglGetCurrentContext();
    auto context = windowContext(window);
    // Creation left the window's context current; put the internal one back.
    ASSERT_TRUE(GlContext::threadContext()->activate(true));

    // Not current on this thread: nothing changes.
    ASSERT_EQ(wglGetCurrentContext(), internal);
    EXPECT_TRUE(context->activate(false));
    EXPECT_EQ(wglGetCurrentContext(), internal);

    ASSERT_TRUE(context->activate(true));
    ASSERT_NE(wglGetCurrentContext(), internal);
    EXPECT_TRUE(context->activate(false));
    EXPECT_EQ(wglGetCurrentContext(), internal);
}

TEST(ContextLifecycle, DestroyingTheCurrentContextLeavesTheInternalOneCurrent)
{
    Resource resource;
    NativeWindow window;
    const HGLRC internal = wglGetCurrentContext();
    auto context = windowContext(window);
    ASSERT_TRUE(context->activate(true));
    context.reset();
    EXPECT_EQ(wglGetCurrentContext(), internal);
    // The window outlives its context.
    EXPECT_NE(IsWindow(window.handle()), FALSE);
}

TEST(ContextLifecycle, ObjectsAreSharedBetweenContexts)
{
    Resource resource;
    NativeWindow window;
    GLuint texture = 0;
    auto context = windowContext(window);
    {
        kx::StandaloneContext maker;
        texture = makeTexture();
        kx::StandaloneContext other;
        EXPECT_TRUE(textureHasKnownTexels(texture));
    }
    ASSERT_TRUE(context->activate(true));
    EXPECT_TRUE(textureHasKnownTexels(texture));
    GlContext::threadContext()->activate(true);
    EXPECT_TRUE(textureHasKnownTexels(texture));
    glDeleteTextures(1, &texture);
}

TEST(ContextLifecycle, EntryPointsComeFromTheDriverOrTheModule)
{
    Resource resource;
    // OpenGL 1.1 functions are exports of the module; later ones come from
    // the driver.
    EXPECT_EQ(
        reinterpret_cast<void*>(kx::StandaloneContext::getEntryPoint("glGetString")),
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("opengl32.dll"), "glGetString")));
    EXPECT_NE(kx::StandaloneContext::getEntryPoint("glActiveTextureARB"), nullptr);
    EXPECT_NE(kx::StandaloneContext::getEntryPoint("wglGetExtensionsStringARB"), nullptr);
    EXPECT_EQ(kx::StandaloneContext::getEntryPoint("glNoSuchFunctionAnywhere"), nullptr);
}

TEST(ContextLifecycle, WindowWithoutNativeHandleGetsNoContext)
{
    Resource resource;
    const HGLRC internal = wglGetCurrentContext();
    contexttest::ErrCapture capture;
    // Not the whole screen's device context instead.
    auto context = GlContext::createForWindow(ContextSettings(), TestWindowImpl(nullptr), 32);
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(context->activate(true));
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(wglGetCurrentContext(), internal);
}

TEST(ContextLifecycle, DeactivatingCreatesTheInternalContextWhenTheThreadHasNone)
{
    Resource resource;
    bool hadNone = false;
    bool hasOneAfter = false;
    bool switched = false;
    std::thread(
        [&]
        {
            auto own = GlContext::createHidden();
            const HGLRC ownHandle = wglGetCurrentContext();
            hadNone = !GlContext::hasThreadContext();
            EXPECT_TRUE(own->activate(false));
            hasOneAfter = GlContext::hasThreadContext();
            switched = wglGetCurrentContext() != nullptr && wglGetCurrentContext() != ownHandle;
        })
        .join();
    EXPECT_TRUE(hadNone);
    EXPECT_TRUE(hasOneAfter);
    EXPECT_TRUE(switched);
}
