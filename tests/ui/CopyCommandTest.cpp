// The Copy command as a person uses it, in the test's own process: the real
// Copy button, the progress dialog, its box and the main window's box, and
// the files that end up on a removable drive. The update folder is the folder
// PROG beside the test program, as it lies beside the program in the user's
// folder; the drives are the tests' removable drives (support/RemovableMedia.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/App.h"
#include "i18n/LangString.h"
#include "i18n/TextNumbers.h"
#include "platform/Drives.h"
#include "platform/ModulePath.h"
#include "platform/Utf8.h"
#include "support/RemovableMedia.h"
#include "support/TestFiles.h"
#include "tools/ManifestWriter.h"
#include "ui/CopyDlg.h"
#include "ui/CopyResultText.h"
#include "ui/DriveList.h"
#include "ui/WindowTest.h"
#include "ui/resource.h"

using namespace framework;
using namespace platform;
using namespace ui_driver;
namespace fs = std::filesystem;

namespace {

constexpr int kFullBar = 500;

// Bytes that differ from one position to the next, so that a shifted or
// shortened copy shows.
std::string Pattern(std::size_t count, unsigned seed) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 131 + seed) % 251);
    return bytes;
}

// Whatever the locale: a path made from wide text converts it through the
// locale, which under the C locale takes ASCII alone.
std::string Utf8(const std::wstring& name) { return platform::utf8::FromWide(name); }

// The update files of the tests, in manifest order: the small ones first, so
// that they fit on the small medium and the large one fills it.
struct UpdateFile {
    std::wstring name;
    std::size_t bytes;
};
const std::vector<UpdateFile> kUpdateFiles = {
    {L"VERSION.TXT", 64}, {L"MENU.DAT", 4097}, {L"TAVRIO.BIN", 300000}, {L"FONTS.DAT", 70000}};

// The update folder PROG beside the test program, removed at the end.
class UpdateFolder {
public:
    UpdateFolder() {
        std::wstring programFolder;
        GetModuleDir(programFolder);
        path_ = fs::path(programFolder) / L"PROG";
        fs::create_directories(path_);
        testing_support::EmptyFolder(path_);
    }
    ~UpdateFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    UpdateFolder(const UpdateFolder&) = delete;
    UpdateFolder& operator=(const UpdateFolder&) = delete;

    const fs::path& Path() const { return path_; }

    // The update files, and a manifest naming them and then extraNames.
    void Fill(const std::vector<std::wstring>& extraNames = {}) {
        std::vector<std::string> names;
        unsigned seed = 0;
        for (const UpdateFile& file : kUpdateFiles) {
            std::ofstream(path_ / file.name, std::ios::binary) << Pattern(file.bytes, ++seed);
            names.push_back(Utf8(file.name));
        }
        for (const std::wstring& name : extraNames) names.push_back(Utf8(name));
        const verupgen::Manifest manifest = verupgen::BuildManifest(names);
        ASSERT_EQ(manifest.error, "");
        WriteManifest(manifest.bytes);
    }
    void WriteManifest(const std::string& bytes) {
        std::ofstream(path_ / L"verup.inf", std::ios::binary) << bytes;
    }
    void RemoveManifest() { fs::remove(path_ / L"verup.inf"); }
    std::string Manifest() const { return testing_support::ReadBytes(path_ / L"verup.inf"); }

private:
    fs::path path_;
};

// The update files' names, in manifest order.
std::vector<std::wstring> UpdateFileNames() {
    std::vector<std::wstring> names;
    for (const UpdateFile& file : kUpdateFiles) names.push_back(file.name);
    return names;
}

// Every name of the files copied onto a drive, in manifest order.
std::vector<std::wstring> AllCopiedNames() {
    std::vector<std::wstring> names{L"verup.inf"};
    for (const std::wstring& name : UpdateFileNames()) names.push_back(name);
    return names;
}

// The drive holds exactly the files whole, each as it is in the update
// folder, and the files partial (when named) not as they are there: cut
// short, or garbled by a medium that lied about them.
void ExpectDriveHolds(const fs::path& drive, const UpdateFolder& update,
                      const std::vector<std::wstring>& whole,
                      const std::vector<std::wstring>& partial = {}) {
    std::vector<std::wstring> expected = whole;
    expected.insert(expected.end(), partial.begin(), partial.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(FilesOn(drive), expected);
    for (const std::wstring& name : whole)
        EXPECT_TRUE(testing_support::ReadBytes(drive / name) ==
                    testing_support::ReadBytes(update.Path() / name))
            << Utf8(name) << " differs from the update folder's";
    for (const std::wstring& name : partial) {
        const std::string onDrive = testing_support::ReadBytes(drive / name);
        const std::string source = testing_support::ReadBytes(update.Path() / name);
        EXPECT_FALSE(onDrive == source) << Utf8(name) << " is whole on the drive";
        if (onDrive.size() < source.size()) {
            EXPECT_TRUE(source.compare(0, onDrive.size(), onDrive) == 0)
                << Utf8(name) << " is not its start";
        }
    }
}

// A message box as a person reads it.
struct Box {
    std::wstring text;
    std::wstring caption;
    BoxIcon icon;
    bool operator==(const Box& other) const {
        return text == other.text && caption == other.caption && icon == other.icon;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "[" << Utf8(box.caption) << "] " << Utf8(box.text) << " (icon "
               << static_cast<int>(box.icon) << ")";
}

Box BoxOf(std::int32_t offset, TextNumber textBase, TextNumber captionBase, BoxIcon icon,
          const std::wstring& name = {}) {
    return {FormatLangString(LoadLangString(offset, textBase), name),
            LoadLangString(offset, captionBase), icon};
}

// The completed box on the tests' drives: folders or memory file systems,
// which are no block devices, so the stick is never ejected and the box says so.
Box CompletedBox(std::int32_t offset) {
    return {CompletedText(offset, EjectAnswer::NoWay), LoadLangString(offset, kConfirmCaption),
            BoxIcon::Information};
}

// Reads the box and presses one of its buttons.
Box Answer(WindowHandle box, int button) {
    const Box seen{ControlText(box, kMessageBoxTextId), WindowText(box), MessageBoxIcon(box)};
    ClickButton(box, button);
    EXPECT_TRUE(WaitUntilGone(box));
    return seen;
}

// Picks the drive in the list as a person would.
void SelectDrive(WindowHandle main, const std::wstring& root, std::int32_t offset) {
    const std::vector<std::wstring> entries = ComboEntries(main, IDC_COMBO_DRIVE);
    const auto entry = std::find(entries.begin(), entries.end(), DriveLabel(root, offset));
    ASSERT_NE(entry, entries.end()) << Utf8(root) << " is not listed";
    PickComboEntry(main, IDC_COMBO_DRIVE, static_cast<int>(entry - entries.begin()));
}

// A medium the script did not provide fails the test only where real media
// are asked for.
void ReportMissingMedium(const char* holderVariable) {
    if (testing_support::MediaRequired()) ADD_FAILURE() << holderVariable << " is not set";
}

// What a person saw after pressing Copy.
struct CopySeen {
    std::wstring progressCaption;
    std::vector<std::wstring> names;  // the progress dialog's file name line as it changed
    std::vector<Box> progressBoxes;
    std::vector<int> barSteps;  // the positions the bar jumped to, each once
    Box result;                 // the main window's box at the end
};

// Presses Copy and watches the progress dialog until it has gone, answering
// its box; whenFull runs once when the bar is full (the copy is done and the
// program waits a second before it says so), whenNameShown each time the
// dialog shows another file's name. Then answers the final box.
CopySeen PressCopy(
    unsigned ui, WindowHandle main, const std::function<void(WindowHandle)>& whenFull = {},
    const std::function<void(WindowHandle, const std::wstring&)>& whenNameShown = {}) {
    CopySeen seen;
    const ProgressPositionsShown bar(ui);
    ClickButton(main, IDC_BUTTON_COPY);
    WindowHandle progress = ExpectDialog(ui, main);
    if (!progress) return seen;
    seen.progressCaption = WindowText(progress);
    bool full = false;
    AnswerBoxesUntilGone(
        ui, progress, [&](WindowHandle box) { seen.progressBoxes.push_back(Answer(box, cmd::Ok)); },
        [&] {
            const std::wstring name = ControlText(progress, IDC_STATIC_FILENAME);
            if (!name.empty() && (seen.names.empty() || seen.names.back() != name)) {
                seen.names.push_back(name);
                if (whenNameShown) whenNameShown(progress, name);
            }
            if (!full && ProgressPosition(progress, IDC_PROGRESS_COPY) == kFullBar) {
                full = true;
                if (whenFull) whenFull(progress);
            }
        });
    // While a file takes long the bar creeps towards the next file's share,
    // one unit at a time; those moves are left out.
    const std::vector<int> shown = bar.Positions();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool crept = i > 0 && shown[i] == shown[i - 1] + 1;
        if (!crept && (seen.barSteps.empty() || seen.barSteps.back() != shown[i]))
            seen.barSteps.push_back(shown[i]);
    }
    if (WindowHandle box = ExpectDialog(ui, main)) seen.result = Answer(box, cmd::Ok);
    return seen;
}

// The names seen are the listed ones in their order, the last among them.
void ExpectNamesInOrder(const std::vector<std::wstring>& seen,
                        const std::vector<std::wstring>& listed) {
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), listed.back());
    auto next = listed.begin();
    for (const std::wstring& name : seen) {
        next = std::find(next, listed.end(), name);
        ASSERT_NE(next, listed.end()) << "\"" << Utf8(name) << "\" out of order or not listed";
    }
}

class CopyCommandTest : public testing::Test {
protected:
    void SetUp() override {
        UT_REMOVABLE_DRIVES_OR_SKIP();
        testing_support::EmptyFolder(mediumFolderE);
        testing_support::EmptyFolder(mediumFolderF);
    }
    void TearDown() override {
        testing_support::EmptyFolder(mediumFolderE);
        testing_support::EmptyFolder(mediumFolderF);
    }

    void ExpectDrives(WindowHandle main, const std::vector<std::wstring>& roots, int selected) {
        std::vector<std::wstring> labels;
        for (const std::wstring& root : roots) labels.push_back(DriveLabel(root, 0));
        EXPECT_EQ(ComboEntries(main, IDC_COMBO_DRIVE), labels);
        EXPECT_EQ(ComboSelection(main, IDC_COMBO_DRIVE), selected);
        EXPECT_EQ(IsControlEnabled(main, IDC_BUTTON_COPY), selected >= 0);
    }

    const fs::path mediumFolderE = DriveFolder(L'E');
    const fs::path mediumFolderF = DriveFolder(L'F');
    Medium mediumE{mediumFolderE};
    Medium mediumF{mediumFolderF};
};

}  // namespace

TEST_F(CopyCommandTest, CopiesTheUpdateDataOntoTheSelectedDriveAndSaysSo) {
    UpdateFolder update;
    update.Fill();
    for (const std::int32_t offset : {0, 2000}) {
        testing_support::EmptyFolder(mediumFolderE);
        CopySeen seen;
        RunMainWindow(offset, [&](unsigned ui, WindowHandle main) { seen = PressCopy(ui, main); });
        EXPECT_EQ(seen.progressCaption, LoadLangString(offset, kCopyButtonText));
        ExpectNamesInOrder(seen.names, AllCopiedNames());
        // As each file begins the bar jumps to the share of the files done
        // so far, and at the end to full.
        const int files = static_cast<int>(AllCopiedNames().size());
        std::vector<int> steps;
        for (int done = 0; done <= files; ++done) steps.push_back(done * kFullBar / files);
        EXPECT_EQ(seen.barSteps, steps);
        EXPECT_TRUE(seen.progressBoxes.empty());
        EXPECT_EQ(seen.result, CompletedBox(offset));
        ExpectDriveHolds(mediumFolderE, update, AllCopiedNames());
    }
    EXPECT_EQ(
        CompletedBox(0),
        (Box{L"Copying was completed.\nIt could not be ejected: this system offers no way to "
             L"eject it here. Use the system's Eject or Safely Remove before you pull it out.",
             L"Confirm", BoxIcon::Information}));
}

TEST_F(CopyCommandTest, AFailureShowsTheProgressDialogsBoxAndThenTheMainWindows) {
    const std::wstring inf = L"verup.inf";
    std::string badRecord = verupgen::EncodeNameRecord("EXTRA.BIN");
    badRecord[4] = '\x80';  // a record kind that the program does not take
    const struct {
        const char* what;
        std::int32_t offset;
        const char* mediumInK;  // the holder of the medium that K: gets, or E: is used
        std::function<void(UpdateFolder&)> prepare;
        TextNumber textBase;
        std::wstring name;  // in the text
        std::vector<std::wstring> whole;
        std::vector<std::wstring> partial;
    } cases[] = {
        // An update that cannot fit the drive is found so before anything is
        // written: the drive stays as it was.
        {"disk full",
         0,
         "UT_FULL_MEDIUM_HOLDER",
         [](UpdateFolder& u) { u.Fill(); },
         kDiskFullText,
         L"TAVRIO.BIN",
         {},
         {}},
        // The medium takes every byte but keeps only its first 64 KiB: every
        // file is written, and the read-back of the whole update names the
        // first that differs.
        {"lying medium",
         3000,
         "UT_LYING_MEDIUM_HOLDER",
         [](UpdateFolder& u) { u.Fill(); },
         kCopyFailedText,
         L"TAVRIO.BIN",
         {L"VERSION.TXT", L"MENU.DAT"},
         {L"TAVRIO.BIN", L"FONTS.DAT"}},
        {"write-protected",
         2000,
         "UT_READONLY_MEDIUM_HOLDER",
         [](UpdateFolder& u) { u.Fill(); },
         kCopyFailedText,
         inf,
         {},
         {}},
        {"no manifest",
         4000,
         nullptr,
         [](UpdateFolder& u) {
             u.Fill();
             u.RemoveManifest();
         },
         kNotFoundText,
         inf,
         {},
         {}},
        {"bad record",
         0,
         nullptr,
         [&](UpdateFolder& u) {
             u.Fill();
             u.WriteManifest(u.Manifest() + badRecord);
         },
         kCommandCodeErrorText,
         inf,
         {},
         {}},
        // Opened as a file, the serial port would block the copy for ever.
        {"device name",
         1000,
         nullptr,
         [](UpdateFolder& u) {
             u.Fill();
             u.WriteManifest(u.Manifest() + verupgen::EncodeNameRecord("COM1"));
         },
         kCommandCodeErrorText,
         inf,
         {},
         {}},
        {"listed file missing",
         2000,
         nullptr,
         [](UpdateFolder& u) { u.Fill({L"MISSING.BIN"}); },
         kCopyFailedText,
         L"MISSING.BIN",
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateFolder update;
        c.prepare(update);
        std::unique_ptr<MediumInK> inK;
        if (c.mediumInK) {
            inK = std::make_unique<MediumInK>(c.mediumInK);
            if (!inK->Inserted()) {
                ReportMissingMedium(c.mediumInK);
                continue;
            }
        }
        const std::wstring root = inK ? inK->Root() : DriveRoot(L'E');
        const fs::path folder = inK ? inK->Folder() : mediumFolderE;
        CopySeen seen;
        RunMainWindow(c.offset, [&](unsigned ui, WindowHandle main) {
            SelectDrive(main, root, c.offset);
            seen = PressCopy(ui, main);
        });
        EXPECT_EQ(seen.progressCaption, LoadLangString(c.offset, kCopyButtonText));
        EXPECT_EQ(seen.progressBoxes, std::vector<Box>{BoxOf(c.offset, c.textBase, kErrorCaption,
                                                             BoxIcon::Warning, c.name)});
        EXPECT_EQ(seen.result, BoxOf(c.offset, kNotCompletedText, kErrorCaption, BoxIcon::Error));
        ExpectDriveHolds(folder, update, c.whole, c.partial);
        testing_support::EmptyFolder(folder);
    }
    EXPECT_EQ(
        BoxOf(0, kDiskFullText, kErrorCaption, BoxIcon::Warning, L"TAVRIO.BIN"),
        (Box{L"Disk has become full while accessing TAVRIO.BIN.", L"Error", BoxIcon::Warning}));
    EXPECT_EQ(BoxOf(0, kNotCompletedText, kErrorCaption, BoxIcon::Error).text,
              L"Media writing could not be completed.");
}

TEST_F(CopyCommandTest, EnterAndEscapeWhileTheCopyRunsDoNotEndIt) {
    UpdateFolder update;
    update.Fill();
    const struct {
        const char* what;
        std::function<bool(unsigned, WindowHandle)> press;
    } presses[] = {
        {"Enter key", [](unsigned ui, WindowHandle) { return PressKey(ui, Key::Enter); }},
        {"Escape key", [](unsigned ui, WindowHandle) { return PressKey(ui, Key::Escape); }},
        {"OK command",
         [](unsigned, WindowHandle progress) {
             PostCommand(progress, cmd::Ok);
             return true;
         }},
        {"Cancel command",
         [](unsigned, WindowHandle progress) {
             PostCommand(progress, cmd::Cancel);
             return true;
         }},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        testing_support::EmptyFolder(mediumFolderE);
        CopySeen seen;
        RunMainWindow(0, [&](unsigned ui, WindowHandle main) {
            seen = PressCopy(ui, main, [&](WindowHandle progress) {
                EXPECT_TRUE(p.press(ui, progress));
                // The program waits a second after the copy; a dialog that
                // the key ended would be hidden well before that.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                EXPECT_TRUE(IsShown(progress));
            });
        });
        EXPECT_TRUE(seen.progressBoxes.empty());
        EXPECT_EQ(seen.result, CompletedBox(0));
        ExpectDriveHolds(mediumFolderE, update, AllCopiedNames());
    }
}

TEST_F(CopyCommandTest, TheDriveCopiedToIsSelectedAgainAfterTheListIsRebuilt) {
    UpdateFolder update;
    update.Fill();
    RunMainWindow(0, [&](unsigned ui, WindowHandle main) {
        ExpectDrives(main, {DriveRoot(L'E'), DriveRoot(L'F')}, 0);
        PickComboEntry(main, IDC_COMBO_DRIVE, 1);
        EXPECT_EQ(PressCopy(ui, main).result, CompletedBox(0));
        ExpectDrives(main, {DriveRoot(L'E'), DriveRoot(L'F')}, 1);
    });
    ExpectDriveHolds(mediumFolderF, update, AllCopiedNames());
    EXPECT_EQ(FilesOn(mediumFolderE), std::vector<std::wstring>{});
}

#ifndef _WIN32
// Any folder the kernel mounts is listed and copied to: the list shows its
// name as it is, and its bytes reach the kernel as they came from it.
TEST_F(CopyCommandTest, CopiesOntoAMountPointOfAnyName) {
    UpdateFolder update;
    update.Fill();
    const struct {
        const char* folder;
        std::wstring entry;
    } cases[] = {
        {"/media/ut-a\\b", L"/media/ut-a\\b/ (Removable Disk)"},
        {"/media/ut-\xFF", L"/media/ut-\uFFFD/ (Removable Disk)"},  // not UTF-8
        {"/media/ut-p/ (1)", L"/media/ut-p/ (1)/ (Removable Disk)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const MediumAt medium(c.folder);
        ASSERT_TRUE(medium.Inserted());
        CopySeen seen;
        RunMainWindow(0, [&](unsigned ui, WindowHandle main) {
            const std::vector<std::wstring> entries = ComboEntries(main, IDC_COMBO_DRIVE);
            ASSERT_EQ(entries.size(), 3u);
            EXPECT_EQ(entries[2], c.entry);
            PickComboEntry(main, IDC_COMBO_DRIVE, 2);
            seen = PressCopy(ui, main);
            EXPECT_EQ(ComboSelection(main, IDC_COMBO_DRIVE), 2) << "not selected again";
        });
        EXPECT_EQ(seen.result, CompletedBox(0));
        ExpectDriveHolds(c.folder, update, AllCopiedNames());
    }
}

// Two sticks whose mount points differ only in bytes that are not UTF-8 read
// the same in the list; each entry still stands for its own stick: Copy
// writes onto the one picked, and pulling the other takes its entry only.
TEST_F(CopyCommandTest, EntriesThatReadTheSameCopyOntoTheirOwnSticks) {
    UpdateFolder update;
    update.Fill();
    const fs::path first = "/media/ut-stick\xFF";
    const fs::path second = "/media/ut-stick\xFE";
    const MediumAt firstStick(first);
    auto secondStick = std::make_unique<MediumAt>(second);
    ASSERT_TRUE(firstStick.Inserted());
    ASSERT_TRUE(secondStick->Inserted());
    const Box completed = CompletedBox(0);
    RunMainWindow(0, [&](unsigned ui, WindowHandle main) {
        const auto entries = [main] { return ComboEntries(main, IDC_COMBO_DRIVE); };
        const std::wstring same = L"/media/ut-stick\uFFFD/ (Removable Disk)";
        ASSERT_EQ(entries(),
                  (std::vector<std::wstring>{DriveLabel(DriveRoot(L'E'), 0),
                                             DriveLabel(DriveRoot(L'F'), 0), same, same}));
        PickComboEntry(main, IDC_COMBO_DRIVE, 2);
        EXPECT_EQ(PressCopy(ui, main).result, completed);
        ExpectDriveHolds(first, update, AllCopiedNames());
        EXPECT_EQ(FilesOn(second), std::vector<std::wstring>{});
        EXPECT_EQ(ComboSelection(main, IDC_COMBO_DRIVE), 2) << "not selected again";

        testing_support::EmptyFolder(first);
        PickComboEntry(main, IDC_COMBO_DRIVE, 3);
        secondStick.reset();
        EXPECT_TRUE(WaitFor([&] { return entries().size() == 3; }));
        EXPECT_EQ(ComboSelection(main, IDC_COMBO_DRIVE), 2) << "the neighbour of the gone entry";
        EXPECT_EQ(PressCopy(ui, main).result, completed);
    });
    ExpectDriveHolds(first, update, AllCopiedNames());
}
#endif

TEST_F(CopyCommandTest, ADriveTakenOutDuringTheCopyIsGoneFromTheListAfterwards) {
    UpdateFolder update;
    update.Fill();
    // Copy to E: with F: still in, then with F: taken out beforehand.
    for (const bool withF : {true, false}) {
        SCOPED_TRACE(withF ? "F: listed too" : "E: alone");
        if (!withF) mediumF.TakeOut();
        RunMainWindow(0, [&](unsigned ui, WindowHandle main) {
            ExpectDrives(main,
                         withF ? std::vector<std::wstring>{DriveRoot(L'E'), DriveRoot(L'F')}
                               : std::vector<std::wstring>{DriveRoot(L'E')},
                         0);
            // The bar may creep to its end before the run commits: the stick
            // goes once its verup.inf is in place, in the run's pause before
            // it ends.
            const CopySeen seen = PressCopy(ui, main, [&](WindowHandle) {
                EXPECT_TRUE(WaitFor([&] { return fs::exists(mediumFolderE / "verup.inf"); }));
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                mediumE.TakeOut();
            });
            EXPECT_EQ(seen.result, CompletedBox(0));
            if (withF)
                ExpectDrives(main, {DriveRoot(L'F')}, 0);
            else
                ExpectDrives(main, {}, -1);
        });
        mediumE.PutBack();
        mediumF.PutBack();
        ExpectDriveHolds(mediumFolderE, update, AllCopiedNames());
        testing_support::EmptyFolder(mediumFolderE);
    }
}

TEST_F(CopyCommandTest, ADriveWithoutAMediumOffersRetryUntilItIsBackOrCancelled) {
    UpdateFolder update;
    update.Fill();
    const Box notReady = BoxOf(0, kNotReadyText, kErrorCaption, BoxIcon::Error, DriveRoot(L'E'));
    EXPECT_EQ(notReady.text, DriveRoot(L'E') + L" is not accessible.\nThe device is not ready.");
    UnansweringMedium unanswering(mediumFolderE);
    ASSERT_TRUE(unanswering.Prepared());
    RunMainWindow(0, [&](unsigned ui, WindowHandle main) {
        unanswering.StopAnswering();
        // Cancel: no copy, and the list stays as it was.
        ClickButton(main, IDC_BUTTON_COPY);
        if (WindowHandle box = ExpectDialog(ui, main)) {
            EXPECT_EQ(Answer(box, cmd::Cancel), notReady);
        }
        ExpectDrives(main, {DriveRoot(L'E'), DriveRoot(L'F')}, 0);
        // Retry without the medium asks again; once it is back, Retry copies.
        ClickButton(main, IDC_BUTTON_COPY);
        if (WindowHandle box = ExpectDialog(ui, main)) {
            EXPECT_EQ(Answer(box, cmd::Retry), notReady);
        }
        WindowHandle again = ExpectDialog(ui, main);
        ASSERT_NE(again, nullptr);
        unanswering.Answer();
        EXPECT_EQ(Answer(again, cmd::Retry), notReady);
        WindowHandle progress = ExpectDialog(ui, main);
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(WindowText(progress), LoadLangString(0, kCopyButtonText));
        EXPECT_TRUE(WaitUntilGone(progress));
        if (WindowHandle box = ExpectDialog(ui, main)) {
            EXPECT_EQ(Answer(box, cmd::Ok), CompletedBox(0));
        }
    });
    ExpectDriveHolds(mediumFolderE, update, AllCopiedNames());
}

// A listed drive whose reader hangs: Copy must not hang the window with it,
// and offers Retry and Cancel within seconds.
TEST_F(CopyCommandTest, ADriveThatHangsIsNotReadyAndTheWindowAnswers) {
    UpdateFolder update;
    update.Fill();
    UnansweringMedium hanging(mediumFolderE);
    ASSERT_TRUE(hanging.Prepared());
    RunMainWindow(0, [&](unsigned ui, WindowHandle main) {
        ExpectDrives(main, {DriveRoot(L'E'), DriveRoot(L'F')}, 0);
        hanging.Hang();
        ClickButton(main, IDC_BUTTON_COPY);
        if (WindowHandle box = ExpectDialog(ui, main)) {
            EXPECT_EQ(Answer(box, cmd::Cancel),
                      BoxOf(0, kNotReadyText, kErrorCaption, BoxIcon::Error, DriveRoot(L'E')));
        }
        hanging.Answer();
    });
}

// A medium taken out while the About box is open stays in the list, which
// follows no change while a box is open. Copy then finds the drive not ready,
// and nothing is written, not even into the folder the medium leaves behind.
TEST_F(CopyCommandTest, AMediumTakenOutWhileABoxIsOpenIsNotReadyForCopy) {
    UpdateFolder update;
    update.Fill();
    RunMainWindow(0, [&](unsigned ui, WindowHandle main) {
        ExpectDrives(main, {DriveRoot(L'E'), DriveRoot(L'F')}, 0);
        PostSysCommand(main, IDM_ABOUTBOX);
        WindowHandle about = ExpectDialog(ui, main);
        ASSERT_NE(about, nullptr);
        mediumE.TakeOut();
        ClickButton(about, cmd::Ok);
        EXPECT_TRUE(WaitUntilGone(about));
        ExpectDrives(main, {DriveRoot(L'E'), DriveRoot(L'F')}, 0);
        ClickButton(main, IDC_BUTTON_COPY);
        if (WindowHandle box = ExpectDialog(ui, main)) {
            EXPECT_EQ(Answer(box, cmd::Cancel),
                      BoxOf(0, kNotReadyText, kErrorCaption, BoxIcon::Error, DriveRoot(L'E')));
        }
    });
    // On Linux the medium leaves its mount-point folder behind; under Wine
    // the drive's folder goes with it.
    if (fs::exists(mediumFolderE)) {
        EXPECT_EQ(FilesOn(mediumFolderE), std::vector<std::wstring>{}) << "the bare folder";
    }
    mediumE.PutBack();
    EXPECT_EQ(FilesOn(mediumFolderE), std::vector<std::wstring>{}) << "the medium";
}

TEST_F(CopyCommandTest, ADriveTakenOutWhileTheLastFileIsWrittenIsNoCompletedCopy) {
    UpdateFolder update;
    // The last file is large, so that it is still being written when the
    // medium is taken out; the program's open file still takes every write.
    // Taken out before the file is made or once it is whole, the run proves
    // nothing and is repeated.
    constexpr std::size_t kChunkBytes = 1 << 20;
    constexpr std::size_t kLastBytes = 192 * kChunkBytes;
    {
        std::ofstream last(update.Path() / L"LAST.BIN", std::ios::binary);
        const std::string chunk = Pattern(kChunkBytes, 9);
        for (std::size_t written = 0; written < kLastBytes; written += kChunkBytes) last << chunk;
    }
    update.Fill({L"LAST.BIN"});
    for (int attempt = 0; attempt < 10; ++attempt) {
        testing_support::EmptyFolder(mediumFolderE);
        CopySeen seen;
        bool whileWritten = false;
        RunMainWindow(0, [&](unsigned ui, WindowHandle main) {
            seen = PressCopy(ui, main, {}, [&](WindowHandle, const std::wstring& name) {
                if (name != L"LAST.BIN") return;
                std::error_code absent;
                const auto size = fs::file_size(mediumFolderE / L"LAST.BIN", absent);
                whileWritten = !absent && size < kLastBytes;
                mediumE.TakeOut();
            });
        });
        mediumE.PutBack();
        if (!whileWritten) continue;
        EXPECT_EQ(seen.progressBoxes, std::vector<Box>{BoxOf(0, kCopyFailedText, kErrorCaption,
                                                             BoxIcon::Warning, L"LAST.BIN")});
        EXPECT_EQ(seen.result, BoxOf(0, kNotCompletedText, kErrorCaption, BoxIcon::Error));
        return;
    }
    FAIL() << "the medium never went out while the last file was written";
}

TEST_F(CopyCommandTest, TheProgressDialogOpensInsideTheWorkAreaWithTheMainWindowAtAnEdge) {
    UpdateFolder update;
    update.Fill();
    RunMainWindow(0, [&](unsigned ui, WindowHandle main) {
        for (const EdgePlace& place : EdgePlaces(main)) {
            SCOPED_TRACE(place.what);
            MoveWindowTo(main, place.x, place.y);
            const CopySeen seen =
                PressCopy(ui, main, [](WindowHandle progress) { ExpectInsideWorkArea(progress); });
            EXPECT_EQ(seen.result, CompletedBox(0));
        }
    });
}
