#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace kx
{
namespace priv
{

// Reads the bytes of a file for the loaders, which all refuse the same
// things the same way: a path that cannot be opened, a folder, a device or
// anything else that is not a regular file (reading /dev/zero would never
// end), and a file whose reading fails part way.
class FileReader
{
public:
    enum Failure
    {
        None,
        CannotOpen,
        Folder,
        NotRegular,
        ReadError
    };

    explicit FileReader(const std::string& path);

    // Why the file cannot be read, None while it can.
    Failure failure() const { return state; }

    // The whole file, appended to bytes (a vector of bytes, whatever its
    // allocator) in as few reads as its size allows; false when the file is
    // not readable, with failure() saying why.
    template <typename Bytes> bool readAll(Bytes& bytes)
    {
        if (state != None)
            return false;
        // One byte beyond the claimed size tells whether the file has grown.
        std::size_t filled = bytes.size();
        bytes.resize(filled + sizeHint() + 1);
        for (;;)
        {
            filled += read(bytes.data() + filled, bytes.size() - filled);
            if (filled < bytes.size())
                break;
            bytes.resize(bytes.size() * 2);
        }
        bytes.resize(filled);
        return state == None;
    }

    // The failure in a few words for the end of a line: "failed to open
    // the file", "it is a folder", "it is not a regular file", "failed to
    // read the file".
    static const char* describe(Failure failure);

private:
    struct Closer
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::size_t sizeHint() const;
    std::size_t read(void* data, std::size_t count);

    std::unique_ptr<std::FILE, Closer> file;
    Failure state;
};

} // namespace priv
} // namespace kx
