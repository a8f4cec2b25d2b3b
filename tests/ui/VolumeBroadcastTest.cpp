// Where the Linux volume service hands a volume change to the windows: the
// open main window takes it as the arrival or removal that Windows sends.
#include <gtest/gtest.h>

#include "framework/qt/QtBackend.h"
#include "framework/qt/VolumeNotifications.h"
#include "platform/Drives.h"
#include "ui/DriveListChecks.h"
#include "ui/WindowTest.h"
#include "ui/resource.h"

using namespace framework;
using namespace platform;
using namespace ui_driver;

namespace {

void Broadcast(unsigned event, std::uint32_t unitMask) {
    qt::OnWindowThread([&] { qt::BroadcastVolumeChange(event, unitMask); });
}

TEST(VolumeBroadcast, ReachesTheOpenMainWindowAsADeviceChange) {
    Broadcast(kDeviceRemoveComplete, Bit(L'G'));  // no window open: nobody to tell
    RunMainWindow(0, [](unsigned ui, WindowHandle main) {
        SetComboEntries(main, IDC_COMBO_DRIVE, Labels(L"GHI"), 2);
        Broadcast(kDeviceRemoveComplete, Bit(L'I'));
        ExpectList(main, L"GH", 1);
        EXPECT_TRUE(IsControlEnabled(main, IDC_BUTTON_COPY));

        PostSysCommand(main, IDM_ABOUTBOX);
        WindowHandle about = ExpectDialog(ui, main);
        ASSERT_NE(about, nullptr);
        SetControlEnabled(main, IDC_BUTTON_COPY, false);
        Broadcast(kDeviceRemoveComplete, Bit(L'G'));
        ExpectList(main, L"GH", 1);  // the disabled main window keeps its list
        EXPECT_TRUE(IsControlEnabled(main, IDC_BUTTON_COPY));
        EXPECT_EQ(ControlTexts(about).size(), 4u) << "the About box is left alone";
        ClickButton(about, cmd::Ok);
        EXPECT_TRUE(WaitUntilGone(about));
    });
}

}  // namespace
