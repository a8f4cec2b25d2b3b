/*
 * Wires the watcher's descriptors to the event loop: mount changes start a one-shot timer whose
 * timeout updates the drives, while labels are read as soon as their descriptor is readable.
 */
#include "framework/qt/VolumeNotifier.h"

#include <utility>

namespace framework::qt {

VolumeNotifier::VolumeNotifier(platform::VolumeNotify notify, QObject* parent)
    : QObject(parent),
      labelsRead_(watcher_.LabelsFd(), QSocketNotifier::Read),
      notify_(std::move(notify)) {
    settled_.setSingleShot(true);
    settled_.setInterval(platform::VolumeWatcher::kSettleMs);
    if (watcher_.MountsFd() >= 0) {
        mountsChanged_ =
            std::make_unique<QSocketNotifier>(watcher_.MountsFd(), QSocketNotifier::Read);
        // start() on a running timer begins the wait again, so a burst of changes gives one
        // update.
        connect(mountsChanged_.get(), &QSocketNotifier::activated, this, [this] {
            if (watcher_.TakeMountChanges()) settled_.start();
        });
    }
    connect(&settled_, &QTimer::timeout, this, [this] { watcher_.UpdateDrives(notify_); });
    connect(&labelsRead_, &QSocketNotifier::activated, this,
            [this] { watcher_.UpdateLabels(notify_); });
}

}  // namespace framework::qt
