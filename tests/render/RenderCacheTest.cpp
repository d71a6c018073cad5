// The render target's state cache, proven by the OpenGL calls the recording
// driver sees.
#include "RenderTestSupport.hpp"
#include "TextureInternals.hpp"
#include "glext/GlExtensions.hpp"

#include <kelmo/graphics/Drawable.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Shader.hpp>
#include <kelmo/graphics/Sprite.hpp>

#include "ShaderInternals.hpp"

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include <GL/gl.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using rendertest::NativeView;

std::string pointerText(const void* address)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(address));
    return buffer;
}

std::string matrixText(const kx::Transform& transform)
{
    std::string text = "glLoadMatrixf({";
    for (int i = 0; i < 16; ++i)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(transform.getMatrix()[i]));
        text += (i > 0 ? ", " : "") + std::string(buffer);
    }
    return text + "})";
}

std::string call(const char* name, std::initializer_list<long long> arguments)
{
    std::string text = std::string(name) + "(";
    bool first = true;
    for (long long argument : arguments)
    {
        text += (first ? "" : ", ") + std::to_string(argument);
        first = false;
    }
    return text + ")";
}

// The three array pointers at `data`, as the target sets them.
std::vector<std::string> arrayPointers(const void* data)
{
    const char* bytes = static_cast<const char*>(data);
    return {"glVertexPointer(2, " + std::to_string(GL_FLOAT) + ", 20, " + pointerText(bytes) + ")",
            "glColorPointer(4, " + std::to_string(GL_UNSIGNED_BYTE) + ", 20, " +
                pointerText(bytes + 8) + ")",
            "glTexCoordPointer(2, " + std::to_string(GL_FLOAT) + ", 20, " +
                pointerText(bytes + 12) + ")"};
}

// Whether `expected` appears in `calls` in this order (other calls may come
// between).
::testing::AssertionResult containsInOrder(const std::vector<std::string>& calls,
                                           const std::vector<std::string>& expected)
{
    auto position = calls.begin();
    for (const std::string& wanted : expected)
    {
        position = std::find(position, calls.end(), wanted);
        if (position == calls.end())
        {
            std::string listing;
            for (const std::string& text : calls)
                listing += "  " + text + "\n";
            return ::testing::AssertionFailure()
                   << "missing (in order): " << wanted << "\nrecorded:\n"
                   << listing;
        }
        ++position;
    }
    return ::testing::AssertionSuccess();
}

std::size_t countStartingWith(const std::vector<std::string>& calls, const std::string& prefix)
{
    return static_cast<std::size_t>(std::count_if(
        calls.begin(), calls.end(),
        [&](const std::string& text) { return text.compare(0, prefix.size(), prefix) == 0; }));
}

// A quad and a pentagon of untextured vertices.
struct Shapes
{
    kx::Vertex quad[4] = {kx::Vertex({0, 0}), kx::Vertex({0, 10}), kx::Vertex({10, 0}),
                          kx::Vertex({10, 10})};
    kx::Vertex pentagon[5] = {kx::Vertex({0, 0}), kx::Vertex({10, 0}), kx::Vertex({12, 8}),
                              kx::Vertex({5, 12}), kx::Vertex({-2, 8})};
};

class NothingDrawn : public kx::Drawable
{
protected:
    void draw(kx::RenderTarget&, kx::RenderStates) const override {}
};

class RenderCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        texture = rendertest::makePictureTexture();
        window = std::make_unique<kx::RenderWindow>(view.handle());
    }
    void TearDown() override
    {
        standin::recordGlCalls(false);
        standin::clearRecordedGlCalls();
    }

    void startRecording()
    {
        standin::clearRecordedGlCalls();
        standin::recordGlCalls(true);
    }
    std::vector<std::string> stopRecording()
    {
        standin::recordGlCalls(false);
        return standin::recordedGlCallTexts();
    }

    void drawQuad(const kx::RenderStates& states = kx::RenderStates::defaultStates)
    {
        window->draw(shapes.quad, 4, kx::TriangleStrip, states);
    }

    NativeView view;
    std::unique_ptr<kx::Texture> texture;
    std::unique_ptr<kx::RenderWindow> window;
    Shapes shapes;
};

TEST_F(RenderCache, FirstDrawResetsTheStateAndAppliesTheView)
{
    startRecording();
    drawQuad();
    const std::vector<std::string> calls = stopRecording();

    kx::View expectedView;
    expectedView.reset(kx::FloatRect(0, 0, 300, 400));
    EXPECT_TRUE(containsInOrder(
        calls,
        {call("glDisable", {GL_CULL_FACE}), call("glDisable", {GL_LIGHTING}),
         call("glDisable", {GL_DEPTH_TEST}), call("glDisable", {GL_ALPHA_TEST}),
         call("glEnable", {GL_TEXTURE_2D}), call("glEnable", {GL_BLEND}),
         call("glMatrixMode", {GL_MODELVIEW}), call("glEnableClientState", {GL_VERTEX_ARRAY}),
         call("glEnableClientState", {GL_COLOR_ARRAY}),
         call("glEnableClientState", {GL_TEXTURE_COORD_ARRAY}),
         call("glBlendFuncSeparateEXT",
              {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA}),
         matrixText(kx::Transform::identity), call("glBindTexture", {GL_TEXTURE_2D, 0}),
         call("glViewport", {0, 0, 300, 400}), call("glMatrixMode", {GL_PROJECTION}),
         matrixText(expectedView.getTransform()), call("glMatrixMode", {GL_MODELVIEW}),
         call("glDrawArrays", {GL_TRIANGLE_STRIP, 0, 4})}));
    EXPECT_EQ(window->getView().getCenter(), kx::Vector2f(150, 200));
    EXPECT_EQ(window->getView().getSize(), kx::Vector2f(300, 400));
}

TEST_F(RenderCache, QuadAfterQuadIsOneCall)
{
    drawQuad();
    startRecording();
    drawQuad();
    EXPECT_EQ(stopRecording(),
              std::vector<std::string>{call("glDrawArrays", {GL_TRIANGLE_STRIP, 0, 4})});
}

TEST_F(RenderCache, LargerDrawUsesTheCallersArraysAndTheCacheComesBackAfter)
{
    startRecording();
    drawQuad();
    const std::vector<std::string> first = stopRecording();
    // The first small draw pointed the arrays at the target's own cache.
    const auto vertexPointer =
        std::find_if(first.begin(), first.end(),
                     [](const std::string& t) { return t.rfind("glVertexPointer", 0) == 0; });
    ASSERT_NE(vertexPointer, first.end());
    const std::string cacheAddress = vertexPointer->substr(vertexPointer->rfind(' ') + 1);
    ASSERT_NE(cacheAddress, pointerText(shapes.quad) + ")");

    kx::RenderStates moved = kx::RenderStates::defaultStates;
    moved.transform = kx::Transform(1, 0, 30, 0, 1, 40, 0, 0, 1);
    startRecording();
    window->draw(shapes.pentagon, 5, kx::TriangleFan, moved);
    std::vector<std::string> expected = {matrixText(moved.transform)};
    for (const std::string& pointer : arrayPointers(shapes.pentagon))
        expected.push_back(pointer);
    expected.push_back(call("glDrawArrays", {GL_TRIANGLE_FAN, 0, 5}));
    EXPECT_EQ(stopRecording(), expected);

    startRecording();
    drawQuad(moved);
    const std::vector<std::string> back = stopRecording();
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[0], matrixText(kx::Transform::identity));
    EXPECT_EQ(back[1], *vertexPointer);
    EXPECT_EQ(back[4], call("glDrawArrays", {GL_TRIANGLE_STRIP, 0, 4}));
}

TEST_F(RenderCache, SmallDrawsAreTransformedOnTheProcessor)
{
    // The pre-transformed quad is what reaches the pixels: a quad moved to
    // (100, 100) by its states lands there.
    kx::RenderStates moved = kx::RenderStates::defaultStates;
    moved.transform = kx::Transform(1, 0, 100, 0, 1, 100, 0, 0, 1);
    window->clear(kx::Color(0, 0, 0, 255));
    drawQuad(moved);
    const std::vector<std::uint32_t> frame = rendertest::readFrame(300, 400);
    EXPECT_EQ(frame[105 * 300 + 105], 0xFFFFFFFFu);
    EXPECT_EQ(frame[5 * 300 + 5], 0xFF000000u);
}

TEST_F(RenderCache, SameTextureIsBoundOnceAndClearForgetsIt)
{
    kx::RenderStates textured = kx::RenderStates::defaultStates;
    textured.texture = texture.get();
    drawQuad();

    startRecording();
    drawQuad(textured);
    drawQuad(textured);
    std::vector<std::string> calls = stopRecording();
    EXPECT_EQ(countStartingWith(calls, "glBindTexture"), 1u);
    EXPECT_EQ(countStartingWith(calls, call("glBindTexture", {GL_TEXTURE_2D, 0})), 0u);

    startRecording();
    window->clear(kx::Color(0, 0, 0, 255));
    drawQuad(textured);
    calls = stopRecording();
    EXPECT_TRUE(containsInOrder(calls, {call("glBindTexture", {GL_TEXTURE_2D, 0}),
                                        call("glClear", {GL_COLOR_BUFFER_BIT})}));
    EXPECT_EQ(countStartingWith(calls, "glBindTexture"), 2u);
}

TEST_F(RenderCache, RecreatedTextureIsBoundAgain)
{
    kx::RenderStates textured = kx::RenderStates::defaultStates;
    textured.texture = texture.get();
    drawQuad(textured);
    ASSERT_TRUE(texture->create(rendertest::pictureWidth, rendertest::pictureHeight));
    ASSERT_TRUE(window->setActive(true));
    startRecording();
    drawQuad(textured);
    EXPECT_EQ(countStartingWith(stopRecording(), "glBindTexture"), 1u);
}

TEST_F(RenderCache, DefaultStatesAfterResetSendNoBlendCall)
{
    drawQuad();
    window->resetGlState();
    startRecording();
    drawQuad();
    const std::vector<std::string> calls = stopRecording();
    EXPECT_EQ(countStartingWith(calls, "glBlend"), 0u);
    EXPECT_EQ(calls.back(), call("glDrawArrays", {GL_TRIANGLE_STRIP, 0, 4}));
}

TEST_F(RenderCache, ChangedBlendModeIsSentOnceWithItsEquations)
{
    kx::RenderStates additive(kx::BlendMode::additiveBlend);
    drawQuad();
    startRecording();
    drawQuad(additive);
    drawQuad(additive);
    const std::vector<std::string> calls = stopRecording();
    EXPECT_EQ(countStartingWith(calls, "glBlendFuncSeparateEXT"), 1u);
    EXPECT_TRUE(containsInOrder(
        calls, {call("glBlendFuncSeparateEXT", {GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE}),
                call("glBlendEquationSeparateEXT", {0x8006, 0x8006})}));

    // The colour equation first, then the alpha one.
    using B = kx::BlendMode;
    const kx::RenderStates alphaSubtracted(
        B(B::SrcAlpha, B::OneMinusSrcAlpha, B::Add, B::One, B::One, B::Subtract));
    startRecording();
    drawQuad(alphaSubtracted);
    EXPECT_TRUE(
        containsInOrder(stopRecording(), {call("glBlendEquationSeparateEXT", {0x8006, 0x800A})}));
}

// A mode that differs from the one in use by its first or its last part
// alone is a change too.
TEST_F(RenderCache, ABlendModeDifferingInOnePartAloneIsSent)
{
    using B = kx::BlendMode;
    const B used(B::SrcAlpha, B::OneMinusSrcAlpha, B::Add, B::One, B::One, B::Add);
    const struct
    {
        const char* name;
        B next;
        std::string expected;
    } cases[] = {
        {"colour source factor", B(B::One, B::OneMinusSrcAlpha, B::Add, B::One, B::One, B::Add),
         call("glBlendFuncSeparateEXT", {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE})},
        {"alpha equation", B(B::SrcAlpha, B::OneMinusSrcAlpha, B::Add, B::One, B::One, B::Subtract),
         call("glBlendEquationSeparateEXT", {0x8006, 0x800A})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        drawQuad(kx::RenderStates(used));
        startRecording();
        drawQuad(kx::RenderStates(c.next));
        EXPECT_TRUE(containsInOrder(stopRecording(), {c.expected}));
    }
}

// A driver that lists separate blend factors without their function and has
// no separate equations: the factors go out as the colour pair through
// glBlendFunc and the one equation sent is the colour one.
TEST_F(RenderCache, ListedSeparateFactorsWithoutTheirFunctionFallBack)
{
    standin::setGlExtensions({"GL_ARB_multitexture", "GL_EXT_blend_func_separate",
                              "GL_EXT_blend_minmax", "GL_EXT_blend_subtract"});
    standin::removeEntryPoint("glBlendFuncSeparateEXT");
    kx::priv::glext::majorVersion = 0;
    kx::priv::loadGraphicsExtensions();
    ASSERT_EQ(kx::priv::glext::EXT_blend_func_separate, 2);

    using B = kx::BlendMode;
    const kx::RenderStates mixed(
        B(B::DstColor, B::OneMinusSrcColor, B::Subtract, B::One, B::Zero, B::Add));
    drawQuad();
    startRecording();
    drawQuad(mixed);
    const std::vector<std::string> expected = {
        call("glBlendFunc", {GL_DST_COLOR, GL_ONE_MINUS_SRC_COLOR}),
        call("glBlendEquationEXT", {0x800A})};
    EXPECT_EQ(countStartingWith(stopRecording(), "glBlend"), 2u);
    EXPECT_EQ(standin::recordedGlCallTexts("glBlend"), expected);

    // Back to the driver every other test of this process runs on.
    standin::clearRecordedGlCalls();
    standin::resetGlDriver();
    kx::priv::glext::majorVersion = 0;
    kx::priv::loadGraphicsExtensions();
}

TEST_F(RenderCache, SetViewIsAppliedAtTheNextDrawOnly)
{
    drawQuad();
    kx::View half = window->getView();
    half.setViewport(kx::FloatRect(0.5f, 0, 0.5f, 0.5f));
    startRecording();
    window->setView(half);
    window->clear(kx::Color(0, 0, 0, 255));
    EXPECT_EQ(countStartingWith(stopRecording(), "glViewport"), 0u);
    startRecording();
    drawQuad();
    drawQuad();
    const std::vector<std::string> calls = stopRecording();
    EXPECT_EQ(countStartingWith(calls, "glViewport"), 1u);
    EXPECT_TRUE(containsInOrder(calls, {call("glViewport", {150, 200, 150, 200})}));
    EXPECT_EQ(window->getViewport(half), kx::IntRect(150, 0, 150, 200));
}

TEST_F(RenderCache, TwoWindowsKeepTheirOwnCaches)
{
    NativeView secondView(400, 20);
    kx::RenderWindow second(secondView.handle());
    kx::RenderStates textured(kx::BlendMode::additiveBlend);
    textured.texture = texture.get();
    drawQuad();
    second.draw(shapes.quad, 4, kx::TriangleStrip);

    startRecording();
    drawQuad(textured);
    const std::vector<std::string> intoFirst = stopRecording();
    startRecording();
    second.draw(shapes.quad, 4, kx::TriangleStrip, textured);
    const std::vector<standin::GlCall> intoSecond = standin::recordedGlCalls();
    standin::recordGlCalls(false);

    std::vector<std::string> secondTexts;
    for (const standin::GlCall& recorded : intoSecond)
        secondTexts.push_back(recorded.text());
    // Everything the first window sent, the second one sends again.
    EXPECT_EQ(countStartingWith(intoFirst, "glBindTexture"), 1u);
    EXPECT_EQ(countStartingWith(secondTexts, "glBindTexture"), 1u);
    EXPECT_EQ(countStartingWith(intoFirst, "glBlendFuncSeparateEXT"), 1u);
    EXPECT_EQ(countStartingWith(secondTexts, "glBlendFuncSeparateEXT"), 1u);
    // ...in its own context.
    ASSERT_FALSE(intoSecond.empty());
    const HGLRC secondContext = intoSecond.back().context;
    for (const standin::GlCall& recorded : intoSecond)
        if (recorded.name.rfind("gl", 0) == 0 && recorded.name.rfind("glGet", 0) != 0)
        {
            EXPECT_EQ(recorded.context, secondContext) << recorded.text();
        }
    ASSERT_TRUE(window->setActive(true));
    EXPECT_NE(wglGetCurrentContext(), secondContext);
}

TEST_F(RenderCache, ResetPointsTheArraysAgain)
{
    // Foreign code may have moved the array pointers: after a reset the next
    // small draw sets them again, though the draw before used the cache.
    drawQuad();
    drawQuad();
    window->resetGlState();
    startRecording();
    drawQuad();
    const std::vector<std::string> calls = stopRecording();
    EXPECT_EQ(countStartingWith(calls, "glVertexPointer"), 1u);
    EXPECT_EQ(countStartingWith(calls, "glColorPointer"), 1u);
    EXPECT_EQ(countStartingWith(calls, "glTexCoordPointer"), 1u);
}

TEST_F(RenderCache, WindowTakingOverAnotherViewResetsTheStateOfItsNewContext)
{
    drawQuad();
    NativeView otherView(400, 20);
    window->create(otherView.handle());
    startRecording();
    drawQuad();
    const std::vector<std::string> calls = stopRecording();
    EXPECT_TRUE(containsInOrder(
        calls,
        {call("glDisable", {GL_CULL_FACE}), call("glEnable", {GL_BLEND}),
         call("glBlendFuncSeparateEXT",
              {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA}),
         call("glViewport", {0, 0, 300, 400}), call("glDrawArrays", {GL_TRIANGLE_STRIP, 0, 4})}));
    window.reset(); // before the view it draws into
}

TEST_F(RenderCache, FailedActivationClearsAndDrawsNothing)
{
    drawQuad();
    NativeView otherView(400, 20);
    kx::RenderWindow other(otherView.handle()); // its context is current now
    rendertest::ErrCapture errors;
    standin::failWglCall("wglMakeCurrent", ERROR_INVALID_HANDLE);
    startRecording();
    window->clear(kx::Color(0, 0, 0, 255));
    drawQuad();
    const std::vector<std::string> calls = stopRecording();
    standin::resetGlDriver();
    EXPECT_EQ(countStartingWith(calls, "glClear"), 0u);
    EXPECT_EQ(countStartingWith(calls, "glBindTexture"), 0u);
    EXPECT_EQ(countStartingWith(calls, "glDrawArrays"), 0u);
    EXPECT_EQ(errors.text(), "Failed to activate the window's context\n"
                             "Failed to activate the window's context\n");
}

TEST_F(RenderCache, NothingToDrawActivatesNothing)
{
    NativeView otherView(400, 20);
    kx::RenderWindow other(otherView.handle()); // its context is current now
    startRecording();
    window->draw(NothingDrawn());
    window->draw(nullptr, 4, kx::TriangleStrip);
    window->draw(shapes.quad, 0, kx::TriangleStrip);
    EXPECT_EQ(stopRecording(), std::vector<std::string>{});
}

TEST_F(RenderCache, SpriteDrawsItsQuadWithItsTextureAndTransform)
{
    kx::Sprite sprite(*texture);
    sprite.setPosition(10, 20);
    drawQuad();
    startRecording();
    window->draw(sprite);
    const std::vector<std::string> calls = stopRecording();
    EXPECT_EQ(countStartingWith(calls, "glBindTexture"), 1u);
    EXPECT_EQ(calls.back(), call("glDrawArrays", {GL_TRIANGLE_STRIP, 0, 4}));
    EXPECT_EQ(countStartingWith(calls, "glLoadMatrixf"), 1u); // the texture matrix only
}

TEST_F(RenderCache, ClearSendsTheColourWithItsAlpha)
{
    startRecording();
    window->clear(kx::Color(51, 102, 204, 128));
    const std::vector<std::string> calls = stopRecording();
    EXPECT_TRUE(containsInOrder(
        calls, {"glClearColor(0.2, 0.4, 0.8, 0.501961)", call("glClear", {GL_COLOR_BUFFER_BIT})}));
}

TEST_F(RenderCache, ShaderIsUnboundAfterItsDrawAndOnReset)
{
    ASSERT_TRUE(kx::Shader::isAvailable());
    kx::Shader shader;
    kx::priv::ShaderInternals::program(shader) = 7;
    kx::RenderStates shaded = kx::RenderStates::defaultStates;
    shaded.shader = &shader;
    drawQuad();
    standin::executeGlCommands(false); // program 7 does not exist
    startRecording();
    drawQuad(shaded);
    drawQuad();
    const std::vector<std::string> drawn = stopRecording();
    EXPECT_TRUE(containsInOrder(
        drawn, {"glUseProgramObjectARB(7)", call("glDrawArrays", {GL_TRIANGLE_STRIP, 0, 4}),
                "glUseProgramObjectARB(0)", call("glDrawArrays", {GL_TRIANGLE_STRIP, 0, 4})}));
    EXPECT_EQ(countStartingWith(drawn, "glUseProgramObjectARB"), 2u);

    startRecording();
    window->resetGlState();
    EXPECT_EQ(countStartingWith(stopRecording(), "glUseProgramObjectARB(0)"), 1u);
    standin::executeGlCommands(true);
}

TEST_F(RenderCache, ResizeKeepsTheViewAndReappliesIt)
{
    drawQuad();
    SetWindowPos(view.handle(), nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
    kx::Event event;
    while (window->pollEvent(event))
    {
    }
    EXPECT_EQ(window->getView().getCenter(), kx::Vector2f(150, 200));
    EXPECT_EQ(window->getView().getSize(), kx::Vector2f(300, 400));
    startRecording();
    drawQuad();
    EXPECT_TRUE(containsInOrder(stopRecording(), {call("glViewport", {0, 0, 200, 100})}));
}

// A target of any size that draws nowhere: for the viewport arithmetic.
class SizedTarget : public kx::RenderTarget
{
public:
    explicit SizedTarget(kx::Vector2u size) : size(size) {}
    kx::Vector2u getSize() const override { return size; }

protected:
    bool activate(bool) override { return false; }

private:
    kx::Vector2u size;
};

TEST(RenderTargetViewport, PixelsRoundHalvesUp)
{
    struct Case
    {
        kx::Vector2u size;
        kx::FloatRect viewport;
        kx::IntRect pixels;
    };
    const Case cases[] = {
        {{300, 400}, {0, 0, 1, 1}, {0, 0, 300, 400}},
        {{300, 400}, {0.5f, 0, 0.5f, 0.5f}, {150, 0, 150, 200}},
        {{3, 3}, {0.5f, 0.5f, 0.5f, 0.5f}, {2, 2, 2, 2}},
        {{300, 400}, {0.25f, 0.1f, 0.5f, 0.8f}, {75, 40, 150, 320}},
        {{7, 5}, {0.1f, 0, 0.3f, 0.1f}, {1, 0, 2, 1}},
    };
    for (const Case& c : cases)
    {
        SizedTarget target(c.size);
        kx::View view;
        view.setViewport(c.viewport);
        EXPECT_EQ(target.getViewport(view), c.pixels)
            << c.size.x << "x" << c.size.y << " viewport " << c.viewport.left << ","
            << c.viewport.top << "," << c.viewport.width << "," << c.viewport.height;
    }
}

// Fractions or targets so large that the pixel values leave the int range
// are clamped to it (UBSan reports the overflow they used to make).
TEST(RenderTargetViewport, HugeViewportsClampToTheIntRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        kx::Vector2u size;
        kx::FloatRect viewport;
        kx::IntRect pixels;
    };
    const Case cases[] = {
        {{300, 400}, {0, 0, 1e7f, 1e7f}, {0, 0, INT_MAX, INT_MAX}},
        {{300, 400}, {-1e9f, -1e9f, 1, 1}, {INT_MIN, INT_MIN, 300, 400}},
        {{4000000000u, 4000000000u}, {0, 0, 1, 1}, {0, 0, INT_MAX, INT_MAX}},
        {{300, 400}, {1e38f, 0, 1e38f, 1}, {INT_MAX, 0, INT_MAX, 400}},
        {{300, 400}, {nan, 0, 1, nan}, {0, 0, 300, 0}},
    };
    for (const Case& c : cases)
    {
        SizedTarget target(c.size);
        kx::View view;
        view.setViewport(c.viewport);
        EXPECT_EQ(target.getViewport(view), c.pixels)
            << c.size.x << "x" << c.size.y << " viewport " << c.viewport.left << ","
            << c.viewport.top << "," << c.viewport.width << "," << c.viewport.height;
    }
}

TEST_F(RenderCache, HugeViewportIsSentClampedFromTheBottom)
{
    drawQuad();
    kx::View tall = window->getView();
    // 2e9 pixels down and 2e9 high: their sum is past the int range.
    tall.setViewport(kx::FloatRect(0, 5e6f, 1, 5e6f));
    window->setView(tall);
    startRecording();
    drawQuad();
    EXPECT_TRUE(
        containsInOrder(stopRecording(), {call("glViewport", {0, INT_MIN, 300, 2000000000})}));
}

TEST(RenderTargetViewport, FailedActivationSendsNothing)
{
    SizedTarget target({300, 400});
    Shapes shapes;
    kx::Shader::isAvailable(); // answered once per process, through a context of its own
    standin::clearRecordedGlCalls();
    standin::recordGlCalls(true);
    target.clear(kx::Color(0, 0, 0, 255));
    target.draw(shapes.quad, 4, kx::TriangleStrip);
    target.resetGlState();
    standin::recordGlCalls(false);
    EXPECT_EQ(standin::recordedGlCallTexts("gl"), std::vector<std::string>{});
}

// Calls that would upload or reconfigure a texture.
std::vector<std::string> textureWork(const std::vector<std::string>& calls)
{
    std::vector<std::string> work;
    for (const char* prefix : {"glTexImage2D", "glTexSubImage2D", "glTexParameteri",
                               "glCopyTexSubImage2D", "glBindTexture"})
        for (const std::string& text : calls)
            if (text.compare(0, std::string(prefix).size(), prefix) == 0)
                work.push_back(text);
    return work;
}

TEST_F(RenderCache, TextureDrawnAgainIsNeitherUploadedNorRebound)
{
    kx::Sprite sprite(*texture);
    window->draw(sprite);
    startRecording();
    window->draw(sprite);
    sprite.setColor(kx::Color(1, 2, 3, 4));
    sprite.move(5, 5);
    window->draw(sprite);
    EXPECT_EQ(stopRecording(),
              std::vector<std::string>(2, call("glDrawArrays", {GL_TRIANGLE_STRIP, 0, 4})));
}

TEST_F(RenderCache, FilterAndWrapAreSentOnceAndKeepTheTextureBound)
{
    kx::Sprite sprite(*texture);
    window->draw(sprite);

    startRecording();
    texture->setSmooth(true);
    texture->setSmooth(true);
    texture->setRepeated(true);
    texture->setRepeated(true);
    const std::vector<std::string> switches = stopRecording();
    const GLint name = static_cast<GLint>(kx::priv::TextureInternals::glName(*texture));
    // Each switch binds the texture for itself and puts the binding back.
    EXPECT_EQ(textureWork(switches),
              (std::vector<std::string>{
                  call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR}),
                  call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR}),
                  call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT}),
                  call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT}),
                  call("glBindTexture", {GL_TEXTURE_2D, name}),
                  call("glBindTexture", {GL_TEXTURE_2D, name}),
                  call("glBindTexture", {GL_TEXTURE_2D, name}),
                  call("glBindTexture", {GL_TEXTURE_2D, name})}));

    // The switches live in the texture object: the cached binding stays right.
    startRecording();
    window->draw(sprite);
    texture->setSmooth(true);
    texture->setRepeated(true);
    EXPECT_EQ(stopRecording(),
              std::vector<std::string>{call("glDrawArrays", {GL_TRIANGLE_STRIP, 0, 4})});

    // Switches on a texture without storage wait for its creation.
    kx::Texture empty;
    startRecording();
    empty.setSmooth(true);
    EXPECT_EQ(stopRecording(), std::vector<std::string>());
}

TEST_F(RenderCache, WindowReadBacksReadOnceAndUploadOnce)
{
    kx::Sprite sprite(*texture);
    window->draw(sprite);
    kx::Texture copy;
    ASSERT_TRUE(copy.create(320, 420));

    startRecording();
    const kx::Image shot = window->capture();
    copy.update(*window, 20, 10);
    const std::vector<std::string> calls = stopRecording();
    EXPECT_EQ(shot.getSize(), kx::Vector2u(300, 400));
    EXPECT_EQ(countStartingWith(calls, "glReadPixels(0, 0, 300, 400, " + std::to_string(GL_RGBA) +
                                           ", " + std::to_string(GL_UNSIGNED_BYTE)),
              2u);
    EXPECT_EQ(countStartingWith(calls, "glTexSubImage2D(" + std::to_string(GL_TEXTURE_2D) +
                                           ", 0, 20, 10, 300, 400, "),
              1u);
    EXPECT_EQ(countStartingWith(calls, "glTexImage2D"), 0u);
    EXPECT_EQ(countStartingWith(calls, "glDraw"), 0u);
}

} // namespace
