// The image files of the image workload: the demo's two pictures and a
// 2048 × 2048 PNG and JPEG that the benchmark writes itself.
#pragma once

#include "BenchPicture.hpp"

#include <string>
#include <vector>

namespace bench
{

struct ImageWork
{
    std::string key;                // for bench/run.sh
    std::string name;               // the table's row
    std::vector<std::string> files; // loaded in turn, one unit of work
};

// The demo's pictures (resources/image1.jpg, image2.jpg).
Pictures demoPictures();

// The image workloads: the demo's pictures and, with `large`, the large
// files, written into `folder` first when they are not there yet.
std::vector<ImageWork> imageWorks(const std::string& folder, bool large);

// The picture as Debian's stb_image decodes it (not the library's copy of
// the decoder); empty when it cannot.
Texels decodeFile(const std::string& file);

} // namespace bench
