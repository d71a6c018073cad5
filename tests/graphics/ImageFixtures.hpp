#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Image files made in memory for the image tests and the fuzz seeds: the
// project draws its own pictures and forges its own broken headers.
namespace fixtures
{

using Bytes = std::vector<std::uint8_t>;

// width x height RGBA pixels, rows from the top: red grows to the right,
// green downwards, blue 100, alpha 255 except every third pixel at 128.
Bytes pattern(int width, int height);

Bytes encodePng(int width, int height, const Bytes& rgba);
Bytes encodeBmp(int width, int height, const Bytes& rgba); // 24-bit, alpha dropped
Bytes encodeTga(int width, int height, const Bytes& rgba); // run-length coded
Bytes encodeTgaRaw(int width, int height, const Bytes& rgba);
Bytes encodeJpg(int width, int height, const Bytes& rgba, int quality);
Bytes encodeHdr(int width, int height); // run-length coded from 8 pixels wide
Bytes encodeGif1x1();
// A GIF of one frame over a 4-colour palette; each index is taken & 3.
Bytes encodeGif(int width, int height, const Bytes& indices);
// An RGB PSD of the given planes (each width x height bytes; a fourth is
// alpha), 8-bit or 16-bit (each byte doubled), raw or in runs.
Bytes encodePsd(int width, int height, const std::vector<Bytes>& planes, int depth, bool runs);
// The planes of rgba: red, green, blue, alpha.
std::vector<Bytes> planesOf(const Bytes& rgba, int channels);
// A 24-bit BMP stored top row first (negative height).
Bytes encodeBmpTopDown(int width, int height, const Bytes& rgba);
// A grey PNG of any size with its data in stored deflate blocks, row r
// filled with r & 255.
Bytes storedPng(std::uint32_t width, std::uint32_t height);

// A PNG of one kind the decoder handles in its own way, its rows of
// made-up bytes in stored deflate blocks, each row with the next of the
// five filters; a palette (and its alphas, with transparency) for colour
// type 3.
struct PngKind
{
    std::uint32_t width;
    std::uint32_t height;
    std::uint8_t colourType; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    std::uint8_t depth;      // bits per sample
    bool interlaced;
    bool transparency;
};
Bytes pngOfKind(const PngKind& kind);

// A valid PNG whose header (with a correct checksum) claims the given size.
Bytes pngClaiming(std::uint32_t width, std::uint32_t height);
// A valid JPEG whose frame header claims the given size.
Bytes jpgClaiming(std::uint16_t width, std::uint16_t height);
// A 24-bit BMP header claiming the given size, followed by a few pixel bytes.
Bytes bmpClaiming(std::int32_t width, std::int32_t height);
// A binary PPM of the given size with its pixels (zero sizes allowed).
Bytes ppm(int width, int height);

// A binary 16-bit PPM (maximum value 65535) of the given samples, big-endian.
Bytes ppm16(int width, int height, const std::vector<std::uint16_t>& samples);

// A JPEG with one more Huffman table, right after its start or after its
// scan: table 3 (unused by the picture) with 'symbols' codes of 15 and 16 bits.
Bytes jpgWithExtraTable(int symbols, bool afterScan);

// A JPEG whose scan decodes its first component with tables the file never
// defines (DC and AC table 2), or a JPEG without the segments of one kind
// (0xC4 Huffman tables, 0xDB quantization tables).
Bytes jpgWithUndefinedTables();
Bytes jpgWithoutTables(std::uint8_t marker);

// A file cut to its first 'length' bytes.
Bytes cut(const Bytes& bytes, std::size_t length);

// Offset of the first byte after the first JPEG marker 0xFF <marker>, or 0.
std::size_t jpegMarkerEnd(const Bytes& jpeg, std::uint8_t marker);

// Files the loader must refuse or accept, made by the project: the
// regression corpus of the image tests and the fuzzer's seeds. reason is
// null for a file that loads.
struct CorpusFile
{
    std::string name;
    Bytes bytes;
    const char* reason;
};
std::vector<CorpusFile> regressionCorpus();

// Writes bytes to path through the C runtime's narrow file functions.
bool writeFile(const std::string& path, const Bytes& bytes);

} // namespace fixtures
