// Context management through the stand-in's recording driver: which calls
// are made, and what happens when the driver answers otherwise or fails.
#include "ContextTestSupport.hpp"
#include "GlContext.hpp"
#include "win32/WglContext.hpp"
#include "win32/WglExtensions.hpp"

#include <kelmo/window/StandaloneContext.hpp>

#include <standin/gl_control.hpp>
#include <standin/window_control.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using contexttest::ErrCapture;
using contexttest::FixedContext;
using contexttest::NativeWindow;
using contexttest::Resource;
using contexttest::TestWindowImpl;
using kx::ContextSettings;
using kx::priv::GlContext;
using kx::priv::WglContext;

namespace
{
// Numbers of four integer queries: FinishSetupReadsVersionAndProfile scripts the driver's answers
// to them, and the major version is also read back through glGetIntegerv in the default request
// test.
constexpr GLenum majorVersionQuery = 0x821B;
constexpr GLenum minorVersionQuery = 0x821C;
constexpr GLenum contextFlagsQuery = 0x821E;
constexpr GLenum profileMaskQuery = 0x9126;
// Returned by a context request filter, this makes the driver refuse the versioned creation
// attempt with that error, so the fallback goes on to its next attempt.
constexpr DWORD invalidVersion = 0x2095;

// The expected messages take their error part from the library's own conversion, so those
// comparisons do not depend on the wording the system gives a code.
std::string errorText(DWORD code)
{
    return WglContext::systemErrorText(code).toNarrow();
}

// Each test starts from the driver's defaults with the process-wide contexts
// built afresh. The extension statuses are loaded once per process; a test
// may change them and gets them back afterwards.
class DriverTest : public ::testing::Test
{
protected:
    // The local resource brings the global contexts up and down once before the first SetUp. By
    // then the statuses are loaded, so what SetUp saves, and TearDown later restores, is the
    // loaded state rather than an empty one.
    static void SetUpTestSuite() { Resource loadsTheExtensions; }

    void SetUp() override
    {
        // Runs before any resource exists: a test calls startResource itself, once it has scripted
        // whatever the global contexts are to meet.
        standin::resetGlDriver();
        savedStatuses = kx::priv::wglExtensions;
        savedFunctions = kx::priv::wglFunctions;
    }

    void TearDown() override
    {
        // Contexts held in a test's local variables are gone by now, since the test body ends
        // before TearDown. The resource follows while the test's statuses are still in force; only
        // then are driver, desktop and extension state put back.
        resource.reset();
        standin::resetGlDriver();
        // HiddenContextsAskForTheDesktopDepth sets 16 and would leave it behind if its assertion
        // ended the test early.
        standin::setDesktopDepth(32);
        kx::priv::wglExtensions = savedStatuses;
        kx::priv::wglFunctions = savedFunctions;
    }

    // Kept out of SetUp so that a test can prepare pixel formats or failures first. On an engaged
    // optional, emplace would destroy the old resource before making the new one; the tests that
    // loop reset it themselves, after their context.
    void startResource() { resource.emplace(); }

    // Makes a context on the fixture's window at 32 bits per pixel. The TestWindowImpl is a
    // temporary that ends with this call, while the native window lives as long as the fixture.
    // Windows lets a window's pixel format be set only once, so tests that need a fresh choice
    // bring a NativeWindow of their own.
    std::unique_ptr<GlContext> windowContext(const ContextSettings& requested = ContextSettings())
    {
        return GlContext::createForWindow(requested, TestWindowImpl(window.handle()), 32);
    }

    // The attribute lists of the recorded versioned creation attempts.
    static std::vector<std::string> creationAttempts()
    {
        // Each recorded call is cut down to the text from its first '{' to its last '}', braces
        // included, so the handles in front of the list play no part and the result compares
        // directly with attributeList. Recording must be on before the context is made.
        std::vector<std::string> lists;
        for (const std::string& call : standin::recordedGlCallTexts("wglCreateContextAttribsARB"))
            lists.push_back(call.substr(call.find('{'), call.rfind('}') - call.find('{') + 1));
        return lists;
    }

    // Empty until startResource and again after TearDown, so the global contexts are gone before
    // the members of the fixture are destroyed.
    std::optional<Resource> resource;
    NativeWindow window;

private:
    kx::priv::WglExtensionStatuses savedStatuses;
    kx::priv::WglExtensionFunctions savedFunctions;
};

// Builds the attribute list as the recorder prints it, in decimal and closed by a 0.
// attributeList(3, 3, 1, 1) gives "{8337, 3, 8338, 3, 37158, 1, 8340, 1, 0}", while
// attributeList(3, 3) gives "{8337, 3, 8338, 3, 0}". A negative profile mask leaves out the flags
// along with the profile, whatever flags were passed.
std::string attributeList(int major, int minor, int profileMask = -1, int flags = 0)
{
    std::ostringstream list;
    list << "{8337, " << major << ", 8338, " << minor;
    if (profileMask >= 0)
        list << ", 37158, " << profileMask << ", 8340, " << flags;
    list << ", 0}";
    return list.str();
}

// Every version from major.minor down to 1.0, as the fallback walks them.
std::vector<std::pair<int, int>> versionsDownFrom(int major, int minor)
{
    // Below minor 0 the walk goes to minor 9 of the next lower major, whether or not such a
    // version was ever released. From 3.3 this yields 3.3 to 3.0, 2.9 to 2.0 and 1.9 to 1.0, 24
    // entries in all; it stops when major reaches 0.
    std::vector<std::pair<int, int>> versions;
    while (major > 0)
    {
        versions.emplace_back(major, minor);
        if (minor > 0)
            --minor;
        else
            --major, minor = 9;
    }
    return versions;
}

std::size_t countOf(const std::string& text, const std::string& part)
{
    // The search resumes one character after each hit, so overlapping occurrences would be counted
    // as well.
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
} // namespace

TEST_F(DriverTest, FirstResourceMakesTheSharedAndOneInternalContext)
{
    // Recording starts before the resource, so that the creation of both global contexts is
    // caught.
    standin::recordGlCalls(true);
    // The live counts cover the whole process and include the fixture's own window, so only
    // differences from these baselines are compared.
    const int before = standin::liveRenderingContexts();
    const int windowsBefore = standin::liveWindows();
    startResource();
    EXPECT_EQ(standin::liveRenderingContexts() - before, 2);
    // Each on a hidden window of its own.
    EXPECT_EQ(standin::liveWindows() - windowsBefore, 2);
    // Either creation call may serve a context, hence the sum. A total of two also shows that no
    // attempt was refused on the way.
    EXPECT_EQ(standin::recordedGlCallCount("wglCreateContext") +
                  standin::recordedGlCallCount("wglCreateContextAttribsARB"),
              2u);
    // Only the internal context is current, here; the shared one nowhere.
    EXPECT_EQ(standin::currentRenderingContexts(), 1);
    EXPECT_NE(wglGetCurrentContext(), nullptr);
    EXPECT_TRUE(GlContext::hasThreadContext());

    // Taking away the last resource must give back both contexts and both hidden windows.
    resource.reset();
    EXPECT_EQ(standin::liveRenderingContexts(), before);
    EXPECT_EQ(standin::liveWindows(), windowsBefore);
}

TEST_F(DriverTest, ContextsGiveBackTheirDeviceContextsAndHiddenWindows)
{
    startResource();
    // The baselines are taken after startResource, so the windows and device contexts of the
    // shared and the internal context are already in them.
    const int windows = standin::liveWindows();
    const int deviceContexts = standin::liveDeviceContexts();
    // A hidden context owns its window as well as the device context, so both counts rise by one
    // and fall again with it.
    auto hidden = GlContext::createHidden();
    EXPECT_EQ(standin::liveWindows(), windows + 1);
    EXPECT_EQ(standin::liveDeviceContexts(), deviceContexts + 1);
    hidden.reset();
    EXPECT_EQ(standin::liveWindows(), windows);
    EXPECT_EQ(standin::liveDeviceContexts(), deviceContexts);

    // On an application window only the device context belongs to the context; the window count
    // must stay the same both while it lives and after it is gone.
    auto onWindow = windowContext();
    EXPECT_EQ(standin::liveDeviceContexts(), deviceContexts + 1);
    onWindow.reset();
    EXPECT_EQ(standin::liveDeviceContexts(), deviceContexts);
    // The window is the application's.
    EXPECT_EQ(standin::liveWindows(), windows);
    EXPECT_NE(IsWindow(window.handle()), FALSE);
}

TEST_F(DriverTest, ActivatingTheCurrentContextMakesNoPlatformCall)
{
    startResource();
    auto context = windowContext();
    // This first activation makes the thread's record name the context. Recording begins only
    // afterwards, so a call counted below would come from a repeated activation.
    ASSERT_TRUE(context->activate(true));
    standin::recordGlCalls(true);
    EXPECT_TRUE(context->activate(true));
    // Both entry points have to be satisfied with whatever context is current, instead of
    // switching to the internal one.
    GlContext::ensureActiveContext();
    kx::GlResource::ensureActiveContext();
    EXPECT_EQ(standin::recordedGlCallCount("wglMakeCurrent"), 0u);
    // Deactivating a context that is not current changes nothing either.
    auto other = windowContext();
    // Making the second context may activate contexts itself. Those calls are dropped so that the
    // count covers the deactivation alone.
    standin::clearRecordedGlCalls();
    EXPECT_TRUE(context->activate(false));
    EXPECT_EQ(standin::recordedGlCallCount("wglMakeCurrent"), 0u);
}

TEST_F(DriverTest, FailedActivationKeepsTheRecordAndReportsFalse)
{
    startResource();
    auto context = windowContext();
    // Makes the internal context current, so that activating the window's context really needs the
    // driver and can run into the failure.
    GlContext::threadContext()->activate(true);
    // The last two arguments are the number of calls let through first and the number that then
    // fail: here the very next call fails and the one after it succeeds.
    standin::failWglCall("wglMakeCurrent", ERROR_INVALID_HANDLE, 0, 1);
    // Had the record been changed in spite of the failure, the second activation would take the
    // context for current and return true without a driver call.
    EXPECT_FALSE(context->activate(true));
    // The record was left alone, so the next activation goes to the driver
    // again.
    EXPECT_TRUE(context->activate(true));
}

TEST_F(DriverTest, VersionFallbackWithTheProfileExtension)
{
    startResource();
    // Refuses every versioned request, so the whole walk down to 1.0 is seen.
    standin::setContextRequestFilter([](const standin::ContextRequest&) { return invalidVersion; });
    standin::recordGlCalls(true);
    // The settings are, in order, depth bits, stencil bits, antialiasing level, major version,
    // minor version and flags.
    auto context = windowContext({0, 0, 0, 3, 3, ContextSettings::Core});

    std::vector<std::string> expected;
    // Each version is tried twice before the next lower one: first with the requested core
    // profile, mask 1, then with the compatibility profile, mask 2. From 3.3 that makes 48
    // attempts.
    for (auto [major, minor] : versionsDownFrom(3, 3))
    {
        expected.push_back(attributeList(major, minor, 1));
        expected.push_back(attributeList(major, minor, 2));
    }
    EXPECT_EQ(creationAttempts(), expected);
    // Then the basic creation, shared separately.
    EXPECT_EQ(standin::recordedGlCallCount("wglCreateContext"), 1u);
    // A versioned creation receives the shared context as an argument, but wglCreateContext has no
    // such parameter, so the lists have to be shared in a call of their own.
    EXPECT_EQ(standin::recordedGlCallCount("wglShareLists"), 1u);
    ASSERT_TRUE(context->activate(true));
}

TEST_F(DriverTest, VersionFallbackStopsAtTheFirstGrantedVersion)
{
    startResource();
    standin::limitContextVersion(3, 1);
    standin::recordGlCalls(true);
    // The debug flag goes only with the core attempt of a version; the compatibility attempt after
    // it carries flags 0. With the driver limited to 3.1, four attempts fail and the fifth, 3.1
    // core with debug, is granted and ends the walk.
    auto context = windowContext({0, 0, 0, 3, 3, ContextSettings::Core | ContextSettings::Debug});
    EXPECT_EQ(creationAttempts(),
              (std::vector<std::string>{attributeList(3, 3, 1, 1), attributeList(3, 3, 2, 0),
                                        attributeList(3, 2, 1, 1), attributeList(3, 2, 2, 0),
                                        attributeList(3, 1, 1, 1)}));
    // Created with the shared handle: no separate sharing.
    EXPECT_EQ(standin::recordedGlCallCount("wglCreateContext"), 0u);
    EXPECT_EQ(standin::recordedGlCallCount("wglShareLists"), 0u);
}

TEST_F(DriverTest, VersionFallbackWithoutTheProfileExtension)
{
    startResource();
    // Switched off after startResource, so only the window's context is made without profiles.
    // TearDown puts the status back.
    kx::priv::wglExtensions.createContextProfile = 0;
    standin::setContextRequestFilter([](const standin::ContextRequest&) { return invalidVersion; });
    standin::recordGlCalls(true);
    ErrCapture capture;
    auto context = windowContext({0, 0, 0, 3, 3, ContextSettings::Core});

    // Without a profile to vary there is one attempt per version, and its list holds neither
    // profile nor flags.
    std::vector<std::string> expected;
    for (auto [major, minor] : versionsDownFrom(3, 3))
        expected.push_back(attributeList(major, minor));
    EXPECT_EQ(creationAttempts(), expected);
    const std::string line = "Selecting a profile during context creation is not supported,"
                             "disabling comptibility and debug\n";
    // Only the start is compared, because other output may follow the notices.
    EXPECT_EQ(capture.text().substr(0, line.size()), line);
    // The notice comes with each attempt, not once per context: 24 times for the walk from 3.3 to
    // 1.0.
    EXPECT_EQ(countOf(capture.text(), line), expected.size());
}

TEST_F(DriverTest, DefaultRequestTriesVersionOneOneFirstAndReadsTheRealVersion)
{
    startResource();
    standin::recordGlCalls(true);
    auto context = windowContext();
    ASSERT_FALSE(creationAttempts().empty());
    // Default settings ask for 1.1 without the core flag, so the first attempt already carries the
    // compatibility mask 2. Only the first one is compared; later attempts depend on what the
    // driver grants.
    EXPECT_EQ(creationAttempts().front(), attributeList(1, 1, 2, 0));
    GLint major = 0;
    // The settings have to hold the version the driver reports, which may be higher than the 1.1
    // that was asked for.
    glGetIntegerv(majorVersionQuery, &major);
    EXPECT_EQ(context->getSettings().majorVersion, static_cast<std::uint32_t>(major));
}

TEST_F(DriverTest, WithoutCreateContextOnlyTheBasicCreationIsTried)
{
    startResource();
    kx::priv::wglExtensions.createContext = 0;
    standin::recordGlCalls(true);
    auto context = windowContext({0, 0, 0, 3, 3, ContextSettings::Core});
    EXPECT_TRUE(creationAttempts().empty());
    // The texts are looked up by the beginning of the call, as the search for "wgl" in a later
    // test shows. A single hit therefore also rules out a wglCreateContextAttribsARB call.
    const std::vector<std::string> wgl = standin::recordedGlCallTexts("wglCreateContext");
    EXPECT_EQ(wgl.size(), 1u);
    EXPECT_EQ(standin::recordedGlCallCount("wglShareLists"), 1u);
    ASSERT_TRUE(context->activate(true));
    // The 1.1 of the basic creation was replaced by what the driver has.
    EXPECT_GE(context->getSettings().majorVersion, 3u);
}

TEST_F(DriverTest, FinishSetupReadsVersionAndProfile)
{
    // One scripted driver and the version and flags that the settings of a context made on it must
    // hold.
    struct Case
    {
        const char* what;
        std::function<void()> driver;
        std::uint32_t major, minor, flags;
    };
    const std::uint32_t core = ContextSettings::Core;
    const std::uint32_t debug = ContextSettings::Debug;
    // Scripts a driver that answers the integer queries. In the flags, 2 is the debug bit; in the
    // profile mask, 1 is core and 2 is compatibility.
    const auto answer = [](GLint major, GLint minor, GLint flags, GLint profile)
    {
        standin::setGlInteger(majorVersionQuery, major);
        standin::setGlInteger(minorVersionQuery, minor);
        standin::setGlInteger(contextFlagsQuery, flags);
        standin::setGlInteger(profileMaskQuery, profile);
    };
    // For an old driver the version string must begin with a digit, a dot and a digit, otherwise
    // 1.1 is kept. At 3.0 the profile answer is ignored and only the debug flag counts. At 3.1 the
    // extension list decides: without GL_ARB_compatibility the context is core. In the cases from
    // 3.2 on the profile mask decides.
    const Case cases[] = {
        {"old driver", [] { standin::emulateLegacyVersion("2.1 Mesa 22.3.6"); }, 2, 1, 0},
        {"older driver", [] { standin::emulateLegacyVersion("1.5"); }, 1, 5, 0},
        {"old driver without a version string",
         []
         {
             // The string is taken away after the legacy version is set up, which leaves the
             // driver with nothing to tell its version by.
             standin::emulateLegacyVersion("2.1");
             standin::setGlString(GL_VERSION, nullptr);
         },
         1, 1, 0},
        {"version string too short", [] { standin::emulateLegacyVersion("2"); }, 1, 1, 0},
        {"version string without its dot", [] { standin::emulateLegacyVersion("2 1"); }, 1, 1, 0},
        {"version string with a letter for a digit", [] { standin::emulateLegacyVersion("2.x"); },
         1, 1, 0},
        {"3.0 never core", [&] { answer(3, 0, 2, 1); }, 3, 0, debug},
        {"3.1 without compatibility",
         [&]
         {
             // The profile answer is 0 in the 3.1 cases, so the core flag can only come from the
             // extension list.
             answer(3, 1, 0, 0);
             standin::setGlExtensions({"GL_ARB_multitexture", "GL_ARB_vertex_buffer_object"});
         },
         3, 1, core},
        {"3.1 with compatibility",
         [&]
         {
             answer(3, 1, 0, 0);
             standin::setGlExtensions({"GL_ARB_multitexture", "GL_ARB_compatibility"});
         },
         3, 1, 0},
        {"3.1 without glGetStringi",
         [&]
         {
             // The list does name GL_ARB_compatibility, but without glGetStringi it cannot be
             // read, so the context counts as core.
             answer(3, 1, 0, 0);
             standin::setGlExtensions({"GL_ARB_compatibility"});
             standin::removeEntryPoint("glGetStringi");
         },
         3, 1, core},
        {"3.2 core profile", [&] { answer(3, 2, 0, 1); }, 3, 2, core},
        {"4.5 compatibility profile", [&] { answer(4, 5, 0, 2); }, 4, 5, 0},
        {"4.6 core debug", [&] { answer(4, 6, 2, 1); }, 4, 6, core | debug},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The global contexts are set up on the default driver; the script is applied afterwards
        // and meets only the hidden context.
        startResource();
        c.driver();
        auto context = GlContext::createHidden();
        // A reference into the context, so it must not be used after the reset below.
        const ContextSettings& obtained = context->getSettings();
        EXPECT_EQ(obtained.majorVersion, c.major);
        EXPECT_EQ(obtained.minorVersion, c.minor);
        EXPECT_EQ(obtained.contextFlags, c.flags);
        // The context goes before the resource, and the driver is reset last, so that no script
        // reaches the next case.
        context.reset();
        resource.reset();
        standin::resetGlDriver();
    }
}

TEST_F(DriverTest, SoftwareRendererWarningNeedsTheExactStrings)
{
    struct Case
    {
        const char* vendor;
        const char* renderer;
        bool warns;
    };
    const Case cases[] = {
        {"Microsoft Corporation", "GDI Generic", true},
        {"Microsoft Corporation", "GDI Generic ", false},
        {"Microsoft", "GDI Generic", false},
        {nullptr, "GDI Generic", false},
    };
    startResource();
    // One context serves all cases, because the strings are looked up when the comparison runs and
    // not when the context is made.
    auto context = windowContext();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.renderer);
        standin::setGlString(GL_VENDOR, c.vendor);
        standin::setGlString(GL_RENDERER, c.renderer);
        // A new capture for each case, so that the text of an earlier one cannot count.
        ErrCapture capture;
        // Comparing a context with its own settings rules out a warning about unmet requests;
        // whatever is printed comes from the vendor and renderer strings. A missing vendor string
        // must be taken without a warning.
        context->compareWithRequested(context->getSettings());
        EXPECT_EQ(capture.text(),
                  c.warns ? "Warning: Detected \"Microsoft Corporation GDI Generic\" OpenGL "
                            "implementation\n"
                            "The current OpenGL implementation is not hardware-accelerated\n"
                          : "");
    }
}

TEST_F(DriverTest, MultisamplingIsSwitchedOnExactlyForAntialiasedContexts)
{
    startResource();
    standin::recordGlCalls(true);
    // Level 1 is the boundary: anything above 0 gets the glEnable call, and level 0 gets no such
    // call.
    for (std::uint32_t aaLevel : {0u, 1u, 4u})
    {
        SCOPED_TRACE(aaLevel);
        standin::clearRecordedGlCalls();
        // Its platform part has no rendering context: the queries go to the
        // internal context, which is current.
        FixedContext context({0, 0, aaLevel, 1, 1, 0});
        // The set-up is called directly, so the level is exactly the one given here and not one a
        // pixel format provided.
        context.finishSetup();
        const std::vector<std::string> enabled = standin::recordedGlCallTexts("glEnable");
        EXPECT_EQ(enabled, aaLevel > 0 ? std::vector<std::string>{"glEnable(32925)"}
                                       : std::vector<std::string>{});
    }
}

// Mesa's software rasteriser leaks the buffers of a multisampled surface, which
// LeakSanitizer would report against this test.
#ifndef __SANITIZE_ADDRESS__
TEST_F(DriverTest, MultisampledFormatGivesItsSamples)
{
    standin::PixelFormatInfo plain;
    standin::PixelFormatInfo multisampled;
    // Both fields are needed: samples without sample buffers do not count as antialiasing, as a
    // case of PixelFormatCandidatesAreScored shows.
    multisampled.sampleBuffers = 1;
    multisampled.samples = 4;
    // Set before the resource starts, so the global contexts choose from the same two formats.
    standin::setPixelFormats({plain, multisampled});
    startResource();
    standin::recordGlCalls(true);
    auto context = windowContext({24, 8, 4, 1, 1, 0});
    EXPECT_EQ(context->getSettings().aaLevel, 4u);
    const std::vector<std::string> set = standin::recordedGlCallTexts("SetPixelFormat");
    ASSERT_EQ(set.size(), 1u);
    // The second argument of SetPixelFormat is the format's number, counted from 1, so 2 is the
    // multisampled one.
    EXPECT_NE(set[0].find(", 2, "), std::string::npos) << set[0];
    EXPECT_EQ(standin::recordedGlCallTexts("glEnable"),
              std::vector<std::string>{"glEnable(32925)"});
}
#endif

TEST_F(DriverTest, PixelFormatCandidatesAreScored)
{
    struct Case
    {
        const char* what;
        std::vector<standin::PixelFormatInfo> formats;
        ContextSettings requested;
        // The number of the expected format, counted from 1 in the order of the list.
        int chosen;
        std::uint32_t aaLevel;
    };
    standin::PixelFormatInfo depth16;
    depth16.depthBits = 16;
    standin::PixelFormatInfo depth32;
    depth32.depthBits = 32;
    standin::PixelFormatInfo unaccelerated;
    unaccelerated.acceleration = 0x2025;
    standin::PixelFormatInfo depth0;
    // Used with unaccelerated1024 and unaccelerated1000 to weigh missing depth bits against
    // missing acceleration. With 2000 bits asked for, this format lacks 2000 and the other 976
    // plus acceleration, and the other wins. With 1000 asked for, 1000 missing bits here weigh the
    // same as missing acceleration there, and the earlier format is kept.
    depth0.depthBits = 0;
    standin::PixelFormatInfo unaccelerated1024 = unaccelerated;
    unaccelerated1024.depthBits = 1024;
    standin::PixelFormatInfo unaccelerated1000 = unaccelerated;
    unaccelerated1000.depthBits = 1000;
    standin::PixelFormatInfo noSampleBuffers;
    // Reports samples but no sample buffers, so the antialiasing level must come out as 0 although
    // 4 was asked for.
    noSampleBuffers.samples = 4;
    standin::PixelFormatInfo noAlpha;
    // The test asks for 32 bits per pixel. Alpha is part of that sum, so a format without it falls
    // short and loses to the complete one behind it.
    noAlpha.alphaBits = 0;
    const standin::PixelFormatInfo exact;
    const Case cases[] = {
        {"equal scores: the first", {exact, exact}, {24, 8, 0, 1, 1, 0}, 1, 0},
        {"surplus beats shortfall", {depth16, depth32}, {24, 8, 0, 1, 1, 0}, 2, 0},
        {"unaccelerated loses", {unaccelerated, depth16}, {24, 8, 0, 1, 1, 0}, 2, 0},
        {"unaccelerated wins against a worse shortfall",
         {depth0, unaccelerated1024},
         {2000, 8, 0, 1, 1, 0},
         2,
         0},
        {"an equal cost goes to the earlier",
         {depth0, unaccelerated1000},
         {1000, 8, 0, 1, 1, 0},
         1,
         0},
        {"no sample buffers, no antialiasing", {noSampleBuffers}, {24, 8, 4, 1, 1, 0}, 1, 0},
        {"alpha counts towards the colour bits", {noAlpha, exact}, {24, 8, 0, 1, 1, 0}, 2, 0},
        // Every score saturates alike: the first candidate, not the
        // descriptor path asking for the low byte of 100000 depth bits.
        {"far beyond every candidate: the first",
         {depth16, depth32},
         {100000, 0, 0, 1, 1, 0},
         1,
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        standin::setPixelFormats(c.formats);
        // A new window for each case, since the format of a window can be set only once.
        NativeWindow target;
        startResource();
        // Recording starts after the resource, so the single SetPixelFormat call below is the one
        // for the target window.
        standin::recordGlCalls(true);
        auto context = GlContext::createForWindow(c.requested, TestWindowImpl(target.handle()), 32);
        const std::vector<std::string> set = standin::recordedGlCallTexts("SetPixelFormat");
        ASSERT_EQ(set.size(), 1u);
        // The separators on both sides keep the number from matching a part of a longer number.
        EXPECT_NE(set[0].find(", " + std::to_string(c.chosen) + ", "), std::string::npos) << set[0];
        EXPECT_EQ(context->getSettings().aaLevel, c.aaLevel);
        // Shows that the format came from scoring the candidates and not from the descriptor path,
        // which could have hit upon the same number.
        EXPECT_EQ(standin::recordedGlCallCount("ChoosePixelFormat"), 0u);
        context.reset();
        resource.reset();
        standin::resetGlDriver();
    }
}

// Without WGL_ARB_pixel_format the chosen descriptor tells the depth and
// stencil bits, and there is no antialiasing, whatever was asked for.
TEST_F(DriverTest, WithoutThePixelFormatExtensionTheDescriptorTellsTheBuffers)
{
    // Differs from the request in each respect: 24 depth bits, no stencil and level 4 are asked
    // for, while 16, 8 and 0 must be reported.
    standin::PixelFormatInfo format;
    format.depthBits = 16;
    format.stencilBits = 8;
    standin::setPixelFormats({format});
    NativeWindow target;
    startResource();
    // The status is cleared only after startResource, so just the context on the target window
    // takes the descriptor path.
    kx::priv::wglExtensions.pixelFormat = 0;
    auto context =
        GlContext::createForWindow({24, 0, 4, 1, 1, 0}, TestWindowImpl(target.handle()), 32);
    EXPECT_EQ(context->getSettings().depthBits, 16u);
    EXPECT_EQ(context->getSettings().stencilBits, 8u);
    EXPECT_EQ(context->getSettings().aaLevel, 0u);
    context.reset();
    kx::priv::wglExtensions.pixelFormat = 1;
}

TEST_F(DriverTest, DescriptorPathWhenTheCandidatesGiveNothing)
{
    startResource();
    standin::recordGlCalls(true);
    // First way into the descriptor path: the extension is missing, and its function must not be
    // called at all.
    kx::priv::wglExtensions.pixelFormat = 0;
    auto withoutExtension = windowContext();
    EXPECT_EQ(standin::recordedGlCallCount("ChoosePixelFormat"), 1u);
    EXPECT_EQ(standin::recordedGlCallCount("wglChoosePixelFormatARB"), 0u);
    EXPECT_TRUE(withoutExtension->activate(true));

    kx::priv::wglExtensions.pixelFormat = 1;
    // The fixture's window already has its format, so the second way needs a window without one.
    NativeWindow second;
    standin::clearRecordedGlCalls();
    // Second way: the extension is there but its query fails. The context must still come out
    // usable through ChoosePixelFormat.
    standin::failWglCall("wglChoosePixelFormatARB", ERROR_INVALID_PARAMETER);
    auto afterFailure =
        GlContext::createForWindow(ContextSettings(), TestWindowImpl(second.handle()), 32);
    EXPECT_EQ(standin::recordedGlCallCount("ChoosePixelFormat"), 1u);
    EXPECT_TRUE(afterFailure->activate(true));
}

TEST_F(DriverTest, DescriptorPathAsksForTheRequestedBits)
{
    struct Case
    {
        std::uint32_t bitsPerPixel;
        std::uint32_t depthBits;
        std::uint32_t stencilBits;
        int alphaBits;
    };
    // Alpha bits are asked for only at 32 bits per pixel. The depth and stencil bits go into the
    // descriptor as requested, including 0.
    const Case cases[] = {{32, 24, 8, 8}, {32, 0, 0, 8}, {24, 16, 0, 0}, {16, 32, 8, 0}};
    startResource();
    kx::priv::wglExtensions.pixelFormat = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bitsPerPixel << " bits, depth " << c.depthBits);
        NativeWindow target;
        ContextSettings requested;
        requested.depthBits = c.depthBits;
        requested.stencilBits = c.stencilBits;
        auto context =
            GlContext::createForWindow(requested, TestWindowImpl(target.handle()), c.bitsPerPixel);
        // The descriptor as the driver received it, so the checks concern the request and not the
        // format chosen for it.
        const PIXELFORMATDESCRIPTOR asked = standin::lastPixelFormatRequest();
        EXPECT_EQ(asked.nSize, sizeof(PIXELFORMATDESCRIPTOR));
        EXPECT_EQ(asked.dwFlags, DWORD(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER));
        EXPECT_EQ(asked.iPixelType, PFD_TYPE_RGBA);
        // The colour bits hold the full depth including alpha: 32 goes with 8 alpha bits, not 24.
        EXPECT_EQ(asked.cColorBits, c.bitsPerPixel);
        EXPECT_EQ(asked.cAlphaBits, c.alphaBits);
        EXPECT_EQ(asked.cDepthBits, c.depthBits);
        EXPECT_EQ(asked.cStencilBits, c.stencilBits);
    }
    // No depth at all (a display that reports none) means 32 bits.
    NativeWindow target;
    auto context =
        GlContext::createForWindow(ContextSettings(), TestWindowImpl(target.handle()), 0);
    EXPECT_EQ(standin::lastPixelFormatRequest().cColorBits, 32);
    EXPECT_EQ(standin::lastPixelFormatRequest().cAlphaBits, 8);
}

TEST_F(DriverTest, DescriptorPathAsksForAtMostAByteOfEachSize)
{
    startResource();
    standin::recordGlCalls(true);
    kx::priv::wglExtensions.pixelFormat = 0;
    // The descriptor's size fields are single bytes. Cut to their low byte, 100000 would become
    // 160 and 300 would become 44; the request has to stop at 255 instead.
    auto context = windowContext({100000, 300, 0, 1, 1, 0});
    const std::vector<std::string> chosen = standin::recordedGlCallTexts("ChoosePixelFormat");
    ASSERT_EQ(chosen.size(), 1u);
    // Colour, alpha, depth and stencil bits in the descriptor's text.
    EXPECT_NE(chosen[0].find("depth 255"), std::string::npos) << chosen[0];
    EXPECT_NE(chosen[0].find("stencil 255"), std::string::npos) << chosen[0];
}

TEST_F(DriverTest, FailedCandidateQueryKeepsTheBestSoFar)
{
    standin::PixelFormatInfo depth16;
    depth16.depthBits = 16;
    // The second format has the default depth bits and would suit a request for 24 better than the
    // first. Choosing the first is thus the sign that scoring ended at the failure.
    standin::setPixelFormats({depth16, standin::PixelFormatInfo()});
    startResource();
    standin::recordGlCalls(true);
    // The first candidate is scored (two queries), the second one's first
    // query fails.
    standin::failWglCall("wglGetPixelFormatAttribivARB", ERROR_INVALID_PARAMETER, 2, 1);
    ErrCapture capture;
    auto context = windowContext({24, 8, 0, 1, 1, 0});
    // Then the warning about the 16 depth bits of the format it kept.
    const std::string line =
        "Failed to retrieve pixel format information: " + errorText(ERROR_INVALID_PARAMETER) + "\n";
    // Only the start is compared, since the depth warning follows it.
    EXPECT_EQ(capture.text().substr(0, line.size()), line);
    EXPECT_EQ(context->getSettings().depthBits, 16u);
    // An empty error text would let the comparison above pass without saying anything about the
    // error.
    EXPECT_FALSE(errorText(ERROR_INVALID_PARAMETER).empty());
    const std::vector<std::string> set = standin::recordedGlCallTexts("SetPixelFormat");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_NE(set[0].find(", 1, "), std::string::npos) << set[0];
}

TEST_F(DriverTest, FailedReadBackFallsBackToTheDescriptor)
{
    startResource();
    // Candidate queries: one per format for the seven attributes and one for
    // the samples; then the read-back fails.
    const int formats = static_cast<int>(standin::pixelFormats().size());
    // Two queries are let through for each format, so with 10 formats the first 20 succeed. No
    // count of failures is given, and both queries of the read-back fail.
    standin::failWglCall("wglGetPixelFormatAttribivARB", ERROR_INVALID_PARAMETER, 2 * formats);
    ErrCapture capture;
    auto context = windowContext({24, 8, 0, 1, 1, 0});
    const std::string text = errorText(ERROR_INVALID_PARAMETER);
    // The whole output is compared: one line for each of the two failed queries. A warning about
    // unmet depth or stencil bits would show here as well.
    EXPECT_EQ(capture.text(),
              "Failed to retrieve pixel format information: " + text + "\n" +
                  "Failed to retrieve pixel format multisampling information: " + text + "\n");
    EXPECT_EQ(context->getSettings().aaLevel, 0u);
    // The depth now comes from the descriptor of the chosen format, while the antialiasing level,
    // which a descriptor does not tell, stays 0.
    EXPECT_GE(context->getSettings().depthBits, 24u);
    EXPECT_TRUE(context->activate(true));
}

TEST_F(DriverTest, CreationFailuresAreReported)
{
    // What goes wrong, what must be printed and whether the context can still be activated. The
    // output is checked at its start and its end, because the middle may be an error text of the
    // driver. An empty printedEnd means that printedStart is the entire output.
    struct Case
    {
        const char* what;
        std::function<void()> inject;
        std::string printedStart; // the error text of a refused choice is the driver's
        std::string printedEnd;
        bool usable;
    };
    const std::string invalidPixelFormat = errorText(ERROR_INVALID_PIXEL_FORMAT);
    const std::string invalidParameter = errorText(ERROR_INVALID_PARAMETER);
    const Case cases[] = {
        {"no pixel format", [] { standin::setPixelFormats({}); },
         "Failed to find a suitable pixel format for device context: ",
         "\nCannot create OpenGL context\n", false},
        {"pixel format refused",
         [] { standin::failWglCall("SetPixelFormat", ERROR_INVALID_PIXEL_FORMAT); },
         "Failed to set pixel format for device context: " + invalidPixelFormat +
             "\nCannot create OpenGL context\n",
         "", false},
        {"basic creation refused",
         []
         {
             // With versioned creation switched off the library goes straight to wglCreateContext,
             // where the failure is waiting.
             kx::priv::wglExtensions.createContext = 0;
             standin::failWglCall("wglCreateContext", ERROR_INVALID_PIXEL_FORMAT);
         },
         "Failed to create an OpenGL context for this window: " + invalidPixelFormat + "\n", "",
         false},
        {"sharing refused",
         []
         {
             // Sharing is a separate step only after the basic creation. When it fails the context
             // itself exists, so this is the one case that stays usable.
             kx::priv::wglExtensions.createContext = 0;
             standin::failWglCall("wglShareLists", ERROR_INVALID_PARAMETER);
         },
         "Failed to share the OpenGL context: " + invalidParameter + "\n", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        startResource();
        NativeWindow target;
        // Injected after the resource has started, so the failure strikes the target's context and
        // not the global ones.
        c.inject();
        ErrCapture capture;
        auto context =
            GlContext::createForWindow(ContextSettings(), TestWindowImpl(target.handle()), 32);
        // The factory hands out the object either way.
        ASSERT_NE(context, nullptr);
        const std::string printed = capture.text();
        EXPECT_EQ(printed.substr(0, c.printedStart.size()), c.printedStart);
        // Keeps start and end from overlapping in a short output, and keeps the subtraction in the
        // next line from wrapping below zero, which would make substr throw.
        ASSERT_GE(printed.size(), c.printedStart.size() + c.printedEnd.size());
        EXPECT_EQ(printed.substr(printed.size() - c.printedEnd.size()), c.printedEnd);
        if (c.printedEnd.empty())
        {
            EXPECT_EQ(printed, c.printedStart);
        }
        EXPECT_EQ(context->activate(true), c.usable);
        // The context and the resource go first, then the injected failure is cleared and the
        // status that two of the cases switched off is restored, so the next case starts from the
        // defaults.
        context.reset();
        resource.reset();
        standin::resetGlDriver();
        kx::priv::wglExtensions.createContext = 1;
    }
}

// Whatever was asked for, a context whose basic creation failed holds 1.1
// without flags: finishSetup has no context to read the real version from.
TEST_F(DriverTest, FailedBasicCreationLeavesVersionOneOne)
{
    startResource();
    NativeWindow target;
    // Leaves the basic creation as the only way to a context, so a single refused call is enough
    // to end up without one.
    kx::priv::wglExtensions.createContext = 0;
    standin::failWglCall("wglCreateContext", ERROR_INVALID_PIXEL_FORMAT);
    ErrCapture capture;
    ContextSettings requested;
    requested.majorVersion = 3;
    requested.minorVersion = 3;
    requested.contextFlags = ContextSettings::Core;
    auto context = GlContext::createForWindow(requested, TestWindowImpl(target.handle()), 32);
    EXPECT_EQ(context->getSettings().majorVersion, 1u);
    EXPECT_EQ(context->getSettings().minorVersion, 1u);
    EXPECT_EQ(context->getSettings().contextFlags, ContextSettings::Default);
    context.reset();
    standin::resetGlDriver();
    kx::priv::wglExtensions.createContext = 1;
}

// The current context is deleted and the internal one cannot be made current
// in its place: the thread has no current context, and the next one ensured
// is the internal context again.
TEST_F(DriverTest, ADeletedCurrentContextIsForgottenEvenWhenNothingTakesItsPlace)
{
    startResource();
    // After startResource the internal context is the current one, so its handle can be taken from
    // the driver for the comparison below.
    const HGLRC internal = wglGetCurrentContext();
    ASSERT_NE(internal, nullptr);
    auto context = windowContext();
    ASSERT_TRUE(context->activate(true));
    // The release on deletion and the internal context's activation fail.
    standin::failWglCall("wglMakeCurrent", ERROR_INVALID_HANDLE, 0, 2);
    context.reset();
    // If the record still named the deleted context, this would return without a driver call and
    // the internal context would not become current.
    EXPECT_TRUE(GlContext::ensureActiveContext());
    EXPECT_EQ(wglGetCurrentContext(), internal);
    // Recorded as current: ensuring again asks the driver for nothing.
    standin::recordGlCalls(true);
    EXPECT_TRUE(GlContext::ensureActiveContext());
    EXPECT_EQ(standin::recordedGlCallCount("wglMakeCurrent"), 0u);
}

// A failure of the first activation of a new context is made good: the
// thread's internal context after the global set-up, a standalone context
// once made.
TEST_F(DriverTest, ATransientActivationFailureStillLeavesTheRightContextCurrent)
{
    // The shared context's activation succeeds, the internal context's first
    // one fails.
    standin::failWglCall("wglMakeCurrent", ERROR_INVALID_HANDLE, 1, 1);
    startResource();
    standin::recordGlCalls(true);
    // True without a driver call means that the record already names the internal context, so the
    // failed activation was repeated during the set-up.
    EXPECT_TRUE(GlContext::threadContext()->activate(true));
    EXPECT_EQ(standin::recordedGlCallCount("wglMakeCurrent"), 0u) << "already current";

    const HGLRC internal = wglGetCurrentContext();
    // The next activation, the first one of the standalone context, fails. Afterwards a handle
    // that is neither null nor the internal one must be current.
    standin::failWglCall("wglMakeCurrent", ERROR_INVALID_HANDLE, 0, 1);
    kx::StandaloneContext standalone;
    EXPECT_NE(wglGetCurrentContext(), internal);
    EXPECT_NE(wglGetCurrentContext(), nullptr);
}

// Every swap failure in a row is reported once; a failure after a success is
// reported again.
TEST_F(DriverTest, SwapFailuresAreReportedOncePerRun)
{
    startResource();
    auto context = windowContext();
    ASSERT_TRUE(context->activate(true));
    ErrCapture capture;
    // The first two swaps fail and print one line between them. The third succeeds and ends the
    // run, so the failure of the fourth is printed again: two lines for three failures.
    standin::failWglCall("SwapBuffers", ERROR_INVALID_PARAMETER, 0, 2);
    context->swapBuffers();
    context->swapBuffers();
    context->swapBuffers();
    standin::failWglCall("SwapBuffers", ERROR_INVALID_PARAMETER, 0, 1);
    context->swapBuffers();
    // This message is spelled out in full, so unlike the ones built with errorText it also fixes
    // the system's wording.
    const std::string line =
        "Failed to present the frame of an OpenGL context: The parameter is incorrect.\n";
    EXPECT_EQ(capture.text(), line + line);
}

TEST_F(DriverTest, VerticalSync)
{
    startResource();
    auto context = windowContext();
    ASSERT_TRUE(context->activate(true));
    ErrCapture capture;
    // Off sets a swap interval of 0 and on sets 1, with nothing printed for a call that succeeds.
    context->setVerticalSync(false);
    EXPECT_EQ(standin::swapInterval(window.handle()), 0);
    context->setVerticalSync(true);
    EXPECT_EQ(standin::swapInterval(window.handle()), 1);
    EXPECT_EQ(capture.text(), "");

    // A refused change is reported, and the interval keeps the 1 from before.
    standin::failWglCall("wglSwapIntervalEXT", ERROR_INVALID_DATA, 0, 1);
    context->setVerticalSync(false);
    EXPECT_EQ(capture.text(), "Setting vertical sync failed\n");
    EXPECT_EQ(standin::swapInterval(window.handle()), 1);

    // Reported once per process, however many contexts ask.
    kx::priv::wglExtensions.swapControl = 0;
    auto other = windowContext();
    context->setVerticalSync(false);
    other->setVerticalSync(false);
    context->setVerticalSync(true);
    EXPECT_EQ(capture.text(),
              "Setting vertical sync failed\nSetting vertical sync not supported\n");
}

TEST_F(DriverTest, FailedLookupsFallBackToTheModuleExports)
{
    startResource();
    const auto moduleExport =
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("OpenGL32.dll"), "glClear"));
    ASSERT_NE(moduleExport, nullptr);
    // The values that wglGetProcAddress may give instead of an address: besides null, some drivers
    // answer 1, 2, 3 or -1. For each of them the export of the OpenGL module has to be returned.
    for (std::intptr_t answer : {0, 1, 2, 3, -1})
    {
        SCOPED_TRACE(answer);
        standin::setProcAddressAnswer("glClear", answer);
        EXPECT_EQ(reinterpret_cast<void*>(kx::StandaloneContext::getEntryPoint("glClear")),
                  moduleExport);
    }
    // The smallest value above the failure range is taken as an address and handed on unchanged.
    // It is only compared, never called.
    standin::setProcAddressAnswer("glClear", 4);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(kx::StandaloneContext::getEntryPoint("glClear")), 4);
}

TEST_F(DriverTest, ExtensionLoadCountsMissingEntryPoints)
{
    startResource();
    const HDC deviceContext = GetDC(window.handle());
    // A status is 0 when the extension is not in the string and 1 when it is there with all its
    // entry points; each missing entry point adds one.
    standin::setWglExtensions("WGL_ARB_pixel_format WGL_ARB_multisample");
    // Loading overwrites the process-wide statuses, which TearDown puts back.
    EXPECT_EQ(kx::priv::loadWglExtensions(deviceContext), 1);
    EXPECT_EQ(kx::priv::wglExtensions.pixelFormat, 1);
    EXPECT_EQ(kx::priv::wglExtensions.multisample, 1);
    EXPECT_EQ(kx::priv::wglExtensions.swapControl, 0);
    EXPECT_EQ(kx::priv::wglExtensions.createContext, 0);
    EXPECT_EQ(kx::priv::wglExtensions.createContextProfile, 0);

    // One entry point of the pixel format extension is gone, which makes its status 1 + 1 = 2.
    standin::removeEntryPoint("wglGetPixelFormatAttribfvARB");
    standin::setWglExtensions("WGL_ARB_pixel_format WGL_EXT_swap_control");
    // Answers of -1 and 3 count as missing just like null, so swap control loses both entry points
    // and gets 1 + 2 = 3.
    standin::setProcAddressAnswer("wglGetSwapIntervalEXT", -1);
    standin::setProcAddressAnswer("wglSwapIntervalEXT", 3);
    EXPECT_EQ(kx::priv::loadWglExtensions(deviceContext), 1);
    EXPECT_EQ(kx::priv::wglExtensions.pixelFormat, 2);
    EXPECT_EQ(kx::priv::wglExtensions.swapControl, 3);

    // Without the function that lists the extensions loading reports 0, and the statuses left by
    // the previous load must be cleared, not kept.
    standin::removeEntryPoint("wglGetExtensionsStringARB");
    EXPECT_EQ(kx::priv::loadWglExtensions(deviceContext), 0);
    EXPECT_EQ(kx::priv::wglExtensions.pixelFormat, 0);
    EXPECT_EQ(kx::priv::wglExtensions.swapControl, 0);
    ReleaseDC(window.handle(), deviceContext);
}

TEST_F(DriverTest, DestroyingTheCurrentContextReleasesItFirst)
{
    startResource();
    auto context = windowContext();
    ASSERT_TRUE(context->activate(true));
    // Taken while the context is current, because the deletion is later looked for by this handle
    // in the recorded calls.
    const HGLRC handle = wglGetCurrentContext();
    standin::recordGlCalls(true);
    context.reset();
    const std::vector<std::string> calls = standin::recordedGlCallTexts("wgl");
    // Gives the index of the first matching call, or the number of calls if there is none. A
    // missing call would thus look like a very late one, so the checks against calls.size() make
    // sure that both calls were really made.
    const auto position = [&](const std::string& call)
    { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    std::ostringstream deleted;
    deleted << "wglDeleteContext(" << static_cast<const void*>(handle) << ")";
    const auto released = position("wglMakeCurrent(null, null)");
    ASSERT_LT(released, static_cast<std::ptrdiff_t>(calls.size()));
    EXPECT_LT(released, position(deleted.str()));
    EXPECT_LT(position(deleted.str()), static_cast<std::ptrdiff_t>(calls.size()));
    // Then the internal context takes over.
    EXPECT_EQ(calls.back().substr(0, 15), "wglMakeCurrent(");
    EXPECT_NE(wglGetCurrentContext(), nullptr);
    EXPECT_NE(wglGetCurrentContext(), handle);
    EXPECT_NE(IsWindow(window.handle()), FALSE);
}

TEST_F(DriverTest, HiddenContextsAskForTheDesktopDepth)
{
    startResource();
    for (int depth : {16, 32})
    {
        SCOPED_TRACE(depth);
        // Changed after the resource has started: the depth must be read anew for each hidden
        // context.
        standin::setDesktopDepth(depth);
        standin::recordGlCalls(true);
        // Drops the calls of the previous depth, so the format found below belongs to this
        // context.
        standin::clearRecordedGlCalls();
        auto hidden = GlContext::createHidden();
        const std::vector<standin::GlCall> calls = standin::recordedGlCalls();
        int format = 0;
        // The format number follows the first comma of the arguments, and stoi stops at the next
        // one. If no such call was recorded, format stays 0 and the assertion ends the test before
        // the index is used.
        for (const standin::GlCall& call : calls)
            if (call.name == "SetPixelFormat")
                format = std::stoi(call.arguments.substr(call.arguments.find(", ") + 2));
        ASSERT_GT(format, 0);
        // Format numbers count from 1 and the list from 0.
        const standin::PixelFormatInfo chosen =
            standin::pixelFormats()[static_cast<std::size_t>(format - 1)];
        // The desktop depth is matched by all four channels together, alpha included.
        EXPECT_EQ(chosen.redBits + chosen.greenBits + chosen.blueBits + chosen.alphaBits, depth);
    }
}
