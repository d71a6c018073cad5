#include "GlContext.hpp"

#include "Backend.hpp"

#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>
#include <kelmo/system/ThreadLocal.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <thread>
#include <vector>

namespace
{
using kx::priv::GlContext;

// Process-wide state. The objects with constructors are made on first use,
// so that resources with static storage duration elsewhere find them built
// and are destroyed before them.

// Guards context creation, every make-current call of this file, the entry
// point lookup and sharedContext.
kx::Mutex& contextMutex()
{
    static kx::Mutex mutex;
    return mutex;
}

// Guards threadContextRegistry. Taken after contextMutex, never before.
kx::Mutex& registryMutex()
{
    static kx::Mutex mutex;
    return mutex;
}

// The context every other context shares its objects with; owned.
GlContext* sharedContext = nullptr;

// The internal contexts of all threads, ordered by address; owned.
std::set<GlContext*>& threadContextRegistry()
{
    static std::set<GlContext*> registry;
    return registry;
}

// The calling thread's internal context.
kx::ThreadLocal& threadContextSlot()
{
    static kx::ThreadLocal slot;
    return slot;
}

// The context this library last made current on the calling thread.
kx::ThreadLocal& currentContextSlot()
{
    static kx::ThreadLocal slot;
    return slot;
}

// The context records need all three thread-local slots. A process that has
// no thread-local storage left cannot keep them: it reports that once and
// makes no shared or internal contexts.
kx::ThreadLocal& generationSlot();

bool slotHolds(kx::ThreadLocal& slot)
{
    void* const kept = slot.getValue();
    static int probe = 0;
    slot.setValue(&probe);
    const bool holds = slot.getValue() == &probe;
    slot.setValue(kept);
    return holds;
}

bool threadSlotsWork()
{
    static const bool work = slotHolds(threadContextSlot()) && slotHolds(currentContextSlot()) &&
                             slotHolds(generationSlot());
    static std::atomic<bool> reported{false};
    if (!work && !reported.exchange(true))
        kx::err() << "Failed to set up OpenGL contexts: no thread-local storage is available"
                  << std::endl;
    return work;
}

// What the factories hand out when the context records cannot be kept: a
// context without a rendering context, which never becomes current.
class UnavailableContext : public GlContext
{
public:
    void swapBuffers() override {}
    void setVerticalSync(bool) override {}
    bool makeCurrent() override { return false; }
    bool hasRenderingContext() const override { return false; }
};

// A context lives on a window of the thread that made it, and Win32 lets
// only that thread destroy the window (and delete the context while it is
// current there). Contexts that a tear-down on another thread cannot destroy
// wait here for their thread: it destroys them at its next use of the
// library, or when it ends. Guarded by registryMutex.
std::map<std::thread::id, std::vector<GlContext*>>& waitingForTheirThread()
{
    static std::map<std::thread::id, std::vector<GlContext*>> contexts;
    return contexts;
}

// Who may destroy a context: the thread that made it, or any thread once that
// one has ended (Win32 has then destroyed its windows).
std::thread::id& sharedContextOwner()
{
    static std::thread::id owner;
    return owner;
}

// Set once the thread's own clean-up has run; the thread makes no new
// internal context afterwards (only static destructors may still run there).
thread_local bool threadEnded = false;

void destroyOnThisThread(std::vector<GlContext*>& contexts)
{
    for (GlContext* context : contexts)
        delete context;
    contexts.clear();
}

// The contexts of an earlier generation that wait for the calling thread.
std::vector<GlContext*> takeWaitingContexts()
{
    kx::Lock lock(registryMutex());
    auto found = waitingForTheirThread().find(std::this_thread::get_id());
    if (found == waitingForTheirThread().end())
        return {};
    std::vector<GlContext*> contexts = std::move(found->second);
    waitingForTheirThread().erase(found);
    return contexts;
}

// Hands a context to the thread that made it, unless that is the caller.
void destroyOrHandOver(GlContext* context, std::thread::id owner,
                       std::vector<GlContext*>& destroyHere)
{
    if (owner == std::thread::id() || owner == std::this_thread::get_id())
        destroyHere.push_back(context);
    else
        waitingForTheirThread()[owner].push_back(context);
}

// A tear-down destroys contexts that other threads' slots still name, and a
// later context may even get the same address. Each tear-down therefore
// starts a new generation, and a thread whose slots were filled in an older
// one empties them before reading them, and destroys what waits for it.
constexpr std::uintptr_t firstGeneration = 1;
std::atomic<std::uintptr_t> generation{firstGeneration};

kx::ThreadLocal& generationSlot()
{
    static kx::ThreadLocal slot;
    return slot;
}

void refreshThreadSlots()
{
    const std::uintptr_t current = generation.load(std::memory_order_acquire);
    // Before the first tear-down no slot can be stale and nothing waits for
    // a thread; every activation asks, so this spares it a slot read. A
    // thread's generation slot then stays empty, which later tear-downs
    // treat as old.
    if (current == firstGeneration)
        return;
    if (reinterpret_cast<std::uintptr_t>(generationSlot().getValue()) == current)
        return;
    threadContextSlot().setValue(nullptr);
    currentContextSlot().setValue(nullptr);
    generationSlot().setValue(reinterpret_cast<void*>(current));
    std::vector<GlContext*> waiting = takeWaitingContexts();
    if (waiting.empty())
        return;
    kx::Lock lock(contextMutex());
    destroyOnThisThread(waiting);
}

GlContext* currentContext()
{
    refreshThreadSlots();
    return static_cast<GlContext*>(currentContextSlot().getValue());
}

void setCurrentContext(GlContext* context)
{
    refreshThreadSlots();
    currentContextSlot().setValue(context);
}

// Runs when a thread that has had an internal context ends: destroys it and
// whatever waits for this thread, and, when this thread made the shared
// context that other threads still use, gives back that context's window so
// that any thread may delete the rest later.
struct ThreadEnd
{
    ~ThreadEnd() { kx::priv::GlContext::releaseThreadContexts(); }
};

// The thread that ran static initialisation. Its end is the process's end,
// when the system takes back every window and context; clean-up there would
// run while the process comes down (under Wine, DestroyWindow then waits
// forever), so it is left to the system.
const std::thread::id processMainThread = std::this_thread::get_id();

void watchThreadEnd()
{
    if (threadEnded || std::this_thread::get_id() == processMainThread)
        return;
    thread_local ThreadEnd watcher;
    (void)&watcher;
}

} // namespace

namespace kx
{
namespace priv
{

void GlContext::initializeGlobals()
{
    Lock lock(contextMutex());
    if (!threadSlotsWork())
        return;
    watchThreadEnd();
    sharedContext = backend::createContext(nullptr).release();
    sharedContextOwner() = std::this_thread::get_id();
    sharedContext->finishSetup();
    // Leave the thread on its internal context, so that the shared context is
    // current nowhere.
    GlContext* internal = threadContext();
    if (sharedContext == currentContext() && internal != nullptr)
        internal->activate(true);
}

void GlContext::cleanupGlobals()
{
    refreshThreadSlots();
    Lock lock(contextMutex());
    std::vector<GlContext*> destroyHere;
    {
        Lock registryLock(registryMutex());
        for (GlContext* context : threadContextRegistry())
            destroyOrHandOver(context, context->owner, destroyHere);
        threadContextRegistry().clear();
        if (sharedContextOwner() != std::this_thread::get_id() &&
            sharedContextOwner() != std::thread::id())
        {
            waitingForTheirThread()[sharedContextOwner()].push_back(sharedContext);
            sharedContext = nullptr;
        }
    }
    // sharedContext still names the context while it is destroyed, so that a
    // thread on which it was current is handed over to its internal context.
    delete sharedContext;
    sharedContext = nullptr;
    destroyOnThisThread(destroyHere);
    generation.fetch_add(1, std::memory_order_release);
}

void GlContext::releaseThreadContexts()
{
    threadEnded = true;
    Lock lock(contextMutex());
    // Slots of an older generation name contexts that are gone, or whose
    // address a newer one took.
    refreshThreadSlots();
    std::vector<GlContext*> destroyHere = takeWaitingContexts();
    auto* own = static_cast<GlContext*>(threadContextSlot().getValue());
    // Emptied first, so that destroying the current context hands nothing
    // over and makes no new one.
    threadContextSlot().setValue(nullptr);
    currentContextSlot().setValue(nullptr);
    {
        Lock registryLock(registryMutex());
        if (own != nullptr && threadContextRegistry().erase(own) != 0)
            destroyHere.push_back(own);
        if (sharedContext != nullptr && sharedContextOwner() == std::this_thread::get_id())
        {
            sharedContext->releaseWindow();
            sharedContextOwner() = std::thread::id();
        }
    }
    destroyOnThisThread(destroyHere);
}

bool GlContext::ensureActiveContext()
{
    if (currentContext() != nullptr)
        return true;
    GlContext* internal = threadContext();
    if (internal == nullptr)
        return false;
    if (internal == currentContext())
        return true;
    Lock lock(contextMutex());
    if (!internal->makeCurrent())
        return false;
    setCurrentContext(internal);
    return true;
}

std::unique_ptr<GlContext> GlContext::createHidden()
{
    if (!threadSlotsWork())
        return std::make_unique<UnavailableContext>();
    Lock lock(contextMutex());
    std::unique_ptr<GlContext> context = backend::createContext(sharedContext);
    context->finishSetup();
    return context;
}

std::unique_ptr<GlContext> GlContext::createForWindow(const ContextSettings& settings,
                                                      const WindowImpl& owner,
                                                      std::uint32_t bitsPerPixel)
{
    if (!threadSlotsWork())
        return std::make_unique<UnavailableContext>();
    ensureActiveContext();
    Lock lock(contextMutex());
    std::unique_ptr<GlContext> context =
        backend::createContext(sharedContext, settings, owner, bitsPerPixel);
    context->finishSetup();
    context->compareWithRequested(settings);
    return context;
}

GlFunctionPointer GlContext::getEntryPoint(const char* name)
{
    Lock lock(contextMutex());
    return backend::getGlEntryPoint(name);
}

bool GlContext::hasThreadContext()
{
    refreshThreadSlots();
    auto* slot = static_cast<GlContext*>(threadContextSlot().getValue());
    if (slot == nullptr)
        return false;
    Lock lock(registryMutex());
    return threadContextRegistry().count(slot) != 0;
}

GlContext* GlContext::threadContext()
{
    if (!threadSlotsWork())
        return nullptr;
    if (!hasThreadContext())
    {
        // Created under contextMutex, then registered under registryMutex:
        // never both at once from here.
        GlContext* context = createHidden().release();
        threadContextSlot().setValue(context);
        watchThreadEnd();
        Lock lock(registryMutex());
        threadContextRegistry().insert(context);
    }
    return static_cast<GlContext*>(threadContextSlot().getValue());
}

GlContext::~GlContext()
{
    Lock lock(contextMutex());
    if (currentContext() != this)
        return;
    // The platform part has already released this context; never leave the
    // thread's record pointing at it.
    setCurrentContext(nullptr);
    GlContext* internal = sharedContext != nullptr ? threadContext() : nullptr;
    if (internal != nullptr)
        internal->activate(true);
}

// Every draw activates its target's context, which is nearly always current
// already: that answer takes no lock and no frame of its own.
bool GlContext::activate(bool active)
{
    if (active && this == currentContext())
        return true;
    return switchCurrent(active);
}

bool GlContext::switchCurrent(bool active)
{
    GlContext* target = this;
    if (!active)
    {
        if (this != currentContext())
            return true;
        target = threadContext();
        if (target == nullptr)
            return false;
    }
    if (target == currentContext())
        return true;
    Lock lock(contextMutex());
    if (!target->makeCurrent())
        return false;
    setCurrentContext(target);
    return true;
}

void GlContext::nextVersionToTry(std::uint32_t requestedFlags)
{
    if (settings.contextFlags != ContextSettings::Default)
    {
        settings.contextFlags = ContextSettings::Default;
        return;
    }
    if (settings.minorVersion > 0)
    {
        --settings.minorVersion;
    }
    else
    {
        --settings.majorVersion;
        settings.minorVersion = 9;
    }
    settings.contextFlags = requestedFlags;
}

} // namespace priv
} // namespace kx
