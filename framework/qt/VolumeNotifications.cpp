/*
 * Sends one volume change at once to the open dialogs in two passes: the first gathers their
 * handles, the second sends to those that still name a dialog.
 */
#include "framework/qt/VolumeNotifications.h"

#include <QApplication>

#include "framework/qt/QtBackend.h"
#include "platform/AppMessages.h"
#include "platform/Drives.h"

namespace framework::qt {

void BroadcastVolumeChange(unsigned event, std::uint32_t unitMask) {
    // Lives on this stack frame; since the message is sent and not posted, handlers may read it
    // through lParam only until they return.
    platform::VolumeBroadcast volume{sizeof(platform::VolumeBroadcast), platform::kDeviceTypeVolume,
                                     0, unitMask, 0};
    std::vector<WindowHandle> dialogs;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (const DialogWindow* dialog = dynamic_cast<DialogWindow*>(window))
            dialogs.push_back(dialog->Handle());
    const unsigned message =
        event == platform::kVolumeNameFound ? WM_VOLUME_NAME_FOUND : msg::DeviceChange;
    // A handler may end another dialog: each is asked only while it lives.
    for (WindowHandle dialog : dialogs)
        if (DialogWindow::Of(dialog))
            SendToWindow(dialog, message, event, reinterpret_cast<LParam>(&volume));
}

}  // namespace framework::qt
