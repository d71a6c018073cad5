// The failing machine: each platform call that the library makes while it
// sets up a render window over a native window, loads a texture, draws a
// sprite and presents the frame is made to fail, once at each of its calls
// and at all of them, and each time the outcome must be sound: no crash or
// hang, the caller told (false, or a line on the error stream) whenever the
// frame is not what was drawn, the application's window alive, and no
// window, device context or rendering context left afterwards.
//
// Every case runs in a forked child, so that each one starts from a process
// in which nothing was loaded or cached yet.
#include "ErrCapture.hpp"
#include "ImageFixtures.hpp"

#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Sprite.hpp>
#include <kelmo/graphics/Texture.hpp>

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
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char* const pictureFile = "fault-picture.png";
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

// What one run of the three phases gave.
struct Outcome
{
    bool finished = false; // the child reported back (no crash, no hang)
    bool loaded = false;
    bool drawn = false; // the presented frame shows the sprite
    bool applicationWindowAlive = false;
    int windowsLeft = 0;
    int deviceContextsLeft = 0;
    int contextsLeft = 0;
    std::string printed;
    std::map<std::string, int> calls; // platform calls of the phases, by name
};

DWORD systemError(const std::string& name)
{
    if (name == "TlsAlloc")
        return ERROR_NO_MORE_ITEMS;
    if (name == "CreateWindowExA")
        return ERROR_NOT_ENOUGH_MEMORY;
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

// The three phases with `injection` armed, in the calling (child) process.
Outcome runPhases(const Injection& injection, bool discover)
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
    {
        kx::RenderWindow window(native);
        kx::Texture texture;
        outcome.loaded = texture.loadFromFile(pictureFile);
        kx::Sprite sprite(texture);
        sprite.setPosition(8, 8);
        window.clear(kx::Color(0, 0, 0, 255));
        window.draw(sprite);
        window.display();
        if (discover)
            outcome.calls = callsMade();
        // Teardown is not one of the phases: it runs without failures.
        disarm();
        outcome.drawn = standin::clientPixel(native, 10, 10) == pictureColour &&
                        standin::clientPixel(native, 40, 40) == 0xFF000000;
    }
    outcome.printed = capture.text();
    outcome.applicationWindowAlive = IsWindow(native) != FALSE;
    DestroyWindow(native);
    outcome.windowsLeft = standin::liveWindows() - windowsBefore;
    outcome.deviceContextsLeft = standin::liveDeviceContexts() - deviceContextsBefore;
    outcome.contextsLeft = standin::liveRenderingContexts();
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
    text << "loaded " << outcome.loaded << "\ndrawn " << outcome.drawn << "\nalive "
         << outcome.applicationWindowAlive << "\nwindows " << outcome.windowsLeft << "\ndcs "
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
        if (key == "loaded")
            outcome.loaded = value == "1";
        else if (key == "drawn")
            outcome.drawn = value == "1";
        else if (key == "alive")
            outcome.applicationWindowAlive = value == "1";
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

// Runs the phases in a child process; a child that crashes or hangs (20 s)
// reports nothing, and the outcome is not finished.
Outcome runInChild(const Injection& injection, bool discover = false)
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
        writeOutcome(pipeEnds[1], runPhases(injection, discover));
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
    std::ofstream(pictureFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The OpenGL calls whose failure the library checks: those that make and
// fill a texture's storage. Drawing commands report errors only through
// glGetError, which a frame does not poll; their failures need no more than
// a sound process.
const std::set<std::string> checkedGlCalls = {"glGenTextures", "glTexImage2D", "glTexSubImage2D"};

// Every GDI, WGL, kernel32 and user32 call the phases make, and how it is
// failed; a call of these phases that is missing here fails the test, so the
// table keeps up with the library.
const std::map<std::string, Layer> platformCalls = {
    {"TlsAlloc", Layer::System},
    {"TlsSetValue", Layer::System},
    {"CreateWindowExA", Layer::System},
    {"GetDC", Layer::System},
    {"ReleaseDC", Layer::System},
    {"SetWindowLongPtrW", Layer::System},
    {"GetClientRect", Layer::System},
    {"EnumDisplaySettingsW", Layer::System},
    {"GetModuleHandleW", Layer::System},
    {"LoadLibraryW", Layer::System},
    {"GetProcAddress", Layer::System},
    {"DestroyWindow", Layer::System},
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

void expectSound(const Injection& injection, const Outcome& outcome)
{
    SCOPED_TRACE(describe(injection) + ": loaded " + std::to_string(outcome.loaded) + ", drawn " +
                 std::to_string(outcome.drawn) + ", left " + std::to_string(outcome.windowsLeft) +
                 " windows, " + std::to_string(outcome.deviceContextsLeft) + " DCs, " +
                 std::to_string(outcome.contextsLeft) + " contexts, printed \"" +
                 escaped(outcome.printed) + "\"");
    ASSERT_TRUE(outcome.finished) << "crashed or hung";
    EXPECT_TRUE(outcome.applicationWindowAlive);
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
    }
    const bool checked = !isGlName(injection.name) || checkedGlCalls.count(injection.name) != 0;
    if (checked && !outcome.drawn)
    {
        EXPECT_TRUE(!outcome.loaded || !outcome.printed.empty())
            << "a frame without the sprite, reported as success";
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
        discovered = runInChild(Injection{}, true);
    }

    static Outcome discovered;
};

Outcome FaultTable::discovered;

} // namespace

TEST_F(FaultTable, WithoutFailuresTheSpriteIsPresented)
{
    ASSERT_TRUE(discovered.finished);
    EXPECT_TRUE(discovered.loaded);
    EXPECT_TRUE(discovered.drawn);
    EXPECT_EQ(discovered.printed, "");
    EXPECT_EQ(discovered.windowsLeft, 0);
    EXPECT_EQ(discovered.contextsLeft, 0);
    EXPECT_FALSE(discovered.calls.empty());
}

TEST_F(FaultTable, EveryPlatformCallOfThePhasesHasARow)
{
    for (const auto& call : discovered.calls)
    {
        if (!isGlName(call.first))
        {
            EXPECT_EQ(platformCalls.count(call.first), 1u) << call.first;
        }
    }
}

// Each call failed once at every one of its calls in the phases (up to 8;
// an OpenGL call whose errors are not checked at its first), then at all of
// them.
TEST_F(FaultTable, EachFailureIsSound)
{
    int cases = 0;
    for (const auto& call : discovered.calls)
    {
        const bool gl = isGlName(call.first);
        if (!gl && platformCalls.count(call.first) == 0)
            continue;
        const Layer layer = gl ? Layer::Gl : platformCalls.at(call.first);
        // An unchecked drawing command fails alike at each of its calls.
        const bool checked = !gl || checkedGlCalls.count(call.first) != 0;
        for (int skip = 0; skip < std::min(call.second, checked ? 8 : 1); ++skip)
        {
            const Injection once{layer, call.first, skip, 1};
            expectSound(once, runInChild(once));
            ++cases;
        }
        const Injection always{layer, call.first, 0, -1};
        expectSound(always, runInChild(always));
        ++cases;
    }
    std::printf("%d cases over %zu platform calls\n", cases, discovered.calls.size());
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
        bool loaded;
        bool drawn;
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
        const Outcome outcome = runInChild(injection);
        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.loaded, c.loaded);
        EXPECT_EQ(outcome.drawn, c.drawn);
        EXPECT_TRUE(outcome.applicationWindowAlive);
        const std::vector<std::string> lines = linesBesidesActivation(outcome.printed);
        ASSERT_EQ(lines.size(), c.lines.size()) << outcome.printed;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
    }
}

// By hand: KELMO_FAULT=<name>:<skip>:<times> runs that one case and prints
// its outcome (--gtest_also_run_disabled_tests --gtest_filter=*OneCase).
TEST_F(FaultTable, DISABLED_OneCase)
{
    const char* setting = std::getenv("KELMO_FAULT");
    ASSERT_NE(setting, nullptr);
    std::string name;
    int skip = 0;
    int times = 1;
    std::istringstream fields(setting);
    std::getline(fields, name, ':');
    char colon = 0;
    fields >> skip >> colon >> times;
    const Layer layer = isGlName(name) ? Layer::Gl : platformCalls.at(name);
    const Injection injection{layer, name, skip, times};
    const Outcome outcome = runInChild(injection);
    std::printf("%s: finished %d loaded %d drawn %d alive %d left %d/%d/%d\n%s",
                describe(injection).c_str(), outcome.finished, outcome.loaded, outcome.drawn,
                outcome.applicationWindowAlive, outcome.windowsLeft, outcome.deviceContextsLeft,
                outcome.contextsLeft, outcome.printed.c_str());
}
