// One side of the clipboard between two processes, with nothing but the
// library: "set <n>" puts text n on the clipboard, makes the file "ready<n>"
// in the working folder and keeps processing its window's events (which
// answer other programs on X11) until a file "done" is there; "check <n>"
// ends with 0 when the clipboard holds text n and writes what it holds
// otherwise. Files, not output: under Wine the output comes at the end.
#include <kelmo/Window.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace
{
const char* const texts[] = {
    "Gr\xC3\xBC\xC3\x9F"
    "e, \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x8E\xAE",
    "replaced by another program \xE2\x9C\x93",
};

int serve(const kx::String& text, const std::string& readyFile)
{
    kx::Window window(kx::VideoMode(120, 80, 32), "clipboard program");
    kx::Clipboard::setString(text);
    std::ofstream(readyFile) << "ready\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!std::ifstream("done") && std::chrono::steady_clock::now() < deadline)
    {
        kx::Event event;
        while (window.pollEvent(event))
        {
        }
        kx::sleep(kx::Time::fromMilliseconds(5));
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const int which = argc >= 3 ? std::atoi(argv[2]) : -1;
    if (which < 0 || which > 1)
        return 2;
    const kx::String text = kx::String::fromUtf8(texts[which]);
    if (argc == 3 && std::strcmp(argv[1], "set") == 0)
        return serve(text, std::string("ready") + argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "check") == 0)
    {
        const kx::String found = kx::Clipboard::getString();
        if (found == text)
            return 0;
        std::cerr << "the clipboard holds \"" << found.toUtf8() << "\"" << std::endl;
        return 1;
    }
    return 2;
}
