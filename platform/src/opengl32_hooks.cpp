// The test hooks of the stand-in's OpenGL driver: the call recording, the
// answers that replace the driver's, the injected failures, and the control
// functions that set them.
#include "opengl32_driver.hpp"

#include <cinttypes>
#include <cstring>
#include <deque>
#include <optional>
#include <set>
#include <stdexcept>

namespace standin::priv::gl
{
namespace
{
struct Failure
{
    DWORD error = 0;
    int skip = 0;
    int times = 0; // -1: all
};

struct Hooks
{
    std::mutex mutex;
    std::vector<standin::GlCall> calls;

    std::map<GLenum, std::optional<std::string>> strings;
    bool extensionListSet = false;
    std::vector<std::string> extensionList;
    std::string joinedExtensions;
    std::map<GLenum, GLint> integers;
    std::vector<GLenum> rejectedIntegers;
    // Per thread's current context; OpenGL keeps one flag per error code.
    std::map<const void*, std::set<GLenum>> pendingErrors;
    GLenum framebufferStatus = 0; // 0: the driver's answer
    struct GlFailure
    {
        GLenum error = 0;
        int skip = 0;
        int times = 0; // -1: all
    };
    GlFailure glFailures[static_cast<int>(Function::count)];
    std::map<std::string, std::intptr_t> procAnswers;
    bool wglExtensionsSet = false;
    std::optional<std::string> wglExtensions;
    Failure failures[static_cast<int>(Wgl::count)];
    std::function<DWORD(const standin::ContextRequest&)> contextFilter;
};

Hooks& hooks()
{
    static Hooks* instance = new Hooks;
    return *instance;
}

bool anyGlFailure(const Hooks& h)
{
    for (const auto& failure : h.glFailures)
        if (failure.times != 0)
            return true;
    return false;
}

bool anyHook(const Hooks& h)
{
    if (recording() || !commandsExecuted() || !h.strings.empty() || h.extensionListSet ||
        !h.integers.empty() || !h.rejectedIntegers.empty() || !h.procAnswers.empty() ||
        h.wglExtensionsSet || h.contextFilter || !h.pendingErrors.empty() ||
        h.framebufferStatus != 0 || flushesModelled())
        return true;
    for (const Failure& failure : h.failures)
        if (failure.times != 0)
            return true;
    return anyGlFailure(h);
}

void updateHooked(const Hooks& h)
{
    hookSwitches.glFailureArmed.store(anyGlFailure(h), std::memory_order_relaxed);
    hooked.store(anyHook(h), std::memory_order_relaxed);
}

const std::string& defaultWglExtensionList()
{
    static const std::string list =
        "WGL_ARB_extensions_string WGL_EXT_extensions_string WGL_ARB_pixel_format "
        "WGL_ARB_multisample WGL_ARB_create_context WGL_ARB_create_context_profile "
        "WGL_EXT_swap_control";
    return list;
}

int requireWgl(const char* name)
{
    const int index = wglFunctionIndex(name);
    if (index < 0)
        throw std::invalid_argument(std::string("not a WGL or GDI function of the stand-in: ") +
                                    name);
    return index;
}

const GLubyte* asGlString(const std::string& text)
{
    return reinterpret_cast<const GLubyte*>(text.c_str());
}
} // namespace

HookSwitches hookSwitches;

void refreshHooked()
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    updateHooked(h);
}

void record(const char* name, std::string arguments)
{
    const HGLRC context = currentContextHandle();
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    if (recording())
        h.calls.push_back({name, std::move(arguments), context});
}

// The answered strings live in the hook table until reset; callers keep the
// pointers as they would a driver's.
bool answerString(GLenum name, const GLubyte** result)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    auto found = h.strings.find(name);
    if (found != h.strings.end())
    {
        *result = found->second ? asGlString(*found->second) : nullptr;
        return true;
    }
    if (name == GL_EXTENSIONS && h.extensionListSet)
    {
        *result = asGlString(h.joinedExtensions);
        return true;
    }
    return false;
}

bool answerStringi(GLenum name, GLuint index, const GLubyte** result)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    if (name != GL_EXTENSIONS || !h.extensionListSet)
        return false;
    *result = index < h.extensionList.size() ? asGlString(h.extensionList[index]) : nullptr;
    return true;
}

bool answerInteger(GLenum pname, GLint* params)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    for (GLenum rejected : h.rejectedIntegers)
        if (rejected == pname)
        {
            h.pendingErrors[currentContext()].insert(GL_INVALID_ENUM);
            return true;
        }
    auto found = h.integers.find(pname);
    if (found != h.integers.end())
    {
        if (params != nullptr)
            *params = found->second;
        return true;
    }
    if (pname == GL_NUM_EXTENSIONS && h.extensionListSet)
    {
        if (params != nullptr)
            *params = static_cast<GLint>(h.extensionList.size());
        return true;
    }
    return false;
}

bool answerError(GLenum* result)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    auto pending = h.pendingErrors.find(currentContext());
    if (pending == h.pendingErrors.end())
        return false;
    *result = *pending->second.begin();
    pending->second.erase(pending->second.begin());
    if (pending->second.empty())
        h.pendingErrors.erase(pending);
    updateHooked(h);
    return true;
}

bool answerFramebufferStatus(GLenum* result)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    if (h.framebufferStatus == 0)
        return false;
    *result = h.framebufferStatus;
    return true;
}

void raisePendingError(GLenum error)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.pendingErrors[currentContext()].insert(error);
    updateHooked(h);
}

bool refuseArmedGlCall(Function function)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    auto& failure = h.glFailures[static_cast<int>(function)];
    if (failure.times == 0)
        return false;
    if (failure.skip > 0)
    {
        --failure.skip;
        return false;
    }
    if (failure.times > 0)
        --failure.times;
    h.pendingErrors[currentContext()].insert(failure.error);
    updateHooked(h);
    return true;
}

DWORD injectedFailure(Wgl function)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    Failure& failure = h.failures[static_cast<int>(function)];
    if (failure.times == 0)
        return 0;
    if (failure.skip > 0)
    {
        --failure.skip;
        return 0;
    }
    if (failure.times > 0)
        --failure.times;
    const DWORD error = failure.error;
    updateHooked(h);
    return error;
}

bool answerProcAddress(const char* name, PROC* result)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    auto found = h.procAnswers.find(name);
    if (found == h.procAnswers.end())
        return false;
    *result = reinterpret_cast<PROC>(found->second);
    return true;
}

const char* wglExtensions()
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    if (!h.wglExtensionsSet)
        return defaultWglExtensionList().c_str();
    return h.wglExtensions ? h.wglExtensions->c_str() : nullptr;
}

DWORD filterContextRequest(const standin::ContextRequest& request)
{
    std::function<DWORD(const standin::ContextRequest&)> filter;
    {
        Hooks& h = hooks();
        std::lock_guard<std::mutex> guard(h.mutex);
        filter = h.contextFilter;
    }
    return filter ? filter(request) : 0;
}

// ---- Argument text ------------------------------------------------------------

void appendArgument(std::string& text, long long value)
{
    text += std::to_string(value);
}

void appendArgument(std::string& text, unsigned long long value)
{
    text += std::to_string(value);
}

void appendArgument(std::string& text, double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    text += buffer;
}

void appendArgument(std::string& text, const char* value)
{
    if (value == nullptr)
        text += "null";
    else
        text += std::string("\"") + value + "\"";
}

void appendArgument(std::string& text, const void* value)
{
    if (value == nullptr)
    {
        text += "null";
        return;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(value));
    text += buffer;
}

void appendFloats(std::string& text, const GLfloat* values, int count)
{
    text += "{";
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ", ";
        appendArgument(text, static_cast<double>(values[i]));
    }
    text += "}";
}

std::string attributeList(const int* attributes)
{
    if (attributes == nullptr)
        return "null";
    std::string text = "{";
    for (;; attributes += 2)
    {
        text += std::to_string(attributes[0]);
        if (attributes[0] == 0)
            break;
        text += ", " + std::to_string(attributes[1]) + ", ";
    }
    return text + "}";
}

std::string countedList(const int* values, UINT count)
{
    if (values == nullptr)
        return "null";
    std::string text = "{";
    for (UINT i = 0; i < count; ++i)
        text += (i ? ", " : "") + std::to_string(values[i]);
    return text + "}";
}

std::string floatAttributeList(const FLOAT* attributes)
{
    if (attributes == nullptr)
        return "null";
    std::string text = "{";
    for (;; attributes += 2)
    {
        appendArgument(text, static_cast<double>(attributes[0]));
        if (attributes[0] == 0)
            break;
        text += ", ";
        appendArgument(text, static_cast<double>(attributes[1]));
        text += ", ";
    }
    return text + "}";
}
} // namespace standin::priv::gl

namespace standin
{
using priv::gl::Hooks;
using priv::gl::hooks;
using priv::gl::hookSwitches;
using priv::gl::updateHooked;

void recordGlCalls(bool enabled)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    hookSwitches.recording.store(enabled, std::memory_order_relaxed);
    updateHooked(h);
}

std::vector<GlCall> recordedGlCalls()
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    return h.calls;
}

std::vector<std::string> recordedGlCallTexts(const std::string& namePrefix)
{
    std::vector<std::string> texts;
    for (const GlCall& call : recordedGlCalls())
        if (call.name.compare(0, namePrefix.size(), namePrefix) == 0)
            texts.push_back(call.text());
    return texts;
}

std::size_t recordedGlCallCount(const char* name)
{
    std::size_t count = 0;
    for (const GlCall& call : recordedGlCalls())
        if (call.name == name)
            ++count;
    return count;
}

void clearRecordedGlCalls()
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.calls.clear();
}

void executeGlCommands(bool enabled)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    hookSwitches.commandsExecuted.store(enabled, std::memory_order_relaxed);
    updateHooked(h);
}

void setGlString(GLenum name, const char* value)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    if (value)
        h.strings[name] = std::string(value);
    else
        h.strings[name] = std::nullopt;
    updateHooked(h);
}

void setGlExtensions(const std::vector<std::string>& names)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.extensionListSet = true;
    h.extensionList = names;
    h.joinedExtensions.clear();
    for (const std::string& name : names)
        h.joinedExtensions += (h.joinedExtensions.empty() ? "" : " ") + name;
    updateHooked(h);
}

void setGlInteger(GLenum pname, GLint value)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.integers[pname] = value;
    updateHooked(h);
}

void rejectGlInteger(GLenum pname)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.rejectedIntegers.push_back(pname);
    updateHooked(h);
}

void emulateLegacyVersion(const char* versionString)
{
    rejectGlInteger(0x821B); // GL_MAJOR_VERSION
    rejectGlInteger(0x821C); // GL_MINOR_VERSION
    setGlString(GL_VERSION, versionString);
}

void setGlFramebufferStatus(GLenum status)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.framebufferStatus = status;
    updateHooked(h);
}

void raiseGlError(GLenum error)
{
    priv::gl::raisePendingError(error);
}

void setProcAddressAnswer(const char* name, std::intptr_t address)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.procAnswers[name] = address;
    updateHooked(h);
}

void removeEntryPoint(const char* name)
{
    setProcAddressAnswer(name, 0);
}

void setWglExtensions(const char* extensions)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.wglExtensionsSet = true;
    if (extensions)
        h.wglExtensions = std::string(extensions);
    else
        h.wglExtensions = std::nullopt;
    updateHooked(h);
}

std::string defaultWglExtensions()
{
    return priv::gl::defaultWglExtensionList();
}

void failWglCall(const char* name, DWORD error, int skip, int times)
{
    const int index = priv::gl::requireWgl(name);
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.failures[index] = {error, skip, times};
    updateHooked(h);
}

void failGlCall(const char* name, GLenum error, int skip, int times)
{
    int index = -1;
    for (int function = 0; function < static_cast<int>(priv::gl::Function::count); ++function)
        if (std::strcmp(priv::gl::functionName(static_cast<priv::gl::Function>(function)), name) ==
            0)
            index = function;
    if (index < 0)
        throw std::invalid_argument(std::string("not an OpenGL function of the stand-in: ") + name);
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.glFailures[index] = {error, skip, times};
    updateHooked(h);
}

void setContextRequestFilter(std::function<DWORD(const ContextRequest&)> filter)
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.contextFilter = std::move(filter);
    updateHooked(h);
}

void limitContextVersion(int majorVersion, int minorVersion)
{
    setContextRequestFilter(
        [majorVersion, minorVersion](const ContextRequest& request) -> DWORD
        {
            const bool tooHigh =
                request.majorVersion > majorVersion ||
                (request.majorVersion == majorVersion && request.minorVersion > minorVersion);
            return tooHigh ? ERROR_INVALID_VERSION_ARB : 0;
        });
}

void resetGlHooks()
{
    Hooks& h = hooks();
    std::lock_guard<std::mutex> guard(h.mutex);
    hookSwitches.recording.store(false, std::memory_order_relaxed);
    hookSwitches.commandsExecuted.store(true, std::memory_order_relaxed);
    hookSwitches.flushesModelled.store(false, std::memory_order_relaxed);
    h.calls.clear();
    h.strings.clear();
    h.extensionListSet = false;
    h.extensionList.clear();
    h.joinedExtensions.clear();
    h.integers.clear();
    h.rejectedIntegers.clear();
    h.pendingErrors.clear();
    h.framebufferStatus = 0;
    h.procAnswers.clear();
    h.wglExtensionsSet = false;
    h.wglExtensions.reset();
    for (auto& failure : h.failures)
        failure = {};
    for (auto& failure : h.glFailures)
        failure = {};
    h.contextFilter = nullptr;
    updateHooked(h);
}
} // namespace standin
