// Several threads creating and destroying standalone contexts at once, each
// ending up with an internal context of its own.
#include "ContextTestSupport.hpp"
#include "GlContext.hpp"

#include <kelmo/window/StandaloneContext.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using contexttest::Resource;
using kx::priv::GlContext;

namespace
{
constexpr int threadCount = 4;
constexpr int roundsPerThread = 5;

struct ThreadReport
{
    int roundsWithOwnContext = 0;
    int roundsBackOnInternal = 0;
    bool hadNoInternalContextFirst = false;
    bool endedWithInternalContext = false;
    GlContext* internal = nullptr;
};

void createAndDestroy(ThreadReport& report, std::atomic<int>& ready)
{
    report.hadNoInternalContextFirst = !GlContext::hasThreadContext();
    // Start together, so that the creations overlap.
    ready.fetch_add(1);
    while (ready.load() < threadCount)
        std::this_thread::yield();

    for (int round = 0; round < roundsPerThread; ++round)
    {
        HGLRC own = nullptr;
        {
            kx::StandaloneContext context;
            own = wglGetCurrentContext();
            GLuint texture = 0;
            glGenTextures(1, &texture);
            if (own != nullptr && texture != 0 && glGetError() == GL_NO_ERROR)
                ++report.roundsWithOwnContext;
            glDeleteTextures(1, &texture);
        }
        const HGLRC after = wglGetCurrentContext();
        if (after != nullptr && after != own)
            ++report.roundsBackOnInternal;
    }
    report.endedWithInternalContext = GlContext::hasThreadContext();
    report.internal = GlContext::threadContext();
    // A thread that ends destroys its internal context, and a later one may
    // get the same address: all stay until every report is taken, so that
    // the addresses compared belong to contexts alive at once.
    ready.fetch_add(1);
    while (ready.load() < 2 * threadCount)
        std::this_thread::yield();
}

// Runs createAndDestroy on threadCount threads at once; their reports.
std::vector<ThreadReport> runThreads()
{
    std::vector<ThreadReport> reports(threadCount);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (ThreadReport& report : reports)
        threads.emplace_back(createAndDestroy, std::ref(report), std::ref(ready));
    for (std::thread& thread : threads)
        thread.join();
    return reports;
}
} // namespace

TEST(ContextThreads, EachThreadGetsItsOwnInternalContext)
{
    Resource resource;
    GlContext* mainInternal = GlContext::threadContext();
    const std::vector<ThreadReport> reports = runThreads();

    for (int index = 0; index < threadCount; ++index)
    {
        SCOPED_TRACE(index);
        const ThreadReport& report = reports[static_cast<std::size_t>(index)];
        EXPECT_TRUE(report.hadNoInternalContextFirst);
        EXPECT_EQ(report.roundsWithOwnContext, roundsPerThread);
        EXPECT_EQ(report.roundsBackOnInternal, roundsPerThread);
        EXPECT_TRUE(report.endedWithInternalContext);
        EXPECT_NE(report.internal, mainInternal);
        for (int other = 0; other < index; ++other)
            EXPECT_NE(report.internal, reports[static_cast<std::size_t>(other)].internal);
    }
    // The main thread kept its own.
    EXPECT_EQ(GlContext::threadContext(), mainInternal);
}

TEST(ContextThreads, ThreadsStartFreshAfterATearDown)
{
    // The first round leaves each thread's slots naming contexts that the
    // tear-down destroyed; the next round must not trust them.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        Resource resource;
        const std::vector<ThreadReport> reports = runThreads();
        for (const ThreadReport& report : reports)
        {
            EXPECT_EQ(report.roundsWithOwnContext, roundsPerThread);
            EXPECT_TRUE(report.endedWithInternalContext);
        }
    }
}

TEST(ContextThreads, OneLongLivedThreadAcrossTearDowns)
{
    // The same thread keeps its slots across two process-wide lifetimes.
    std::thread worker(
        []
        {
            for (int round = 0; round < 3; ++round)
            {
                SCOPED_TRACE(round);
                Resource resource;
                EXPECT_TRUE(GlContext::hasThreadContext());
                const HGLRC internal = wglGetCurrentContext();
                EXPECT_NE(internal, nullptr);
                {
                    kx::StandaloneContext context;
                    EXPECT_NE(wglGetCurrentContext(), internal);
                }
                EXPECT_EQ(wglGetCurrentContext(), internal);
            }
            EXPECT_FALSE(GlContext::hasThreadContext());
        });
    worker.join();
}

TEST(ContextThreads, IdleThreadGetsALiveContextAfterAnotherThreadRebuilt)
{
    std::promise<void> workerHasContext;
    std::promise<void> rebuilt;
    std::shared_future<void> rebuiltSignal = rebuilt.get_future().share();
    bool freshAfterRebuild = false;
    bool differentContext = false;

    auto resource = std::make_unique<Resource>();
    std::thread worker(
        [&]
        {
            {
                kx::StandaloneContext context;
            }
            const HGLRC before = wglGetCurrentContext();
            workerHasContext.set_value();
            rebuiltSignal.wait();
            // This thread's records name contexts of the torn-down generation.
            kx::GlResource::ensureActiveContext();
            freshAfterRebuild = GlContext::hasThreadContext();
            differentContext =
                wglGetCurrentContext() != nullptr && wglGetCurrentContext() != before;
        });
    workerHasContext.get_future().wait();
    // The last resource goes while the worker holds none, and a new
    // generation starts.
    resource.reset();
    resource = std::make_unique<Resource>();
    rebuilt.set_value();
    worker.join();
    EXPECT_TRUE(freshAfterRebuild);
    EXPECT_TRUE(differentContext);
}
