#pragma once
// Removable volumes arriving and leaving, delivered by the Qt event loop: the
// mount table's watcher in a QSocketNotifier, the table left to settle for a
// moment, then each change handed to notify in order, on the windows' thread,
// once the drive letters show it; notify then sends WM_DEVICECHANGE to the
// dialogs as Windows does. Labels read from devices meanwhile reach notify
// as kVolumeNameFound. No timer runs while nothing changes. Where the mount
// table cannot be watched (no /proc), the letters stay as they were first
// read.
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

#include "platform/VolumeWatcher.h"

namespace framework::qt {

class VolumeNotifier : public QObject {
public:
    explicit VolumeNotifier(platform::VolumeNotify notify, QObject* parent = nullptr);

private:
    platform::VolumeWatcher watcher_;
    std::unique_ptr<QSocketNotifier> mountsChanged_;
    QSocketNotifier labelsRead_;
    QTimer settled_;
    platform::VolumeNotify notify_;
};

}  // namespace framework::qt
