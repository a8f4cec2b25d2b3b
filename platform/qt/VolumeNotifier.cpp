/*
 * Gathers a burst of mount changes into one drive update: each change restarts a single-shot
 * timer, and UpdateDrives runs only once that expires.
 */
#include "platform/qt/VolumeNotifier.h"

#include <utility>

#include "platform/Drives.h"

namespace platform::qt {

// m_watcher has to be constructed before m_readable, which takes its descriptor.
VolumeNotifier::VolumeNotifier(posix::VolumeNotify notify, QObject* parent)
    : QObject(parent),
      m_readable(m_watcher.Fd(), QSocketNotifier::Read),
      m_notify(std::move(notify)) {
    LogicalDriveMask();  // the letters as they are when watching begins
    m_settled.setSingleShot(true);
    m_settled.setInterval(posix::kMountSettleMs);
    connect(&m_readable, &QSocketNotifier::activated, this, [this] {
        if (m_watcher.TakeChanges()) m_settled.start();
    });
    connect(&m_settled, &QTimer::timeout, this, [this] { posix::UpdateDrives(m_notify); });
}

}  // namespace platform::qt
