#include "framework/qt/VolumeNotifier.h"

#include <utility>

#include "platform/Drives.h"
#include "platform/posix/LabelProbes.h"

namespace framework::qt {

VolumeNotifier::VolumeNotifier(platform::posix::VolumeNotify notify, QObject* parent)
    : QObject(parent),
      labelsRead_(platform::posix::ProbedLabelsFd(), QSocketNotifier::Read),
      notify_(std::move(notify)) {
    platform::LogicalDriveMask();  // the letters as they are when watching begins
    settled_.setSingleShot(true);
    settled_.setInterval(platform::posix::kMountSettleMs);
    if (watcher_.Fd() >= 0) {
        mountsChanged_ = std::make_unique<QSocketNotifier>(watcher_.Fd(), QSocketNotifier::Read);
        connect(mountsChanged_.get(), &QSocketNotifier::activated, this, [this] {
            if (watcher_.TakeChanges()) settled_.start();
        });
    }
    connect(&settled_, &QTimer::timeout, this, [this] { platform::posix::UpdateDrives(notify_); });
    connect(&labelsRead_, &QSocketNotifier::activated, this,
            [this] { platform::posix::UpdateLabels(notify_); });
}

}  // namespace framework::qt
