// Framebuffer objects kept to the context that made them: binding one from
// another context fails with GL_INVALID_OPERATION and deleting it there does
// nothing, as on real drivers (Mesa alone shares them within a share group).
#include "opengl32_driver.hpp"

#include <algorithm>

namespace standin::priv::gl
{
void noteMadeFramebuffers(GLsizei count, const GLuint* names)
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    Context* context = currentContext();
    for (GLsizei i = 0; context != nullptr && names != nullptr && i < count; ++i)
        if (names[i] != 0)
            context->framebuffers.insert(names[i]);
}

bool framebufferBindable(GLuint name)
{
    if (name == 0)
        return true;
    bool own = false;
    {
        Driver& state = driver();
        std::lock_guard<std::recursive_mutex> guard(state.mutex);
        const Context* context = currentContext();
        own = context != nullptr && context->framebuffers.count(name) != 0;
    }
    if (!own)
        raisePendingError(GL_INVALID_OPERATION);
    return own;
}

std::vector<GLuint> takeOwnFramebuffers(GLsizei count, const GLuint* names)
{
    Driver& state = driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    Context* context = currentContext();
    std::vector<GLuint> own;
    for (GLsizei i = 0; context != nullptr && names != nullptr && i < count; ++i)
        if (context->framebuffers.erase(names[i]) != 0)
            own.push_back(names[i]);
    return own;
}
} // namespace standin::priv::gl

namespace standin
{
int liveFramebufferObjects()
{
    priv::gl::Driver& state = priv::gl::driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    std::size_t count = 0;
    for (const auto& entry : state.contexts)
        count += entry.second->framebuffers.size();
    return static_cast<int>(count);
}

int contextFramebufferObjects(HGLRC context)
{
    priv::gl::Driver& state = priv::gl::driver();
    std::lock_guard<std::recursive_mutex> guard(state.mutex);
    const priv::gl::Context* found = priv::gl::findContext(state, context);
    return found ? static_cast<int>(found->framebuffers.size()) : 0;
}
} // namespace standin
