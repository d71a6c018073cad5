// The image loader's regression corpus: every file the loader has been
// seen to mishandle, the files its checks refuse, and a valid file of every
// variant the checks look at.
#include "ImageFixtures.hpp"

#include <string>

namespace fixtures
{

namespace
{

Bytes text(const std::string& characters)
{
    return Bytes(characters.begin(), characters.end());
}

Bytes concat(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The same file with bytes replaced at an offset.
Bytes patched(Bytes bytes, std::size_t at, const Bytes& part)
{
    for (std::size_t i = 0; i < part.size() && at + i < bytes.size(); ++i)
        bytes[at + i] = part[i];
    return bytes;
}

// A 4-channel PSD whose colours are 0 where alpha is low, which the decoder
// would unmatte to values far below 0; its other pixels are in range.
Bytes psdOutOfRange(bool runs)
{
    std::vector<Bytes> planes = planesOf(pattern(8, 8), 4);
    for (std::size_t i = 0; i < 8; ++i)
    {
        planes[0][i] = planes[1][i] = planes[2][i] = 0;
        planes[3][i] = static_cast<std::uint8_t>(1 + i * 30);
    }
    return encodePsd(8, 8, planes, 8, runs);
}

// A 1-bit BMP with the 12-byte header whose pixel offset leaves the
// palette a negative length.
Bytes corePaletteBeforeHeader()
{
    // File header, core header (size, width, height, planes, bits), then
    // two palette entries where the pixels start.
    Bytes bytes = {'B', 'M', 0xA0, 0x01, 0,  0, 0, 0, 0, 0, 32, 0, 0, 0,    12,   0,
                   0,   0,   64,   0,    48, 0, 1, 0, 1, 0, 0,  0, 0, 0xFF, 0xFF, 0xFF};
    bytes.resize(bytes.size() + 48 * 8, 0x5A);
    return bytes;
}

// A 2 by 2 RGBA PSD of run-length planes: the header, a row-length table
// (which the decoder skips) and the runs given.
Bytes psdOfRuns(const Bytes& runs)
{
    Bytes bytes = concat(text("8BPS"), Bytes{0, 1, 0, 0, 0, 0, 0, 0, 0, 4});
    bytes = concat(bytes, Bytes{0, 0, 0, 2, 0, 0, 0, 2, 0, 8, 0, 3});
    bytes.resize(bytes.size() + 12, 0); // no colour table, resources or layers
    bytes = concat(bytes, Bytes{0, 1});
    bytes.resize(bytes.size() + 4 * 2 * 2, 2);
    return concat(bytes, runs);
}

// A Radiance file of this size line and pixel data.
Bytes hdrOf(const std::string& size, const Bytes& data)
{
    return concat(text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n" + size + "\n"), data);
}

// The same file with the first table of its quantization segment in 16-bit
// entries, the tables after it as they were.
Bytes withWideQuantization(const Bytes& jpg)
{
    const std::size_t at = jpegMarkerEnd(jpg, 0xDB);
    const std::size_t length = std::size_t{jpg[at]} << 8 | jpg[at + 1];
    Bytes tables = {static_cast<std::uint8_t>(0x10 | (jpg[at + 2] & 15))};
    for (std::size_t i = 1; i <= 64; ++i)
        tables.insert(tables.end(), {0, jpg[at + 2 + i]});
    tables.insert(tables.end(), jpg.begin() + static_cast<std::ptrdiff_t>(at + 2 + 65),
                  jpg.begin() + static_cast<std::ptrdiff_t>(at + length));
    Bytes bytes(jpg.begin(), jpg.begin() + static_cast<std::ptrdiff_t>(at));
    bytes.push_back(static_cast<std::uint8_t>((tables.size() + 2) >> 8));
    bytes.push_back(static_cast<std::uint8_t>(tables.size() + 2));
    bytes = concat(bytes, tables);
    bytes.insert(bytes.end(), jpg.begin() + static_cast<std::ptrdiff_t>(at + length), jpg.end());
    return bytes;
}

// A run-length TGA of 2 by 1 pixels of 32 bits in one literal packet.
Bytes tgaOfOnePacket()
{
    return {0, 0, 10, 0,    0, 0,  0,  0,  0,   0,  0,  0,  2,  0,
            1, 0, 32, 0x28, 1, 10, 20, 30, 255, 40, 50, 60, 255};
}

std::vector<CorpusFile> acceptedFiles()
{
    const Bytes rgba = pattern(8, 8);
    Bytes indices(64);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint8_t>(i * 7 / 5);
    return {
        {"ok.png", encodePng(8, 8, rgba), nullptr},
        {"ok-stored.png", storedPng(9, 7), nullptr},
        // The decoder's ways of building a PNG's picture: interlaced, from
        // a palette, from fewer than 8 bits, from 16 bits, with a channel
        // added, and one pixel wide in RGB, where the inflated data has the
        // picture's size.
        {"ok-interlaced.png", pngOfKind({13, 11, 2, 8, true, false}), nullptr},
        {"ok-palette-4-bit.png", pngOfKind({10, 6, 3, 4, false, true}), nullptr},
        {"ok-palette-interlaced.png", pngOfKind({9, 9, 3, 8, true, false}), nullptr},
        {"ok-grey-1-bit.png", pngOfKind({17, 5, 0, 1, false, false}), nullptr},
        {"ok-grey-alpha.png", pngOfKind({7, 6, 4, 8, true, false}), nullptr},
        {"ok-16-bit.png", pngOfKind({6, 5, 6, 16, false, false}), nullptr},
        {"ok-16-bit-rgb.png", pngOfKind({5, 7, 2, 16, true, false}), nullptr},
        {"ok-one-wide.png", pngOfKind({1, 9, 2, 8, false, false}), nullptr},
        {"ok-subsampled.jpg", encodeJpg(19, 13, pattern(19, 13), 60), nullptr},
        {"ok.jpg", encodeJpg(16, 16, pattern(16, 16), 75), nullptr},
        {"ok.bmp", encodeBmp(8, 8, rgba), nullptr},
        {"ok-top-down.bmp", encodeBmpTopDown(8, 8, rgba), nullptr},
        {"ok-runs.tga", encodeTga(8, 8, rgba), nullptr},
        {"ok-raw.tga", encodeTgaRaw(8, 8, rgba), nullptr},
        {"ok-flat.hdr", encodeHdr(4, 4), nullptr},
        {"ok-runs.hdr", encodeHdr(16, 4), nullptr},
        {"ok.gif", encodeGif(8, 8, indices), nullptr},
        {"ok-1x1.gif", encodeGif1x1(), nullptr},
        {"ok.ppm", ppm(4, 4), nullptr},
        {"ok-raw.psd", encodePsd(8, 8, planesOf(rgba, 3), 8, false), nullptr},
        {"ok-runs.psd", encodePsd(8, 8, planesOf(rgba, 4), 8, true), nullptr},
        {"ok-16-bit.psd", encodePsd(8, 8, planesOf(rgba, 4), 16, false), nullptr},
        // Run-length rows of literals, and flat data whose first pixel
        // starts like a run-length row but for the high bit of its width.
        {"ok-literals.hdr",
         hdrOf("-Y 1 +X 8",
               concat(Bytes{2, 2, 0, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0x88, 128, 0x88, 128},
                      Bytes{8, 128, 129, 130, 131, 132, 133, 134, 135})),
         nullptr},
        {"ok-flat-high-bit.hdr", hdrOf("-Y 2 +X 8", concat(Bytes{2, 2, 0x80, 0}, Bytes(60, 0))),
         nullptr},
        {"ok-16-bit-quantization.jpg", withWideQuantization(encodeJpg(8, 8, pattern(8, 8), 90)),
         nullptr},
        {"ok-one-packet.tga", tgaOfOnePacket(), nullptr},
        // Decoded, with the colours that were out of range at 0.
        {"out-of-range-raw.psd", psdOutOfRange(false), nullptr},
        {"out-of-range-runs.psd", psdOutOfRange(true), nullptr},
    };
}

// Headers within the size limits that claim far more than their files hold.
std::vector<CorpusFile> hostileClaims()
{
    const Bytes big = {0x00, 0x40, 0x00, 0x40};                // 16384, 16384 little-endian
    const Bytes bigBigEndian = {0, 0, 0x40, 0, 0, 0, 0x40, 0}; // height, width
    const Bytes rgba = pattern(8, 8);
    return {
        {"claims-16384.png", pngClaiming(16384, 16384), "too large"},
        {"claims-16384.jpg", jpgClaiming(16384, 16384), "too large"},
        {"claims-16384.gif", patched(encodeGif(8, 8, Bytes(64, 1)), 6, big), "too large"},
        {"claims-16384.bmp", bmpClaiming(16384, 16384), "truncated BMP"},
        {"claims-16384.tga", patched(encodeTgaRaw(8, 8, rgba), 12, big), "truncated TGA"},
        {"claims-16384-runs.tga", patched(encodeTga(8, 8, rgba), 12, big), "truncated TGA"},
        {"claims-16384.psd",
         patched(encodePsd(8, 8, planesOf(rgba, 4), 8, false), 14, bigBigEndian), "truncated PSD"},
        {"claims-16384-runs.psd",
         patched(encodePsd(8, 8, planesOf(rgba, 4), 8, true), 14, bigBigEndian), "truncated PSD"},
        {"claims-16384.hdr",
         concat(text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 16384 +X 16384\n"),
                Bytes{2, 2, 0x40, 0, 0x80 + 100, 1}),
         "truncated HDR"},
        {"claims-16384.ppm", text("P6\n16384 16384\n255\nxyz"), "truncated PNM"},
    };
}

std::vector<CorpusFile> refusedFiles()
{
    const Bytes rgba = pattern(8, 8);
    const Bytes runsHdr = encodeHdr(16, 4);
    const Bytes rawTga = encodeTgaRaw(8, 8, rgba);
    const Bytes runsTga = encodeTga(8, 8, rgba);
    const Bytes rawPsd = encodePsd(8, 8, planesOf(rgba, 4), 8, false);
    const Bytes runsPsd = encodePsd(8, 8, planesOf(rgba, 4), 8, true);
    const Bytes bmp = encodeBmp(8, 8, rgba);
    const Bytes jpg = encodeJpg(8, 8, rgba, 90);
    // Header, then a run-length row whose first count is 0.
    const Bytes zeroCount = concat(text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 16\n"),
                                   Bytes{2, 2, 0, 16, 0, 0, 0, 0});
    return {
        // Once an endless loop of the decoder.
        {"cut-runs.hdr", cut(runsHdr, runsHdr.size() - 7), "truncated HDR"},
        {"cut-in-first-row.hdr", cut(runsHdr, runsHdr.size() - 44), "truncated HDR"},
        {"cut-flat.hdr", cut(encodeHdr(4, 4), encodeHdr(4, 4).size() - 5), "truncated HDR"},
        {"zero-count.hdr", zeroCount, "corrupt"},
        {"cut-runs-short-signature.hdr",
         concat(text("#?RGBE\n"), Bytes(runsHdr.begin() + 11, runsHdr.end() - 7)), "truncated HDR"},
        {"cut-at-a-row.hdr",
         hdrOf("-Y 2 +X 8", Bytes{2, 2, 0, 8, 0x88, 128, 0x88, 128, 0x88, 128, 0x88, 128}),
         "truncated HDR"},
        // A run beyond its row, which the decoder refuses itself before it
        // would read the missing row.
        {"run-beyond-row.hdr", hdrOf("-Y 2 +X 8", Bytes{2, 2, 0, 8, 0x80 + 20, 128}), "corrupt"},
        // Once decoded with tables read from uninitialised memory.
        {"undefined-table.jpg", jpgWithUndefinedTables(), "undefined Huffman table"},
        {"undefined-table-after-16-bit-quantization.jpg",
         withWideQuantization(jpgWithUndefinedTables()), "undefined Huffman table"},
        {"no-huffman-tables.jpg", jpgWithoutTables(0xC4), "undefined Huffman table"},
        {"no-quantization-tables.jpg", jpgWithoutTables(0xDB), "undefined quantization table"},
        // A picture whose component no scan decodes.
        {"no-scan.jpg", concat(cut(jpg, jpegMarkerEnd(jpg, 0xDA) - 2), Bytes{0xFF, 0xD9}),
         "component without scan"},
        // Once accepted with uninitialised pixels.
        {"cut-raw.tga", cut(rawTga, rawTga.size() - 30), "truncated TGA"},
        {"cut-raw-header.tga", cut(rawTga, 20), "truncated TGA"},
        {"cut-runs.tga", cut(runsTga, runsTga.size() - 10), "truncated TGA"},
        {"cut-raw.psd", cut(rawPsd, rawPsd.size() - 1), "truncated PSD"},
        {"cut-runs.psd", cut(runsPsd, runsPsd.size() - 3), "truncated PSD"},
        {"cut-16-bit.psd",
         cut(encodePsd(8, 8, planesOf(rgba, 4), 16, false),
             encodePsd(8, 8, planesOf(rgba, 4), 16, false).size() - 64),
         "truncated PSD"},
        // Colours of 0 under a low alpha, each plane a literal run of four:
        // cut in the last run, and with the alpha plane's run repeated
        // beyond the plane, which the decoder refuses itself.
        {"cut-in-last-run.psd",
         psdOfRuns({3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 9, 9, 9}), "truncated PSD"},
        {"run-beyond-plane.psd", psdOfRuns({3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0x81, 9}),
         "corrupt"},
        {"cut.bmp", cut(bmp, bmp.size() - 40), "truncated BMP"},
        // Rows of 9 bytes padded to 12: the last row's own bytes missing.
        {"cut-padded-rows.bmp", cut(encodeBmp(3, 4, pattern(3, 4)), 54 + 40), "truncated BMP"},
        // Once decoded with a palette read from uninitialised memory.
        {"palette-before-header.bmp", corePaletteBeforeHeader(), "invalid"},
        // Refused by the earlier checks.
        {"table-257.jpg", jpgWithExtraTable(257, false), "bad DHT header"},
        {"table-257-after-scan.jpg", jpgWithExtraTable(257, true), "bad DHT header"},
        {"huge.png", pngClaiming(60000, 60000), "too large"},
        {"tall.png", pngClaiming(1, 16385), "too large"},
        {"huge.bmp", bmpClaiming(60000, 60000), "too large"},
        {"huge.jpg", jpgClaiming(60000, 60000), "too large"},
        {"forged-length.png", patched(encodePng(4, 4, pattern(4, 4)), 33, {0x7F, 0xFF, 0xFF, 0xF0}),
         "outofdata"},
        {"deep.ppm", ppm16(2, 1, {0x1234, 0xABCD, 0xFF00, 1, 2, 3}), "16-bit PNM not supported"},
        {"cut.ppm", cut(ppm(4, 4), 30), "truncated PNM"},
        {"zero.ppm", ppm(0, 4), "0-pixel image"},
        // Once refused with no reason, or with another format's.
        {"no-image.gif", concat(text("GIF89a"), Bytes{1, 0, 1, 0, 0, 0, 0, ';'}),
         "no image in GIF"},
        // Header, screen and palette; a graphic control block, a comment.
        {"no-image-after-extensions.gif",
         concat(cut(encodeGif(8, 8, Bytes(64, 1)), 25),
                Bytes{'!', 0xF9, 4, 1, 0, 0, 2, 0, '!', 0xFE, 2, 'h', 'i', 0, ';'}),
         "no image in GIF"},
        {"cut-in-huffman-table.jpg", cut(jpg, jpegMarkerEnd(jpg, 0xC4) + 10), "bad DHT header"},
        {"cut-in-frame.jpg", cut(jpg, jpegMarkerEnd(jpg, 0xC0) + 5), "truncated JPEG"},
        // Once an overflow of the decoder's int while it read the header.
        {"long-width.ppm", text("P6\n12345678901234567890123 4\n255\nxyz"), "too large"},
        {"long-height.ppm", text("P6\n4 99999999999\n255\nxyz"), "too large"},
        {"long-maximum.ppm", text("P5\n1 1\n#c\n99999999999999999999999\nx"), "max value > 65535"},
    };
}

} // namespace

std::vector<CorpusFile> regressionCorpus()
{
    std::vector<CorpusFile> corpus = acceptedFiles();
    for (auto* part : {&refusedFiles, &hostileClaims})
        for (CorpusFile& file : part())
            corpus.push_back(std::move(file));
    return corpus;
}

} // namespace fixtures
