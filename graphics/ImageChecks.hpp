#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kx
{
namespace priv
{

// Whether a picture of this size is within the limits of ImageLimits.h.
bool isWithinImageLimits(long long width, long long height);

// Why an image file held in memory must not reach the decoder, or null when
// it may. Files the decoder cannot read at all pass: the decoder gives the
// reason then. When the decoder would compute undefined values from the
// file, fills replacement with a file it decodes soundly instead.
const char* refusalBeforeDecoding(const std::uint8_t* data, std::size_t size,
                                  std::vector<std::uint8_t>& replacement);

} // namespace priv
} // namespace kx
