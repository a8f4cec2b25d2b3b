#pragma once
// CDelCopyThread: the copy job on the worker thread. It copies the manifest
// and every file it names from the update folder to the destination root and
// reports to the target window with WM_COPY_PROGRESS and one WM_COPY_DONE.
// A run is asked for with RequestRun; it ends in Execute, which posts the
// run's outcome once and then clears m_bBusy.
//
// The manifest is the update's commit mark. The root is held for the whole
// run. Before the first change on the stick, the manifest's step checks what
// can be known in advance (every source opens, every name takes a file, the
// whole update fits), so a run that cannot succeed leaves the stick as it
// was. Then an earlier verup.inf is removed, the new one is written under a
// temporary name of its own, and only once every file has been read back
// from the medium is it renamed to verup.inf. So the stick never holds a
// verup.inf beside cut or missing files, whatever ends a run, and a failed
// run removes nothing but the temporary file it made.
//
// Once a run has committed the update and closed every handle on the stick
// (the held root included), it ejects the stick before it reports CR_OK, so
// that the progress dialog stays up until the stick can really go.
//
// Beside those posts the job counts the bytes it writes and reads back and
// reports them with WM_COPY_BYTES (CopyMessages.h), and a run can be asked to
// stop at its next safe point (m_bStop), for a console that writes many
// sticks; the windows never ask that.
#include <atomic>
#include <string>

#include "copyjob/CopyMessages.h"
#include "platform/Destination.h"
#include "platform/Eject.h"
#include "platform/WindowHandle.h"
#include "update/FileCopier.h"
#include "update/ResultCodes.h"
#include "update/UpdateManifest.h"
#include "worker/ThreadCtrl.h"

class CDelCopyThread : public CThreadCtrl {
public:
    CDelCopyThread() = default;
    ~CDelCopyThread() override = default;

    // Asks the parked thread (see Start) for one run to target with the given
    // folders: sets them, then m_bBusy, then the work event. False, and
    // nothing changed, while a run is under way.
    bool RequestRun(platform::WindowHandle target, std::wstring destRoot,
                    std::wstring updateFolder);

    // Each is ignored while m_bBusy is set: the job reads them without a lock.
    void SetTargetWindow(platform::WindowHandle window);
    void SetDestRoot(std::wstring root);
    void SetUpdateFolder(std::wstring folder);

    platform::WindowHandle m_hWndTarget = nullptr;
    std::atomic<bool> m_bBusy{false};  // set by RequestRun, cleared by the job last
    std::wstring m_strDestRoot;        // such as E:\ .
    std::wstring m_strUpdateFolder;    // ends with a backslash
    std::wstring m_strFailedFile;      // the name posted with a failed copy's WM_COPY_DONE
    FileList m_strFileList;            // this run's names; posted texts point into it
    // What became of the stick after the last run that reported CR_OK;
    // written before that run's WM_COPY_DONE.
    platform::EjectAnswer m_ejectAnswer = platform::EjectAnswer::NoWay;
    bool m_programOnStick = false;  // the program's own executable lies on that stick
    // Whether a run that committed its update ejects the stick; the job reads
    // it without a lock, so change it only while m_bBusy is clear.
    bool m_bEject = true;
    // Set, on any thread, to stop a run under way at its next safe point:
    // before each file and each block it writes or reads back, and before the
    // manifest is put in place. The run then ends as a failed one, as any run
    // that ends early, naming the file it was at. It stays set until the
    // caller clears it.
    std::atomic<bool> m_bStop{false};
    // Whether the last run ended because m_bStop was set; written before its
    // WM_COPY_DONE.
    bool m_bStopped = false;
    // The last run's bytes, from its start on (WM_COPY_BYTES points to it).
    CopyByteCount m_bytes;

protected:
    void Execute() override;

private:
    class ByteReport;

    // How a run ended: its result and the text posted with it (or null).
    struct Outcome {
        CopyResult result;
        const wchar_t* text;
    };
    // Where a run failed: its result and the slot of the file it names.
    struct Failure {
        CopyResult result;
        int slot;
    };

    Outcome Run();
    Outcome CopyListedFiles(const platform::Destination& destination, int total);
    Failure BeginUpdate(const platform::Destination& destination, int total);
    CopyResult CopyManifest(const platform::Destination& destination);
    CopyResult CopyListedFile(const platform::Destination& destination, int slot);
    Failure CommitUpdate(const platform::Destination& destination, int total);
    std::wstring SourceOf(int slot) const;
    bool IsListed(const std::wstring& name) const;
    void PostProgress(int target, const std::wstring& name);
    void PostBytes(CopyPhase phase, int slot);
    std::uint64_t TotalBytes(int total) const;
    // False once m_bStop asks this run to stop here.
    bool GoesOn();

    // The name the manifest's copy has on the drive until the update is
    // committed; empty while this run has made no such file.
    std::wstring m_strManifestCopy;
    // The volume of this run's committed update, to eject once it is let go.
    platform::HeldVolume m_committedVolume;
};
