/*
 * Plays RIFF WAVE sounds as 16-bit samples and writes 16-bit samples back out as WAV files.
 * Opening walks the chunks once, keeping the sample layout, the frame count and the offset of the
 * data; nothing is converted until a read. Reading and seeking then share a frame counter that has
 * to stay in step with the source's byte position. Saving is independent of that state: it builds
 * the header and samples in memory and writes them in one go.
 */
#include "WavDecoder.hpp"

#include "../ErrLine.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace kx::priv
{
namespace
{
constexpr unsigned formatPcm = 1;
constexpr unsigned formatFloat = 3;
constexpr unsigned formatExtensible = 0xFFFE;
// Bounds the scratch buffer of a read: with 8 channels of 64-bit floats, a block is 4096 * 64 =
// 262144 bytes.
constexpr std::size_t framesPerRead = 4096;
// The tail of the KSDATAFORMAT_SUBTYPE_PCM and _IEEE_FLOAT GUIDs, after their
// first two bytes (the format tag).
constexpr unsigned char subtypeTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

unsigned little16(const unsigned char* p)
{
    return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8;
}

std::uint32_t little32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Maps -1..1 to the 16-bit range: 0.5 gives 16384 and -1.0 gives -32768. Positive full scale
// scales to 32768, one more than fits, hence the final min to 32767.
std::int16_t fromFloat(double value)
{
    // NaN is the one value unequal to itself. It has to go before the clamp, which would let it
    // through to an integer cast with no defined result.
    if (!(value == value))
        return 0; // NaN
    const double scaled = std::nearbyint(std::clamp(value, -1.0, 1.0) * 32768.0);
    return static_cast<std::int16_t>(std::min(scaled, 32767.0));
}

std::int16_t convertSample(const unsigned char* p, unsigned bits, bool isFloat)
{
    if (isFloat)
    {
        if (bits == 32)
        {
            // The bits are assembled as an integer from little-endian bytes, then copied, since p
            // need not be aligned for a float.
            const std::uint32_t raw = little32(p);
            float value;
            std::memcpy(&value, &raw, sizeof value);
            return fromFloat(value);
        }
        const std::uint64_t raw = little32(p) | static_cast<std::uint64_t>(little32(p + 4)) << 32;
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return fromFloat(value);
    }
    switch (bits)
    {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
    case 16:
        return static_cast<std::int16_t>(little16(p));
    default: // 24 and 32 bits: the two most significant bytes
        // Lower bytes are dropped, not rounded: the 24-bit sample 56 34 12 (hex, in file order) is
        // read from p + 1 and gives 0x1234.
        return static_cast<std::int16_t>(little16(p + bits / 8 - 2));
    }
}

/// Reads the format chunk's fields; the reason it is refused, or empty.
std::string parseFormat(const unsigned char* fmt, std::uint32_t size, unsigned& channels,
                        unsigned& rate, unsigned& bits, unsigned& align, bool& isFloat)
{
    // The fields up to offset 15 are read right after this, so the size has to be checked first.
    if (size < 16)
        return "its format chunk is shorter than 16 bytes";
    unsigned tag = little16(fmt);
    channels = little16(fmt + 2);
    rate = little32(fmt + 4);
    align = little16(fmt + 12);
    bits = little16(fmt + 14);
    if (tag == formatExtensible)
    {
        // The sub-format GUID fills bytes 24 to 39, so both the chunk and its declared extension
        // (22 bytes after the first 18) must cover it.
        if (size < 40 || little16(fmt + 16) < 22)
            return "its extensible format chunk is shorter than 40 bytes";
        const unsigned char* subtype = fmt + 24;
        if (std::memcmp(subtype + 2, subtypeTail, sizeof subtypeTail) != 0)
            return "its extensible format names an unknown sub-format";
        // The real format tag is the GUID's first two bytes; from here on an extensible file
        // passes the same checks as a plain one.
        tag = little16(subtype);
        const unsigned validBits = little16(fmt + 18);
        if (validBits != 0 && validBits > bits)
            return "its extensible format has more valid bits than bits per sample";
    }
    if (tag != formatPcm && tag != formatFloat)
        return "it is neither PCM nor float (format " + std::to_string(tag) + ")";
    isFloat = tag == formatFloat;
    if (channels < 1 || channels > 8)
        return "it has " + std::to_string(channels) + " channels (1 to 8 are played)";
    if (rate < 1 || rate > 768000)
        return "its sample rate " + std::to_string(rate) + " is out of range";
    const bool bitsKnown = isFloat ? (bits == 32 || bits == 64)
                                   : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsKnown)
        return "it has " + std::to_string(bits) + "-bit " + (isFloat ? "float" : "PCM") +
               " samples";
    // With the channels and bits already checked, this makes the block size at least 1, so later
    // divisions by it are sound. Stereo at 24 bits must give 2 * 24 / 8 = 6.
    if (align != channels * bits / 8)
        return "its block size " + std::to_string(align) + " does not fit its channels and bits";
    return {};
}
} // namespace

std::string WavDecoder::check(SoundSource& source)
{
    unsigned char header[12];
    if (!source.seek(0) || source.read(header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return "it does not start with a RIFF WAVE header";
    const std::uint64_t end = source.size();
    bool haveFormat = false;
    unsigned channels = 0, rate = 0;
    for (std::uint64_t at = 12;;)
    {
        unsigned char chunk[8];
        // The subtraction relies on at never passing end, which the size checks below maintain;
        // unsigned values would wrap otherwise.
        if (end - at < 8 || source.read(chunk, 8) != 8)
            return haveFormat ? "it has no data chunk" : "it has no format chunk";
        const std::uint32_t size = little32(chunk + 4);
        at += 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (haveFormat)
                return "it has two format chunks";
            // The 1024 limit is the size of the buffer below.
            if (size > 1024 || size > end - at)
                return "its format chunk is truncated or oversized";
            unsigned char fmt[1024];
            if (source.read(fmt, size) != size)
                return "its format chunk cannot be read";
            const std::string refused =
                parseFormat(fmt, size, channels, rate, bitsPerSample, blockAlign, isFloat);
            if (!refused.empty())
                return refused;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // The frame count is computed from the block size, which is known only after the
            // format chunk.
            if (!haveFormat)
                return "its data chunk comes before its format chunk";
            if (size > end - at)
                return "its data chunk is truncated (" + std::to_string(end - at) + " of " +
                       std::to_string(size) + " bytes)";
            dataStart = at;
            // The division drops an incomplete last frame: 10 bytes of 4-byte frames count as 2
            // frames.
            found = SoundInfo{size / blockAlign, channels, rate};
            return {};
        }
        else if (size > end - at)
            return "a chunk runs past the end of the file";
        // Chunks are padded to an even size.
        at += size + (size & 1u);
        // The seek skips the body of an unknown chunk and any pad byte: a 5-byte chunk moves the
        // position by 6.
        if (at > end || !source.seek(at))
            return "a chunk runs past the end of the file";
    }
}

bool WavDecoder::open(SoundSource& source, SoundInfo& info)
{
    const std::string refused = check(source);
    if (!refused.empty() || !source.seek(dataStart))
    {
        ErrLine() << "Failed to open the WAV sound: "
                  << (refused.empty() ? "its data cannot be reached" : refused);
        return false;
    }
    // The source is borrowed, not copied, so it must outlive the decoder's use of it.
    input = &source;
    nextFrame = 0;
    broken = false;
    info = found;
    return true;
}

std::size_t WavDecoder::read(std::int16_t* out, std::size_t frames)
{
    if (!input || broken)
        return 0;
    const unsigned bytes = bitsPerSample / 8;
    std::size_t done = 0;
    while (done < frames && nextFrame < found.frameCount)
    {
        const std::size_t count = static_cast<std::size_t>(
            std::min<std::uint64_t>({frames - done, framesPerRead, found.frameCount - nextFrame}));
        scratch.resize(count * blockAlign);
        // Counts whole frames only; the bytes of a frame cut short are not converted.
        const std::size_t got = input->read(scratch.data(), scratch.size()) / blockAlign;
        for (std::size_t i = 0; i < got * found.channelCount; ++i)
            out[done * found.channelCount + i] =
                convertSample(&scratch[i * bytes], bitsPerSample, isFloat);
        done += got;
        nextFrame += got;
        if (got < count)
        {
            broken = true; // the file shrank or a read failed: end here
            break;
        }
    }
    return done;
}

bool WavDecoder::seek(std::uint64_t frame)
{
    if (!input)
        return false;
    // A frame past the end is clamped to the end, where read() gives 0 frames. With data at byte
    // 44 and 4-byte frames, frame 100 is at byte 444.
    nextFrame = std::min(frame, found.frameCount);
    return input->seek(dataStart + nextFrame * blockAlign);
}

namespace
{
void put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// More than two channels use the extensible format, which carries a speaker mask; its format chunk
// is 24 bytes longer.
std::string wavHeader(std::uint64_t dataBytes, unsigned channels, unsigned rate)
{
    const bool extensible = channels > 2;
    std::string header = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 8 + 16 for the format chunk
    // and 8 for the data chunk's header make 36.
    put32(header, static_cast<std::uint32_t>((extensible ? 60 : 36) + dataBytes));
    header += "WAVEfmt ";
    put32(header, extensible ? 40 : 16);
    put16(header, extensible ? formatExtensible : formatPcm);
    put16(header, channels);
    put32(header, rate);
    put32(header, rate * channels * 2);
    put16(header, channels * 2);
    put16(header, 16);
    if (extensible)
    {
        put16(header, 22);
        put16(header, 16);
        // The first channels of the usual speaker order.
        put32(header, (1u << channels) - 1);
        put16(header, formatPcm);
        header.append(reinterpret_cast<const char*>(subtypeTail), sizeof subtypeTail);
    }
    header += "data";
    put32(header, static_cast<std::uint32_t>(dataBytes));
    return header;
}
} // namespace

bool writeWavFile(const std::string& path, const std::int16_t* samples, std::uint64_t sampleCount,
                  unsigned channelCount, unsigned sampleRate)
{
    // sampleCount counts the samples of all channels together, not frames.
    const std::uint64_t dataBytes = sampleCount * 2;
    // The RIFF size field has 32 bits and must hold the data plus up to 60 header bytes.
    if (dataBytes > 0xFFFFFFFFull - 60)
    {
        ErrLine() << "Failed to save the sound \"" << path << "\": too long for a WAV file";
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    std::string bytes = wavHeader(dataBytes, channelCount, sampleRate);
    bytes.reserve(bytes.size() + static_cast<std::size_t>(dataBytes));
    for (std::uint64_t i = 0; i < sampleCount; ++i)
        put16(bytes, static_cast<std::uint16_t>(samples[i]));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below also catches late write errors, as
    // well as a file that never opened.
    file.close();
    if (!file)
    {
        ErrLine() << "Failed to save the sound \"" << path << "\": the file cannot be written";
        return false;
    }
    return true;
}

} // namespace kx::priv
