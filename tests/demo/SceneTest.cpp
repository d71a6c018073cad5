// The demo's scene over two native views like the demo's own, drawn at known
// moments and read back from each view before it is shown: view 1 holds
// image 1 turned clockwise by 100 degrees per second about its centre, view 2
// image 2 with its left edge at cos(t) × 100, black everywhere else. Needs no
// control of the platform, so it runs natively and under Wine, where the
// views' content cannot be seen on the X screen.
#include "FrameModel.hpp"
#include "Scene.hpp"

#include <windows.h>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
const int viewWidth = 300;
const int viewHeight = 400;

class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instance = GetModuleHandleA(nullptr);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &DefWindowProcA;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = "KELMO Scene Test";
        RegisterClassA(&windowClass);
        main = CreateWindowExA(0, "KELMO Scene Test", "KELMO Win32", WS_SYSMENU | WS_VISIBLE, 200,
                               200, 660, 520, nullptr, nullptr, instance, nullptr);
        view1 = createView(20);
        view2 = createView(340);
        ASSERT_NE(nullptr, view1);
        ASSERT_NE(nullptr, view2);
    }

    void TearDown() override
    {
        DestroyWindow(main);
        UnregisterClassA("KELMO Scene Test", instance);
        if (!startFolder.empty())
            std::filesystem::current_path(startFolder);
    }

    HWND createView(int x)
    {
        return CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, 20,
                               viewWidth, viewHeight, main, nullptr, instance, nullptr);
    }

    // Works in a folder of its own holding the pictures named (copied from
    // the build's) and "resources/image2.jpg" as garbage when asked.
    void enterFolderWith(bool image1, bool image2, bool corruptImage2)
    {
        namespace fs = std::filesystem;
        startFolder = fs::current_path();
        const fs::path folder = startFolder / "scene-test-folder";
        fs::remove_all(folder);
        fs::create_directories(folder / "resources");
        if (image1)
            fs::copy_file(startFolder / "resources/image1.jpg", folder / "resources/image1.jpg");
        if (image2)
            fs::copy_file(startFolder / "resources/image2.jpg", folder / "resources/image2.jpg");
        if (corruptImage2)
            std::ofstream(folder / "resources/image2.jpg") << "not a picture at all";
        fs::current_path(folder);
    }

    // The back buffer of render window `number`, rows from the top down.
    std::vector<std::uint8_t> readBack(Scene& scene, int number)
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(viewWidth) * viewHeight * 4);
        kx::RenderWindow* window = scene.renderWindow(number);
        if (window == nullptr || !window->setActive(true))
            return {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, viewWidth, viewHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    void expectView(const std::vector<std::uint8_t>& pixels, const demo::Picture& picture,
                    const demo::Placement& placement, const std::string& what)
    {
        ASSERT_EQ(static_cast<std::size_t>(viewWidth) * viewHeight * 4, pixels.size()) << what;
        const auto pixel = [&](int x, int y) {
            return pixels.data() +
                   (static_cast<std::size_t>(viewHeight - 1 - y) * viewWidth + x) * 4;
        };
        const demo::Comparison result =
            demo::compareFrame(picture, placement, viewWidth, viewHeight, pixel);
        EXPECT_EQ(0, result.mismatches) << what << ":" << result.firstMismatches;
        EXPECT_GT(result.picturePixels, 10000) << what;
        EXPECT_GT(result.blackPixels, 10000) << what;
    }

    HINSTANCE instance = nullptr;
    HWND main = nullptr, view1 = nullptr, view2 = nullptr;
    std::filesystem::path startFolder;
};

TEST_F(SceneTest, ViewsShowTheTurningAndTheSlidingPictureAtKnownMoments)
{
    demo::Picture image1, image2;
    ASSERT_TRUE(image1.load("resources/image1.jpg"));
    ASSERT_TRUE(image2.load("resources/image2.jpg"));
    Scene scene;
    ASSERT_TRUE(scene.build(view1, view2));

    const double pi = 3.141592653589793;
    for (double t : {0.0, 0.9, pi / 2, 1.8, pi, 4.0})
    {
        scene.draw(static_cast<float>(t));
        const std::string when = "t = " + std::to_string(t);
        expectView(readBack(scene, 1), image1, demo::turningPicture(image1, t), "view 1, " + when);
        expectView(readBack(scene, 2), image2, demo::slidingPicture(t), "view 2, " + when);
        scene.display();
    }
}

TEST_F(SceneTest, SlidingPictureSpansTheViewFromItsTopRow)
{
    // Image 2 moves sideways only: at t = 0 its top row is the view's top
    // row, and its last row the view's row 299, with black below. The frame
    // comparison leaves a pixel along every edge unjudged, so these rows are
    // looked at here.
    demo::Picture image2;
    ASSERT_TRUE(image2.load("resources/image2.jpg"));
    ASSERT_EQ(150, image2.width);
    ASSERT_EQ(300, image2.height);
    Scene scene;
    ASSERT_TRUE(scene.build(view1, view2));
    scene.draw(0.f);
    const std::vector<std::uint8_t> pixels = readBack(scene, 2);
    ASSERT_EQ(static_cast<std::size_t>(viewWidth) * viewHeight * 4, pixels.size());
    const auto frame = [&](int x, int y)
    { return pixels.data() + (static_cast<std::size_t>(viewHeight - 1 - y) * viewWidth + x) * 4; };
    const auto similar = [](const std::uint8_t* a, const std::uint8_t* b)
    {
        for (int c = 0; c < 3; ++c)
            if (std::abs(a[c] - b[c]) > 12)
                return false;
        return true;
    };
    const std::uint8_t black[3] = {0, 0, 0};
    int wrong = 0;
    for (int x = 2; x < image2.width - 2; ++x)
    {
        wrong += !similar(frame(100 + x, 0), image2.at(x, 0));
        wrong += !similar(frame(100 + x, 299), image2.at(x, 299));
        wrong += !similar(frame(100 + x, 300), black);
    }
    EXPECT_EQ(0, wrong);
    scene.display();
}

struct FailedBuild
{
    const char* name;
    bool image1, image2, corruptImage2;
    std::string errors; // the whole error output, or its start when it ends in ": "
};

TEST_F(SceneTest, AFailedLoadFailsTheBuildWithTheLoadersLineOnly)
{
    const std::string prefix = "Failed to load image \"resources/";
    const FailedBuild cases[] = {
        {"image 1 missing", false, true, false,
         prefix + "image1.jpg\". Reason: Unable to open file\n"},
        {"image 2 missing", true, false, false,
         prefix + "image2.jpg\". Reason: Unable to open file\n"},
        {"image 2 corrupt", true, false, true, prefix + "image2.jpg\". Reason: "},
    };
    for (const FailedBuild& failure : cases)
    {
        SCOPED_TRACE(failure.name);
        enterFolderWith(failure.image1, failure.image2, failure.corruptImage2);
        Scene scene;
        testing::internal::CaptureStderr();
        const bool built = scene.build(view1, view2);
        const std::string output = testing::internal::GetCapturedStderr();
        std::filesystem::current_path(startFolder);
        EXPECT_FALSE(built);
        EXPECT_EQ(nullptr, scene.renderWindow(1));
        EXPECT_EQ(nullptr, scene.renderWindow(2));
        if (failure.errors.back() == ' ')
        {
            EXPECT_EQ(0u, output.find(failure.errors)) << output;
            EXPECT_EQ(output.size() - 1, output.find('\n')) << "one line only: " << output;
        }
        else
        {
            EXPECT_EQ(failure.errors, output);
        }
    }
}
} // namespace
