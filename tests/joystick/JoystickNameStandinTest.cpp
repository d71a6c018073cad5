// Finding a joystick's display name in the registry, and the four ways it
// fails.
#include "FakeJoysticks.hpp"

#include <vector>

using kx::priv::JoystickImpl;

namespace
{
const std::wstring settingsKey =
    L"System\\CurrentControlSet\\Control\\MediaResources\\Joystick\\DINPUT.DLL\\"
    L"CurrentJoystickSettings";
const std::wstring oemKey =
    L"System\\CurrentControlSet\\Control\\MediaProperties\\PrivateProperties\\Joystick\\OEM\\"
    L"VID_045E&PID_028E";

std::vector<BYTE> bytesOf(const std::wstring& text)
{
    const BYTE* first = reinterpret_cast<const BYTE*>(text.data());
    return std::vector<BYTE>(first, first + text.size() * sizeof(wchar_t));
}

std::string text(DWORD code)
{
    return JoystickImpl::getErrorString(code);
}
} // namespace

TEST_F(FakeJoysticks, TheNameComesFromTheOemKeyTheCurrentSettingsNameWithAOneBasedValue)
{
    // Only the value for the second joystick (index 1) names this OEM key.
    standin::connectFakeJoystick(1);
    standin::clearRegistry();
    standin::setRegistryString(HKEY_CURRENT_USER, settingsKey, L"Joystick1OEMName", L"Other");
    standin::setRegistryString(HKEY_CURRENT_USER, settingsKey, L"Joystick2OEMName",
                               L"VID_045E&PID_028E");
    standin::setRegistryString(HKEY_CURRENT_USER, oemKey, L"OEMName", L"Gamepad \u00e9");
    JoystickImpl joystick;
    ASSERT_TRUE(joystick.open(1));
    EXPECT_EQ(joystick.getIdentification().name, kx::String(L"Gamepad \u00e9"));
    EXPECT_EQ(errorText(), "");
    EXPECT_EQ(standin::openRegistryKeys(), 0u);
}

TEST_F(FakeJoysticks, TheOemKeyIsLookedForUnderTheRootThatHeldTheSettings)
{
    standin::connectFakeJoystick(0);
    standin::clearRegistry();
    standin::setRegistryString(HKEY_LOCAL_MACHINE, settingsKey, L"Joystick1OEMName",
                               L"VID_045E&PID_028E");
    standin::setRegistryString(HKEY_LOCAL_MACHINE, oemKey, L"OEMName", L"Machine pad");
    standin::setRegistryString(HKEY_CURRENT_USER, oemKey, L"OEMName", L"User pad");
    JoystickImpl joystick;
    ASSERT_TRUE(joystick.open(0));
    EXPECT_EQ(joystick.getIdentification().name, kx::String("Machine pad"));
    EXPECT_EQ(errorText(), "");
}

TEST_F(FakeJoysticks, RegistryFailuresLeaveTheNameUnknownWithTheirMessage)
{
    struct Case
    {
        const char* what;
        void (*breakRegistry)();
        std::string message;
    };
    const Case cases[] = {
        {"no settings key under either root", [] { standin::clearRegistry(); },
         "Unable to open registry for joystick at index 2: " + text(ERROR_FILE_NOT_FOUND)},
        {"no value for the joystick",
         []
         {
             standin::clearRegistry();
             standin::setRegistryString(HKEY_CURRENT_USER, settingsKey, L"Joystick2OEMName",
                                        L"VID_045E&PID_028E");
         },
         "Unable to query registry key for joystick at index 2: " + text(ERROR_FILE_NOT_FOUND)},
        {"no OEM key", [] { standin::removeRegistryKey(HKEY_CURRENT_USER, oemKey); },
         "Unable to open registry key for joystick at index 2: " + text(ERROR_FILE_NOT_FOUND)},
        {"the OEM key only under the other root",
         []
         {
             standin::removeRegistryKey(HKEY_CURRENT_USER, settingsKey);
             standin::setRegistryString(HKEY_LOCAL_MACHINE, settingsKey, L"Joystick3OEMName",
                                        L"VID_045E&PID_028E");
             standin::removeRegistryKey(HKEY_LOCAL_MACHINE, oemKey);
         },
         "Unable to open registry key for joystick at index 2: " + text(ERROR_FILE_NOT_FOUND)},
        {"no name in the OEM key",
         []
         {
             standin::removeRegistryKey(HKEY_CURRENT_USER, oemKey);
             standin::setRegistryString(HKEY_CURRENT_USER, oemKey, L"Other", L"x");
         },
         "Unable to query name for joystick at index 2: " + text(ERROR_FILE_NOT_FOUND)},
        {"a name longer than the buffer",
         [] {
             standin::setRegistryString(HKEY_CURRENT_USER, oemKey, L"OEMName",
                                        std::wstring(256, L'n'));
         },
         "Unable to query name for joystick at index 2: " + text(ERROR_MORE_DATA)},
        {"an OEM key name longer than the buffer",
         []
         {
             standin::setRegistryString(HKEY_CURRENT_USER, settingsKey, L"Joystick3OEMName",
                                        std::wstring(300, L'k'));
         },
         "Unable to query registry key for joystick at index 2: " + text(ERROR_MORE_DATA)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        standin::FakeJoystick device;
        device.manufacturerId = 0x045E;
        device.productId = 0x028E;
        standin::connectFakeJoystick(2, device); // writes the keys afresh
        c.breakRegistry();
        errors->clear();
        JoystickImpl joystick;
        ASSERT_TRUE(joystick.open(2)); // still opened
        EXPECT_EQ(joystick.getIdentification().name, kx::String("Unknown Joystick"));
        EXPECT_EQ(joystick.getIdentification().vendorId, 0x045Eu);
        EXPECT_EQ(joystick.getIdentification().productId, 0x028Eu);
        EXPECT_EQ(errorText(), c.message + "\n");
        EXPECT_EQ(standin::openRegistryKeys(), 0u);
    }
}

// The system's text comes in a buffer it allocates: it is given back.
TEST(JoystickErrorText, IsOneLineInABufferThatIsGivenBack)
{
    const int before = standin::localBlocksInUse();
    EXPECT_EQ(text(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified. ");
    EXPECT_EQ(standin::localBlocksInUse(), before);
}

TEST_F(FakeJoysticks, AFailedLookupStillConnectsTheJoystick)
{
    standin::connectFakeJoystick(6);
    standin::clearRegistry();
    standin::advanceCounter(501 * millisecond);
    manager().update();
    EXPECT_TRUE(manager().getState(6).connected);
    EXPECT_EQ(manager().getIdentification(6).name, kx::String("Unknown Joystick"));
    EXPECT_EQ(errorText(), "Unable to open registry for joystick at index 6: " +
                               text(ERROR_FILE_NOT_FOUND) + "\n");
}

TEST_F(FakeJoysticks, NamesAreCutToTheBufferAndToTheBytesTheRegistryReturned)
{
    struct Case
    {
        const char* what;
        DWORD type;
        std::vector<BYTE> data;
        std::wstring expected;
    };
    const std::wstring longName(255, L'a');
    const Case cases[] = {
        {"255 characters and the terminator fill the buffer", REG_SZ, bytesOf(longName + L'\0'),
         longName},
        {"256 characters without a terminator are cut to 255", REG_BINARY, bytesOf(longName + L'b'),
         longName},
        // The buffer still holds the longer OEM key name read before.
        {"a short name stored without a terminator", REG_BINARY, bytesOf(L"Pad"), L"Pad"},
        {"text after a terminator is not part of the name", REG_SZ,
         bytesOf(std::wstring(L"Pad\0junk", 8)), L"Pad"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        standin::connectFakeJoystick(0);
        standin::setRegistryValue(HKEY_CURRENT_USER,
                                  L"System\\CurrentControlSet\\Control\\MediaProperties\\"
                                  L"PrivateProperties\\Joystick\\OEM\\VID_045E&PID_028E",
                                  L"OEMName", c.type, c.data);
        JoystickImpl joystick;
        ASSERT_TRUE(joystick.open(0));
        EXPECT_EQ(joystick.getIdentification().name, kx::String(c.expected));
    }
    EXPECT_EQ(errorText(), "");
}
