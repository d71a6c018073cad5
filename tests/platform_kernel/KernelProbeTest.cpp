// Kernel calls as a program sees them, on the stand-in and under Wine alike.
#include <windows.h>

#include <gtest/gtest.h>

TEST(KernelProbe, AFreedThreadLocalIndexReadsNullWithoutAnError)
{
    const DWORD index = TlsAlloc();
    ASSERT_NE(index, TLS_OUT_OF_INDEXES);
    int value = 0;
    ASSERT_TRUE(TlsSetValue(index, &value));
    ASSERT_TRUE(TlsFree(index));
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(TlsGetValue(index), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Freeing it again is refused.
    EXPECT_FALSE(TlsFree(index));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // An index past every slot is refused.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(TlsGetValue(100000), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(KernelProbe, ModuleHandlesByNameAndByAddress)
{
    HMODULE program = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(0, nullptr, &program));
    EXPECT_EQ(program, GetModuleHandleW(nullptr));
    HMODULE byAddress = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                       GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCWSTR>(&GetModuleHandleExW), &byAddress));
    HMODULE kernel = nullptr;
    ASSERT_TRUE(
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, L"kernel32.dll", &kernel));
    EXPECT_NE(kernel, nullptr);
    HMODULE missing = reinterpret_cast<HMODULE>(1);
    EXPECT_FALSE(GetModuleHandleExW(0, L"no-such-module.dll", &missing));
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_FALSE(GetModuleHandleExW(0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}
