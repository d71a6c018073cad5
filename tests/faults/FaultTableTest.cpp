// The failing machine: each platform call that the library makes in a
// scenario is made to fail, once at each of its calls and at all of them,
// and each time the outcome must be sound: no crash or hang, the caller told
// (false, or a line on the error stream that docs/error-lines.md lists)
// whenever the result is not what was asked for, the application's window
// alive, and no window, device context, rendering context or display mode
// left afterwards. The scenarios: a render window set up over a native
// window with a texture loaded, a sprite drawn and the frame presented (the
// first and fullest one); a window and a render window the library makes
// (with an icon); a fullscreen window; a render texture; a font's glyphs and
// text; a shader; a texture read back; a window's frame captured.
//
// Every case runs in a forked child, so that each one starts from a process
// in which nothing was loaded or cached yet.
#include "ErrCapture.hpp"
#include "ImageFixtures.hpp"

#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/RectangleShape.hpp>
#include <kelmo/graphics/RenderTexture.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Shader.hpp>
#include <kelmo/graphics/Sprite.hpp>
#include <kelmo/graphics/Text.hpp>
#include <kelmo/graphics/Texture.hpp>
#include <kelmo/window/VideoMode.hpp>
#include <kelmo/window/Window.hpp>

#include <standin/failure_control.hpp>
#include <standin/gl_control.hpp>
#include <standin/window_control.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// One picture per process: ctest runs the table in two processes at once.
const std::string& pictureFile()
{
    static const std::string name = "fault-picture-" + std::to_string(getpid()) + ".png";
    return name;
}
constexpr int pictureSize = 16;
constexpr std::uint32_t pictureColour = 0xFF2080E0; // 0xAABBGGRR

enum class Layer
{
    System, // kernel32 and user32: standin::failSystemCall
    Wgl,    // gdi32 and WGL: standin::failWglCall
    Gl      // OpenGL: standin::failGlCall
};

struct Injection
{
    Layer layer = Layer::System;
    std::string name;
    int skip = 0;
    int times = 0; // 0: nothing injected; -1: every call
};

// What one run of a scenario gave.
struct Outcome
{
    bool finished = false;  // the child reported back (no crash, no hang)
    bool succeeded = false; // every operation of the scenario said it succeeded
    bool sound = false;     // and the result is what was asked for
    bool applicationWindowAlive = false;
    bool displayKept = false; // the display's mode is the desktop's again
    bool classLeft = false;   // the library's window class is still registered
    int windowsLeft = 0;
    int deviceContextsLeft = 0;
    int contextsLeft = 0;
    std::string printed;
    std::map<std::string, int> calls; // platform calls of the scenario, by name
};

DWORD systemError(const std::string& name)
{
    if (name == "TlsAlloc")
        return ERROR_NO_MORE_ITEMS;
    if (name == "CreateWindowExA" || name == "CreateWindowExW" || name == "CreateIcon")
        return ERROR_NOT_ENOUGH_MEMORY;
    if (name == "RegisterClassExW")
        return ERROR_CLASS_ALREADY_EXISTS;
    return ERROR_INVALID_PARAMETER;
}

void arm(const Injection& injection)
{
    if (injection.times == 0)
        return;
    const char* name = injection.name.c_str();
    switch (injection.layer)
    {
    case Layer::System:
        standin::failSystemCall(name, systemError(injection.name), injection.skip, injection.times);
        break;
    case Layer::Wgl:
        standin::failWglCall(name, ERROR_INVALID_PARAMETER, injection.skip, injection.times);
        break;
    case Layer::Gl:
        standin::failGlCall(name, GL_OUT_OF_MEMORY, injection.skip, injection.times);
        break;
    }
}

void disarm()
{
    standin::resetSystemFailures();
    standin::resetGlDriver();
}

// The calls made so far while recording and counting, by name; only GDI, WGL
// and OpenGL names are recorded, only failable ones counted.
std::map<std::string, int> callsMade()
{
    std::map<std::string, int> calls;
    for (const standin::GlCall& call : standin::recordedGlCalls())
        ++calls[call.name];
    for (const auto& counted : standin::countedSystemCalls())
        calls[counted.first] = static_cast<int>(counted.second);
    return calls;
}

// What a scenario's operations said and whether their result is right.
struct Result
{
    bool succeeded = false;
    bool sound = false;
};

// A scenario runs its operations with the failure armed; `done` is called
// once they have run and before anything is torn down, and disarms.
struct Scenario
{
    const char* name;
    std::function<Result(HWND native, const std::function<void()>& done)> run;
    // The OpenGL calls whose failure the library checks in this scenario;
    // drawing commands report errors only through glGetError, which nothing
    // polls, so their failures need no more than a sound process.
    std::set<std::string> checkedGlCalls;
};

const kx::Color fillColour(0x20, 0x80, 0xE0, 0xFF);
constexpr std::uint32_t fillPixel = 0xFFE08020; // fillColour as 0xAABBGGRR

bool showsFill(HWND window, int x, int y)
{
    return window != nullptr && standin::clientPixel(window, x, y) == fillPixel;
}

bool isFill(const kx::Image& image, unsigned x, unsigned y)
{
    return image.getSize().x > x && image.getSize().y > y && image.getPixel(x, y) == fillColour;
}

// A render window over the application's window: a texture loaded, a sprite
// drawn, the frame presented.
Result nativeRenderWindow(HWND native, const std::function<void()>& done)
{
    kx::RenderWindow window(native);
    kx::Texture texture;
    const bool loaded = texture.loadFromFile(pictureFile());
    kx::Sprite sprite(texture);
    sprite.setPosition(8, 8);
    window.clear(kx::Color(0, 0, 0, 255));
    window.draw(sprite);
    window.display();
    done();
    const bool drawn = standin::clientPixel(native, 10, 10) == pictureColour &&
                       standin::clientPixel(native, 40, 40) == 0xFF000000;
    return {loaded, drawn};
}

// The icon the library-made windows set: 16 x 16 of the fill colour.
const std::vector<std::uint8_t>& iconPixels()
{
    static const std::vector<std::uint8_t> pixels = []
    {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 16 * 16; ++i)
            rgba.insert(rgba.end(), {0x20, 0x80, 0xE0, 0xFF});
        return rgba;
    }();
    return pixels;
}

// A plain window the library makes, with an icon, then a render window it
// makes, cleared and presented.
Result libraryWindows(HWND, const std::function<void()>& done)
{
    kx::Window plain(kx::VideoMode(200, 150, 32), "fault plain");
    plain.setIcon(16, 16, iconPixels().data());
    const bool plainOpen = plain.isOpen() && plain.getSize() == kx::Vector2u(200, 150);
    kx::RenderWindow window(kx::VideoMode(160, 120, 32), "fault");
    window.setIcon(16, 16, iconPixels().data());
    window.clear(fillColour);
    window.display();
    done();
    const HWND handle = window.isOpen() ? window.getSystemHandle() : nullptr;
    RECT client{};
    const bool sized = handle != nullptr && GetClientRect(handle, &client) && client.right == 160 &&
                       client.bottom == 120;
    const bool open = plain.isOpen() && window.isOpen();
    return {open, plainOpen && sized && showsFill(handle, 5, 5) && showsFill(handle, 155, 115)};
}

// A fullscreen render window at the desktop's size, cleared and presented.
Result fullscreenWindow(HWND, const std::function<void()>& done)
{
    kx::RenderWindow window(kx::VideoMode(1920, 1080, 32), "fault fullscreen",
                            kx::Style::Fullscreen);
    window.clear(fillColour);
    window.display();
    done();
    const HWND handle = window.isOpen() ? window.getSystemHandle() : nullptr;
    return {window.isOpen(), showsFill(handle, 5, 5) && showsFill(handle, 1000, 700)};
}

// A render texture cleared and read back through its texture.
Result renderTexture(HWND, const std::function<void()>& done)
{
    kx::RenderTexture target;
    const bool created = target.create(32, 24);
    target.clear(fillColour);
    target.display();
    const kx::Image image = target.getTexture().copyToImage();
    done();
    const bool read = image.getSize() == kx::Vector2u(32, 24);
    return {created && read, read && isFill(image, 3, 3) && isFill(image, 30, 20)};
}

// A font's glyph and kerning queries, and text drawn into a render window
// over the application's window.
Result fontAndText(HWND native, const std::function<void()>& done)
{
    kx::RenderWindow window(native);
    kx::Font font;
    const bool loaded = font.loadFromFile(KELMO_TEST_FONT);
    const kx::Glyph& glyph = font.getGlyph(U'H', 30);
    kx::Text text("HH", font, 30);
    text.setFillColor(fillColour);
    text.setPosition(2, 2);
    window.clear(kx::Color(0, 0, 0, 255));
    window.draw(text);
    window.display();
    done();
    bool inked = false;
    for (int y = 0; y < 40 && !inked; ++y)
        for (int x = 0; x < 50 && !inked; ++x)
            inked = standin::clientPixel(native, x, y) == fillPixel;
    const bool glyphMade = glyph.textureRect.width > 0 && glyph.textureRect.height > 0;
    return {loaded, glyphMade && inked};
}

const char* const vertexSource = R"(
void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";
const char* const fragmentSource = R"(
uniform vec4 colour;
void main()
{
    gl_FragColor = colour;
}
)";

// A shader made, given a uniform and used to draw a rectangle into a render
// window over the application's window.
Result shaderDraw(HWND native, const std::function<void()>& done)
{
    kx::RenderWindow window(native);
    kx::Shader shader;
    const bool loaded = shader.loadFromMemory(vertexSource, fragmentSource);
    shader.setUniform("colour", kx::Glsl::Vec4(fillColour));
    kx::RectangleShape rectangle(kx::Vector2f(30, 30));
    rectangle.setFillColor(kx::Color::White);
    window.clear(kx::Color(0, 0, 0, 255));
    kx::RenderStates states;
    states.shader = &shader;
    window.draw(rectangle, states);
    window.display();
    done();
    return {loaded,
            showsFill(native, 10, 10) && standin::clientPixel(native, 40, 40) == 0xFF000000};
}

// A texture loaded and read back.
Result textureReadBack(HWND native, const std::function<void()>& done)
{
    kx::RenderWindow window(native);
    kx::Texture texture;
    const bool loaded = texture.loadFromFile(pictureFile());
    const kx::Image image = texture.copyToImage();
    done();
    const bool read = image.getSize() == kx::Vector2u(pictureSize, pictureSize);
    const kx::Color picture(0xE0, 0x80, 0x20, 0xFF);
    return {loaded && read, read && image.getPixel(3, 3) == picture &&
                                image.getPixel(pictureSize - 1, pictureSize - 1) == picture};
}

// A render window over the application's window cleared and captured.
Result windowCapture(HWND native, const std::function<void()>& done)
{
    kx::RenderWindow window(native);
    window.clear(fillColour);
    const kx::Image image = window.capture();
    done();
    const bool read = image.getSize() == kx::Vector2u(64, 64);
    return {read, read && isFill(image, 2, 2) && isFill(image, 60, 60)};
}

const std::set<std::string> textureStorageCalls = {"glGenTextures", "glTexImage2D",
                                                   "glTexSubImage2D"};

std::set<std::string> withTextureStorage(std::set<std::string> calls)
{
    calls.insert(textureStorageCalls.begin(), textureStorageCalls.end());
    return calls;
}

const Scenario scenarios[] = {
    {"render window over a native window", nativeRenderWindow, textureStorageCalls},
    {"library-made windows", libraryWindows, {}},
    {"fullscreen window", fullscreenWindow, {}},
    {"render texture", renderTexture,
     withTextureStorage({"glGenFramebuffersEXT", "glCheckFramebufferStatusEXT", "glGetTexImage"})},
    {"font and text", fontAndText, textureStorageCalls},
    {"shader",
     shaderDraw,
     {"glCreateProgramObjectARB", "glCreateShaderObjectARB", "glCompileShaderARB",
      "glLinkProgramARB"}},
    {"texture read back", textureReadBack, withTextureStorage({"glGetTexImage"})},
    {"window capture", windowCapture, {"glReadPixels"}},
};

const Scenario& scenarioNamed(const std::string& name)
{
    for (const Scenario& scenario : scenarios)
        if (name == scenario.name)
            return scenario;
    return scenarios[0];
}

bool desktopModeIsCurrent()
{
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    return EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) &&
           mode.dmPelsWidth == 1920 && mode.dmPelsHeight == 1080;
}

// The scenario with `injection` armed, in the calling (child) process.
Outcome runScenario(const Scenario& scenario, const Injection& injection, bool discover)
{
    Outcome outcome;
    const int windowsBefore = standin::liveWindows();
    const int deviceContextsBefore = standin::liveDeviceContexts();
    const HWND native = CreateWindowExA(0, "STATIC", "fault", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    testsupport::ErrCapture capture;
    if (discover)
    {
        standin::recordGlCalls(true);
        standin::countSystemCalls(true);
    }
    arm(injection);
    // Teardown is not part of the scenario: it runs without failures.
    const auto done = [&]
    {
        if (discover)
            outcome.calls = callsMade();
        disarm();
    };
    const Result result = scenario.run(native, done);
    outcome.succeeded = result.succeeded;
    outcome.sound = result.sound;
    outcome.printed = capture.text();
    outcome.applicationWindowAlive = IsWindow(native) != FALSE;
    DestroyWindow(native);
    outcome.windowsLeft = standin::liveWindows() - windowsBefore;
    outcome.deviceContextsLeft = standin::liveDeviceContexts() - deviceContextsBefore;
    outcome.contextsLeft = standin::liveRenderingContexts();
    outcome.displayKept = desktopModeIsCurrent();
    WNDCLASSW windowClass{};
    outcome.classLeft = GetClassInfoW(GetModuleHandleW(nullptr), L"KelmoWindow", &windowClass);
    outcome.finished = true;
    return outcome;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

std::string unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            out += '\n';
            ++i;
        }
        else
            out += text[i];
    }
    return out;
}

void writeOutcome(int fd, const Outcome& outcome)
{
    std::ostringstream text;
    text << "succeeded " << outcome.succeeded << "\nsound " << outcome.sound << "\nalive "
         << outcome.applicationWindowAlive << "\ndisplay " << outcome.displayKept << "\nclass "
         << outcome.classLeft << "\nwindows " << outcome.windowsLeft << "\ndcs "
         << outcome.deviceContextsLeft << "\ncontexts " << outcome.contextsLeft << "\nprinted "
         << escaped(outcome.printed) << "\n";
    for (const auto& call : outcome.calls)
        text << "call " << call.first << " " << call.second << "\n";
    const std::string bytes = text.str();
    std::size_t written = 0;
    while (written < bytes.size())
    {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
}

Outcome readOutcome(const std::string& text)
{
    Outcome outcome;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "succeeded")
            outcome.succeeded = value == "1";
        else if (key == "sound")
            outcome.sound = value == "1";
        else if (key == "alive")
            outcome.applicationWindowAlive = value == "1";
        else if (key == "display")
            outcome.displayKept = value == "1";
        else if (key == "class")
            outcome.classLeft = value == "1";
        else if (key == "windows")
            outcome.windowsLeft = std::stoi(value);
        else if (key == "dcs")
            outcome.deviceContextsLeft = std::stoi(value);
        else if (key == "contexts")
            outcome.contextsLeft = std::stoi(value);
        else if (key == "printed")
        {
            outcome.printed = unescaped(value);
            outcome.finished = true;
        }
        else if (key == "call")
        {
            const std::size_t split = value.rfind(' ');
            outcome.calls[value.substr(0, split)] = std::stoi(value.substr(split + 1));
        }
    }
    return outcome;
}

// Runs the scenario in a child process; a child that crashes or hangs (20 s)
// reports nothing, and the outcome is not finished.
Outcome runInChild(const Scenario& scenario, const Injection& injection, bool discover = false)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        alarm(20);
        writeOutcome(pipeEnds[1], runScenario(scenario, injection, discover));
        close(pipeEnds[1]);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome = readOutcome(text);
    outcome.finished = outcome.finished && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

void writePicture()
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < pictureSize * pictureSize; ++i)
        rgba.insert(rgba.end(), {0xE0, 0x80, 0x20, 0xFF});
    const fixtures::Bytes png = fixtures::encodePng(pictureSize, pictureSize, rgba);
    std::ofstream(pictureFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Every GDI, WGL, kernel32 and user32 call the scenarios make, and how it is
// failed; a call of a scenario that is missing here fails the test, so the
// table keeps up with the library.
const std::map<std::string, Layer> platformCalls = {
    {"TlsAlloc", Layer::System},
    {"TlsSetValue", Layer::System},
    {"CreateWindowExA", Layer::System},
    {"CreateWindowExW", Layer::System},
    {"RegisterClassExW", Layer::System},
    {"ChangeDisplaySettingsW", Layer::System},
    {"CreateIcon", Layer::System},
    {"GetDC", Layer::System},
    {"ReleaseDC", Layer::System},
    {"SetWindowLongPtrW", Layer::System},
    {"GetClientRect", Layer::System},
    {"EnumDisplaySettingsW", Layer::System},
    {"GetModuleHandleW", Layer::System},
    {"LoadLibraryW", Layer::System},
    {"GetProcAddress", Layer::System},
    {"DestroyWindow", Layer::System},
    {"SetProcessDpiAwarenessContext", Layer::System},
    {"ChoosePixelFormat", Layer::Wgl},
    {"DescribePixelFormat", Layer::Wgl},
    {"SetPixelFormat", Layer::Wgl},
    {"SwapBuffers", Layer::Wgl},
    {"wglCreateContext", Layer::Wgl},
    {"wglMakeCurrent", Layer::Wgl},
    {"wglGetCurrentContext", Layer::Wgl},
    {"wglShareLists", Layer::Wgl},
    {"wglDeleteContext", Layer::Wgl},
    {"wglGetProcAddress", Layer::Wgl},
    {"wglGetExtensionsStringARB", Layer::Wgl},
    {"wglGetPixelFormatAttribivARB", Layer::Wgl},
    {"wglChoosePixelFormatARB", Layer::Wgl},
    {"wglCreateContextAttribsARB", Layer::Wgl},
    {"wglSwapIntervalEXT", Layer::Wgl},
};

// Calls that give something back: when they fail, the thing stays.
const std::set<std::string> releaseCalls = {"DestroyWindow", "ReleaseDC", "wglDeleteContext"};

bool isGlName(const std::string& name)
{
    return name.compare(0, 2, "gl") == 0;
}

std::string describe(const Injection& injection)
{
    std::ostringstream text;
    text << injection.name
         << (injection.times < 0 ? " failing always"
                                 : " failing at call " + std::to_string(injection.skip + 1));
    return text.str();
}

std::string summary(const Outcome& outcome)
{
    return "succeeded " + std::to_string(outcome.succeeded) + ", sound " +
           std::to_string(outcome.sound) + ", left " + std::to_string(outcome.windowsLeft) +
           " windows, " + std::to_string(outcome.deviceContextsLeft) + " DCs, " +
           std::to_string(outcome.contextsLeft) + " contexts, display kept " +
           std::to_string(outcome.displayKept) + ", class left " +
           std::to_string(outcome.classLeft) + ", printed \"" + escaped(outcome.printed) + "\"";
}

// The lines docs/error-lines.md lists, as patterns: each `code` span of a
// table row's first cell, its <placeholders> and "..." standing for any text.
std::vector<std::regex> listedLines()
{
    std::vector<std::regex> patterns;
    std::ifstream file(KELMO_ERROR_LINES);
    for (std::string row; std::getline(file, row);)
    {
        if (row.compare(0, 3, "| `") != 0)
            continue;
        const std::string cell = row.substr(0, row.find(" |", 2));
        for (std::size_t open = cell.find('`'); open != std::string::npos;)
        {
            const std::size_t close = cell.find('`', open + 1);
            if (close == std::string::npos)
                break;
            const std::string line = cell.substr(open + 1, close - open - 1);
            std::string pattern = "^";
            for (std::size_t i = 0; i < line.size(); ++i)
            {
                if (line[i] == '<' && line.find('>', i) != std::string::npos)
                {
                    pattern += ".*";
                    i = line.find('>', i);
                }
                else if (line.compare(i, 3, "...") == 0)
                {
                    pattern += ".*";
                    i += 2;
                }
                else if (std::string("\\^$.|?*+()[]{}").find(line[i]) != std::string::npos)
                    pattern += std::string("\\") + line[i];
                else
                    pattern += line[i];
            }
            patterns.emplace_back(pattern);
            open = cell.find('`', close + 1);
        }
    }
    return patterns;
}

// The printed lines that docs/error-lines.md does not list. Empty lines (the
// system's error texts end in a line break) and the lines that follow a
// listed line ending in ':' (a driver's log) are not lines of their own.
std::vector<std::string> unlistedLines(const std::string& printed)
{
    static const std::vector<std::regex> patterns = listedLines();
    std::vector<std::string> unlisted;
    std::istringstream text(printed);
    bool inLog = false;
    for (std::string line; std::getline(text, line);)
    {
        if (line.empty() || inLog)
            continue;
        bool listed = false;
        for (const std::regex& pattern : patterns)
            listed = listed || std::regex_search(line, pattern);
        if (!listed)
            unlisted.push_back(line);
        inLog = listed && line.back() == ':';
    }
    return unlisted;
}

void expectSound(const Scenario& scenario, const Injection& injection, const Outcome& outcome)
{
    SCOPED_TRACE(std::string(scenario.name) + ", " + describe(injection) + ": " + summary(outcome));
    ASSERT_TRUE(outcome.finished) << "crashed or hung";
    EXPECT_TRUE(outcome.applicationWindowAlive);
    EXPECT_TRUE(outcome.displayKept);
    // What the platform refuses to destroy stays; the library says so.
    if (releaseCalls.count(injection.name) != 0)
    {
        EXPECT_NE(outcome.printed, "");
    }
    else
    {
        EXPECT_EQ(outcome.windowsLeft, 0);
        EXPECT_EQ(outcome.deviceContextsLeft, 0);
        EXPECT_EQ(outcome.contextsLeft, 0);
        EXPECT_FALSE(outcome.classLeft);
    }
    EXPECT_EQ(unlistedLines(outcome.printed), std::vector<std::string>{});
    const bool checked =
        !isGlName(injection.name) || scenario.checkedGlCalls.count(injection.name) != 0;
    // Whatever went wrong is told in a line, whether or not a result said so.
    const bool silentlyWrong = !outcome.sound && outcome.printed.empty();
    if (checked)
    {
        EXPECT_FALSE(silentlyWrong) << "a wrong result without a line";
    }
    // A line per failed operation, never one per retry of a loop.
    EXPECT_LE(std::count(outcome.printed.begin(), outcome.printed.end(), '\n'), 40);
}

class FaultTable : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        writePicture();
        for (const Scenario& scenario : scenarios)
            discovered[scenario.name] = runInChild(scenario, Injection{}, true);
    }

    static void TearDownTestSuite() { std::remove(pictureFile().c_str()); }

    // Each call of the scenario failed once at every one of its calls (up to
    // `occurrences`; an OpenGL call whose errors are not checked at its
    // first), then at all of them when it is made more than once. The first
    // scenario goes furthest; the
    // others share its context set-up, so their first few calls of each
    // function are failed.
    static void failEachCall(const Scenario& scenario, int occurrences = 3)
    {
        int cases = 0;
        const Outcome& clean = discovered.at(scenario.name);
        for (const auto& call : clean.calls)
        {
            const bool gl = isGlName(call.first);
            if (!gl && platformCalls.count(call.first) == 0)
                continue;
            const Layer layer = gl ? Layer::Gl : platformCalls.at(call.first);
            // An unchecked drawing command fails alike at each of its calls.
            const bool checked = !gl || scenario.checkedGlCalls.count(call.first) != 0;
            for (int skip = 0; skip < std::min(call.second, checked ? occurrences : 1); ++skip)
            {
                const Injection once{layer, call.first, skip, 1};
                expectSound(scenario, once, runInChild(scenario, once));
                ++cases;
            }
            // A call made once fails always as it failed at its one call.
            if (call.second == 1)
                continue;
            const Injection always{layer, call.first, 0, -1};
            expectSound(scenario, always, runInChild(scenario, always));
            ++cases;
        }
        std::printf("%s: %d cases over %zu platform calls\n", scenario.name, cases,
                    clean.calls.size());
    }

    static std::map<std::string, Outcome> discovered;
};

std::map<std::string, Outcome> FaultTable::discovered;

} // namespace

TEST_F(FaultTable, WithoutFailuresEveryScenarioIsSound)
{
    for (const Scenario& scenario : scenarios)
    {
        const Outcome& outcome = discovered.at(scenario.name);
        SCOPED_TRACE(std::string(scenario.name) + ": " + summary(outcome));
        ASSERT_TRUE(outcome.finished);
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_TRUE(outcome.sound);
        EXPECT_EQ(outcome.printed, "");
        EXPECT_EQ(outcome.windowsLeft, 0);
        EXPECT_EQ(outcome.contextsLeft, 0);
        EXPECT_TRUE(outcome.displayKept);
        EXPECT_FALSE(outcome.classLeft);
        EXPECT_FALSE(outcome.calls.empty());
    }
}

TEST_F(FaultTable, EveryPlatformCallOfTheScenariosHasARow)
{
    for (const auto& scenario : discovered)
    {
        for (const auto& call : scenario.second.calls)
        {
            if (!isGlName(call.first))
            {
                EXPECT_EQ(platformCalls.count(call.first), 1u)
                    << scenario.first << ": " << call.first;
            }
        }
    }
}

// The stand-in can fail each call the library's own windows make.
TEST_F(FaultTable, TheCallsOfLibraryMadeWindowsCanFail)
{
    const std::vector<std::string> failable = standin::failableSystemCalls();
    for (const char* name :
         {"CreateWindowExW", "RegisterClassExW", "ChangeDisplaySettingsW", "CreateIcon"})
    {
        EXPECT_NE(std::find(failable.begin(), failable.end(), name), failable.end()) << name;
    }
    const Outcome& windows = discovered.at("library-made windows");
    for (const char* name : {"CreateWindowExW", "RegisterClassExW", "CreateIcon"})
        EXPECT_EQ(windows.calls.count(name), 1u) << name;
    EXPECT_EQ(discovered.at("fullscreen window").calls.count("ChangeDisplaySettingsW"), 1u);
}

TEST_F(FaultTable, EachFailureIsSound)
{
    failEachCall(scenarios[0], 8);
}

TEST_F(FaultTable, EachFailureOfLibraryMadeWindowsIsSound)
{
    failEachCall(scenarioNamed("library-made windows"));
}

TEST_F(FaultTable, EachFailureOfAFullscreenWindowIsSound)
{
    failEachCall(scenarioNamed("fullscreen window"));
}

TEST_F(FaultTable, EachFailureOfARenderTextureIsSound)
{
    failEachCall(scenarioNamed("render texture"));
}

TEST_F(FaultTable, EachFailureOfAFontIsSound)
{
    failEachCall(scenarioNamed("font and text"));
}

TEST_F(FaultTable, EachFailureOfAShaderIsSound)
{
    failEachCall(scenarioNamed("shader"));
}

TEST_F(FaultTable, EachFailureOfATextureReadBackIsSound)
{
    failEachCall(scenarioNamed("texture read back"));
}

TEST_F(FaultTable, EachFailureOfACaptureIsSound)
{
    failEachCall(scenarioNamed("window capture"));
}

// The printed lines, without the window's own "Failed to activate the
// window's context", which every drawing call of a window that cannot draw
// repeats, and without the empty lines that the system's error texts (which
// end in a line break) leave in the lines that quote them.
std::vector<std::string> linesBesidesActivation(const std::string& printed)
{
    std::vector<std::string> lines;
    std::istringstream text(printed);
    for (std::string line; std::getline(text, line);)
        if (!line.empty() && line != "Failed to activate the window's context")
            lines.push_back(line);
    return lines;
}

// What the library says for the failures it reports itself, line by line
// (each printed line starts with its entry); the lines of the context and
// window code itself are checked by their own tests.
TEST_F(FaultTable, FailuresAreNamed)
{
    const std::string noContext = "Failed to create texture, no OpenGL context is active";
    const std::string noShared =
        "Failed to create an OpenGL context: the shared context could not be created";
    // The call as plain values: GCC 12 at -O3 takes the strings of a table
    // of Injections for possibly uninitialised when it is destroyed.
    struct Call
    {
        Layer layer;
        const char* name;
        int skip;
        int times;
    };
    struct Case
    {
        Call call;
        bool succeeded;
        bool sound;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{Layer::System, "TlsAlloc", 0, 1},
         false,
         false,
         {"Failed to set up OpenGL contexts: no thread-local storage is available", noContext}},
        {{Layer::System, "CreateWindowExA", 1, 1},
         false,
         false,
         {"Failed to create the hidden window of an OpenGL context: ", noContext}},
        {{Layer::System, "GetDC", 1, 1},
         false,
         false,
         {"Failed to get the device context of an OpenGL context's window: ", noContext}},
        // The shared context, made first: no other context is made without
        // it, as nothing made in them could be shared.
        {{Layer::Wgl, "wglCreateContext", 0, 1},
         false,
         false,
         {"Failed to create an OpenGL context for this window: ", noShared, noShared, noContext}},
        {{Layer::System, "SetWindowLongPtrW", 1, 1},
         true,
         true,
         {"Failed to take over the window's messages: The parameter is incorrect."}},
        {{Layer::Gl, "glGenTextures", 0, 1},
         false,
         false,
         {"Failed to create texture, OpenGL gave no texture name: GL_OUT_OF_MEMORY"}},
        {{Layer::Gl, "glTexImage2D", 0, 1},
         false,
         false,
         {"Failed to create texture, OpenGL could not make its storage (16x16): "
          "GL_OUT_OF_MEMORY"}},
        {{Layer::Gl, "glTexSubImage2D", 0, 1},
         false,
         false,
         {"Failed to update texture, OpenGL refused the pixels: GL_OUT_OF_MEMORY"}},
        {{Layer::Wgl, "SwapBuffers", 0, -1},
         true,
         false,
         {"Failed to present the frame of an OpenGL context: The parameter is incorrect."}},
        {{Layer::Wgl, "wglMakeCurrent", 0, 1},
         true,
         true,
         {"Failed to activate a new OpenGL context"}},
    };
    for (const Case& c : cases)
    {
        const Injection injection{c.call.layer, c.call.name, c.call.skip, c.call.times};
        SCOPED_TRACE(describe(injection));
        const Outcome outcome = runInChild(scenarios[0], injection);
        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.succeeded, c.succeeded);
        EXPECT_EQ(outcome.sound, c.sound);
        EXPECT_TRUE(outcome.applicationWindowAlive);
        const std::vector<std::string> lines = linesBesidesActivation(outcome.printed);
        ASSERT_EQ(lines.size(), c.lines.size()) << outcome.printed;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
    }
}

// By hand: KELMO_FAULT=<name>:<skip>:<times> runs that one case of the first
// scenario, KELMO_FAULT_SCENARIO="<scenario>" of another, and prints its
// outcome (--gtest_also_run_disabled_tests --gtest_filter=*OneCase).
TEST_F(FaultTable, DISABLED_OneCase)
{
    const char* setting = std::getenv("KELMO_FAULT");
    ASSERT_NE(setting, nullptr);
    const char* scenarioSetting = std::getenv("KELMO_FAULT_SCENARIO");
    const Scenario& scenario = scenarioNamed(scenarioSetting ? scenarioSetting : "");
    std::string name;
    int skip = 0;
    int times = 1;
    std::istringstream fields(setting);
    std::getline(fields, name, ':');
    char colon = 0;
    fields >> skip >> colon >> times;
    const Layer layer = isGlName(name) ? Layer::Gl : platformCalls.at(name);
    const Injection injection{layer, name, skip, times};
    const Outcome outcome = runInChild(scenario, injection);
    std::printf("%s, %s: finished %d alive %d %s\n%s", scenario.name, describe(injection).c_str(),
                outcome.finished, outcome.applicationWindowAlive, summary(outcome).c_str(),
                outcome.printed.c_str());
}
