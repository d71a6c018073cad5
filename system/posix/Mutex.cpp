#include <kelmo/system/Mutex.hpp>

#include <pthread.h>

namespace kx
{
namespace priv
{
// Recursive, as the Win32 critical section is: a thread that holds the lock
// may take it again (the library's own code relies on it).
class MutexImpl
{
public:
    MutexImpl()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~MutexImpl() { pthread_mutex_destroy(&mutex); }
    MutexImpl(const MutexImpl&) = delete;
    MutexImpl& operator=(const MutexImpl&) = delete;

    pthread_mutex_t mutex;
};
} // namespace priv

Mutex::Mutex() : impl(std::make_unique<priv::MutexImpl>()) {}

Mutex::~Mutex() = default;

void Mutex::lock()
{
    pthread_mutex_lock(&impl->mutex);
}

void Mutex::unlock()
{
    pthread_mutex_unlock(&impl->mutex);
}

} // namespace kx
