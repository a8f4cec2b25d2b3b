// What the eject on Linux decides from UDisks2's answers: which object is the
// held volume, what follows its unmount, and what each error means.
#include "platform/posix/Udisks.h"

#include <gtest/gtest.h>

namespace {

using platform::EjectAnswer;
using namespace platform::posix;

// Ejecting wins wherever the first two flags are both set, even if the drive could also be powered
// off, as for the card in its reader. Failing that, the third flag alone decides between powering
// off and doing nothing.
TEST(EjectRules, TheDriveIsEjectedOrPoweredOffAsItsPropertiesAllow) {
    const struct {
        const char* what;
        bool hasDrive;
        UdisksDrive drive;
        DriveStep step;
    } cases[] = {
        {"a card in its reader", true, {"/d", true, true, true}, DriveStep::Eject},
        {"a stick that can only be ejected", true, {"/d", true, true, false}, DriveStep::Eject},
        {"a removable medium that is not there",
         true,
         {"/d", true, false, true},
         DriveStep::PowerOff},
        {"a fixed medium on a USB port", true, {"/d", false, true, true}, DriveStep::PowerOff},
        {"neither", true, {"/d", false, true, false}, DriveStep::Nothing},
        {"a removable medium that is not there, no power off",
         true,
         {"/d", true, false, false},
         DriveStep::Nothing},
        {"no drive (a loop device)", false, {}, DriveStep::Nothing},
    };
    // A volume without a drive is passed as a null pointer, which must give Nothing; the empty
    // drive in that row is not looked at.
    for (const auto& c : cases)
        EXPECT_EQ(StepAfterUnmount(c.hasDrive ? &c.drive : nullptr), c.step) << c.what;
}

// An unmount that finds nothing mounted counts as success, since the volume is already out of use.
// The three forms of NotAuthorized and the bus's own AccessDenied share one answer.
TEST(EjectRules, EachErrorOfTheUnmountHasItsAnswer) {
    const struct {
        const char* error;
        EjectAnswer answer;
    } cases[] = {
        {"org.freedesktop.UDisks2.Error.NotMounted", EjectAnswer::Ejected},
        {"org.freedesktop.UDisks2.Error.DeviceBusy", EjectAnswer::InUse},
        {"org.freedesktop.UDisks2.Error.NotAuthorized", EjectAnswer::NotAllowed},
        {"org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain", EjectAnswer::NotAllowed},
        {"org.freedesktop.UDisks2.Error.NotAuthorizedDismissed", EjectAnswer::NotAllowed},
        {"org.freedesktop.DBus.Error.AccessDenied", EjectAnswer::NotAllowed},
        {"org.freedesktop.UDisks2.Error.Failed", EjectAnswer::NoWay},
        {"org.freedesktop.DBus.Error.UnknownMethod", EjectAnswer::NoWay},
    };
    for (const auto& c : cases) EXPECT_EQ(AnswerOfUnmountError(c.error), c.answer) << c.error;

    // Tells a service that is absent or could not start from one that answered with an error:
    // DeviceBusy comes from a running UDisks2.
    EXPECT_TRUE(MeansNoUdisks("org.freedesktop.DBus.Error.ServiceUnknown"));
    EXPECT_TRUE(MeansNoUdisks("org.freedesktop.DBus.Error.Spawn.ChildExited"));
    EXPECT_FALSE(MeansNoUdisks("org.freedesktop.UDisks2.Error.DeviceBusy"));
    EXPECT_FALSE(MeansNoUdisks(""));
}

TEST(EjectRules, TheHeldVolumeIsTheBlockOfItsDeviceMountedAtItsMountPoint) {
    UdisksObjects objects;
    // Two partitions of one stick, and the same device number seen at
    // another place (a bind mount the user made).
    objects.blocks = {
        {"/b/sdb1", 2065, "/d/stick", {"/media/anna/A"}},
        {"/b/sdb2", 2066, "/d/stick", {"/media/anna/B", "/mnt/b"}},
        {"/b/loop0", 1792, "/", {}},
    };
    objects.drives = {{"/d/stick", true, true, false}};

    // Found by its second mount point: the whole list of a block has to be searched, along with
    // the device number.
    const UdisksBlock* b = BlockMountedAt(objects, 2066, "/mnt/b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->object, "/b/sdb2");
    ASSERT_NE(DriveOf(objects, *b), nullptr);
    EXPECT_EQ(DriveOf(objects, *b)->object, "/d/stick");

    EXPECT_EQ(BlockMountedAt(objects, 2065, "/media/anna/B"), nullptr) << "another device there";
    // Mount points are compared as exact text, so a trailing slash has to be taken off before the
    // lookup.
    EXPECT_EQ(BlockMountedAt(objects, 2066, "/media/anna/B/"), nullptr) << "not that mount point";
    EXPECT_EQ(BlockMountedAt(objects, 1792, "/media/root/L"), nullptr) << "not mounted";
    // The loop block names "/" as its drive, which matches no entry in drives, so the lookup gives
    // null.
    EXPECT_EQ(DriveOf(objects, objects.blocks[2]), nullptr) << "a loop device has no drive";
}

}  // namespace
