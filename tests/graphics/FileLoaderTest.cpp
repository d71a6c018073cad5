// Every loader that reads a file refuses what is no readable regular file
// with one line and false: a missing file, a folder, a device (reading
// /dev/zero would never end) and a file whose reading fails.
#include "ErrCapture.hpp"
#include "ImageFixtures.hpp"

#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/Shader.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

using testsupport::ErrCapture;

struct Loader
{
    // Used only to label failures: the tests put it in SCOPED_TRACE, so a mismatch tells which
    // loader it came from.
    const char* name;
    // Each entry in the table loads through a new temporary object, so nothing from one path can
    // carry over to the next.
    std::function<bool(const std::string&)> load;
    // The line for a path and the reader's words for the failure; an
    // unopenable file may have its own line.
    std::function<std::string(const std::string&, const std::string&)> line;
};

std::string imageLine(const std::string& path, const std::string& reason)
{
    // Only the open failure is reworded, since the image loaders name it differently; a reason
    // such as "it is a folder" goes into the line unchanged.
    const std::string shown = reason == "failed to open the file" ? "Unable to open file" : reason;
    return "Failed to load image \"" + path + "\". Reason: " + shown + "\n";
}

std::string shaderLine(const std::string& path, const std::string& reason)
{
    // An unopenable shader file gets a line without a reason in brackets; the other failures share
    // the line below, for example ending in "(it is a folder)".
    if (reason == "failed to open the file")
        return "Failed to open shader file \"" + path + "\"\n";
    return "Failed to read shader file \"" + path + "\" (" + reason + ")\n";
}

// Where a shader takes two files, the one not under test is readableSource, so a failure can come
// only from the path given. The lambdas hold a copy of that name, so the returned table does not
// depend on the argument's lifetime.
std::vector<Loader> loaders(const std::string& readableSource)
{
    return {
        {"image", [](const std::string& path) { return kx::Image().loadFromFile(path); },
         imageLine},
        {"texture", [](const std::string& path) { return kx::Texture().loadFromFile(path); },
         imageLine},
        {"font", [](const std::string& path) { return kx::Font().loadFromFile(path); },
         [](const std::string& path, const std::string& reason)
         { return "Failed to load font \"" + path + "\" (" + reason + ")\n"; }},
        {"shader stage",
         [](const std::string& path)
         { return kx::Shader().loadFromFile(path, kx::Shader::Vertex); },
         shaderLine},
        {"shader, vertex file",
         [readableSource](const std::string& path)
         { return kx::Shader().loadFromFile(path, readableSource); },
         shaderLine},
        {"shader, fragment file",
         [readableSource](const std::string& path)
         { return kx::Shader().loadFromFile(readableSource, path); },
         shaderLine},
    };
}

struct Path
{
    std::string path;
    // In the wording shared by the loaders; each Loader's line function turns it into the text
    // that loader prints.
    const char* reason;
};

class FileLoader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder left by an interrupted run does no harm: create_directory then returns false
        // without throwing.
        std::filesystem::create_directory(folder);
        ASSERT_TRUE(fixtures::writeFile(source, fixtures::Bytes{'x'}));
    }
    void TearDown() override
    {
        // Removes only an empty folder, so a test must not leave anything inside it.
        std::filesystem::remove(folder);
        std::remove(source.c_str());
    }

    const std::string folder = "loader-folder";
    const std::string source = "loader-source.txt";
};

TEST_F(FileLoader, EveryLoaderRefusesWhatIsNoReadableFileWithOneLine)
{
    std::vector<Path> paths = {
        {"loader-missing.file", "failed to open the file"},
        {folder, "it is a folder"},
        {folder + "/", "it is a folder"},
#ifndef _WIN32
        {"/dev/zero", "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
        // A regular file by its kind, whose first read fails.
        {"/proc/self/mem", "failed to read the file"},
#endif
    };
    for (const Loader& loader : loaders(source))
        for (const Path& path : paths)
        {
            SCOPED_TRACE(std::string(loader.name) + ": " + path.path);
            ErrCapture err;
            EXPECT_FALSE(loader.load(path.path));
            // The whole captured text is compared, so a second line fails the test just as a wrong
            // one does.
            EXPECT_EQ(err.text(), loader.line(path.path, path.reason));
        }
}

#ifndef _WIN32
// Without the right to read it; the superuser has that right anyway.
TEST_F(FileLoader, AFileWithoutReadPermissionIsRefusedByEveryLoader)
{
    // Checked before the file is made, so that a skipped test leaves nothing behind.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    const std::string locked = "loader-locked.file";
    ASSERT_TRUE(fixtures::writeFile(locked, fixtures::Bytes{'x'}));
    // Mode 0 takes the right to read from the owner too. It has to follow the writing, as the file
    // could not be opened for it afterwards.
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    for (const Loader& loader : loaders(source))
    {
        SCOPED_TRACE(loader.name);
        ErrCapture err;
        EXPECT_FALSE(loader.load(locked));
        EXPECT_EQ(err.text(), loader.line(locked, "failed to open the file"));
    }
    // Reached even after a mismatch, because the EXPECT checks above do not return. Deleting needs
    // rights on the folder, not on the file, so mode 0 does not prevent it.
    std::remove(locked.c_str());
}
#endif

} // namespace
