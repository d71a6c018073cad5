#include "ImageFixtures.hpp"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace fixtures
{

namespace
{

void append(void* context, void* data, int size)
{
    auto* bytes = static_cast<Bytes*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

void putBigEndian32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void putLittleEndian(Bytes& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t length)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t crc32Table(const std::uint8_t* data, std::size_t length)
{
    static std::uint32_t table[256];
    if (table[1] == 0)
        for (std::uint32_t n = 0; n < 256; ++n)
        {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            table[n] = c;
        }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void appendBigEndian(Bytes& bytes, std::uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendPngChunk(Bytes& png, const char* type, const Bytes& data)
{
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()), 4);
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(png, crc32Table(png.data() + start, png.size() - start), 4);
}

// One row of PackBits: runs of 2 to 128 equal bytes, literals of up to 128.
void appendPackBits(Bytes& out, const std::uint8_t* row, std::size_t length)
{
    for (std::size_t i = 0; i < length;)
    {
        std::size_t run = 1;
        while (i + run < length && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 2)
        {
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        std::size_t literal = 1;
        while (i + literal < length && literal < 128 &&
               (i + literal + 1 >= length || row[i + literal] != row[i + literal + 1]))
            ++literal;
        out.push_back(static_cast<std::uint8_t>(literal - 1));
        out.insert(out.end(), row + i, row + i + literal);
        i += literal;
    }
}

Bytes withPicturePart(Bytes bytes, std::size_t at, const Bytes& part)
{
    std::copy(part.begin(), part.end(), bytes.begin() + static_cast<long>(at));
    return bytes;
}

} // namespace

Bytes pattern(int width, int height)
{
    Bytes rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            rgba.push_back(static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1)));
            rgba.push_back(static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1)));
            rgba.push_back(100);
            rgba.push_back((x + y * width) % 3 == 0 ? 128 : 255);
        }
    return rgba;
}

Bytes encodePng(int width, int height, const Bytes& rgba)
{
    Bytes bytes;
    stbi_write_png_to_func(append, &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}

Bytes encodeBmp(int width, int height, const Bytes& rgba)
{
    Bytes rgb;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), rgba.begin() + static_cast<long>(i),
                   rgba.begin() + static_cast<long>(i) + 3);
    Bytes bytes;
    stbi_write_bmp_to_func(append, &bytes, width, height, 3, rgb.data());
    return bytes;
}

Bytes encodeTga(int width, int height, const Bytes& rgba)
{
    Bytes bytes;
    stbi_write_tga_to_func(append, &bytes, width, height, 4, rgba.data());
    return bytes;
}

Bytes encodeTgaRaw(int width, int height, const Bytes& rgba)
{
    const int withRuns = stbi_write_tga_with_rle;
    stbi_write_tga_with_rle = 0;
    Bytes bytes = encodeTga(width, height, rgba);
    stbi_write_tga_with_rle = withRuns;
    return bytes;
}

Bytes encodeJpg(int width, int height, const Bytes& rgba, int quality)
{
    Bytes bytes;
    stbi_write_jpg_to_func(append, &bytes, width, height, 4, rgba.data(), quality);
    return bytes;
}

Bytes encodeHdr(int width, int height)
{
    std::vector<float> rgb(static_cast<std::size_t>(width * height * 3), 0.5f);
    Bytes bytes;
    stbi_write_hdr_to_func(append, &bytes, width, height, 3, rgb.data());
    return bytes;
}

Bytes encodeGif1x1()
{
    // Header, a 2-entry colour table (white, black), one 1x1 frame coded
    // with LZW minimum code size 2, trailer.
    return {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0,  0,
            0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0,    ';'};
}

Bytes encodeGif(int width, int height, const Bytes& indices)
{
    Bytes bytes = {'G', 'I', 'F', '8', '9', 'a'};
    putLittleEndian(bytes, static_cast<std::uint32_t>(width), 2);
    putLittleEndian(bytes, static_cast<std::uint32_t>(height), 2);
    // A global table of 4 colours: black, red, green, white.
    bytes.insert(bytes.end(), {0x81, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255});
    bytes.push_back(',');
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(width), 2);
    putLittleEndian(bytes, static_cast<std::uint32_t>(height), 2);
    bytes.push_back(0);
    // Codes of 3 bits (minimum code size 2): a clear code (4) before every
    // two pixels keeps the table from growing, then the end code (5).
    std::vector<int> codes;
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        if (i % 2 == 0)
            codes.push_back(4);
        codes.push_back(indices[i] & 3);
    }
    codes.push_back(5);
    Bytes packed;
    unsigned accumulator = 0;
    int bits = 0;
    for (int code : codes)
    {
        accumulator |= static_cast<unsigned>(code) << bits;
        for (bits += 3; bits >= 8; bits -= 8, accumulator >>= 8)
            packed.push_back(static_cast<std::uint8_t>(accumulator));
    }
    if (bits > 0)
        packed.push_back(static_cast<std::uint8_t>(accumulator));
    bytes.push_back(2);
    for (std::size_t at = 0; at < packed.size(); at += 255)
    {
        const std::size_t block = std::min<std::size_t>(255, packed.size() - at);
        bytes.push_back(static_cast<std::uint8_t>(block));
        bytes.insert(bytes.end(), packed.begin() + static_cast<long>(at),
                     packed.begin() + static_cast<long>(at + block));
    }
    bytes.push_back(0);
    bytes.push_back(';');
    return bytes;
}

std::vector<Bytes> planesOf(const Bytes& rgba, int channels)
{
    std::vector<Bytes> planes(static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < rgba.size(); ++i)
        if (static_cast<int>(i % 4) < channels)
            planes[i % 4].push_back(rgba[i]);
    return planes;
}

Bytes encodePsd(int width, int height, const std::vector<Bytes>& planes, int depth, bool runs)
{
    Bytes bytes = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    appendBigEndian(bytes, static_cast<std::uint32_t>(planes.size()), 2);
    appendBigEndian(bytes, static_cast<std::uint32_t>(height), 4);
    appendBigEndian(bytes, static_cast<std::uint32_t>(width), 4);
    appendBigEndian(bytes, static_cast<std::uint32_t>(depth), 2);
    appendBigEndian(bytes, 3, 2);       // RGB
    bytes.resize(bytes.size() + 12, 0); // no colour table, resources or layers
    appendBigEndian(bytes, runs ? 1 : 0, 2);
    if (!runs)
    {
        for (const Bytes& plane : planes)
            for (std::uint8_t sample : plane)
                for (int i = 0; i < depth / 8; ++i)
                    bytes.push_back(sample);
        return bytes;
    }
    Bytes counts;
    Bytes data;
    const auto rowLength = static_cast<std::size_t>(width);
    for (const Bytes& plane : planes)
        for (int row = 0; row < height; ++row)
        {
            const std::size_t before = data.size();
            appendPackBits(data, plane.data() + static_cast<std::size_t>(row) * rowLength,
                           rowLength);
            appendBigEndian(counts, static_cast<std::uint32_t>(data.size() - before), 2);
        }
    bytes.insert(bytes.end(), counts.begin(), counts.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

Bytes encodeBmpTopDown(int width, int height, const Bytes& rgba)
{
    Bytes flipped;
    const auto stride = static_cast<std::size_t>(width) * 4;
    for (int row = height - 1; row >= 0; --row)
        flipped.insert(flipped.end(), rgba.begin() + static_cast<long>(row * stride),
                       rgba.begin() + static_cast<long>((row + 1) * stride));
    Bytes bytes = encodeBmp(width, height, flipped);
    Bytes negative;
    putLittleEndian(negative, static_cast<std::uint32_t>(-height), 4);
    return withPicturePart(bytes, 22, negative);
}

namespace
{

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes storedZlib(const Bytes& raw)
{
    Bytes zlib = {0x78, 0x01};
    for (std::size_t at = 0; at < raw.size(); at += 65535)
    {
        const std::size_t block = std::min<std::size_t>(65535, raw.size() - at);
        zlib.push_back(at + block == raw.size() ? 1 : 0);
        putLittleEndian(zlib, static_cast<std::uint32_t>(block), 2);
        putLittleEndian(zlib, static_cast<std::uint32_t>(~block & 0xFFFF), 2);
        zlib.insert(zlib.end(), raw.begin() + static_cast<long>(at),
                    raw.begin() + static_cast<long>(at + block));
    }
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(zlib, b << 16 | a, 4);
    return zlib;
}

Bytes pngOf(std::uint32_t width, std::uint32_t height, std::uint8_t colourType, std::uint8_t depth,
            bool interlaced, const std::vector<std::pair<const char*, Bytes>>& extraChunks,
            const Bytes& raw)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    appendBigEndian(header, width, 4);
    appendBigEndian(header, height, 4);
    header.insert(header.end(), {depth, colourType, 0, 0, static_cast<std::uint8_t>(interlaced)});
    appendPngChunk(png, "IHDR", header);
    for (const auto& chunk : extraChunks)
        appendPngChunk(png, chunk.first, chunk.second);
    appendPngChunk(png, "IDAT", storedZlib(raw));
    appendPngChunk(png, "IEND", {});
    return png;
}

} // namespace

Bytes storedPng(std::uint32_t width, std::uint32_t height)
{
    Bytes raw;
    raw.reserve((std::size_t{width} + 1) * height);
    for (std::uint32_t row = 0; row < height; ++row)
    {
        raw.push_back(0);
        raw.insert(raw.end(), width, static_cast<std::uint8_t>(row));
    }
    return pngOf(width, height, 0, 8, false, {}, raw); // 8-bit grey, not interlaced
}

Bytes pngOfKind(const PngKind& kind)
{
    static const int channelsOfType[7] = {1, 0, 3, 1, 2, 0, 4};
    const int bitsPerPixel = channelsOfType[kind.colourType] * kind.depth;
    // Adam7's seven passes, or the whole picture as one.
    static const std::uint32_t adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                              {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                              {0, 1, 1, 2}};
    static const std::uint32_t whole[1][4] = {{0, 0, 1, 1}};
    const auto* passes = kind.interlaced ? adam7 : whole;
    const int passCount = kind.interlaced ? 7 : 1;
    Bytes raw;
    std::uint32_t seed = 12345;
    for (int pass = 0; pass < passCount; ++pass)
    {
        const std::uint32_t* p = passes[pass];
        const std::uint32_t columns = kind.width > p[0] ? (kind.width - p[0] + p[2] - 1) / p[2] : 0;
        const std::uint32_t rows = kind.height > p[1] ? (kind.height - p[1] + p[3] - 1) / p[3] : 0;
        if (columns == 0 || rows == 0)
            continue;
        const std::size_t rowBytes = (std::size_t{columns} * bitsPerPixel + 7) / 8;
        for (std::uint32_t row = 0; row < rows; ++row)
        {
            raw.push_back(static_cast<std::uint8_t>(row % 5)); // every filter in turn
            for (std::size_t i = 0; i < rowBytes; ++i)
            {
                seed = seed * 1103515245u + 12345u;
                raw.push_back(static_cast<std::uint8_t>(seed >> 16));
            }
        }
    }
    std::vector<std::pair<const char*, Bytes>> chunks;
    const std::size_t entries = std::size_t{1} << std::min<int>(kind.depth, 8);
    if (kind.colourType == 3)
    {
        Bytes palette;
        for (std::size_t i = 0; i < entries * 3; ++i)
            palette.push_back(static_cast<std::uint8_t>(i * 37));
        chunks.emplace_back("PLTE", palette);
    }
    if (kind.transparency && kind.colourType == 3)
    {
        Bytes alpha;
        for (std::size_t i = 0; i < entries; ++i)
            alpha.push_back(static_cast<std::uint8_t>(255 - i * 11));
        chunks.emplace_back("tRNS", alpha);
    }
    return pngOf(kind.width, kind.height, kind.colourType, kind.depth, kind.interlaced, chunks,
                 raw);
}

Bytes pngClaiming(std::uint32_t width, std::uint32_t height)
{
    Bytes bytes = encodePng(1, 1, pattern(1, 1));
    // Signature (8), IHDR length (4) and type (4), then width and height;
    // the checksum covers type and the 13 data bytes.
    putBigEndian32(bytes, 16, width);
    putBigEndian32(bytes, 20, height);
    putBigEndian32(bytes, 29, crc32(bytes.data() + 12, 17));
    return bytes;
}

Bytes jpgClaiming(std::uint16_t width, std::uint16_t height)
{
    Bytes bytes = encodeJpg(8, 8, pattern(8, 8), 90);
    // Baseline frame header: length (2), precision (1), height (2), width (2).
    const std::size_t frame = jpegMarkerEnd(bytes, 0xC0);
    if (frame == 0)
        return bytes;
    bytes[frame + 3] = static_cast<std::uint8_t>(height >> 8);
    bytes[frame + 4] = static_cast<std::uint8_t>(height);
    bytes[frame + 5] = static_cast<std::uint8_t>(width >> 8);
    bytes[frame + 6] = static_cast<std::uint8_t>(width);
    return bytes;
}

Bytes bmpClaiming(std::int32_t width, std::int32_t height)
{
    Bytes bytes = {'B', 'M'};
    putLittleEndian(bytes, 14 + 40 + 16, 4); // file size as written
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, 14 + 40, 4); // pixel data offset
    putLittleEndian(bytes, 40, 4);      // info header size
    putLittleEndian(bytes, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(height), 4);
    putLittleEndian(bytes, 1, 2);  // planes
    putLittleEndian(bytes, 24, 2); // bits per pixel
    for (int i = 0; i < 6; ++i)
        putLittleEndian(bytes, 0, 4); // no compression, sizes, palette
    bytes.insert(bytes.end(), 16, 0x7F);
    return bytes;
}

Bytes jpgWithExtraTable(int symbols, bool afterScan)
{
    const Bytes jpg = encodeJpg(8, 8, pattern(8, 8), 90);
    const int length = 2 + 17 + symbols;
    Bytes table = {0xFF, 0xC4, static_cast<std::uint8_t>(length >> 8),
                   static_cast<std::uint8_t>(length), 0x03};
    Bytes counts(16, 0);
    counts[14] = static_cast<std::uint8_t>(symbols - 255);
    counts[15] = 255;
    table.insert(table.end(), counts.begin(), counts.end());
    table.insert(table.end(), static_cast<std::size_t>(symbols), 0x00);
    // The picture ends with the end-of-image marker 0xFF 0xD9.
    const auto at = afterScan ? jpg.end() - 2 : jpg.begin() + 2;
    Bytes bytes(jpg.begin(), at);
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.insert(bytes.end(), at, jpg.end());
    return bytes;
}

Bytes ppm(int width, int height)
{
    const std::string header =
        "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    Bytes bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), static_cast<std::size_t>(width * height * 3), 0x40);
    return bytes;
}

Bytes ppm16(int width, int height, const std::vector<std::uint16_t>& samples)
{
    const std::string header =
        "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n65535\n";
    Bytes bytes(header.begin(), header.end());
    for (std::uint16_t sample : samples)
    {
        bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
        bytes.push_back(static_cast<std::uint8_t>(sample));
    }
    return bytes;
}

Bytes jpgWithUndefinedTables()
{
    Bytes bytes = encodeJpg(8, 8, pattern(8, 8), 90);
    // Scan header: length (2), component count (1), then per component its
    // id and its DC and AC table numbers.
    const std::size_t scan = jpegMarkerEnd(bytes, 0xDA);
    if (scan != 0)
        bytes[scan + 4] = 0x22;
    return bytes;
}

Bytes jpgWithoutTables(std::uint8_t marker)
{
    const Bytes jpg = encodeJpg(8, 8, pattern(8, 8), 90);
    Bytes bytes;
    for (std::size_t i = 0; i < jpg.size();)
    {
        if (jpg[i] == 0xFF && i + 3 < jpg.size() && jpg[i + 1] == marker)
        {
            i += 2 + (std::size_t{jpg[i + 2]} << 8 | jpg[i + 3]);
            continue;
        }
        bytes.push_back(jpg[i++]);
    }
    return bytes;
}

Bytes cut(const Bytes& bytes, std::size_t length)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(std::min(length, bytes.size())));
}

std::size_t jpegMarkerEnd(const Bytes& jpeg, std::uint8_t marker)
{
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker)
            return i + 2;
    return 0;
}

bool writeFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace fixtures
