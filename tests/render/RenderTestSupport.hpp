// Helpers for the drawing tests: a main window holding a 300 by 400 view,
// a capture of the library's error stream and a texture of a known picture.
#pragma once

#include "ErrCapture.hpp"

#include <kelmo/graphics/Texture.hpp>
#include <kelmo/window/WindowHandle.hpp>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace rendertest
{

// A top-level window with one child of 300 by 400 pixels, as the demo makes
// its views ("STATIC" children on Win32, plain child windows on X11); both
// destroyed with the object.
class NativeView
{
public:
    explicit NativeView(int x = 20, int y = 20);
    ~NativeView();
    NativeView(const NativeView&) = delete;
    NativeView& operator=(const NativeView&) = delete;

    kx::WindowHandle handle() const { return view; }
    kx::WindowHandle mainWindow() const { return main; }

private:
    kx::WindowHandle main;
    kx::WindowHandle view;
};

using testsupport::ErrCapture;

// The test picture, 64 by 32 texels: red on the left half, green on the
// right, and a blue 8 by 8 mark in the top-left corner. Any turn or mirror
// of it is told apart by where the colours land.
constexpr int pictureWidth = 64;
constexpr int pictureHeight = 32;
std::vector<std::uint8_t> picturePixels();
// 0xAABBGGRR of the picture at texel (x, y).
std::uint32_t pictureTexel(int x, int y);

std::unique_ptr<kx::Texture> makePictureTexture();

// Dispatches every pending message of the thread (Win32); on X11 waits until
// the server has handled every request of the test's connection.
void pumpMessages();

// The whole frame of the current context's draw buffer as 0xAABBGGRR, rows
// from the top.
std::vector<std::uint32_t> readFrame(int width, int height);

} // namespace rendertest
