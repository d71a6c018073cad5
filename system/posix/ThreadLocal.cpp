#include <kelmo/system/ThreadLocal.hpp>

#include <pthread.h>

namespace kx
{
namespace priv
{
// When the process has no key left, the slot stores nothing and reads null,
// as a Win32 slot does when TlsAlloc fails.
class ThreadLocalImpl
{
public:
    ThreadLocalImpl() : valid(pthread_key_create(&key, nullptr) == 0) {}
    ~ThreadLocalImpl()
    {
        if (valid)
            pthread_key_delete(key);
    }
    ThreadLocalImpl(const ThreadLocalImpl&) = delete;
    ThreadLocalImpl& operator=(const ThreadLocalImpl&) = delete;

    pthread_key_t key{};
    const bool valid;
};
} // namespace priv

ThreadLocal::ThreadLocal(void* initialValue) : impl(std::make_unique<priv::ThreadLocalImpl>())
{
    setValue(initialValue);
}

ThreadLocal::~ThreadLocal() = default;

void ThreadLocal::setValue(void* value)
{
    if (impl->valid)
        pthread_setspecific(impl->key, value);
}

void* ThreadLocal::getValue() const
{
    return impl->valid ? pthread_getspecific(impl->key) : nullptr;
}

} // namespace kx
