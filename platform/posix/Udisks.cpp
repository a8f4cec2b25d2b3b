/*
 * Makes the decisions of an eject from data already fetched, without calling the bus itself.
 * BlockMountedAt finds the held volume's block, DriveOf leads from it to the drive, and
 * StepAfterUnmount picks what to do with that drive, while two further functions sort errors by
 * name. The blocks and drives returned are pointers into the UdisksObjects passed in, so they last
 * only while its vectors are alive and unchanged.
 */
#include "platform/posix/Udisks.h"

#include <algorithm>

namespace platform::posix {

namespace {

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

}  // namespace

const UdisksBlock* BlockMountedAt(const UdisksObjects& objects, std::uint64_t device,
                                  const std::string& mountPoint) {
    for (const UdisksBlock& block : objects.blocks) {
        if (block.deviceNumber == device &&
            std::find(block.mountPoints.begin(), block.mountPoints.end(), mountPoint) !=
                block.mountPoints.end())
            return &block;
    }
    return nullptr;
}

const UdisksDrive* DriveOf(const UdisksObjects& objects, const UdisksBlock& block) {
    if (block.drive == "/") return nullptr;
    for (const UdisksDrive& drive : objects.drives)
        if (drive.object == block.drive) return &drive;
    return nullptr;
}

// Eject wins where both steps are possible: a card reader with a removable card in it gives Eject,
// the same reader empty gives PowerOff if it can be powered off.
DriveStep StepAfterUnmount(const UdisksDrive* drive) {
    if (!drive) return DriveStep::Nothing;
    if (drive->mediaRemovable && drive->mediaAvailable) return DriveStep::Eject;
    if (drive->canPowerOff) return DriveStep::PowerOff;
    return DriveStep::Nothing;
}

EjectAnswer AnswerOfUnmountError(const std::string& errorName) {
    if (errorName == "org.freedesktop.UDisks2.Error.NotMounted") return EjectAnswer::Ejected;
    if (errorName == "org.freedesktop.UDisks2.Error.DeviceBusy") return EjectAnswer::InUse;
    // The prefix also covers the longer names NotAuthorizedCanObtain and NotAuthorizedDismissed.
    if (StartsWith(errorName, "org.freedesktop.UDisks2.Error.NotAuthorized") ||
        errorName == "org.freedesktop.DBus.Error.AccessDenied")
        return EjectAnswer::NotAllowed;
    return EjectAnswer::NoWay;
}

bool MeansNoUdisks(const std::string& errorName) {
    return errorName == "org.freedesktop.DBus.Error.ServiceUnknown" ||
           errorName == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
           StartsWith(errorName, "org.freedesktop.DBus.Error.Spawn.");
}

}  // namespace platform::posix
