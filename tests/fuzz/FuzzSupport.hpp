#pragma once

#include <cstdlib>
#include <streambuf>

// What the fuzz targets share: a sink for the error stream (every rejected
// input writes a line; the fuzzer needs none of them) and a check that ends
// the run as a finding.
namespace fuzzsupport
{

class DiscardBuffer : public std::streambuf
{
    int overflow(int character) override { return traits_type::not_eof(character); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace fuzzsupport
