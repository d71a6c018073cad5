#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kx
{
namespace priv
{

// Reads the bytes of an image file held in memory, front to back, the way
// the decoder does: past the end every byte reads as end().
class ImageByteCursor
{
public:
    static constexpr int end = -1;

    ImageByteCursor(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    std::size_t position() const { return at; }
    std::size_t remaining() const { return size - at; }
    bool atEnd() const { return at == size; }

    int read8() { return at < size ? data[at++] : end; }

    // -1 when the value is not all there.
    long readBig16()
    {
        if (remaining() < 2)
            return skipToEnd();
        const long value = long{data[at]} << 8 | data[at + 1];
        at += 2;
        return value;
    }

    long long readBig32()
    {
        if (remaining() < 4)
            return skipToEnd();
        const long long value = static_cast<long long>(data[at]) << 24 |
                                static_cast<long long>(data[at + 1]) << 16 |
                                static_cast<long long>(data[at + 2]) << 8 | data[at + 3];
        at += 4;
        return value;
    }

    // False, and at the end, when fewer than count bytes are left.
    bool skip(std::size_t count)
    {
        if (count > remaining())
        {
            at = size;
            return false;
        }
        at += count;
        return true;
    }

    // Moves to the next byte equal to value and past it; end() when none.
    int skipPast(std::uint8_t value)
    {
        const void* found = std::memchr(data + at, value, remaining());
        if (found == nullptr)
            return skipToEnd();
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data) + 1;
        return value;
    }

    bool startsWith(const char* text) const
    {
        const std::size_t length = std::strlen(text);
        return remaining() >= length && std::memcmp(data + at, text, length) == 0;
    }

private:
    int skipToEnd()
    {
        at = size;
        return end;
    }

    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

} // namespace priv
} // namespace kx
