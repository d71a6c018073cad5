#include "FileReader.hpp"

#include <exception>
#include <filesystem>
#include <system_error>

namespace kx
{
namespace priv
{
namespace
{

// Asked before opening: opening a device or a pipe may already act on it or
// wait, and a folder opens fine on some systems only to fail at the first
// read. A path whose kind cannot be told (one the system's code page cannot
// convert, say) is left to the opening to judge.
FileReader::Failure kindFailure(const std::string& path)
{
    try
    {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (std::filesystem::is_directory(status))
            return FileReader::Folder;
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
            return FileReader::NotRegular;
    }
    catch (const std::exception&)
    {
    }
    return FileReader::None;
}

} // namespace

FileReader::FileReader(const std::string& path) : state(kindFailure(path))
{
    if (state != None)
        return;
    file.reset(std::fopen(path.c_str(), "rb"));
    if (!file)
        state = CannotOpen;
}

const char* FileReader::describe(Failure failure)
{
    switch (failure)
    {
    case None:
        return "no failure";
    case CannotOpen:
        return "failed to open the file";
    case Folder:
        return "it is a folder";
    case NotRegular:
        return "it is not a regular file";
    case ReadError:
        break;
    }
    return "failed to read the file";
}

// The size the file claims to have, as a first guess of how much to read;
// 0 when it cannot tell.
std::size_t FileReader::sizeHint() const
{
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return 0;
    const long size = std::ftell(file.get());
    std::rewind(file.get());
    return size > 0 && size < 0x7FFFFFFF ? static_cast<std::size_t>(size) : 0;
}

std::size_t FileReader::read(void* data, std::size_t count)
{
    const std::size_t taken = std::fread(data, 1, count, file.get());
    if (taken < count && std::ferror(file.get()) != 0)
        state = ReadError;
    return taken;
}

} // namespace priv
} // namespace kx
