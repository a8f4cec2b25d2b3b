#include "framework/qt/VolumeNotifier.h"

#include <utility>

#include "platform/Drives.h"
#include "platform/posix/LabelProbes.h"

namespace platform::qt {

VolumeNotifier::VolumeNotifier(posix::VolumeNotify notify, QObject* parent)
    : QObject(parent),
      labelsRead_(posix::ProbedLabelsFd(), QSocketNotifier::Read),
      notify_(std::move(notify)) {
    LogicalDriveMask();  // the letters as they are when watching begins
    settled_.setSingleShot(true);
    settled_.setInterval(posix::kMountSettleMs);
    if (watcher_.Fd() >= 0) {
        mountsChanged_ = std::make_unique<QSocketNotifier>(watcher_.Fd(), QSocketNotifier::Read);
        connect(mountsChanged_.get(), &QSocketNotifier::activated, this, [this] {
            if (watcher_.TakeChanges()) settled_.start();
        });
    }
    connect(&settled_, &QTimer::timeout, this, [this] { posix::UpdateDrives(notify_); });
    connect(&labelsRead_, &QSocketNotifier::activated, this,
            [this] { posix::UpdateLabels(notify_); });
}

}  // namespace platform::qt
