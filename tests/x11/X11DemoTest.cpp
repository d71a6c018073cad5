// The demo program with the X11 presenter on a private X display: with the
// counter stepping per present and then held (so every later frame is the
// same known one), its X window equals the stand-in's own capture pixel for
// pixel, the two views change between two moments, and both ways out (a click
// on "Quit" with xdotool, the window manager's close request) end the program
// with status 0 and take its X window away, as does a click on the close box
// the stand-in draws.
#include "XDisplay.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <thread>

namespace
{
namespace fs = std::filesystem;

const char* const demoTitle = "KELMO Win32";
// The demo's main window: its style, its views (client coordinates, 300 ×
// 400 each) and its "Quit" button.
const DWORD demoStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
const RECT demoViews[] = {{20, 20, 320, 420}, {340, 20, 640, 420}};
const POINT quitCentre{600, 460};

bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

POINT clientOffset()
{
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, demoStyle, FALSE, 0);
    return POINT{-frame.left, -frame.top};
}

// The middle of the close box the stand-in draws on the demo's frame, found
// by the default hit test of a window of the demo's style and size.
POINT closeBoxCentre()
{
    HWND probe = CreateWindowExA(0, "STATIC", "probe", demoStyle, 0, 0, 660, 520, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    LONG left = -1, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 660; ++x)
            if (DefWindowProcW(probe, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
            {
                left = left < 0 ? x : std::min<LONG>(left, x);
                right = std::max<LONG>(right, x);
                top = top < 0 ? y : std::min<LONG>(top, y);
                bottom = std::max<LONG>(bottom, y);
            }
    DestroyWindow(probe);
    return POINT{(left + right) / 2, (top + bottom) / 2};
}

long differingInView(const kxtest::XPicture& a, const kxtest::XPicture& b, const RECT& view)
{
    const POINT offset = clientOffset();
    long count = 0;
    for (LONG y = view.top; y < view.bottom; ++y)
        for (LONG x = view.left; x < view.right; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(y + offset.y) * a.width + x + offset.x;
            count += a.pixels[i] != b.pixels[i];
        }
    return count;
}

class X11Demo : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.open()) << "no X display: run under with_private_x.sh";
        folder = fs::current_path() / "x11-demo";
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override
    {
        if (child > 0)
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }

    // Starts the demo with the counter held after `presents` presents, and
    // the stand-in's capture four presents later, when a frame of that
    // moment is complete.
    std::string startHeldAt(int presents)
    {
        const std::string capture = (folder / "present-").string();
        const std::string captureAt = std::to_string(presents + 4);
        child = fork();
        if (child == 0)
        {
            if (chdir(fs::path(KELMO_DEMO_PROGRAM).parent_path().c_str()) != 0)
                _exit(126);
            setenv("KELMO_STANDIN_X11", "1", 1);
            setenv("KELMO_STANDIN_PRESENT_STEP", "0.025", 1);
            setenv("KELMO_STANDIN_PRESENT_STEP_LIMIT", std::to_string(presents).c_str(), 1);
            setenv("KELMO_STANDIN_CAPTURE_PRESENTS", captureAt.c_str(), 1);
            setenv("KELMO_STANDIN_CAPTURE_PREFIX", capture.c_str(), 1);
            execl(KELMO_DEMO_PROGRAM, KELMO_DEMO_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        return capture + captureAt + ".png";
    }

    // The X window's picture once it equals the capture, or empty.
    kxtest::XPicture shownAsCaptured(const std::string& captureFile)
    {
        kxtest::XPicture capture;
        if (!waitFor(
                [&]
                {
                    capture = kxtest::pngPicture(captureFile); // empty while being written
                    return !capture.pixels.empty();
                },
                std::chrono::seconds(30)))
            return {};
        kxtest::XPicture shown;
        const bool same = waitFor(
            [&]
            {
                window = x.find(demoTitle);
                shown = window ? x.picture(window) : kxtest::XPicture{};
                return kxtest::differingPixels(shown, capture) == 0;
            },
            std::chrono::seconds(10));
        EXPECT_TRUE(same) << kxtest::differingPixels(shown, capture) << " pixels differ from "
                          << captureFile;
        return same ? shown : kxtest::XPicture{};
    }

    // The exit status once the demo ended, or -1.
    int exitStatus()
    {
        int status = 0;
        if (!waitFor([&] { return waitpid(child, &status, WNOHANG) == child; },
                     std::chrono::seconds(20)))
            return -1;
        child = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    kxtest::XDisplay x;
    fs::path folder;
    pid_t child = 0;
    kxtest::XWindowId window = 0;
};

TEST_F(X11Demo, XWindowEqualsTheCaptureAndEveryWayOutEndsWithZero)
{
    // 0.9 s of the demo's clock, ended with "Quit".
    const kxtest::XPicture early = shownAsCaptured(startHeldAt(36));
    ASSERT_FALSE(early.pixels.empty());
    const POINT offset = clientOffset();
    ASSERT_TRUE(kxtest::xdotool("mousemove --window " + std::to_string(window) + " " +
                                std::to_string(offset.x + quitCentre.x) + " " +
                                std::to_string(offset.y + quitCentre.y) + " click 1"));
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_EQ(x.find(demoTitle), 0u);

    // 1.55 s, ended by the window manager's close request.
    const kxtest::XPicture later = shownAsCaptured(startHeldAt(62));
    ASSERT_FALSE(later.pixels.empty());
    x.requestClose(window);
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_EQ(x.find(demoTitle), 0u);

    // 1.8 s, ended by a click on the close box the stand-in draws.
    ASSERT_FALSE(shownAsCaptured(startHeldAt(72)).pixels.empty());
    const POINT closeBox = closeBoxCentre();
    ASSERT_GT(closeBox.x, 600);
    ASSERT_TRUE(kxtest::xdotool("mousemove --window " + std::to_string(window) + " " +
                                std::to_string(closeBox.x) + " " + std::to_string(closeBox.y) +
                                " click 1"));
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_EQ(x.find(demoTitle), 0u);

    // The image turned in the left view and slid in the right one.
    for (const RECT& view : demoViews)
        EXPECT_GT(differingInView(early, later, view), 2000);
}

// An X server of the test's own, which the test can take away: Xvfb on a
// display number it picks itself.
class OwnXServer
{
public:
    OwnXServer()
    {
        int numberPipe[2];
        if (pipe(numberPipe) != 0)
            return;
        pid = fork();
        if (pid == 0)
        {
            dup2(numberPipe[1], 3);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, 1);
            dup2(devNull, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numberPipe[1]);
        std::string digits;
        char c = 0;
        while (read(numberPipe[0], &c, 1) == 1 && c != '\n')
            digits += c;
        close(numberPipe[0]);
        if (!digits.empty())
            name = ":" + digits;
    }
    ~OwnXServer() { kill(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // Empty when the server did not start.
    const std::string& display() const { return name; }

    void kill()
    {
        if (pid <= 0)
            return;
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }

private:
    pid_t pid = 0;
    std::string name;
};

// Losing the X server ends neither the program nor its presenter badly:
// the presenter says so in one line and stops, and the demo, whose window
// was shown there, gets the close that X windows destroyed under it give
// and ends with status 0 (once Xlib ended the process from the presenter's
// thread, and the teardown then waited for that thread from itself).
TEST_F(X11Demo, LosingTheXServerEndsTheDemoNormallyWithOneLine)
{
    OwnXServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    const std::string errors = (folder / "errors.txt").string();
    child = fork();
    if (child == 0)
    {
        if (chdir(fs::path(KELMO_DEMO_PROGRAM).parent_path().c_str()) != 0 ||
            !freopen(errors.c_str(), "w", stderr))
            _exit(126);
        setenv("DISPLAY", server.display().c_str(), 1);
        setenv("KELMO_STANDIN_X11", "1", 1);
        execl(KELMO_DEMO_PROGRAM, KELMO_DEMO_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    {
        // A connection of the test's own to that server, gone before it is.
        const std::string shared = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        setenv("DISPLAY", server.display().c_str(), 1);
        kxtest::XDisplay own;
        setenv("DISPLAY", shared.c_str(), 1);
        ASSERT_TRUE(own.open());
        EXPECT_TRUE(waitFor([&] { return own.find(demoTitle) != 0; }, std::chrono::seconds(30)))
            << "the demo's window never came";
    }
    server.kill();
    EXPECT_EQ(exitStatus(), 0);
    std::ifstream file(errors);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::string line = "stand-in: the X display was lost; the X11 presenter stops and the "
                             "program goes on without it\n";
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << text;
    EXPECT_EQ(text.find("XIO"), std::string::npos) << text;
}

} // namespace
