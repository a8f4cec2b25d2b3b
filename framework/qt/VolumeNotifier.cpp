#include "framework/qt/VolumeNotifier.h"

#include <utility>

#include "platform/Drives.h"
#include "platform/posix/LabelProbes.h"

namespace platform::qt {

VolumeNotifier::VolumeNotifier(posix::VolumeNotify notify, QObject* parent)
    : QObject(parent),
      m_labelsRead(posix::ProbedLabelsFd(), QSocketNotifier::Read),
      m_notify(std::move(notify)) {
    LogicalDriveMask();  // the letters as they are when watching begins
    m_settled.setSingleShot(true);
    m_settled.setInterval(posix::kMountSettleMs);
    if (m_watcher.Fd() >= 0) {
        m_mountsChanged = std::make_unique<QSocketNotifier>(m_watcher.Fd(), QSocketNotifier::Read);
        connect(m_mountsChanged.get(), &QSocketNotifier::activated, this, [this] {
            if (m_watcher.TakeChanges()) m_settled.start();
        });
    }
    connect(&m_settled, &QTimer::timeout, this, [this] { posix::UpdateDrives(m_notify); });
    connect(&m_labelsRead, &QSocketNotifier::activated, this,
            [this] { posix::UpdateLabels(m_notify); });
}

}  // namespace platform::qt
