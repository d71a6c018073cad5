// Shader binding through the stand-in's recording driver, on a driver that
// offers shaders. Commands are recorded but not executed, so the programs
// and uniform locations need not exist.
#include "ShaderInternals.hpp"
#include "TextureInternals.hpp"
#include "TextureTestSupport.hpp"
#include "glext/GlExtensions.hpp"

#include <kelmo/graphics/Shader.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kx::Shader;
using kx::Texture;
using kx::priv::ShaderInternals;
using kx::priv::TextureInternals;

namespace
{

// The first availability question of the process, asked with contexts
// already alive so that only its own context is counted.
struct ProcessStart
{
    std::unique_ptr<Texture> keeper;
    bool available = false;
    std::size_t contextsMade = 0;
    std::size_t contextsDeleted = 0;
};

ProcessStart start;

class StartEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        start.keeper = std::make_unique<Texture>();
        standin::recordGlCalls(true);
        start.available = Shader::isAvailable();
        standin::recordGlCalls(false);
        start.contextsMade = standin::recordedGlCallCount("wglCreateContext") +
                             standin::recordedGlCallCount("wglCreateContextAttribsARB");
        start.contextsDeleted = standin::recordedGlCallCount("wglDeleteContext");
        standin::clearRecordedGlCalls();
    }

    void TearDown() override { start.keeper.reset(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new StartEnvironment);

class ShaderDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(first.create(4, 4));
        ASSERT_TRUE(second.create(8, 8));
        standin::executeGlCommands(false);
    }

    void TearDown() override { standin::resetGlDriver(); }

    // The OpenGL calls of one bind.
    static std::vector<std::string> callsOf(const Shader* shader)
    {
        standin::clearRecordedGlCalls();
        standin::recordGlCalls(true);
        Shader::bind(shader);
        standin::recordGlCalls(false);
        std::vector<std::string> calls = standin::recordedGlCallTexts("gl");
        standin::clearRecordedGlCalls();
        return calls;
    }

    static std::string bindCall(const Texture& texture)
    {
        return "glBindTexture(3553, " + std::to_string(TextureInternals::glName(texture)) + ")";
    }

    Texture first;
    Texture second;
};

} // namespace

TEST(ShaderAvailabilityTest, AskedOnceInAContextOfItsOwn)
{
    EXPECT_TRUE(start.available);
    EXPECT_EQ(start.contextsMade, 1u);
    EXPECT_EQ(start.contextsDeleted, 1u);

    standin::recordGlCalls(true);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Shader::isAvailable());
    standin::recordGlCalls(false);
    EXPECT_EQ(standin::recordedGlCallTexts(), std::vector<std::string>());
    standin::clearRecordedGlCalls();
}

TEST_F(ShaderDriverTest, NullOrNoProgramRestoresTheFixedPipeline)
{
    const std::vector<std::string> unbind = {"glUseProgramObjectARB(0)"};
    EXPECT_EQ(callsOf(nullptr), unbind);

    Shader withoutProgram;
    ShaderInternals::textureUniforms(withoutProgram)[3] = &first;
    ShaderInternals::drawnTextureUniform(withoutProgram) = 2;
    EXPECT_EQ(callsOf(&withoutProgram), unbind);
}

TEST_F(ShaderDriverTest, TexturesTakeUnitsInLocationOrder)
{
    Shader shader;
    ShaderInternals::program(shader) = 5;
    ShaderInternals::textureUniforms(shader)[7] = &second;
    ShaderInternals::textureUniforms(shader)[3] = &first;
    TextureInternals::setFlipped(first, true); // binds with its matrix even in fractions

    const std::vector<std::string> expected = {
        "glUseProgramObjectARB(5)",
        "glUniform1iARB(3, 1)",
        "glActiveTextureARB(33985)",
        bindCall(first),
        "glMatrixMode(5890)",
        "glLoadMatrixf({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1})",
        "glMatrixMode(5888)",
        "glUniform1iARB(7, 2)",
        "glActiveTextureARB(33986)",
        bindCall(second),
        "glActiveTextureARB(33984)",
    };
    EXPECT_EQ(callsOf(&shader), expected);
}

TEST_F(ShaderDriverTest, DrawnTextureSamplesUnitZero)
{
    Shader shader;
    ShaderInternals::program(shader) = 9;
    ShaderInternals::drawnTextureUniform(shader) = 4;
    EXPECT_EQ(callsOf(&shader),
              (std::vector<std::string>{"glUseProgramObjectARB(9)", "glActiveTextureARB(33984)",
                                        "glUniform1iARB(4, 0)"}));

    // Location 0 is a location like any other.
    ShaderInternals::drawnTextureUniform(shader) = 0;
    EXPECT_EQ(callsOf(&shader),
              (std::vector<std::string>{"glUseProgramObjectARB(9)", "glActiveTextureARB(33984)",
                                        "glUniform1iARB(0, 0)"}));
    ShaderInternals::drawnTextureUniform(shader) = 4;

    ShaderInternals::textureUniforms(shader)[0] = nullptr;
    EXPECT_EQ(callsOf(&shader),
              (std::vector<std::string>{
                  "glUseProgramObjectARB(9)", "glUniform1iARB(0, 1)", "glActiveTextureARB(33985)",
                  "glBindTexture(3553, 0)", "glMatrixMode(5890)", "glLoadIdentity()",
                  "glMatrixMode(5888)", "glActiveTextureARB(33984)", "glUniform1iARB(4, 0)"}));
}
