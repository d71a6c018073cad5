/*
 * Serves bytes to the decoders from a file or a memory block, holding each read to the length
 * found at construction.
 */
#include "SoundSources.hpp"

#include <algorithm>
#include <cstring>

namespace kx::priv
{
FileSoundSource::FileSoundSource(const std::string& path) : file(path, std::ios::binary)
{
    if (!file.is_open())
        return;
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    file.seekg(0, std::ios::beg);
    // Without a known length nothing can be bounded, so the file is closed and isOpen() gives
    // false.
    if (end < 0 || !file)
    {
        file.close();
        return;
    }
    length = static_cast<std::uint64_t>(end);
}

std::size_t FileSoundSource::read(void* data, std::size_t size)
{
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(size, length - std::min(position, length)));
    if (wanted == 0 || failed)
        return 0;
    file.read(static_cast<char*>(data), static_cast<std::streamsize>(wanted));
    const std::size_t got = static_cast<std::size_t>(file.gcount());
    position += got;
    // `wanted` never goes past the length, so a short read means an error or a file that shrank,
    // not its normal end. `failed` stays set, and later reads give 0.
    if (got < wanted)
    {
        failed = true;
        file.clear();
    }
    return got;
}

bool FileSoundSource::seek(std::uint64_t offset)
{
    if (offset > length)
        return false;
    // seekg() does nothing on a stream whose fail bit is set.
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
    if (!file)
    {
        failed = true;
        return false;
    }
    position = offset;
    return true;
}

std::size_t MemorySoundSource::read(void* data, std::size_t size)
{
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(size, length - position));
    // The block may be null when the length is 0, so memcpy is not called then.
    if (count > 0)
        std::memcpy(data, bytes + position, count);
    position += count;
    return count;
}

bool MemorySoundSource::seek(std::uint64_t offset)
{
    if (offset > length)
        return false;
    position = offset;
    return true;
}

} // namespace kx::priv
