// Textures, the graphics extensions and shader availability through the
// stand-in's recording driver. The process starts on a driver without
// non-power-of-two textures, edge clamping or fragment shaders and with a
// maximum texture size of 2048: the first texture creations and the one
// shader availability question of the process happen under those answers.
#include "ShaderInternals.hpp"
#include "TextureInternals.hpp"
#include "TextureTestSupport.hpp"
#include "glext/GlExtensions.hpp"

#include <kelmo/graphics/Shader.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using kx::Shader;
using kx::Texture;
using kx::Vector2u;
using kx::priv::ShaderInternals;
using kx::priv::TextureInternals;
using texturetest::ErrCapture;
namespace glext = kx::priv::glext;

namespace
{

const std::vector<std::string> startList = {
    "GL_EXT_blend_minmax",         "GL_EXT_blend_subtract",         "GL_ARB_multitexture",
    "GL_ARB_shading_language_100", "GL_ARB_shader_objects",         "GL_ARB_vertex_shader",
    "GL_EXT_blend_func_separate",  "GL_EXT_blend_equation_separate"};

const char* const edgeClampWarning[] = {
    "OpenGL extension SGIS_texture_edge_clamp unavailable",
    "Artifacts may occur along texture edges",
    "Ensure that hardware acceleration is enabled if available"};

const std::string shaderLine =
    "Failed to bind or unbind shader: your system doesn't support shaders (you should test "
    "Shader::isAvailable() before trying to use the Shader class)\n";

// What happened while the process made its first textures and asked for
// shaders the first time.
struct ProcessStart
{
    std::unique_ptr<Texture> keeper;
    std::string firstCreations; // the error stream during three creations
    std::vector<Vector2u> storage;
    bool shadersAvailable = true;
    std::size_t availabilityContexts = 0; // contexts made and deleted by the question
};

ProcessStart start;

class StartEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        standin::setGlInteger(GL_MAX_TEXTURE_SIZE, 2048);
        standin::setGlExtensions(startList);
        start.keeper = std::make_unique<Texture>();
        {
            ErrCapture capture;
            for (int i = 0; i < 3; ++i)
            {
                Texture texture;
                texture.create(300, 400);
                start.storage.push_back(TextureInternals::storageSize(texture));
            }
            start.firstCreations = capture.text();
        }
        standin::recordGlCalls(true);
        start.shadersAvailable = Shader::isAvailable();
        start.availabilityContexts = standin::recordedGlCallCount("wglDeleteContext");
        standin::recordGlCalls(false);
        standin::clearRecordedGlCalls();
    }

    void TearDown() override
    {
        start.keeper.reset();
        standin::resetGlDriver();
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new StartEnvironment);

// The twelve statuses in table order.
std::array<std::int32_t*, 12> statuses()
{
    return {&glext::SGIS_texture_edge_clamp,     &glext::EXT_blend_minmax,
            &glext::EXT_blend_subtract,          &glext::ARB_multitexture,
            &glext::EXT_blend_func_separate,     &glext::ARB_shading_language_100,
            &glext::ARB_shader_objects,          &glext::ARB_vertex_shader,
            &glext::ARB_fragment_shader,         &glext::ARB_texture_non_power_of_two,
            &glext::EXT_blend_equation_separate, &glext::EXT_framebuffer_object};
}

std::array<std::int32_t, 12> statusValues()
{
    std::array<std::int32_t, 12> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = *statuses()[i];
    return values;
}

// Each test may rescan the extensions under answers of its own; afterwards
// the driver, the statuses, the entry points and the version are as the
// process start left them.
class DriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedStatuses = statusValues();
        savedMajor = glext::majorVersion;
        savedMinor = glext::minorVersion;
        standin::resetGlDriver();
        standin::setGlInteger(GL_MAX_TEXTURE_SIZE, 2048);
        standin::setGlExtensions(startList);
    }

    void TearDown() override
    {
        standin::resetGlDriver();
        standin::setGlExtensions(startList);
        glext::majorVersion = 0;
        kx::priv::loadGraphicsExtensions();
        for (std::size_t i = 0; i < savedStatuses.size(); ++i)
            *statuses()[i] = savedStatuses[i];
        glext::majorVersion = savedMajor;
        glext::minorVersion = savedMinor;
        glext::extensionsReady = true;
        standin::resetGlDriver();
    }

    // Scans again as a context of the given version string would be scanned,
    // old enough to list its extensions in one string.
    static void rescanLegacy(const char* extensions, const char* version = "2.1 Mesa")
    {
        standin::emulateLegacyVersion(version);
        standin::setGlString(GL_EXTENSIONS, extensions);
        glext::majorVersion = 0;
        kx::priv::loadGraphicsExtensions();
    }

    static void rescanIndexed(const std::vector<std::string>& names)
    {
        standin::setGlExtensions(names);
        glext::majorVersion = 0;
        kx::priv::loadGraphicsExtensions();
    }

    // Which rows (1 to 12) have a non-zero status.
    static std::vector<int> presentRows()
    {
        std::vector<int> rows;
        const auto values = statusValues();
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] != 0)
                rows.push_back(static_cast<int>(i) + 1);
        return rows;
    }

    std::array<std::int32_t, 12> savedStatuses{};
    std::int32_t savedMajor = 0;
    std::int32_t savedMinor = 0;
};

std::string tooHighLine(const std::string& storage)
{
    return "Failed to create texture, its internal size is too high (" + storage +
           ", maximum is 2048x2048)\n";
}

} // namespace

TEST(ProcessStartTest, PowerOfTwoStorageAndOneEdgeClampWarning)
{
    for (const Vector2u& storage : start.storage)
        EXPECT_EQ(storage, Vector2u(512, 512));
    for (const char* line : edgeClampWarning)
        EXPECT_EQ(texturetest::countLines(start.firstCreations, line), 1u) << line;
    EXPECT_EQ(start.firstCreations, std::string(edgeClampWarning[0]) + "\n" + edgeClampWarning[1] +
                                        "\n" + edgeClampWarning[2] + "\n");
    EXPECT_EQ(Texture::getMaximumSize(), 2048u);
}

TEST(ProcessStartTest, ShadersNeedTheFragmentShaderExtension)
{
    EXPECT_FALSE(start.shadersAvailable);
    EXPECT_EQ(start.availabilityContexts, 1u);

    standin::recordGlCalls(true);
    EXPECT_FALSE(Shader::isAvailable());
    EXPECT_FALSE(Shader::isAvailable());
    EXPECT_EQ(standin::recordedGlCallCount("wglCreateContext"), 0u);
    EXPECT_EQ(standin::recordedGlCallCount("wglCreateContextAttribsARB"), 0u);
    standin::recordGlCalls(false);
    standin::clearRecordedGlCalls();
}

TEST_F(DriverTest, BindingWithoutShadersWritesTheLineAndCallsNothing)
{
    Texture texture;
    ASSERT_TRUE(texture.create(4, 4));
    Shader withProgram;
    ShaderInternals::program(withProgram) = 5;
    ShaderInternals::textureUniforms(withProgram)[3] = &texture;
    Shader withoutProgram;
    const Shader* const shaders[] = {nullptr, &withoutProgram, &withProgram};
    for (const Shader* shader : shaders)
    {
        ErrCapture capture;
        standin::recordGlCalls(true);
        Shader::bind(shader);
        standin::recordGlCalls(false);
        EXPECT_EQ(capture.text(), shaderLine);
        EXPECT_EQ(standin::recordedGlCallTexts("gl"), std::vector<std::string>());
        standin::clearRecordedGlCalls();
    }
}

TEST_F(DriverTest, TooHighStorageIsRefused)
{
    struct Case
    {
        std::uint32_t width;
        std::uint32_t height;
        std::string storage;
    };
    const Case cases[] = {
        {3000, 10, "4096x16"},
        {2049, 1, "4096x1"},
        {1, 2049, "1x4096"},
        {0x80000001u, 3, "4294967295x4"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, "4294967295x4294967295"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.storage);
        Texture texture;
        ErrCapture capture;
        EXPECT_FALSE(texture.create(c.width, c.height));
        EXPECT_EQ(capture.text(), tooHighLine(c.storage));
        EXPECT_EQ(TextureInternals::glName(texture), 0u);
    }

    // Exactly the maximum fits.
    standin::executeGlCommands(false);
    Texture largest;
    EXPECT_TRUE(largest.create(2048, 1025 - 1));
    EXPECT_EQ(TextureInternals::storageSize(largest), Vector2u(2048, 1024));
}

TEST_F(DriverTest, StorageFollowsNonPowerOfTwoSupport)
{
    struct Case
    {
        Vector2u size;
        Vector2u powerOfTwo;
    };
    const Case cases[] = {{{300, 400}, {512, 512}},
                          {{1, 1}, {1, 1}},
                          {{3, 4}, {4, 4}},
                          {{513, 2}, {1024, 2}},
                          {{2048, 5}, {2048, 8}}};
    standin::executeGlCommands(false);
    for (const bool supported : {false, true})
    {
        glext::ARB_texture_non_power_of_two = supported ? 1 : 0;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message()
                         << c.size.x << "x" << c.size.y << " supported " << supported);
            Texture texture;
            ASSERT_TRUE(texture.create(c.size.x, c.size.y));
            EXPECT_EQ(texture.getSize(), c.size);
            EXPECT_EQ(TextureInternals::storageSize(texture), supported ? c.size : c.powerOfTwo);
        }
    }
}

TEST_F(DriverTest, CreationCallsAndWrapModes)
{
    struct Case
    {
        bool edgeClamp;
        bool repeated;
        int wrap;
    };
    const Case cases[] = {{false, false, GL_CLAMP},
                          {true, false, GL_CLAMP_TO_EDGE},
                          {false, true, GL_REPEAT},
                          {true, true, GL_REPEAT}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "edge clamp " << c.edgeClamp << ", repeated " << c.repeated);
        glext::SGIS_texture_edge_clamp = c.edgeClamp ? 1 : 0;
        Texture previous;
        ASSERT_TRUE(previous.create(2, 2));
        Texture::bind(&previous);
        Texture texture;
        TextureInternals::setRepeated(texture, c.repeated);

        ErrCapture capture;
        standin::recordGlCalls(true);
        ASSERT_TRUE(texture.create(300, 400));
        standin::recordGlCalls(false);
        EXPECT_EQ(capture.text(), "");

        const std::string name = std::to_string(TextureInternals::glName(texture));
        const std::string before = std::to_string(TextureInternals::glName(previous));
        const std::string wrap = std::to_string(c.wrap);
        // Earlier errors are cleared, the name is generated, the previous
        // binding read, then the storage made and its error read.
        std::vector<std::string> calls = standin::recordedGlCallTexts("gl");
        ASSERT_EQ(calls.size(), 11u);
        EXPECT_EQ(calls[0], "glGetError()");
        EXPECT_EQ(calls[1].rfind("glGenTextures(1, 0x", 0), 0u);
        EXPECT_EQ(calls[2].rfind("glGetIntegerv(32873, 0x", 0), 0u);
        calls.erase(calls.begin(), calls.begin() + 3);
        const std::vector<std::string> expected = {
            "glBindTexture(3553, " + name + ")",
            "glTexImage2D(3553, 0, 6408, 512, 512, 0, 6408, 5121, null)",
            "glGetError()",
            "glTexParameteri(3553, 10242, " + wrap + ")",
            "glTexParameteri(3553, 10243, " + wrap + ")",
            "glTexParameteri(3553, 10240, 9728)",
            "glTexParameteri(3553, 10241, 9728)",
            "glBindTexture(3553, " + before + ")"};
        EXPECT_EQ(calls, expected);
        standin::clearRecordedGlCalls();
    }
}

TEST_F(DriverTest, ScannerCornerCases)
{
    const std::string longName(256, 'x');
    const std::string longestName(255, 'x');
    struct Case
    {
        const char* what;
        std::string list;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"two names", "GL_EXT_blend_subtract GL_SGIS_texture_edge_clamp", {1, 3}},
        {"one name", "GL_EXT_framebuffer_object", {12}},
        {"256 characters end the scan",
         "GL_EXT_blend_subtract " + longName + " GL_SGIS_texture_edge_clamp",
         {3}},
        {"255 characters do not",
         "GL_EXT_blend_subtract " + longestName + " GL_SGIS_texture_edge_clamp",
         {1, 3}},
        {"a final name of 256 characters", "GL_EXT_blend_subtract " + longName, {3}},
        {"exact match only", "GL_EXT_blend_minmaxX GL_EXT_blend_minma gl_ext_blend_subtract", {}},
        {"trailing blank", "GL_ARB_fragment_shader ", {9}},
        {"two blanks", "GL_ARB_vertex_shader  GL_ARB_fragment_shader", {8, 9}},
        {"leading blank", " GL_ARB_texture_non_power_of_two", {10}},
        {"all twelve",
         "GL_SGIS_texture_edge_clamp GL_EXT_blend_minmax GL_EXT_blend_subtract "
         "GL_ARB_multitexture GL_EXT_blend_func_separate GL_ARB_shading_language_100 "
         "GL_ARB_shader_objects GL_ARB_vertex_shader GL_ARB_fragment_shader "
         "GL_ARB_texture_non_power_of_two GL_EXT_blend_equation_separate "
         "GL_EXT_framebuffer_object GL_ARB_unknown",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        rescanLegacy(c.list.c_str());
        EXPECT_EQ(presentRows(), c.rows);
        for (std::int32_t status : statusValues())
            EXPECT_TRUE(status == 0 || status == 1);
    }

    rescanLegacy(nullptr);
    EXPECT_EQ(presentRows(), std::vector<int>());
}

TEST_F(DriverTest, IndexedListsScanEachNameOnItsOwn)
{
    // A long name only ends the scan of its own entry.
    rescanIndexed({"GL_EXT_blend_subtract", std::string(256, 'x'), "GL_SGIS_texture_edge_clamp"});
    EXPECT_EQ(presentRows(), (std::vector<int>{1, 3}));

    rescanIndexed({"GL_ARB_multitexture GL_EXT_blend_subtract"});
    EXPECT_EQ(presentRows(), (std::vector<int>{3, 4}));

    standin::removeEntryPoint("glGetStringi");
    rescanIndexed({"GL_ARB_multitexture", "GL_EXT_blend_subtract"});
    EXPECT_EQ(presentRows(), std::vector<int>());
}

TEST_F(DriverTest, NegativeExtensionCountScansNothing)
{
    standin::setGlInteger(GL_NUM_EXTENSIONS, -1);
    standin::recordGlCalls(true);
    rescanIndexed({"GL_ARB_multitexture", "GL_EXT_blend_subtract"});
    standin::recordGlCalls(false);
    EXPECT_EQ(presentRows(), std::vector<int>());
    EXPECT_EQ(standin::recordedGlCallCount("glGetStringi"), 0u);
    standin::clearRecordedGlCalls();
}

TEST_F(DriverTest, MissingEntryPointsRaiseTheStatus)
{
    standin::removeEntryPoint("glClientActiveTextureARB");
    standin::removeEntryPoint("glGetHandleARB");
    standin::removeEntryPoint("glUniform4ivARB");
    rescanIndexed({"GL_ARB_multitexture", "GL_ARB_shader_objects", "GL_EXT_framebuffer_object"});
    EXPECT_EQ(glext::ARB_multitexture, 2);
    EXPECT_EQ(glext::ARB_shader_objects, 3);
    EXPECT_EQ(glext::EXT_framebuffer_object, 1);
    EXPECT_NE(glext::glActiveTextureARB, nullptr);
    EXPECT_EQ(glext::glClientActiveTextureARB, nullptr);
    EXPECT_EQ(glext::glGetHandleARB, nullptr);
    EXPECT_NE(glext::glUseProgramObjectARB, nullptr);
    EXPECT_NE(glext::glRenderbufferStorageEXT, nullptr);
}

TEST_F(DriverTest, ShaderSupportNeedsAllFiveExtensions)
{
    const std::vector<std::string> five = {"GL_ARB_multitexture", "GL_ARB_shading_language_100",
                                           "GL_ARB_shader_objects", "GL_ARB_vertex_shader",
                                           "GL_ARB_fragment_shader"};
    rescanIndexed(five);
    EXPECT_TRUE(kx::priv::shadersSupported());
    for (std::size_t left = 0; left < five.size(); ++left)
    {
        SCOPED_TRACE(five[left]);
        std::vector<std::string> four = five;
        four.erase(four.begin() + static_cast<std::ptrdiff_t>(left));
        rescanIndexed(four);
        EXPECT_FALSE(kx::priv::shadersSupported());
    }

    // Listed, but without the functions binding calls.
    for (const char* function : {"glUseProgramObjectARB", "glUniform1iARB", "glActiveTextureARB"})
    {
        SCOPED_TRACE(function);
        standin::resetGlDriver();
        standin::removeEntryPoint(function);
        rescanIndexed(five);
        EXPECT_FALSE(kx::priv::shadersSupported());
    }
}

TEST_F(DriverTest, VersionFromTheQueriesOrTheVersionText)
{
    struct Case
    {
        const char* version; // null: the queries answer 3.3
        std::int32_t major;
        std::int32_t minor;
    };
    const Case cases[] = {
        {nullptr, 3, 3},     {"2.1.2 NVIDIA 1.2", 2, 1},
        {"1.5", 1, 5},       {"10.25 x.y", 10, 25},
        {"1.0 Mesa", 1, 0},  {"4", 0, 0},
        {"x.y", 0, 0},       {".7", 0, 7},
        {"2. 5 Mesa", 2, 0}, // the minor number ends at the first blank
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version != nullptr ? c.version : "queries");
        standin::resetGlDriver();
        if (c.version == nullptr)
        {
            standin::setGlInteger(GL_MAJOR_VERSION, 3);
            standin::setGlInteger(GL_MINOR_VERSION, 3);
        }
        else
        {
            standin::emulateLegacyVersion(c.version);
        }
        kx::priv::queryGlVersion();
        EXPECT_EQ(glext::majorVersion, c.major);
        EXPECT_EQ(glext::minorVersion, c.minor);
    }

    standin::emulateLegacyVersion("2.1");
    standin::setGlString(GL_VERSION, nullptr);
    kx::priv::queryGlVersion();
    EXPECT_EQ(glext::majorVersion, 0);
    EXPECT_EQ(glext::minorVersion, 0);
}

TEST_F(DriverTest, ErrorLeftFromAnEarlierCallKeepsTheQueriedVersion)
{
    // Only an unknown enumerant means a context older than 3.0; another
    // error answered after the queries is an earlier call's, not theirs.
    standin::setGlInteger(GL_MAJOR_VERSION, 3);
    standin::setGlInteger(GL_MINOR_VERSION, 3);
    standin::setGlString(GL_VERSION, "2.1 Mesa");
    standin::failGlCall("glFlush", GL_INVALID_OPERATION, 0, 1);
    glFlush();
    kx::priv::queryGlVersion();
    EXPECT_EQ(glext::majorVersion, 3);
    EXPECT_EQ(glext::minorVersion, 3);
}

TEST_F(DriverTest, VersionOnePointOneIsEnough)
{
    standin::emulateLegacyVersion("1.1 Mesa");
    standin::setGlString(GL_EXTENSIONS, "GL_EXT_blend_subtract");
    glext::majorVersion = 0;
    glext::extensionsReady = false;
    ErrCapture capture;
    kx::priv::ensureGraphicsExtensions();
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(glext::majorVersion, 1);
    EXPECT_EQ(glext::minorVersion, 1);
}

TEST_F(DriverTest, VersionComparisons)
{
    glext::majorVersion = 2;
    glext::minorVersion = 1;
    EXPECT_TRUE(kx::priv::isGlVersionAtLeast(1, 5));
    EXPECT_TRUE(kx::priv::isGlVersionAtLeast(2, 0));
    EXPECT_TRUE(kx::priv::isGlVersionAtLeast(2, 1));
    EXPECT_FALSE(kx::priv::isGlVersionAtLeast(2, 2));
    EXPECT_FALSE(kx::priv::isGlVersionAtLeast(3, 0));

    // An unread version is read first.
    standin::emulateLegacyVersion("1.2");
    glext::majorVersion = 0;
    EXPECT_TRUE(kx::priv::isGlVersionAtLeast(1, 1));
    EXPECT_EQ(glext::minorVersion, 2);
}

TEST_F(DriverTest, UnreadableVersionWarnsOnceAndGoesOn)
{
    const std::string warning = "kelmo-graphics requires support for OpenGL 1.1 or greater\n"
                                "Ensure that hardware acceleration is enabled if available\n";
    const char* const versions[] = {"4", "1.0"};
    for (const char* version : versions)
    {
        SCOPED_TRACE(version);
        standin::emulateLegacyVersion(version);
        standin::setGlString(GL_EXTENSIONS, "GL_EXT_blend_subtract");
        glext::majorVersion = 0;
        glext::extensionsReady = false;
        ErrCapture capture;
        kx::priv::ensureGraphicsExtensions();
        EXPECT_EQ(capture.text(), warning);
        EXPECT_EQ(presentRows(), std::vector<int>{3});
        EXPECT_TRUE(glext::extensionsReady);

        standin::setGlString(GL_EXTENSIONS, "GL_EXT_blend_minmax");
        kx::priv::ensureGraphicsExtensions();
        EXPECT_EQ(capture.text(), warning);
        EXPECT_EQ(presentRows(), std::vector<int>{3});
    }
}

TEST_F(DriverTest, PixelUnitsDivideByTheStorage)
{
    Texture texture;
    ASSERT_TRUE(texture.create(300, 400));
    ASSERT_EQ(TextureInternals::storageSize(texture), Vector2u(512, 512));
    standin::recordGlCalls(true);
    Texture::bind(&texture, Texture::Pixel);
    standin::recordGlCalls(false);
    const std::string name = std::to_string(TextureInternals::glName(texture));
    const std::vector<std::string> expected = {
        "glBindTexture(3553, " + name + ")", "glMatrixMode(5890)",
        "glLoadMatrixf({0.00195312, 0, 0, 0, 0, 0.00195312, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})",
        "glMatrixMode(5888)"};
    EXPECT_EQ(standin::recordedGlCallTexts("gl"), expected);
    standin::clearRecordedGlCalls();
}

TEST_F(DriverTest, TextureWithoutStorageBindsNoneAndResetsTheMatrix)
{
    // Binding one that was never created is binding none, in either unit:
    // its storage size of 0 by 0 must not reach a texture matrix.
    const Texture empty;
    const std::vector<std::string> expected = {"glBindTexture(3553, 0)", "glMatrixMode(5890)",
                                               "glLoadIdentity()", "glMatrixMode(5888)"};
    for (const Texture::CoordinateUnits units : {Texture::Pixel, Texture::Fraction})
    {
        standin::clearRecordedGlCalls();
        standin::recordGlCalls(true);
        Texture::bind(&empty, units);
        standin::recordGlCalls(false);
        EXPECT_EQ(standin::recordedGlCallTexts("gl"), expected) << units;
    }
    standin::clearRecordedGlCalls();
}

TEST_F(DriverTest, UpdatingATextureWithoutStorageDoesNothing)
{
    Texture empty;
    const std::uint64_t revision = TextureInternals::revision(empty);
    const std::uint8_t texel[4] = {1, 2, 3, 4};
    ErrCapture capture;
    standin::clearRecordedGlCalls();
    standin::recordGlCalls(true);
    empty.update(texel, 1, 1, 0, 0);
    standin::recordGlCalls(false);
    EXPECT_EQ(standin::recordedGlCallTexts("gl"), std::vector<std::string>());
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(TextureInternals::revision(empty), revision);
    standin::clearRecordedGlCalls();
}

TEST_F(DriverTest, FlippedTextureOffsetsByItsHeightInTheStorage)
{
    // 20 x 10 texels in 32 x 16 of storage: the flip starts at 10 / 16.
    glext::ARB_texture_non_power_of_two = 0;
    Texture texture;
    ASSERT_TRUE(texture.create(20, 10));
    ASSERT_EQ(TextureInternals::storageSize(texture), Vector2u(32, 16));
    TextureInternals::setFlipped(texture, true);
    const std::string name = std::to_string(TextureInternals::glName(texture));
    struct Case
    {
        Texture::CoordinateUnits units;
        const char* matrix;
    };
    const Case cases[] = {
        {Texture::Pixel,
         "glLoadMatrixf({0.03125, 0, 0, 0, 0, -0.0625, 0, 0, 0, 0, 1, 0, 0, 0.625, 0, 1})"},
        {Texture::Fraction, "glLoadMatrixf({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0.625, 0, 1})"},
    };
    for (const Case& c : cases)
    {
        standin::clearRecordedGlCalls();
        standin::recordGlCalls(true);
        Texture::bind(&texture, c.units);
        standin::recordGlCalls(false);
        const std::vector<std::string> expected = {"glBindTexture(3553, " + name + ")",
                                                   "glMatrixMode(5890)", c.matrix,
                                                   "glMatrixMode(5888)"};
        EXPECT_EQ(standin::recordedGlCallTexts("gl"), expected);
    }
    // New contents are the right way up: the flip ends with an update.
    const std::uint8_t texel[4] = {1, 2, 3, 4};
    texture.update(texel, 1, 1, 0, 0);
    standin::clearRecordedGlCalls();
    standin::recordGlCalls(true);
    Texture::bind(&texture, Texture::Fraction);
    standin::recordGlCalls(false);
    EXPECT_EQ(standin::recordedGlCallTexts("gl"),
              std::vector<std::string>{"glBindTexture(3553, " + name + ")"});
    standin::clearRecordedGlCalls();
}
