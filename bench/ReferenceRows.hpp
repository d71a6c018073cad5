#pragma once

#include "DrawingRows.hpp"

#include <functional>
#include <memory>

namespace bench
{

// Runs `draw` as the reference's frame of view 0: the binding it finds is
// put back afterwards, the rows' own context (sharing the view's objects) is
// current over the view during `draw`, and the frame is presented after it.
using ReferenceFrame = std::function<void(const std::function<void()>& draw)>;

// The rows with raw OpenGL calls; `texture` is the reference's generated
// picture, a name shared with the rows' context.
std::unique_ptr<RowSide> makeReferenceRows(ReferenceFrame frame, unsigned texture);

} // namespace bench
