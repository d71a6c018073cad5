#pragma once

#include <string>

namespace bench
{

// Prints the bytes a texture, a glyph page and a render texture hold
// against the bytes their pixels need.
void printMemoryTable(const std::string& fontFile);

} // namespace bench
