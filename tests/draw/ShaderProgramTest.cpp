// Shaders built from source over the real driver: what failing to build
// writes, the uniform values the driver then holds, and pixels drawn through
// a shader. Runs over the stand-in and under Wine.
#include "DrawTestSupport.hpp"
#include "glext/GlExtensions.hpp"

#include <kelmo/graphics/RectangleShape.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Shader.hpp>
#include <kelmo/graphics/Sprite.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using drawtest::ErrCapture;
using drawtest::Frame;
using drawtest::pack;
using kx::Color;
using kx::Shader;
namespace glext = kx::priv::glext;

namespace
{

const char* const invertSource = "uniform sampler2D texture;\n"
                                 "void main()\n"
                                 "{\n"
                                 "    vec4 c = texture2D(texture, gl_TexCoord[0].xy) * gl_Color;\n"
                                 "    gl_FragColor = vec4(1.0 - c.rgb, c.a);\n"
                                 "}\n";

const char* const passVertexSource =
    "void main()\n"
    "{\n"
    "    gl_Position = ftransform();\n"
    "    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;\n"
    "    gl_FrontColor = gl_Color;\n"
    "}\n";

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

class ShaderProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!Shader::isAvailable())
            GTEST_SKIP() << "the driver offers no shaders";
    }

    // The shader's program made current while the uniform is read back.
    std::vector<GLfloat> uniformValues(const Shader& shader, const char* name, std::size_t count)
    {
        std::vector<GLfloat> values(count, -1.f);
        const auto program = static_cast<glext::GLhandleARB>(shader.getNativeHandle());
        glext::glGetUniformfvARB(program, glext::glGetUniformLocationARB(program, name),
                                 values.data());
        return values;
    }

    Frame drawn(const kx::Drawable& drawable, const Shader& shader)
    {
        kx::RenderStates states;
        states.shader = &shader;
        window.clear();
        window.draw(drawable, states);
        EXPECT_TRUE(window.setActive(true));
        Frame frame = drawtest::readFrame(drawtest::viewWidth, drawtest::viewHeight);
        window.display();
        return frame;
    }

    drawtest::NativeView view;
    kx::RenderWindow window{view.handle()};
};

} // namespace

TEST_F(ShaderProgram, BuildFailuresReturnFalseWithTheDriversLogAndKeepTheProgram)
{
    struct Case
    {
        const char* name;
        std::function<bool(Shader&)> load;
        std::string firstLine;
    };
    const std::string brokenFragment = "void main() { gl_FragColor = nothing; }\n";
    const std::string brokenVertex = "void main() { gl_Position = nothing; }\n";
    // Declared, called, never defined: compiles, fails to link.
    const std::string unlinked = "vec4 missing();\nvoid main() { gl_FragColor = missing(); }\n";
    const Case cases[] = {
        {"fragment", [&](Shader& s) { return s.loadFromMemory(brokenFragment, Shader::Fragment); },
         "Failed to compile fragment shader:\n"},
        {"vertex", [&](Shader& s) { return s.loadFromMemory(brokenVertex, Shader::Vertex); },
         "Failed to compile vertex shader:\n"},
        {"both", [&](Shader& s) { return s.loadFromMemory(passVertexSource, brokenFragment); },
         "Failed to compile fragment shader:\n"},
        {"link", [&](Shader& s) { return s.loadFromMemory(unlinked, Shader::Fragment); },
         "Failed to link shader:\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Shader fresh;
        ErrCapture capture;
        EXPECT_FALSE(c.load(fresh));
        EXPECT_EQ(fresh.getNativeHandle(), 0u);
        const std::string text = capture.text();
        EXPECT_TRUE(startsWith(text, c.firstLine)) << text;
        EXPECT_GT(text.size(), c.firstLine.size() + 1) << "no driver log";
        EXPECT_EQ(text.back(), '\n');

        Shader built;
        ASSERT_TRUE(built.loadFromMemory(invertSource, Shader::Fragment));
        const std::uint32_t program = built.getNativeHandle();
        EXPECT_FALSE(c.load(built));
        EXPECT_EQ(built.getNativeHandle(), program);
    }
}

TEST_F(ShaderProgram, LoadsFromFilesAndNamesAMissingOne)
{
    {
        std::ofstream("invert.frag") << invertSource;
        std::ofstream("pass.vert") << passVertexSource;
    }
    Shader fragmentOnly;
    EXPECT_TRUE(fragmentOnly.loadFromFile("invert.frag", Shader::Fragment));
    Shader both;
    EXPECT_TRUE(both.loadFromFile("pass.vert", "invert.frag"));
    EXPECT_NE(both.getNativeHandle(), 0u);

    ErrCapture capture;
    EXPECT_FALSE(both.loadFromFile("pass.vert", "missing.frag"));
    EXPECT_EQ(capture.text(), "Failed to open shader file \"missing.frag\"\n");
    EXPECT_NE(both.getNativeHandle(), 0u);
}

TEST_F(ShaderProgram, UniformsReachTheProgramInGlslLayout)
{
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory("uniform float f;\n"
                                      "uniform vec2 v2;\n"
                                      "uniform vec3 v3;\n"
                                      "uniform vec4 v4;\n"
                                      "uniform mat3 m3;\n"
                                      "uniform mat4 m4;\n"
                                      "void main()\n"
                                      "{\n"
                                      "    vec3 a = m3 * vec3(v2, f) + v3;\n"
                                      "    gl_FragColor = m4 * v4 + vec4(a, 1.0);\n"
                                      "}\n",
                                      Shader::Fragment));
    // A general matrix with a translation by (7, 8): column-major, so the
    // off-diagonal terms swap places and the offset is in the last column.
    const kx::Transform moved(1, 2, 7, 3, 4, 8, 0, 0, 1);
    shader.setUniform("f", 0.5f);
    shader.setUniform("v2", kx::Glsl::Vec2(1.f, 2.f));
    shader.setUniform("v3", kx::Glsl::Vec3(3.f, 4.f, 5.f));
    shader.setUniform("v4", Color(255, 0, 51, 255));
    shader.setUniform("m3", kx::Glsl::Mat3(moved));
    shader.setUniform("m4", moved);

    using Values = std::vector<GLfloat>;
    EXPECT_EQ(uniformValues(shader, "f", 1), Values({0.5f}));
    EXPECT_EQ(uniformValues(shader, "v2", 2), Values({1, 2}));
    EXPECT_EQ(uniformValues(shader, "v3", 3), Values({3, 4, 5}));
    EXPECT_EQ(uniformValues(shader, "v4", 4), Values({1, 0, 0.2f, 1}));
    EXPECT_EQ(uniformValues(shader, "m3", 9), Values({1, 3, 0, 2, 4, 0, 7, 8, 1}));
    EXPECT_EQ(uniformValues(shader, "m4", 16),
              Values({1, 3, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 7, 8, 0, 1}));
    // Setting leaves no program current.
    EXPECT_EQ(glext::glGetHandleARB(GL_PROGRAM_OBJECT_ARB), 0u);
}

TEST_F(ShaderProgram, UnknownUniformIsReportedOnceAndIgnored)
{
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(invertSource, Shader::Fragment));
    ErrCapture capture;
    shader.setUniform("absent", 1.f);
    shader.setUniform("absent", Color(1, 2, 3, 4));
    EXPECT_EQ(capture.text(), "Uniform \"absent\" not found in shader\n");
}

TEST_F(ShaderProgram, InvertingShaderInvertsTheSpritesPixels)
{
    const std::unique_ptr<kx::Texture> picture = rendertest::makePictureTexture();
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(invertSource, Shader::Fragment));
    shader.setUniform("texture", Shader::CurrentTexture);
    kx::Sprite sprite(*picture);
    sprite.setPosition(10, 20);
    const Frame frame = drawn(sprite, shader);
    std::string mismatches;
    for (int y = 0; y < rendertest::pictureHeight; ++y)
        for (int x = 0; x < rendertest::pictureWidth; ++x)
        {
            const std::uint32_t inverted = rendertest::pictureTexel(x, y) ^ 0x00FFFFFFu;
            if (frame.at(10 + x, 20 + y) != inverted && mismatches.empty())
                mismatches = "first wrong pixel at " + std::to_string(x) + ", " + std::to_string(y);
        }
    EXPECT_EQ(mismatches, "");
    EXPECT_EQ(frame.at(9, 20), pack(Color(0, 0, 0, 255))); // the fixed pipeline again
}

TEST_F(ShaderProgram, ColourAndTextureUniformsColourTheFill)
{
    Shader tint;
    ASSERT_TRUE(tint.loadFromMemory("uniform vec4 tint;\n"
                                    "void main() { gl_FragColor = tint; }\n",
                                    Shader::Fragment));
    tint.setUniform("tint", Color(255, 0, 255, 255));
    kx::RectangleShape shape(kx::Vector2f(6, 6));
    EXPECT_EQ(drawtest::expectRegion(drawn(shape, tint), kx::IntRect(0, 0, 6, 6),
                                     pack(Color(255, 0, 255, 255))),
              "");

    // A second texture on a unit of its own, sampled where the drawn one is.
    const std::unique_ptr<kx::Texture> picture = rendertest::makePictureTexture();
    kx::Texture solid;
    ASSERT_TRUE(solid.create(rendertest::pictureWidth, rendertest::pictureHeight));
    const std::vector<std::uint8_t> yellow(rendertest::pictureWidth * rendertest::pictureHeight * 4,
                                           255);
    solid.update(yellow.data(), rendertest::pictureWidth, rendertest::pictureHeight, 0, 0);
    Shader sampler;
    ASSERT_TRUE(sampler.loadFromMemory("uniform sampler2D other;\n"
                                       "uniform sampler2D drawn;\n"
                                       "void main()\n"
                                       "{\n"
                                       "    vec4 a = texture2D(other, gl_TexCoord[0].xy);\n"
                                       "    vec4 b = texture2D(drawn, gl_TexCoord[0].xy);\n"
                                       "    gl_FragColor = vec4(a.r, b.g, 0.0, 1.0);\n"
                                       "}\n",
                                       Shader::Fragment));
    sampler.setUniform("other", solid);
    sampler.setUniform("drawn", Shader::CurrentTexture);
    const Frame frame = drawn(kx::Sprite(*picture), sampler);
    // Red from the solid texture everywhere; green where the picture is green.
    EXPECT_EQ(frame.at(4, 4), pack(Color(255, 0, 0, 255)));
    EXPECT_EQ(frame.at(10, 20), pack(Color(255, 0, 0, 255)));
    EXPECT_EQ(frame.at(50, 20), pack(Color(255, 255, 0, 255)));
}
