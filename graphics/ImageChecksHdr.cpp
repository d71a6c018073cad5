#include "ImageByteCursor.hpp"
#include "ImageChecksFormats.hpp"

namespace kx
{
namespace priv
{
namespace
{

// Walks the pixel data of a Radiance file the way the decoder reads it. The
// decoder does not notice the end of the data: a run-length scan line cut
// short, or a literal run of length 0, makes it loop forever without moving
// on; flat data cut short would be taken as zeros.
class HdrDataWalker
{
public:
    HdrDataWalker(ImageSpan file, ClaimedPicture picture)
        : in(file.data, file.size), width(picture.width), height(picture.height)
    {
    }

    const char* refusal()
    {
        if (!skipHeader())
            return "truncated HDR";
        const auto pixels =
            static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
        // The decoder takes narrow and very wide pictures as flat data.
        if (width < 8 || width >= 32768)
            return in.remaining() / 4 < pixels ? "truncated HDR" : nullptr;
        for (int row = 0; row < height; ++row)
        {
            if (in.remaining() < 4)
                return "truncated HDR";
            const std::size_t rowStart = in.position();
            const int c1 = in.read8();
            const int c2 = in.read8();
            const int high = in.read8();
            in.read8();
            // A row that does not start like a run-length row makes the
            // decoder read the whole picture as flat data from its start.
            if (c1 != 2 || c2 != 2 || (high & 0x80) != 0)
                return (in.remaining() + in.position() - rowStart) / 4 < pixels ? "truncated HDR"
                                                                                : nullptr;
            if (const char* reason = rowRefusal())
                return reason;
            if (decoderRefuses)
                return nullptr;
        }
        return nullptr;
    }

private:
    // Header lines up to an empty one, then the line with the size.
    bool skipHeader()
    {
        while (in.skipPast('\n') != ImageByteCursor::end)
            if (in.read8() == '\n')
                return in.skipPast('\n') != ImageByteCursor::end;
        return false;
    }

    // The four components of one row, each a series of runs and literals.
    // A count beyond the row is refused by the decoder itself, with its
    // own reason.
    const char* rowRefusal()
    {
        for (int component = 0; component < 4; ++component)
            for (int done = 0; done < width;)
            {
                const int count = in.read8();
                if (count == ImageByteCursor::end)
                    return "truncated HDR";
                if (count == 0)
                    return "corrupt";
                const int run = count > 128 ? count - 128 : count;
                if (run > width - done)
                {
                    decoderRefuses = true;
                    return nullptr;
                }
                if (!in.skip(count > 128 ? 1 : static_cast<std::size_t>(run)))
                    return "truncated HDR";
                done += run;
            }
        return nullptr;
    }

    ImageByteCursor in;
    int width;
    int height;
    bool decoderRefuses = false;
};

} // namespace

const char* hdrRefusal(ImageSpan file, ClaimedPicture picture)
{
    ImageByteCursor in(file.data, file.size);
    if (!in.startsWith("#?RADIANCE\n") && !in.startsWith("#?RGBE\n"))
        return nullptr;
    return HdrDataWalker(file, picture).refusal();
}

} // namespace priv
} // namespace kx
