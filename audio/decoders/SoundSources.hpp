/*
 * Gives decoders one interface to a file or to a caller's memory. Both sources keep their own
 * position, which stays within the length, and a seek to exactly the length is allowed.
 */
#pragma once

#include "SoundDecoder.hpp"

#include <fstream>
#include <string>

namespace kx::priv
{
/// A file read piece by piece.
class FileSoundSource : public SoundSource
{
public:
    /// Opens `path`; isOpen() tells whether it could.
    explicit FileSoundSource(const std::string& path);
    bool isOpen() const { return file.is_open(); }

    std::size_t read(void* data, std::size_t size) override;
    bool seek(std::uint64_t offset) override;
    std::uint64_t tell() const override { return position; }
    std::uint64_t size() const override { return length; }
    bool error() const override { return failed; }

private:
    std::ifstream file;
    std::uint64_t length = 0;
    std::uint64_t position = 0;
    // Set by a short read or a failed seek and not cleared by a later seek, so error() keeps
    // reporting it.
    bool failed = false;
};

/// A block of memory the caller keeps alive.
class MemorySoundSource : public SoundSource
{
public:
    // Null data gives a source of length 0, whatever `size` says. The bytes are not copied.
    MemorySoundSource(const void* data, std::size_t size)
        : bytes(static_cast<const unsigned char*>(data)), length(data ? size : 0)
    {
    }

    std::size_t read(void* data, std::size_t size) override;
    bool seek(std::uint64_t offset) override;
    std::uint64_t tell() const override { return position; }
    std::uint64_t size() const override { return length; }
    bool error() const override { return false; }

private:
    const unsigned char* bytes;
    std::uint64_t length;
    std::uint64_t position = 0;
};

} // namespace kx::priv
