// The demo program itself, started in a scratch working directory: a normal
// run ended with the close box gives status 0 and prints nothing; where a
// picture cannot be loaded, exit status 1, the image loader's line on
// standard error, and image 2 never opened when image 1 is missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct Outcome
{
    int status = -1;
    std::string errors;
};

class DemoProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::current_path() /
                 ("process-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder / "resources");
    }

    void copyImage(const char* name)
    {
        fs::copy_file(fs::path(KELMO_DEMO_RESOURCES) / name, folder / "resources" / name);
    }

    // Runs the demo in `folder` with the stand-in's settings given (name,
    // value); gives up (and fails) after a minute.
    Outcome run(const std::vector<std::pair<std::string, std::string>>& settings = {})
    {
        const std::string errorFile = (folder / "stderr.txt").string();
        const pid_t child = fork();
        if (child == 0)
        {
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            const int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(errors, STDERR_FILENO);
            for (const auto& setting : settings)
                setenv(setting.first.c_str(), setting.second.c_str(), 1);
            execl(KELMO_DEMO_PROGRAM, KELMO_DEMO_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        Outcome outcome;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                ADD_FAILURE() << "the demo did not end within a minute";
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return outcome;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream file(errorFile);
        std::stringstream text;
        text << file.rdbuf();
        outcome.errors = text.str();
        return outcome;
    }

    fs::path folder;
};

std::string lastLine(const std::string& text)
{
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n')
        trimmed.pop_back();
    const std::size_t start = trimmed.rfind('\n');
    return start == std::string::npos ? trimmed : trimmed.substr(start + 1);
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The shutdown destroys the native views before the render windows on them:
// nothing of that is a failure worth a line.
TEST_F(DemoProcess, NormalRunEndedWithTheCloseBoxPrintsNothing)
{
    copyImage("image1.jpg");
    copyImage("image2.jpg");
    const Outcome outcome = run(
        {{"KELMO_STANDIN_PRESENT_STEP", "0.025"}, {"KELMO_STANDIN_CLOSE_AFTER_PRESENTS", "20"}});

    EXPECT_EQ(0, outcome.status);
    EXPECT_EQ("", outcome.errors);
}

// A FIFO blocks whoever opens it for reading until a writer comes. A watcher
// asks all along whether a reader has it open (opening the writing end
// without blocking succeeds only then), and lets such a reader go on.
TEST_F(DemoProcess, MissingFirstImageEndsWithOneAndNeverOpensTheSecond)
{
    const fs::path fifo = folder / "resources" / "image2.jpg";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
    std::atomic<bool> done{false}, opened{false};
    std::thread watcher(
        [&]
        {
            while (!done)
            {
                const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                {
                    opened = true;
                    close(writer);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    const Outcome outcome = run();
    done = true;
    watcher.join();

    EXPECT_EQ(1, outcome.status);
    EXPECT_FALSE(opened) << "resources/image2.jpg was opened";
    EXPECT_TRUE(endsWith(lastLine(outcome.errors), "Unable to open file")) << outcome.errors;
    EXPECT_NE(std::string::npos, outcome.errors.find("\"resources/image1.jpg\"")) << outcome.errors;
}

TEST_F(DemoProcess, CorruptSecondImageEndsWithOneAfterTheFirstLoaded)
{
    copyImage("image1.jpg");
    std::ofstream(folder / "resources" / "image2.jpg") << "not a picture at all";
    const Outcome outcome = run();

    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ(std::string::npos, outcome.errors.find("image1.jpg")) << outcome.errors;
    EXPECT_EQ(
        0u,
        lastLine(outcome.errors).find("Failed to load image \"resources/image2.jpg\". Reason: "))
        << outcome.errors;
}
} // namespace
