#pragma once

#include "DrawingRows.hpp"

#include <memory>

namespace kx
{
class RenderWindow;
class Texture;
} // namespace kx

namespace bench
{

// The rows through the library, drawn into `window` (view 0) with `texture`
// (the generated picture) for the sprites; both outlive the rows.
std::unique_ptr<RowSide> makeLibraryRows(kx::RenderWindow& window, const kx::Texture& texture);

} // namespace bench
