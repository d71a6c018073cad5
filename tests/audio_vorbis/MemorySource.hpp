// A SoundSource over bytes the test holds, which counts what the decoder
// reads, so that a test can see that a stream is read piece by piece.
#pragma once

#include "SoundDecoder.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace audiotest
{

class MemorySource final : public kx::priv::SoundSource
{
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes(std::move(bytes)) {}

    std::size_t read(void* data, std::size_t size) override
    {
        const std::size_t count = std::min<std::size_t>(size, bytes.size() - at);
        if (count != 0)
            std::memcpy(data, bytes.data() + at, count);
        at += count;
        bytesRead += count;
        largestRead = std::max(largestRead, count);
        return count;
    }
    bool seek(std::uint64_t offset) override
    {
        if (offset > bytes.size())
            return false;
        at = static_cast<std::size_t>(offset);
        return true;
    }
    std::uint64_t tell() const override { return at; }
    std::uint64_t size() const override { return bytes.size(); }
    bool error() const override { return false; }

    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    std::size_t bytesRead = 0;
    std::size_t largestRead = 0;
};

inline std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
}

} // namespace audiotest
