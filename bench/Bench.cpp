// The benchmark: the library against minimal references of the project that
// do the same work with raw EGL and OpenGL calls (fixed-function OpenGL 1.1,
// and framebuffer objects and GLSL for the render-texture and shader rows;
// stb_image for image files), in the same process. Every timed run checks what it made:
// the pixels of both sides' last frame against the picture worked out on the
// CPU, the texels of both sides' last texture against the decoded file, and
// that neither side changed the context binding the other relies on. A
// failed check ends the program with status 1 before any figure is printed.
//
//   kelmo_bench wall RUNS FRAMES     wall-time table, interleaved runs, one
//                                    "wall <work> <library> <reference>" line
//                                    per workload (microseconds per unit)
//   kelmo_bench wall-demo RUNS FRAMES   the demo frame's line alone
//   kelmo_bench wall-frames RUNS FRAMES the demo frame and sprite lines only
//   kelmo_bench wall-rows FAMILY [RUNS FRAMES]  the drawing rows whose key
//                                    starts with FAMILY ("" for all) only
//   kelmo_bench wall-tiny RUNS FRAMES   the 1x1 target's lines only
//   kelmo_bench wall-text RUNS FRAMES   the text lines only
//   kelmo_bench memory               bytes held against bytes needed
//   kelmo_bench check [FAMILY]       every workload briefly, checked (only the
//                                    drawing rows whose key starts with FAMILY)
//   kelmo_bench gl-calls             OpenGL calls per frame, as the stand-in
//                                    records them
//   kelmo_bench count <work> ...     one side's work, for instruction counts:
//     library N | reference N | library-grouped N       demo frames
//     sprites-library K N | sprites-reference K N        frames of K sprites
//     batch-library K N | batch-reference K N            the same, batched
//     rows-library KEY N | rows-reference KEY N          frames of a drawing row
//     images-library W N | images-reference W N          N loads of image work W
//     cached-draws recording|quiet N                      cached sprite draws
//     contexts N                                          standalone contexts
//     text-layouts N                                      2000-glyph layouts
//     tiny-sprites-library K N | tiny-sprites-reference K N  K sprites, 1x1
//     tiny-circles-library K N | tiny-circles-reference K N  K circles, 1x1
//     text-static-library N | text-static-reference N    N frames of text
//     text-changing-library N | text-changing-reference N  the same, changed
//   kelmo_bench contexts             the contexts made up to the first frame
//   kelmo_bench startup library|reference|none [FD]     start-up to the first
//                                    presented frame (a byte on FD then)
#include "BenchImages.hpp"
#include "DrawingRows.hpp"
#include "ExpectedPicture.hpp"
#include "LibrarySide.hpp"
#include "MemoryTable.hpp"
#include "ReferenceSide.hpp"
#include "SpriteCpuRows.hpp"
#include "TextRows.hpp"

#define EGL_NO_X11
#include <EGL/egl.h>

#include <valgrind/callgrind.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace bench
{

Fault fault()
{
    static const Fault chosen = []
    {
        const char* text = std::getenv("KELMO_BENCH_BREAK");
        const std::string name = text ? text : "";
        if (name == "library-pixels")
            return Fault::LibraryPixels;
        if (name == "reference-pixels")
            return Fault::ReferencePixels;
        if (name == "reference-binding")
            return Fault::ReferenceBinding;
        return Fault::None;
    }();
    return chosen;
}

namespace
{

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "bench: FAILED: %s\n", what.c_str());
    std::fflush(stderr);
    std::exit(1);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Binding
{
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface draw = EGL_NO_SURFACE;
    EGLSurface read = EGL_NO_SURFACE;

    static Binding current()
    {
        return {eglGetCurrentContext(), eglGetCurrentSurface(EGL_DRAW),
                eglGetCurrentSurface(EGL_READ)};
    }
    bool operator==(const Binding& other) const
    {
        return context == other.context && draw == other.draw && read == other.read;
    }
};

// The two sides with the binding checks around their calls: the reference
// must leave the binding as it found it, and the library must find the
// binding it left (its own record of the current context is then true).
class Pair
{
public:
    explicit Pair(const Pictures& pictures)
        : library(makeLibrarySide(pictures)), reference(makeReferenceSide(pictures))
    {
        libraryLeft = Binding::current();
    }

    void onLibrary(const std::function<void(Side&)>& work)
    {
        if (!(Binding::current() == libraryLeft))
            fail("the library side finds a context binding it did not leave");
        work(*library);
        libraryLeft = Binding::current();
    }

    void onReference(const std::function<void(Side&)>& work)
    {
        const Binding before = Binding::current();
        work(*reference);
        if (!(Binding::current() == before))
            fail("reference side: the context binding it found is not put back");
    }

private:
    std::unique_ptr<Side> library;
    std::unique_ptr<Side> reference;
    Binding libraryLeft;
};

const char* sideName(bool onLibrarySide)
{
    return onLibrarySide ? "library side" : "reference side";
}

void checkView(const Side& side, bool onLibrarySide, const std::string& work, int view,
               const std::vector<Quad>& quads)
{
    const std::string problem = compareWithQuads(side.viewPixels(view), quads);
    if (!problem.empty())
        fail(std::string(sideName(onLibrarySide)) + ", " + work + ", view " +
             std::to_string(view + 1) + ": " + problem);
}

// One workload: a unit of work on either side and the check of the last one.
struct Work
{
    std::string key;  // for bench/run.sh
    std::string name; // for people
    long unitsPerRun = 1;
    std::function<void(Side&, long unit)> unit;
    std::function<void(Side&, bool onLibrarySide, long lastUnit)> check;
};

Work demoWork(long frames, const Texels& picture)
{
    Work work{"demo", "demo frame (2 views)", frames, {}, {}};
    work.unit = [](Side& side, long unit) { side.demoFrame(unit); };
    work.check = [&picture](Side& side, bool onLibrarySide, long last)
    {
        for (int view = 0; view < 2; ++view)
            checkView(side, onLibrarySide, "demo frame", view,
                      {demoQuad(view, frameTime(last), picture)});
    };
    return work;
}

// The demo frame with each view cleared and drawn before the next: on the
// library's side two context switches fewer than the demo's order, the
// reference's frame unchanged. What is left of the demo frame's gap here is
// not the order's.
Work groupedDemoWork(long frames, const Texels& picture)
{
    Work work = demoWork(frames, picture);
    work.key = "demo-grouped";
    work.name = "demo frame, each view cleared and drawn before the next";
    work.unit = [](Side& side, long unit) { side.groupedDemoFrame(unit); };
    return work;
}

// A run lasts long enough (about 10 frames' worth of 1000 sprites) that the
// scheduling of llvmpipe's threads averages out within it.
Work spritesWork(long n, long frames, const Texels& picture)
{
    const std::string name = std::to_string(n) + " sprites (1 view)";
    Work work{"sprites-" + std::to_string(n),
              name,
              std::max(2L, frames * 100 / std::max(n, 10L)),
              {},
              {}};
    work.unit = [n](Side& side, long unit) { side.spritesFrame(unit, n); };
    work.check = [n, name, &picture](Side& side, bool onLibrarySide, long last)
    { checkView(side, onLibrarySide, name, 0, spriteQuads(n, frameTime(last), picture)); };
    return work;
}

// The sprites runs' picture with the sprites gathered into one draw call on
// both sides.
Work batchWork(long n, long frames, const Texels& picture)
{
    Work work = spritesWork(n, frames, picture);
    work.key = "batch-" + std::to_string(n);
    work.name = std::to_string(n) + " sprites in a batch (1 view)";
    work.unit = [n](Side& side, long unit) { side.batchFrame(unit, n); };
    work.check = [n, name = work.name, &picture](Side& side, bool onLibrarySide, long last)
    { checkView(side, onLibrarySide, name, 0, spriteQuads(n, frameTime(last), picture)); };
    return work;
}

// A row of the other drawing paths (DrawingRows.hpp), drawn in view 0.
Work drawingWork(const RowWork& row)
{
    Work work{row.key, row.name, row.unitsPerRun, {}, {}};
    work.unit = [unit = row.unit](Side& side, long frame) { unit(side.rows(), frame); };
    work.check = [row](Side& side, bool onLibrarySide, long last)
    {
        const std::string problem = row.check(side.viewPixels(0), last);
        if (!problem.empty())
            fail(std::string(sideName(onLibrarySide)) + ", " + row.name + ": " + problem);
    };
    return work;
}

// The last file of the work is the one left in the texture.
Work imageWork(const ImageWork& images, long units, const Texels& lastPicture)
{
    Work work{images.key, "image file -> texture: " + images.name, units, {}, {}};
    work.unit = [files = images.files](Side& side, long)
    {
        for (const std::string& file : files)
            if (!side.loadTexture(file))
                fail("cannot load " + file);
    };
    work.check = [name = work.name, &lastPicture](Side& side, bool onLibrarySide, long)
    {
        const std::string problem = compareTexels(side.loadedTexels(), lastPicture);
        if (!problem.empty())
            fail(std::string(sideName(onLibrarySide)) + ", " + name + ": " + problem);
    };
    return work;
}

// Microseconds per unit of one timed run, checked afterwards (the check is
// the side's own work too: the library may change its current context).
double timedRun(Pair& pair, const Work& work, bool onLibrarySide, long first)
{
    double perUnit = 0;
    auto run = [&](Side& side)
    {
        const Clock::time_point start = Clock::now();
        for (long i = 0; i < work.unitsPerRun; ++i)
            work.unit(side, first + i);
        perUnit = std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                  static_cast<double>(work.unitsPerRun);
        work.check(side, onLibrarySide, first + work.unitsPerRun - 1);
    };
    if (onLibrarySide)
        pair.onLibrary(run);
    else
        pair.onReference(run);
    return perUnit;
}

struct Figures
{
    double library;
    double reference;
    // The median of the ratios of runs made one after the other: a change of
    // the machine's speed slower than a pair of runs cancels in each ratio.
    double pairedRatio = 0;
};

// Runs alternate between the sides, the side that goes first changing each
// time, so that a drift of the machine's speed falls on both.
Figures interleaved(Pair& pair, const Work& work, int runs)
{
    std::vector<double> library, reference, ratios;
    timedRun(pair, work, true, 0); // warm-up: first draws, uploads, caches
    timedRun(pair, work, false, 0);
    for (int run = 0; run < runs; ++run)
    {
        const long first = run * work.unitsPerRun;
        const bool libraryFirst = run % 2 == 0;
        const double a = timedRun(pair, work, libraryFirst, first);
        const double b = timedRun(pair, work, !libraryFirst, first);
        library.push_back(libraryFirst ? a : b);
        reference.push_back(libraryFirst ? b : a);
        ratios.push_back(library.back() / reference.back());
    }
    return {median(library), median(reference), median(ratios)};
}

// ---- Start-up: a process of its own per run --------------------------------

// Builds the demo's scene on one side, presents its first frame, then (after
// the byte on `signalFd`) checks it; instruction counting stops at the byte.
int startupChild(const std::string& which, int signalFd)
{
    auto signalDone = [signalFd]
    {
        CALLGRIND_TOGGLE_COLLECT;
        if (signalFd >= 0 && write(signalFd, "x", 1) != 1)
            std::perror("bench: start-up signal");
    };
    if (which == "none")
    {
        signalDone();
        return 0;
    }
    const bool onLibrarySide = which == "library";
    const Pictures pictures = demoPictures();
    std::unique_ptr<Side> side =
        onLibrarySide ? makeLibrarySide(pictures) : makeReferenceSide(pictures);
    side->demoFrame(0);
    signalDone();
    const Texels first = decodeFile(pictures.first), second = decodeFile(pictures.second);
    checkView(*side, onLibrarySide, "start-up", 0, {demoQuad(0, 0, first)});
    checkView(*side, onLibrarySide, "start-up", 1, {demoQuad(1, 0, second)});
    return 0;
}

// Microseconds from the start of a child process to its first frame.
double timedStartup(const std::string& which)
{
    int fds[2];
    if (pipe(fds) != 0)
        fail("no pipe for the start-up runs");
    const std::string fd = std::to_string(fds[1]);
    char self[] = "/proc/self/exe";
    std::string mode = "startup", side = which;
    char* arguments[] = {self, mode.data(), side.data(), const_cast<char*>(fd.c_str()), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, self, nullptr, nullptr, arguments, environ) != 0)
        fail("cannot start the start-up run");
    close(fds[1]);
    char byte = 0;
    const bool signalled = read(fds[0], &byte, 1) == 1;
    const double microseconds =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!signalled || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(which + " start-up: the run did not present a right first frame");
    return microseconds;
}

// Start-up less the start of an empty process of the same program.
Figures startupFigures(int runs)
{
    std::vector<double> library, reference, none;
    for (int run = 0; run < runs; ++run)
    {
        none.push_back(timedStartup("none"));
        library.push_back(timedStartup(run % 2 ? "reference" : "library"));
        reference.push_back(timedStartup(run % 2 ? "library" : "reference"));
        if (run % 2)
            std::swap(library.back(), reference.back());
    }
    const double empty = median(none);
    return {median(library) - empty, median(reference) - empty};
}

// ---- Modes -----------------------------------------------------------------

void printFigures(const Work& work, const Figures& figures)
{
    const double paired =
        figures.pairedRatio > 0 ? figures.pairedRatio : figures.library / figures.reference;
    std::printf("wall %-16s %12.1f %12.1f %8.3f %8.3f  %s\n", work.key.c_str(), figures.library,
                figures.reference, figures.library / figures.reference, paired, work.name.c_str());
    std::fflush(stdout);
}

std::vector<Work> frameWorks(long frames, const Texels& picture)
{
    std::vector<Work> works{demoWork(frames, picture), groupedDemoWork(frames, picture)};
    for (long n : {1L, 100L, 1000L, 10000L})
        works.push_back(spritesWork(n, frames, picture));
    for (long n : {1000L, 10000L})
        works.push_back(batchWork(n, frames, picture));
    for (const RowWork& row : drawingRowWorks(frames))
        works.push_back(drawingWork(row));
    return works;
}

int wallTable(int runs, long frames, bool brief)
{
    const Texels picture = generatedPicture();
    const std::vector<ImageWork> images = imageWorks(KELMO_BENCH_IMAGES, !brief);
    std::vector<Texels> lastPictures;
    for (const ImageWork& work : images)
        lastPictures.push_back(decodeFile(work.files.back()));
    Figures figures{};
    {
        Pair pair{Pictures{}};
        for (const Work& work : frameWorks(frames, picture))
            printFigures(work, interleaved(pair, work, runs));
        // First under the allocator's defaults, as a program finds them:
        // large buffers come fresh from the system on each load and are
        // faulted in again.
        for (std::size_t i = 0; i < images.size(); ++i)
        {
            const long units = images[i].name == "demo pictures" ? 10 : 1;
            Work work = imageWork(images[i], brief ? 1 : units, lastPictures[i]);
            work.key += "-defaults";
            work.name += " (allocator defaults)";
            printFigures(work, interleaved(pair, work, runs));
        }
        // Both sides share the process's heap. A load of a large picture
        // frees tens of megabytes, and whether the allocator kept them for
        // the next load or gave them back (to be faulted in again) depended
        // on the other side's last run and the check's buffers: each side's
        // figure flipped between values up to twice apart. From here on the
        // allocator keeps what is freed for the next load, as a program that
        // loads pictures in turn finds it, whatever ran before.
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        for (std::size_t i = 0; i < images.size(); ++i)
        {
            const long units = images[i].name == "demo pictures" ? 10 : 1;
            const Work work = imageWork(images[i], brief ? 1 : units, lastPictures[i]);
            printFigures(work, interleaved(pair, work, runs));
        }
    }
    // Targets of their own, outside the pair: the library's binding changes.
    printCpuSideRows(runs, brief ? 2 : frames);
    printTextRows(runs, brief ? 2 : 10, KELMO_BENCH_FONT);
    figures = startupFigures(brief ? 1 : std::max(3, runs / 2));
    printFigures(Work{"startup", "start-up to the first frame", 1, {}, {}}, figures);
    return 0;
}

// The demo frame alone: bench/run.sh runs it again with the stand-in's
// presenter to an X display on (KELMO_STANDIN_X11).
int wallDemo(int runs, long frames)
{
    const Texels picture = generatedPicture();
    Pair pair{Pictures{}};
    const Work work = demoWork(frames, picture);
    printFigures(work, interleaved(pair, work, runs));
    return 0;
}

// The frame workloads alone (demo frames and sprites), for a closer look at
// their wall time.
int wallFrames(int runs, long frames)
{
    const Texels picture = generatedPicture();
    Pair pair{Pictures{}};
    for (const Work& work : frameWorks(frames, picture))
        printFigures(work, interleaved(pair, work, runs));
    return 0;
}

// The drawing rows whose key starts with `family` (all for an empty one),
// checked: briefly for `check FAMILY`, or timed.
int drawingRows(const std::string& family, int runs, long frames)
{
    Pair pair{Pictures{}};
    for (const RowWork& row : drawingRowWorks(frames))
        if (row.key.rfind(family, 0) == 0)
            printFigures(drawingWork(row), interleaved(pair, drawingWork(row), runs));
    return 0;
}

// `count rows-library KEY N` or `count rows-reference KEY N`.
int countRows(bool onLibrarySide, const std::string& key, long frames)
{
    std::unique_ptr<Side> side =
        onLibrarySide ? makeLibrarySide(Pictures{}) : makeReferenceSide(Pictures{});
    for (const RowWork& row : drawingRowWorks(frames))
        if (row.key == key)
        {
            const Work work = drawingWork(row);
            for (long i = 0; i < frames; ++i)
                work.unit(*side, i);
            work.check(*side, onLibrarySide, frames - 1);
            return 0;
        }
    std::fprintf(stderr, "bench: no drawing row %s\n", key.c_str());
    return 2;
}

int count(int argc, char** argv)
{
    const std::string what = argv[2];
    if (what == "cached-draws")
    {
        cachedSpriteDraws(std::atol(argv[argc - 1]), std::strcmp(argv[3], "recording") == 0);
        return 0;
    }
    if (what == "text-layouts")
    {
        textLayouts(std::atol(argv[3]), KELMO_BENCH_FONT);
        return 0;
    }
    if (what == "contexts")
    {
        standaloneContexts(std::atol(argv[3]));
        return 0;
    }
    if (what.rfind("rows-", 0) == 0 && argc >= 5)
        return countRows(what == "rows-library", argv[3], std::atol(argv[4]));
    if (what == "library-grouped")
    {
        groupedDemoFrames(std::atol(argv[3]));
        return 0;
    }
    if (countText(what, std::atol(argv[3]), KELMO_BENCH_FONT))
        return 0;
    if (countCpuSide(what, std::atol(argv[3]), argc > 4 ? std::atol(argv[4]) : 1))
        return 0;
    const bool onLibrarySide = what.find("library") != std::string::npos;
    const bool batch = what.rfind("batch-", 0) == 0;
    const bool sprites = batch || what.rfind("sprites-", 0) == 0;
    const bool images = what.rfind("images-", 0) == 0;
    const long units = std::atol(argv[sprites || images ? 4 : 3]);
    const Texels picture = generatedPicture();
    std::unique_ptr<Side> side =
        onLibrarySide ? makeLibrarySide(Pictures{}) : makeReferenceSide(Pictures{});
    if (images)
    {
        const std::vector<ImageWork> works = imageWorks(KELMO_BENCH_IMAGES, true);
        const ImageWork& chosen = works.at(static_cast<std::size_t>(std::atoi(argv[3])));
        const Texels last = decodeFile(chosen.files.back());
        const Work work = imageWork(chosen, units, last);
        for (long i = 0; i < units; ++i)
            work.unit(*side, i);
        work.check(*side, onLibrarySide, units - 1);
        return 0;
    }
    const Work work = batch     ? batchWork(std::atol(argv[3]), units, picture)
                      : sprites ? spritesWork(std::atol(argv[3]), units, picture)
                                : demoWork(units, picture);
    for (long i = 0; i < units; ++i)
        work.unit(*side, i);
    work.check(*side, onLibrarySide, units - 1);
    return 0;
}

} // namespace
} // namespace bench

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "wall";
    if (mode == "count" && argc >= 4)
        return bench::count(argc, argv);
    if (mode == "startup" && argc >= 3)
        return bench::startupChild(argv[2], argc > 3 ? std::atoi(argv[3]) : -1);
    if (mode == "gl-calls")
    {
        bench::printGlCallCounts(KELMO_BENCH_FONT);
        return 0;
    }
    if (mode == "contexts")
    {
        bench::printStartupContexts();
        return 0;
    }
    if (mode == "memory")
    {
        bench::printMemoryTable(KELMO_BENCH_FONT);
        return 0;
    }
    if (mode == "check" && argc > 2)
        return bench::drawingRows(argv[2], 1, 2);
    if (mode == "wall-rows" && argc > 2)
        return bench::drawingRows(argv[2], argc > 3 ? std::atoi(argv[3]) : 15,
                                  argc > 4 ? std::atol(argv[4]) : 40);
    if (mode == "check")
        return bench::wallTable(1, 2, true);
    if (mode == "wall-demo")
        return bench::wallDemo(argc > 2 ? std::atoi(argv[2]) : 15,
                               argc > 3 ? std::atol(argv[3]) : 40);
    if (mode == "wall-tiny")
    {
        bench::printCpuSideRows(argc > 2 ? std::atoi(argv[2]) : 15,
                                argc > 3 ? std::atol(argv[3]) : 40);
        return 0;
    }
    if (mode == "wall-text")
    {
        bench::printTextRows(argc > 2 ? std::atoi(argv[2]) : 15, argc > 3 ? std::atol(argv[3]) : 10,
                             KELMO_BENCH_FONT);
        return 0;
    }
    if (mode == "wall-frames")
        return bench::wallFrames(argc > 2 ? std::atoi(argv[2]) : 15,
                                 argc > 3 ? std::atol(argv[3]) : 40);
    if (mode == "wall")
        return bench::wallTable(argc > 2 ? std::atoi(argv[2]) : 15,
                                argc > 3 ? std::atol(argv[3]) : 40, false);
    std::fprintf(stderr,
                 "usage: kelmo_bench wall [RUNS FRAMES] | check | count ... | startup ...\n");
    return 2;
}
