// The first contexts of a process when the shared context cannot be made
// current: the extensions cannot be fetched without a current context, so
// they are loaded later, by the first context made while one is current. Its
// own process, so that nothing came before.
#include "ContextTestSupport.hpp"
#include "win32/WglExtensions.hpp"

#include <kelmo/window/StandaloneContext.hpp>

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using contexttest::Resource;

TEST(FirstContexts, ExtensionsWaitForACurrentContext)
{
    // Only the shared context's activation fails.
    standin::failWglCall("wglMakeCurrent", ERROR_INVALID_HANDLE, 0, 1);
    Resource resource;
    EXPECT_EQ(kx::priv::wglExtensions.createContext, 0);

    standin::recordGlCalls(true);
    kx::StandaloneContext context;
    std::vector<std::string> names;
    for (const standin::GlCall& call : standin::recordedGlCalls())
        names.push_back(call.name);
    standin::recordGlCalls(false);
    EXPECT_EQ(std::count(names.begin(), names.end(), "wglGetExtensionsStringARB"), 1);
    EXPECT_EQ(kx::priv::wglExtensions.createContext, 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "wglCreateContextAttribsARB"), 1);
}
