#pragma once
// The removable drives of the window tests, as scripts/window-drives.sh maps
// them: E: and F: on folders named in UT_DRIVE_E_DIR and UT_DRIVE_F_DIR, and
// K:, which holds no medium until a test puts in one of the real media (a
// small one that fills up, a read-only one).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestFiles.h"

// The path an environment variable names; empty when it is not set.
std::filesystem::path DriveFolder(const char* variable);

bool RemovableDrivesMapped();

// The names of the files a drive holds, in order.
std::vector<std::wstring> FilesOn(const std::filesystem::path& folder);

// Ends the test unless E: and F: are mapped: skipped, or failed when
// UT_REQUIRE_MEDIA asks for the real drives.
#define UT_REMOVABLE_DRIVES_OR_SKIP()                                            \
    if (!RemovableDrivesMapped()) {                                              \
        if (testing_support::MediaRequired())                                    \
            FAIL() << "UT_DRIVE_E_DIR and UT_DRIVE_F_DIR are not set";           \
        GTEST_SKIP() << "no removable drives mapped (scripts/window-drives.sh)"; \
    }

// A drive whose medium is taken out (its folder moved away) and put back;
// put back at destruction.
class Medium {
public:
    explicit Medium(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~Medium() { PutBack(); }
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;

    void TakeOut();
    void PutBack();

private:
    std::filesystem::path Away() const { return folder_.string() + ".away"; }
    std::filesystem::path folder_;
};

// One of the real media in K: for the object's lifetime: its holder, named
// in holderVariable (UT_FULL_MEDIUM_HOLDER, UT_READONLY_MEDIUM_HOLDER),
// renamed to K:'s folder and back.
class MediumInK {
public:
    explicit MediumInK(const char* holderVariable);
    ~MediumInK();
    MediumInK(const MediumInK&) = delete;
    MediumInK& operator=(const MediumInK&) = delete;

    bool Inserted() const { return inserted_; }

private:
    std::filesystem::path holder_;
    std::filesystem::path driveFolder_;
    bool inserted_ = false;
};
