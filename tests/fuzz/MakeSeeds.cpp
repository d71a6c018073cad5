// Writes the image fuzzer's seed corpus into the folder given as argument:
// small pictures of every kind the decoder reads and the image tests'
// regression corpus.
#include "ImageFixtures.hpp"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: image_fuzz_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const fixtures::Bytes rgba = fixtures::pattern(8, 8);
    std::vector<fixtures::CorpusFile> seeds = {
        {"seed.png", fixtures::encodePng(8, 8, rgba), nullptr},
        {"seed.jpg", fixtures::encodeJpg(8, 8, rgba, 75), nullptr},
        {"seed.bmp", fixtures::encodeBmp(8, 8, rgba), nullptr},
        {"seed.tga", fixtures::encodeTga(8, 8, rgba), nullptr},
        {"seed.hdr", fixtures::encodeHdr(4, 4), nullptr},
        {"seed.gif", fixtures::encodeGif1x1(), nullptr},
        {"seed.ppm", fixtures::ppm(4, 4), nullptr},
    };
    for (fixtures::CorpusFile& file : fixtures::regressionCorpus())
        seeds.push_back(std::move(file));
    for (const fixtures::CorpusFile& seed : seeds)
        if (!fixtures::writeFile(folder + "/" + seed.name, seed.bytes))
        {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), seed.name.c_str());
            return 1;
        }
    return 0;
}
