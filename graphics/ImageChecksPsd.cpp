#include "ImageByteCursor.hpp"
#include "ImageChecksFormats.hpp"

#include <cmath>

namespace kx
{
namespace priv
{
namespace
{

// The header fields of a PSD file the decoder reads: magic, version, six
// reserved bytes, channel count, height, width, depth, colour mode, then
// three sections each with a 32-bit length, then the compression.
struct PsdHeader
{
    explicit PsdHeader(ImageByteCursor& in)
    {
        in.skip(4);
        version = in.readBig16();
        in.skip(6);
        channels = in.readBig16();
        in.skip(8);
        depth = in.readBig16();
        mode = in.readBig16();
        for (int section = 0; section < 3 && !in.atEnd(); ++section)
        {
            const long long length = in.readBig32();
            in.skip(length > 0 ? static_cast<std::size_t>(length) : 0);
        }
        compression = in.readBig16();
    }

    // Whether the decoder goes on to read the pixels; when not, it fails
    // for a reason of its own.
    bool decodable() const
    {
        return version == 1 && channels >= 0 && channels <= 16 && (depth == 8 || depth == 16) &&
               mode == 3 && (compression == 0 || compression == 1);
    }

    long version = 0;
    long channels = 0;
    long depth = 0;
    long mode = 0;
    long compression = -1;
};

enum class PlaneRead
{
    Complete,
    CutShort,
    RefusedByDecoder,
};

// Reads the first four channels the way the decoder does, each over the
// whole picture, raw (the high byte of 16-bit samples) or in runs of bytes.
// Keeps the bytes of each plane when asked to.
class PsdPlaneReader
{
public:
    PsdPlaneReader(ImageByteCursor& in, const PsdHeader& header, std::size_t pixels)
        : in(in), header(header), pixels(pixels)
    {
    }

    PlaneRead read(Bytes* planes)
    {
        if (header.compression == 1 &&
            !in.skip(static_cast<std::size_t>(header.channels) * 2 * rows))
            return PlaneRead::CutShort;
        const long used = header.channels < 4 ? header.channels : 4;
        for (long channel = 0; channel < used; ++channel)
        {
            const PlaneRead result = header.compression == 1 ? readRuns(planes) : readRaw(planes);
            if (result != PlaneRead::Complete)
                return result;
        }
        return PlaneRead::Complete;
    }

    std::size_t rows = 0;

private:
    PlaneRead readRaw(Bytes* planes)
    {
        const std::size_t sampleBytes = header.depth == 16 ? 2 : 1;
        if (in.remaining() / sampleBytes < pixels)
            return PlaneRead::CutShort;
        for (std::size_t i = 0; planes != nullptr && i < pixels; ++i)
        {
            planes->push_back(static_cast<std::uint8_t>(in.read8()));
            in.skip(sampleBytes - 1);
        }
        if (planes == nullptr)
            in.skip(pixels * sampleBytes);
        return PlaneRead::Complete;
    }

    // A header byte n below 128 is followed by n + 1 bytes to copy, above
    // 128 by one byte to repeat 257 - n times; 128 stands for nothing.
    PlaneRead readRuns(Bytes* planes)
    {
        for (std::size_t done = 0; done < pixels;)
        {
            const int run = in.read8();
            if (run == ImageByteCursor::end)
                return PlaneRead::CutShort;
            if (run == 128)
                continue;
            const std::size_t count = run < 128 ? run + 1u : 257u - run;
            if (count > pixels - done)
                return PlaneRead::RefusedByDecoder;
            if (in.remaining() < (run < 128 ? count : 1))
                return PlaneRead::CutShort;
            if (run < 128)
                for (std::size_t i = 0; i < count; ++i)
                {
                    const int value = in.read8();
                    if (planes != nullptr)
                        planes->push_back(static_cast<std::uint8_t>(value));
                }
            else
            {
                const int value = in.read8();
                if (planes != nullptr)
                    planes->insert(planes->end(), count, static_cast<std::uint8_t>(value));
            }
            done += count;
        }
        return PlaneRead::Complete;
    }

    ImageByteCursor& in;
    const PsdHeader& header;
    std::size_t pixels;
};

// The decoder takes a colour c with alpha a as matted against white and
// computes c / a' + 255 (1 - 1 / a') in floats (a' = a / 255), converting
// the result to a byte; below 255 (1 - a') a colour gives a negative value
// and the conversion is undefined. The smallest colour the decoder converts
// soundly, found with its own arithmetic.
std::uint8_t smallestMattedColour(std::uint8_t alpha)
{
    const float a = alpha / 255.0f;
    const float ra = 1.0f / a;
    const float inverse = 255.0f * (1 - ra);
    int colour = static_cast<int>(std::floor(255.0f - 256.0f * a));
    colour = colour < 0 ? 0 : colour;
    while (colour < 255 && static_cast<float>(colour) * ra + inverse <= -1.0f)
        ++colour;
    return static_cast<std::uint8_t>(colour);
}

// Raises every colour below its alpha's smallest to that value, which the
// decoder turns into 0. Returns whether any was.
bool raiseMattedColours(Bytes& planes, std::size_t pixels)
{
    std::uint8_t smallest[256];
    for (int alpha = 0; alpha < 256; ++alpha)
        smallest[alpha] =
            alpha == 0 || alpha == 255 ? 0 : smallestMattedColour(static_cast<std::uint8_t>(alpha));
    bool raised = false;
    for (std::size_t i = 0; i < pixels; ++i)
    {
        const std::uint8_t floor = smallest[planes[3 * pixels + i]];
        for (std::size_t channel = 0; channel < 3; ++channel)
        {
            std::uint8_t& colour = planes[channel * pixels + i];
            raised = raised || colour < floor;
            colour = colour < floor ? floor : colour;
        }
    }
    return raised;
}

void appendBig(Bytes& bytes, std::uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A PSD the decoder reads into the same pixels: four 8-bit raw planes.
Bytes rawPsd(ClaimedPicture picture, const Bytes& planes)
{
    Bytes file = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    appendBig(file, 4, 2);
    appendBig(file, static_cast<std::uint32_t>(picture.height), 4);
    appendBig(file, static_cast<std::uint32_t>(picture.width), 4);
    appendBig(file, 8, 2);
    appendBig(file, 3, 2);
    for (int section = 0; section < 3; ++section)
        appendBig(file, 0, 4);
    appendBig(file, 0, 2);
    file.insert(file.end(), planes.begin(), planes.end());
    return file;
}

} // namespace

const char* psdRefusal(ImageSpan file, ClaimedPicture picture, Bytes& replacement)
{
    ImageByteCursor in(file.data, file.size);
    if (!in.startsWith("8BPS"))
        return nullptr;
    const PsdHeader header(in);
    if (!header.decodable())
        return nullptr;
    const std::size_t pixels =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    const bool matted = header.channels >= 4 && pixels > 0;
    Bytes planes;
    if (matted)
        planes.reserve(4 * pixels);
    PsdPlaneReader reader(in, header, pixels);
    reader.rows = static_cast<std::size_t>(picture.height);
    const PlaneRead result = reader.read(matted ? &planes : nullptr);
    if (result == PlaneRead::CutShort)
        return "truncated PSD";
    if (result == PlaneRead::Complete && matted && raiseMattedColours(planes, pixels))
        replacement = rawPsd(picture, planes);
    return nullptr;
}

} // namespace priv
} // namespace kx
