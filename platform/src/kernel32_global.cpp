// Global memory: fixed blocks, which are their own pointers, and moveable
// ones, whose handles are locked to reach the bytes and count their locks.
// The clipboard hands its data around in such blocks.
#include "LastError.hpp"
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace
{
struct Block
{
    void* bytes = nullptr;
    SIZE_T size = 0;
    bool moveable = false;
    unsigned locks = 0;
};

// Moveable handles point at a word of their own, so that they are never a
// block's pointer.
struct Blocks
{
    // The process's memory goes with it, as on Windows: the clipboard's
    // blocks among it.
    ~Blocks()
    {
        for (auto& entry : byHandle)
            std::free(entry.second.bytes);
    }

    std::mutex mutex;
    std::map<HGLOBAL, Block> byHandle;
    std::map<HGLOBAL, std::unique_ptr<char>> handleWords;
};

Blocks& blocks()
{
    static Blocks instance;
    return instance;
}

Block* findBlock(HGLOBAL memory)
{
    auto found = blocks().byHandle.find(memory);
    if (found == blocks().byHandle.end())
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &found->second;
}
} // namespace

KX_EXTERN_C HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes)
{
    // A block of no bytes still has an address of its own.
    void* data = std::malloc(bytes ? bytes : 1);
    if (!data)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT)
        std::memset(data, 0, bytes);
    std::lock_guard<std::mutex> guard(blocks().mutex);
    Block block{data, bytes, (flags & GMEM_MOVEABLE) != 0, 0};
    HGLOBAL handle = data;
    if (block.moveable)
    {
        auto word = std::make_unique<char>();
        handle = word.get();
        blocks().handleWords[handle] = std::move(word);
    }
    blocks().byHandle[handle] = block;
    return handle;
}

KX_EXTERN_C LPVOID WINAPI GlobalLock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(blocks().mutex);
    Block* block = findBlock(memory);
    if (!block)
        return nullptr;
    // A moveable block of no bytes is made discarded, with nothing to lock.
    if (block->moveable && block->size == 0)
    {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    if (block->moveable)
        ++block->locks;
    return block->bytes;
}

// True while the block stays locked; false with NO_ERROR once it is
// unlocked, and with ERROR_NOT_LOCKED when it was not locked.
KX_EXTERN_C BOOL WINAPI GlobalUnlock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(blocks().mutex);
    Block* block = findBlock(memory);
    if (!block)
        return FALSE;
    if (!block->moveable)
        return TRUE;
    if (block->locks == 0)
    {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--block->locks > 0)
        return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

KX_EXTERN_C SIZE_T WINAPI GlobalSize(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(blocks().mutex);
    const Block* block = findBlock(memory);
    return block ? block->size : 0;
}

KX_EXTERN_C HGLOBAL WINAPI GlobalFree(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(blocks().mutex);
    const Block* block = findBlock(memory);
    if (!block)
        return memory;
    std::free(block->bytes);
    blocks().byHandle.erase(memory);
    blocks().handleWords.erase(memory);
    return nullptr;
}
