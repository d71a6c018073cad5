#include "BenchImages.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <sys/stat.h>

#include <cstdio>

namespace bench
{
namespace
{

constexpr int largeSize = 2048;

bool exists(const std::string& file)
{
    struct stat info;
    return stat(file.c_str(), &info) == 0 && info.st_size > 0;
}

// A photograph stands in for what users load: smooth shading with fine
// detail that neither encoder can squeeze away (a hash of the position in
// the low bits).
std::vector<std::uint8_t> largePicture()
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(largeSize) * largeSize * 3);
    for (int y = 0; y < largeSize; ++y)
        for (int x = 0; x < largeSize; ++x)
        {
            std::uint32_t hash = static_cast<std::uint32_t>(x) * 73856093u ^
                                 static_cast<std::uint32_t>(y) * 19349663u;
            hash ^= hash >> 13;
            hash *= 0x5bd1e995u;
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * largeSize + x) * 3];
            p[0] = static_cast<std::uint8_t>((x / 8 + (hash & 15)) & 255);
            p[1] = static_cast<std::uint8_t>((y / 8 + ((hash >> 4) & 15)) & 255);
            p[2] = static_cast<std::uint8_t>(((x + y) / 16 + ((hash >> 8) & 15)) & 255);
        }
    return rgb;
}

void writeLargeFiles(const std::string& png, const std::string& jpeg)
{
    if (exists(png) && exists(jpeg))
        return;
    const std::vector<std::uint8_t> rgb = largePicture();
    if (!stbi_write_png(png.c_str(), largeSize, largeSize, 3, rgb.data(), largeSize * 3) ||
        !stbi_write_jpg(jpeg.c_str(), largeSize, largeSize, 3, rgb.data(), 90))
        std::fprintf(stderr, "bench: cannot write %s and %s\n", png.c_str(), jpeg.c_str());
}

} // namespace

Pictures demoPictures()
{
    return Pictures{KELMO_BENCH_RESOURCES "/image1.jpg", KELMO_BENCH_RESOURCES "/image2.jpg"};
}

std::vector<ImageWork> imageWorks(const std::string& folder, bool large)
{
    const Pictures demo = demoPictures();
    if (!large)
        return {{"images-demo", "demo pictures", {demo.first, demo.second}}};
    mkdir(folder.c_str(), 0755);
    const std::string png = folder + "/large.png", jpeg = folder + "/large.jpg";
    writeLargeFiles(png, jpeg);
    return {{"images-demo", "demo pictures", {demo.first, demo.second}},
            {"images-png", "2048x2048 PNG", {png}},
            {"images-jpeg", "2048x2048 JPEG", {jpeg}}};
}

} // namespace bench
