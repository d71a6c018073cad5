// A driver with neither separate blend factors, blend subtraction nor edge
// clamping, but with min/max and separate equations: the factors fall back to
// glBlendFunc with the colour pair, no equation is ever sent because
// subtraction is missing, and only textures that do not repeat warn about the
// edges. The extension statuses and the edge warning are once per process, so
// this runs in a process of its own with the driver's answers set before the
// first context, and the tests run in the order written.
#include "RenderTestSupport.hpp"

#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

namespace
{

class DriverWithoutSubtraction : public ::testing::Environment
{
public:
    void SetUp() override
    {
        standin::setGlExtensions({"GL_ARB_multitexture", "GL_EXT_blend_minmax",
                                  "GL_EXT_blend_equation_separate",
                                  "GL_ARB_texture_non_power_of_two"});
    }
};

const ::testing::Environment* const driver =
    ::testing::AddGlobalTestEnvironment(new DriverWithoutSubtraction);

const char* const edgeWarning = "OpenGL extension SGIS_texture_edge_clamp unavailable\n"
                                "Artifacts may occur along texture edges\n"
                                "Ensure that hardware acceleration is enabled if available\n";

TEST(EdgeClampMissing, OnlyTexturesThatDoNotRepeatWarnOnce)
{
    rendertest::ErrCapture errors;
    kx::Texture repeated;
    repeated.setRepeated(true);
    ASSERT_TRUE(repeated.create(4, 4));
    EXPECT_EQ(errors.text(), "");
    kx::Texture clamped;
    ASSERT_TRUE(clamped.create(4, 4));
    kx::Texture another;
    ASSERT_TRUE(another.create(4, 4));
    EXPECT_EQ(errors.text(), edgeWarning);
}

TEST(BlendFallback, FactorsGoOutAsTheColourPairAndNoEquationIsSent)
{
    const kx::Vertex quad[4] = {kx::Vertex({0, 0}), kx::Vertex({0, 10}), kx::Vertex({10, 0}),
                                kx::Vertex({10, 10})};
    // Colour and alpha pairs differ, so sending the alpha pair shows.
    const kx::BlendMode mixed(kx::BlendMode::DstColor, kx::BlendMode::OneMinusSrcColor,
                              kx::BlendMode::Add, kx::BlendMode::One, kx::BlendMode::Zero,
                              kx::BlendMode::Subtract);
    rendertest::NativeView view;
    rendertest::ErrCapture errors;
    kx::RenderWindow window(view.handle());
    window.draw(quad, 4, kx::TriangleStrip);

    standin::clearRecordedGlCalls();
    standin::recordGlCalls(true);
    window.draw(quad, 4, kx::TriangleStrip, kx::RenderStates(mixed));
    window.draw(quad, 4, kx::TriangleStrip);
    standin::recordGlCalls(false);

    const std::vector<std::string> expected = {
        "glBlendFunc(" + std::to_string(GL_DST_COLOR) + ", " +
            std::to_string(GL_ONE_MINUS_SRC_COLOR) + ")",
        "glBlendFunc(" + std::to_string(GL_SRC_ALPHA) + ", " +
            std::to_string(GL_ONE_MINUS_SRC_ALPHA) + ")"};
    EXPECT_EQ(standin::recordedGlCallTexts("glBlend"), expected);
    EXPECT_NE(errors.text().find("EXT_blend_minmax and/or EXT_blend_subtract unavailable"),
              std::string::npos)
        << errors.text();
    standin::clearRecordedGlCalls();
}

} // namespace
