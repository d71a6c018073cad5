// Commands not flushed yet, as a real driver may keep them: a texture or
// program changed in one context is only certain to be seen by the other
// contexts of its share group once the changing context has flushed
// (glFlush, glFinish, SwapBuffers, or stopping being current on its thread,
// which flushes it). Mesa alone shows every change at once; while the model
// is on, a use that a real driver could get wrong is written down.
#include "opengl32_driver.hpp"

#include <cstdio>

namespace standin::priv::gl
{
namespace
{
std::string contextText(HGLRC context)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(context));
    return text;
}

template <typename Key>
void checkUse(Driver& state, const Context& user, const std::map<Key, HGLRC>& unflushed,
              const Key& key, const char* what)
{
    const auto found = unflushed.find(key);
    if (found == unflushed.end() || found->second == user.handle)
        return;
    state.unflushedUses.push_back(std::string(what) + " " + std::to_string(key.second) +
                                  " used in " + contextText(user.handle) + ", changed in " +
                                  contextText(found->second) + " and not flushed");
}

void markTexture(Driver& state, const Context& context, GLuint texture)
{
    if (texture != 0)
        state.unflushedTextures[{context.shareGroup, texture}] = context.handle;
}

// Runs `step` with the driver locked and the current context, if any.
template <typename Step> void withCurrent(Step step)
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    if (Context* context = currentContext())
        step(state, *context);
}
} // namespace

void forgetUnflushed(Driver& state, const Context* context)
{
    if (context == nullptr)
        return;
    for (auto entry = state.unflushedTextures.begin(); entry != state.unflushedTextures.end();)
        entry = entry->second == context->handle ? state.unflushedTextures.erase(entry) : ++entry;
    for (auto entry = state.unflushedPrograms.begin(); entry != state.unflushedPrograms.end();)
        entry = entry->second == context->handle ? state.unflushedPrograms.erase(entry) : ++entry;
}

void flushModelBindTexture(GLuint name)
{
    withCurrent(
        [&](Driver& state, Context& context)
        {
            context.boundTextures[context.activeUnit] = name;
            checkUse(state, context, state.unflushedTextures,
                     std::make_pair(context.shareGroup, name), "texture");
        });
}

void flushModelActiveTexture(GLenum unit)
{
    withCurrent([&](Driver&, Context& context) { context.activeUnit = unit; });
}

void flushModelTextureChanged()
{
    withCurrent([&](Driver& state, Context& context)
                { markTexture(state, context, context.boundTextures[context.activeUnit]); });
}

void flushModelDeleteTextures(GLsizei count, const GLuint* names)
{
    withCurrent(
        [&](Driver& state, Context& context)
        {
            for (GLsizei i = 0; names != nullptr && i < count; ++i)
                state.unflushedTextures.erase({context.shareGroup, names[i]});
        });
}

void flushModelBindFramebuffer(GLuint name)
{
    withCurrent([&](Driver&, Context& context) { context.boundFramebuffer = name; });
}

void flushModelAttachTexture(GLuint texture)
{
    withCurrent(
        [&](Driver&, Context& context)
        {
            if (context.boundFramebuffer != 0)
                context.framebufferTextures[context.boundFramebuffer] = texture;
        });
}

void flushModelDrawn()
{
    withCurrent(
        [&](Driver& state, Context& context)
        {
            const auto attached = context.framebufferTextures.find(context.boundFramebuffer);
            if (context.boundFramebuffer != 0 && attached != context.framebufferTextures.end())
                markTexture(state, context, attached->second);
        });
}

void flushModelProgramChanged(std::uintptr_t program)
{
    withCurrent(
        [&](Driver& state, Context& context) {
            state.unflushedPrograms[{context.shareGroup, program}] = context.handle;
        });
}

void flushModelUseProgram(std::uintptr_t program)
{
    withCurrent(
        [&](Driver& state, Context& context)
        {
            checkUse(state, context, state.unflushedPrograms,
                     std::make_pair(context.shareGroup, program), "program");
        });
}

void flushModelFlushed()
{
    withCurrent([&](Driver& state, Context& context) { forgetUnflushed(state, &context); });
}
} // namespace standin::priv::gl

namespace standin
{
void modelUnflushedCommands(bool enabled)
{
    {
        priv::gl::Driver& state = priv::gl::driver();
        std::lock_guard<std::recursive_mutex> guard(state.mutex);
        state.unflushedTextures.clear();
        state.unflushedPrograms.clear();
        state.unflushedUses.clear();
    }
    priv::gl::hookSwitches.flushesModelled.store(enabled, std::memory_order_relaxed);
    priv::gl::refreshHooked();
}

std::vector<std::string> unflushedUses()
{
    priv::gl::Driver& state = priv::gl::driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    return state.unflushedUses;
}
} // namespace standin
