#pragma once
// The removable drives of the window tests: E: and F:, each with a medium
// that a test takes out and puts back, and a drive into which a test puts one
// of the real media (a small one that fills up, a read-only one, one that
// lies). On Windows scripts/window-drives.sh maps them under Wine: E: and F:
// on folders named in UT_DRIVE_E_DIR and UT_DRIVE_F_DIR, and K:, which holds
// no medium until a test puts one in. On Linux the test process mounts them
// itself below /media, in a private mount namespace (root), and the drive
// letters follow the mounts through the program's volume watcher.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TestFiles.h"

// The folder that shows the medium of the test drive E or F (K: the drive
// for the real media); on Linux its mount point.
std::filesystem::path DriveFolder(wchar_t letter);

// True once E: and F: hold their media (on Linux: mounted, the first call).
bool RemovableDrivesMapped();

// The names of the files a drive holds, in order.
std::vector<std::wstring> FilesOn(const std::filesystem::path& folder);

// Ends the test unless E: and F: are there, as UT_SKIP_UNLESS does.
#define UT_REMOVABLE_DRIVES_OR_SKIP()       \
    UT_SKIP_UNLESS(RemovableDrivesMapped(), \
                   "no removable test drives (scripts/window-drives.sh; root on Linux)")

// A drive's medium taken out and put back, as a person pulls a stick and
// plugs it in again; what it holds stays on it. Put back at destruction. On
// Linux each waits until the program's drives show the change.
class Medium {
public:
    explicit Medium(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~Medium() { PutBack(); }
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;

    void TakeOut();
    void PutBack();

private:
    std::filesystem::path folder_;
    bool out_ = false;
};

// A drive that goes on showing a medium that has stopped answering, as a
// reader whose card is out: on Windows the drive's folder is moved away while
// its letter stays; on Linux the drive's own medium is swapped, at
// construction, for a FUSE file system whose server is then ended, and the
// dead mount stays where the drive's medium was. Answer() puts the drive's
// own medium back; destruction too.
class UnansweringMedium {
public:
    explicit UnansweringMedium(std::filesystem::path folder);
    ~UnansweringMedium() { Answer(); }
    UnansweringMedium(const UnansweringMedium&) = delete;
    UnansweringMedium& operator=(const UnansweringMedium&) = delete;

    // False when the medium could not be set up.
    bool Prepared() const { return prepared_; }
    void StopAnswering();
    // Every request to the medium waits, as to a reader that has hung (on
    // Linux the server is stopped; Windows has no such drive: there it stops
    // answering).
    void Hang();
    void Answer();

private:
    Medium own_;
    std::filesystem::path folder_;
    int server_ = 0;  // the file system server's process (Linux)
    bool prepared_ = false;
};

// One of the real media in the drive for them for the object's lifetime,
// named by the variable that names its holder on Windows
// (UT_FULL_MEDIUM_HOLDER, UT_READONLY_MEDIUM_HOLDER, UT_LYING_MEDIUM_HOLDER,
// UT_WRAPPING_MEDIUM_HOLDER):
// the holder renamed to K:'s folder and back; on Linux the medium mounted
// below /media and unmounted.
class MediumInK {
public:
    explicit MediumInK(const char* holderVariable);
    ~MediumInK();
    MediumInK(const MediumInK&) = delete;
    MediumInK& operator=(const MediumInK&) = delete;

    bool Inserted() const { return inserted_; }
    // The drive's root as the list shows it, and the folder with its files.
    std::wstring Root() const;
    std::filesystem::path Folder() const;

private:
    std::filesystem::path holder_;  // on Linux: the drive's folder once mounted
    std::filesystem::path driveFolder_;
    bool inserted_ = false;
};

#ifndef _WIN32
// A memory medium mounted at folder, below /media, for the object's lifetime,
// as a desktop mounts a stick at whatever its name makes of the folder.
class MediumAt {
public:
    explicit MediumAt(std::filesystem::path folder);
    ~MediumAt();
    MediumAt(const MediumAt&) = delete;
    MediumAt& operator=(const MediumAt&) = delete;

    // True once the program's drives show it.
    bool Inserted() const { return inserted_; }
    // The drive's root as the program's drives name it.
    std::wstring Root() const;

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    bool inserted_ = false;
};

// A stick whose device hangs every read, as a failing stick does: an ext4
// image with a label, on a FUSE file system of the tests, behind a loop
// device, mounted read-only outside /media while its server answers; then the
// server is stopped and the pages read so far dropped, so that reading the
// device waits for it. PlugIn() shows the stick at folder (a bind mount,
// which reads nothing); Answer() lets the server go on, as does the object
// itself after ten seconds at the latest, so that a test of a program that
// waits on the device fails instead of hanging.
class HangingStick {
public:
    HangingStick(std::filesystem::path folder, const std::string& label);
    ~HangingStick();
    HangingStick(const HangingStick&) = delete;
    HangingStick& operator=(const HangingStick&) = delete;

    bool Prepared() const { return prepared_; }
    void PlugIn();
    void Answer();
    // Whether the server went on, by Answer() or by the deadline.
    bool Answered();

private:
    std::filesystem::path folder_;
    std::string loopDevice_;
    int server_ = 0;
    bool prepared_ = false;
    bool pluggedIn_ = false;
    std::mutex mutex_;
    std::condition_variable answerAsked_;
    bool answered_ = false;
    std::thread deadline_;
};
#endif
