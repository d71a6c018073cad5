// Clicks the close box of another process's library-made window, as a person
// would: waits up to a minute for a top-level window of the library's
// class with the title given, then gives the click. Exits with 0 once the
// click is given, 1 when no such window showed.
#include "OwnWindowSupport.hpp"

#include <windows.h>

#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string narrow = argv[1];
    const std::wstring title(narrow.begin(), narrow.end());
    for (int i = 0; i < 600; ++i)
    {
        const HWND window = FindWindowW(owntest::libraryClass, title.c_str());
        if (window && IsWindowVisible(window))
        {
            Sleep(300); // a few frames first
            const POINT box = owntest::closeBox(window);
            if (box.x < 0)
                return 1;
            owntest::clickAt(box);
            return 0;
        }
        Sleep(100);
    }
    return 1;
}
