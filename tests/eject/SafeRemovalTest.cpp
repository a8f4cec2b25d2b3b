// The eject's safe removal on Windows, run under Wine against the stand-in
// setupapi and cfgmgr32 of tests/eject/standins, which Wine loads in place
// of its own: the drive of UT_EJECT_DRIVE is a real mount of a file system on
// a block device, a disk of its own beside the folder drives' disk 0; each
// case chooses what the system answers to the eject requests. Started by
// wine-mounted-drive.sh, which makes that mount in a private mount namespace
// and checks afterwards that the last case's removal unmounted it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/Eject.h"
#include "platform/win32/WindowsApi.h"

namespace platform {

void PrintTo(EjectAnswer answer, std::ostream* out) {
    constexpr const char* kNames[] = {"Ejected", "InUse", "NotAllowed", "NoWay"};
    *out << kNames[static_cast<int>(answer)];
}

}  // namespace platform

namespace {

using platform::EjectAnswer;

std::wstring Root() {
    const char* drive = std::getenv("UT_EJECT_DRIVE");
    return drive ? std::wstring(drive, drive + std::char_traits<char>::length(drive)) + L"\\"
                 : std::wstring();
}

struct Outcome {
    EjectAnswer answer;
    unsigned requests;
};

// Ejects the drive, no longer held, with the system answering the requests
// with ANSWERS in turn.
Outcome EjectAnswering(const wchar_t* answers, platform::HeldVolume& volume) {
    {
        platform::Destination destination;
        EXPECT_TRUE(destination.Hold(Root()));
        volume = destination.Volume();
    }
    ::SetEnvironmentVariableW(L"UT_EJECT_ANSWERS", answers);
    ::SetEnvironmentVariableW(L"UT_EJECT_REQUESTS", L"0");
    const EjectAnswer answer = platform::EjectVolume(volume);
    wchar_t requests[16] = {};
    ::GetEnvironmentVariableW(L"UT_EJECT_REQUESTS", requests, 16);
    return {answer, static_cast<unsigned>(std::wcstoul(requests, nullptr, 10))};
}

class SafeRemoval : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Root().empty()) << "started without wine-mounted-drive.sh";
        const HMODULE system =
            ::LoadLibraryExW(L"cfgmgr32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        ASSERT_NE(::GetProcAddress(system, "CM_Request_Device_EjectW"), nullptr)
            << "Wine's own cfgmgr32 is loaded, not the stand-in";
    }
};

TEST_F(SafeRemoval, EachRefusalOfTheSystemIsToldAndTheVolumeStays) {
    // Vetoes that say another program holds the disk are tried three times;
    // other refusals are final.
    const struct {
        const wchar_t* answers;
        EjectAnswer expected;
        unsigned requests;
    } cases[] = {
        {L"veto:5", EjectAnswer::InUse, 3},          // an open handle
        {L"veto:2", EjectAnswer::InUse, 3},          // a close still pending
        {L"veto:3", EjectAnswer::InUse, 3},          // an application
        {L"veto:4", EjectAnswer::InUse, 3},          // a service
        {L"veto:6", EjectAnswer::InUse, 3},          // another device
        {L"veto:7", EjectAnswer::InUse, 3},          // a driver
        {L"veto:12", EjectAnswer::NotAllowed, 1},    // the user's rights
        {L"fail:0x33", EjectAnswer::NotAllowed, 1},  // CR_ACCESS_DENIED
        {L"veto:10", EjectAnswer::NoWay, 1},         // a device that cannot be disabled
        {L"fail:0x13", EjectAnswer::NoWay, 1},       // CR_FAILURE
        // Success that leaves the volume answering is no eject, also after
        // a veto that went away.
        {L"kept", EjectAnswer::NoWay, 1},
        {L"veto:5,kept", EjectAnswer::NoWay, 2},
    };
    for (const auto& c : cases) {
        platform::HeldVolume volume;
        const Outcome outcome = EjectAnswering(c.answers, volume);
        EXPECT_EQ(outcome.answer, c.expected) << c.answers;
        EXPECT_EQ(outcome.requests, c.requests) << c.answers;
        EXPECT_TRUE(platform::StillReachable(volume)) << c.answers;
    }
}

TEST_F(SafeRemoval, TheDriveCountsAsEjectedOnceTheSystemTookItsVolume) {
    platform::HeldVolume volume;
    const Outcome outcome = EjectAnswering(L"veto:5,removed", volume);
    EXPECT_EQ(outcome.answer, EjectAnswer::Ejected);
    EXPECT_EQ(outcome.requests, 2u);
    EXPECT_FALSE(platform::StillReachable(volume));
}

}  // namespace
