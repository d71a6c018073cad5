#include "ImageByteCursor.hpp"
#include "ImageChecksFormats.hpp"

namespace kx
{
namespace priv
{
namespace
{

// Walks the markers of a JPEG file, entropy-coded data included, and checks
// its Huffman tables the way the decoder will use them. The decoder builds a
// table from its 16 code counts without checking that they add up to at
// most 256 symbols (and writes past the table's arrays when they do not),
// and decodes a scan with whatever a table it was never given holds.
class JpegTableChecker
{
public:
    explicit JpegTableChecker(ImageSpan file) : in(file.data, file.size) {}

    const char* refusal()
    {
        const char* reason = walk();
        return reason != nullptr ? reason : endRefusal();
    }

private:
    const char* walk()
    {
        // Like the decoder, takes fill bytes before the start marker.
        if (in.read8() != 0xFF)
            return nullptr;
        int start = in.read8();
        while (start == 0xFF)
            start = in.read8();
        if (start != 0xD8)
            return nullptr;
        for (int marker = nextMarker(); marker != ImageByteCursor::end && marker != 0xD9;)
        {
            if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            {
                marker = nextMarker();
                continue;
            }
            const long length = in.readBig16();
            if (length < 2)
                return nullptr;
            const std::size_t body = static_cast<std::size_t>(length - 2);
            if (const char* reason = segmentRefusal(marker, body))
                return reason;
            marker = marker == 0xDA ? markerAfterScan() : nextMarker();
        }
        return nullptr;
    }

    const char* segmentRefusal(int marker, std::size_t body)
    {
        // The decoder fails on a file cut inside a table, or inside any
        // segment before its first scan, and then probes the other formats,
        // whose reason it would give.
        if (body > in.remaining() && marker == 0xC4)
            return "bad DHT header";
        if (body > in.remaining() && !scanSeen)
            return "truncated JPEG";
        if (marker == 0xDA)
            scanSeen = true;
        if (marker == 0xC4)
            return tablesFit(body) ? nullptr : "bad DHT header";
        if (marker == 0xDA)
            return scanRefusal(body);
        const std::size_t end = in.position() + body;
        if (marker == 0xDB)
            readQuantizationTables(end);
        if (marker >= 0xC0 && marker <= 0xC2)
            readFrame(marker == 0xC2);
        in.skip(end - in.position());
        return nullptr;
    }

    // A baseline scan dequantizes as it decodes; a progressive picture does
    // after its last scan, with the tables defined by then.
    const char* scanRefusal(std::size_t body)
    {
        if (!scanTablesDefined(body))
            return "undefined Huffman table";
        return !progressive && !quantizationDefined() ? "undefined quantization table" : nullptr;
    }

    // Every component of the picture must have been decoded by a scan (in a
    // progressive picture, by a first scan of its DC coefficients, which
    // also clears its blocks); the decoder would keep its buffers as they
    // were allocated otherwise.
    const char* endRefusal() const
    {
        if (frameComponents > 0 && startedComponents != (1u << frameComponents) - 1)
            return "component without scan";
        return progressive && !quantizationDefined() ? "undefined quantization table" : nullptr;
    }

    void noteScanned(int id, bool starts)
    {
        for (int i = 0; starts && i < frameComponents; ++i)
            if (frameIds[i] == id)
                startedComponents |= 1u << i;
    }

    bool quantizationDefined() const { return (quantizationUsed & ~quantizationSet) == 0; }

    // Each table: precision and number, then 64 values of 8 or 16 bits.
    void readQuantizationTables(std::size_t end)
    {
        while (in.position() < end)
        {
            const int kind = in.read8();
            if (kind == ImageByteCursor::end)
                return;
            if ((kind & 15) <= 3)
                quantizationSet |= 1u << (kind & 15);
            in.skip(kind >> 4 == 0 ? 64 : 128);
        }
    }

    // Precision, height, width, component count, then per component its
    // id, sampling factors and quantization table.
    void readFrame(bool isProgressive)
    {
        // The decoder reads the first frame header only.
        if (frameSeen)
            return;
        frameSeen = true;
        progressive = isProgressive;
        in.skip(5);
        const int components = in.read8();
        for (int i = 0; i < components && !in.atEnd(); ++i)
        {
            const int id = in.read8();
            in.skip(1);
            if (i < 4)
            {
                frameIds[i] = id;
                frameComponents = i + 1;
            }
            const int table = in.read8();
            // The decoder refuses numbers above 3 itself.
            if (table >= 0 && table <= 3)
                quantizationUsed |= 1u << table;
        }
    }

    // Skips bytes up to a 0xFF, then any fill bytes, and returns the marker.
    int nextMarker()
    {
        int c = in.skipPast(0xFF);
        while (c == 0xFF)
            c = in.read8();
        return c;
    }

    // Entropy-coded data ends at a 0xFF that is neither stuffed (0xFF 0x00)
    // nor a restart marker.
    int markerAfterScan()
    {
        for (;;)
        {
            const int marker = nextMarker();
            if (marker != 0x00 && !(marker >= 0xD0 && marker <= 0xD7))
                return marker;
        }
    }

    bool tablesFit(std::size_t remaining)
    {
        const std::size_t end = in.position() + remaining;
        while (in.position() < end)
        {
            const int kind = in.read8();
            if (kind == ImageByteCursor::end)
                return true;
            int symbols = 0;
            for (int i = 0; i < 16; ++i)
            {
                const int count = in.read8();
                symbols += count == ImageByteCursor::end ? 0 : count;
            }
            if (symbols > 256)
                return false;
            // The decoder refuses other classes and numbers itself.
            if (kind >> 4 <= 1 && (kind & 15) <= 3)
                defined[kind >> 4] |= 1u << (kind & 15);
            if (!in.skip(static_cast<std::size_t>(symbols)))
                return true;
        }
        return true;
    }

    // A baseline scan decodes with both tables of each component; a
    // progressive one with the DC table in its first DC pass and the AC
    // table in the passes over AC coefficients.
    bool scanTablesDefined(std::size_t body)
    {
        const std::size_t end = in.position() + body;
        const int components = in.read8();
        if (components < 1 || body < static_cast<std::size_t>(1 + 2 * components + 3))
        {
            in.skip(body > 0 ? body - 1 : 0);
            return true;
        }
        unsigned dcUsed = 0;
        unsigned acUsed = 0;
        int ids[4] = {-1, -1, -1, -1};
        for (int i = 0; i < components; ++i)
        {
            const int id = in.read8();
            ids[i & 3] = id;
            const int tables = in.read8();
            if (tables == ImageByteCursor::end)
                return true;
            // The decoder refuses numbers above 3 itself.
            dcUsed |= tables >> 4 <= 3 ? 1u << (tables >> 4) : 0u;
            acUsed |= (tables & 15) <= 3 ? 1u << (tables & 15) : 0u;
        }
        const int spectralStart = in.read8();
        in.read8();
        const int approximation = in.read8();
        in.skip(end - in.position());
        const bool needsDc = !progressive || (spectralStart == 0 && approximation >> 4 == 0);
        const bool needsAc = !progressive || spectralStart > 0;
        for (const int id : ids)
            noteScanned(id, needsDc);
        return (!needsDc || (dcUsed & ~defined[0]) == 0) &&
               (!needsAc || (acUsed & ~defined[1]) == 0);
    }

    ImageByteCursor in;
    bool scanSeen = false;
    bool progressive = false;
    unsigned defined[2] = {0, 0};
    unsigned quantizationSet = 0;
    unsigned quantizationUsed = 0;
    bool frameSeen = false;
    int frameIds[4] = {-1, -1, -1, -1};
    int frameComponents = 0;
    unsigned startedComponents = 0;
};

} // namespace

const char* jpegTableRefusal(ImageSpan file)
{
    return JpegTableChecker(file).refusal();
}

// A block's DC difference takes a code of at least one bit, and a block
// covers at most 32 x 32 pixels of the picture (sampling factors up to 4),
// so a file must hold at least one byte per 8192 pixels.
const char* jpegSizeRefusal(ImageSpan file, ClaimedPicture picture)
{
    const unsigned long long pixels = static_cast<unsigned long long>(picture.width) *
                                      static_cast<unsigned long long>(picture.height);
    return pixels / 8192 > file.size ? "too large" : nullptr;
}

} // namespace priv
} // namespace kx
