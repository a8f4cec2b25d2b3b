#include "copyjob/DelCopyThread.h"

#include <chrono>
#include <cstdint>
#include <cwctype>

#include "copyjob/CopyMessages.h"
#include "platform/File.h"
#include "platform/ModulePath.h"
#include "platform/Thread.h"
#include "update/UpdateCheck.h"
#include "update/UpdateManifest.h"

namespace {

constexpr unsigned kPauseBeforeDoneMs = 1000;
// Names tried for the manifest's copy before the drive counts as refusing it.
constexpr int kManifestCopyNames = 4;

int ProgressTarget(int index, int total) {
    return static_cast<int>(static_cast<double>(index + 1) / total * kProgressRange);
}

platform::LParam TextParam(const wchar_t* text) { return reinterpret_cast<platform::LParam>(text); }

// An 8.3 name such as VU3FA2C1.TMP that another run, here or in another copy
// of the program, is unlikely to pick at the same time.
std::wstring ManifestCopyName(const void* job, int attempt) {
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::uint64_t mix = ticks ^ reinterpret_cast<std::uintptr_t>(job) ^
                        (static_cast<std::uint64_t>(attempt) * 0x9E3779B97F4A7C15u);
    mix ^= mix >> 29;
    std::wstring name = L"VU";
    for (int digit = 0; digit < 6; ++digit, mix >>= 4) name += kHex[mix & 0xF];
    return name + L".TMP";
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    return true;
}

}  // namespace

// Adds the bytes of one file's copy or read-back to the run's count, reports
// them (when the file begins, then at most every kByteReportMs) and stops the
// file when the run is asked to stop.
class CDelCopyThread::ByteReport final : public ByteObserver {
public:
    ByteReport(CDelCopyThread& job, CopyPhase phase, int slot)
        : job_(job),
          phase_(phase),
          slot_(slot),
          count_(phase == CopyPhase::Writing ? job.m_bytes.written : job.m_bytes.readBack),
          lastReport_(std::chrono::steady_clock::now()) {
        job_.PostBytes(phase_, slot_);
    }

    // The copy moves 512 bytes a step: the clock is read only every
    // kBytesBetweenLooks, which a slow stick takes far less than kByteReportMs
    // to move; read at every step, it cost a fast copy a tenth of its time.
    bool Moved(std::size_t count) override {
        count_ += count;
        unlooked_ += count;
        if (unlooked_ >= kBytesBetweenLooks) {
            unlooked_ = 0;
            const auto now = std::chrono::steady_clock::now();
            if (now - lastReport_ >= std::chrono::milliseconds(kByteReportMs)) {
                lastReport_ = now;
                job_.PostBytes(phase_, slot_);
            }
        }
        return job_.GoesOn();
    }

private:
    CDelCopyThread& job_;
    CopyPhase phase_;
    int slot_;
    std::atomic<std::uint64_t>& count_;
    std::chrono::steady_clock::time_point lastReport_;
    static constexpr std::size_t kBytesBetweenLooks = 64 * 1024;
    std::size_t unlooked_ = 0;
};

bool CDelCopyThread::RequestRun(platform::WindowHandle target, std::wstring destRoot,
                                std::wstring updateFolder) {
    if (m_bBusy) return false;
    SetTargetWindow(target);
    SetDestRoot(std::move(destRoot));
    SetUpdateFolder(std::move(updateFolder));
    m_bBusy = true;
    m_eventWork.Set();
    return true;
}

void CDelCopyThread::SetTargetWindow(platform::WindowHandle window) {
    if (!m_bBusy) m_hWndTarget = window;
}

void CDelCopyThread::SetDestRoot(std::wstring root) {
    if (!m_bBusy) m_strDestRoot = std::move(root);
}

void CDelCopyThread::SetUpdateFolder(std::wstring folder) {
    if (!m_bBusy) m_strUpdateFolder = std::move(folder);
}

void CDelCopyThread::PostProgress(int target, const std::wstring& name) {
    platform::PostMessage(m_hWndTarget, WM_COPY_PROGRESS, static_cast<platform::WParam>(target),
                          TextParam(name.c_str()));
}

void CDelCopyThread::PostBytes(CopyPhase phase, int slot) {
    platform::PostMessage(m_hWndTarget, WM_COPY_BYTES, WParamOfBytes(phase, slot),
                          reinterpret_cast<platform::LParam>(&m_bytes));
}

bool CDelCopyThread::GoesOn() {
    if (m_bStop) m_bStopped = true;
    return !m_bStopped;
}

void CDelCopyThread::Execute() {
    m_committedVolume = {};
    m_bStopped = false;
    m_bytes.total = 0;
    m_bytes.written = 0;
    m_bytes.readBack = 0;
    m_bytes.filesWritten = 0;
    const Outcome outcome = Run();
    // Run has let go of the stick: no handle of ours keeps it busy.
    if (outcome.result == CR_OK && m_bEject) {
        PostBytes(CopyPhase::Ejecting, 0);
        m_ejectAnswer = platform::EjectVolume(m_committedVolume);
        m_programOnStick = platform::ModuleLiesOn(m_committedVolume);
    }
    platform::PostMessage(m_hWndTarget, WM_COPY_DONE, WParamOfResult(outcome.result),
                          TextParam(outcome.text));
    m_bBusy = false;
}

CDelCopyThread::Outcome CDelCopyThread::Run() {
    platform::Destination destination;
    if (!destination.Hold(m_strDestRoot)) return {CR_NO_MEDIA, nullptr};
    m_strFileList.fill(std::wstring());
    m_strFileList[0] = kManifestName;
    const std::int32_t count =
        ReadUpdateManifest(m_strUpdateFolder + kManifestName, &m_strFileList);
    if (count <= 0) return {count, kManifestName};
    m_bytes.total = TotalBytes(count + 1);
    const Outcome outcome = CopyListedFiles(destination, count + 1);
    if (outcome.result == CR_OK) m_committedVolume = destination.Volume();
    return outcome;
}

std::wstring CDelCopyThread::SourceOf(int slot) const {
    return m_strUpdateFolder + m_strFileList[static_cast<std::size_t>(slot)];
}

// The sizes of the sources of slots 0 to total - 1; one that does not open
// counts nothing (the check before the first change fails it).
std::uint64_t CDelCopyThread::TotalBytes(int total) const {
    std::uint64_t bytes = 0;
    for (int slot = 0; slot < total; ++slot) {
        platform::File source;
        if (source.OpenForReading(SourceOf(slot))) bytes += source.Length();
    }
    return bytes;
}

bool CDelCopyThread::IsListed(const std::wstring& name) const {
    for (const std::wstring& listed : m_strFileList)
        if (SameName(listed, name)) return true;
    return false;
}

// Copies slots 0 to total - 1 in order, with the progress of each; the last
// file's step also reads the whole update back and commits it.
CDelCopyThread::Outcome CDelCopyThread::CopyListedFiles(const platform::Destination& destination,
                                                        int total) {
    m_strManifestCopy.clear();
    Failure failure{CR_OK, 0};
    for (int i = 0; i < total && failure.result == CR_OK; ++i) {
        PostProgress(ProgressTarget(i, total), m_strFileList[static_cast<std::size_t>(i)]);
        if (!GoesOn())
            failure = {CR_IO_ERROR, i};
        else
            failure = i == 0 ? BeginUpdate(destination, total)
                             : Failure{CopyListedFile(destination, i), i};
        if (failure.result == CR_OK) ++m_bytes.filesWritten;
        if (failure.result == CR_OK && i == total - 1) failure = CommitUpdate(destination, total);
    }
    if (failure.result != CR_OK) {
        if (!m_strManifestCopy.empty()) destination.RemoveFile(m_strManifestCopy);
        m_strFailedFile = m_strFileList[static_cast<std::size_t>(failure.slot)];
        return {failure.result, m_strFailedFile.c_str()};
    }
    PostProgress(kProgressRange, m_strFileList[static_cast<std::size_t>(total - 1)]);
    platform::Sleep(kPauseBeforeDoneMs);
    return {CR_OK, nullptr};
}

// The manifest's step: what can be known in advance is checked first, so a
// run that cannot succeed leaves the stick as it was; then the earlier update
// loses its mark before anything of this one is written, and the new manifest
// goes under a name of this run's.
CDelCopyThread::Failure CDelCopyThread::BeginUpdate(const platform::Destination& destination,
                                                    int total) {
    if (!destination.StillHeld()) return {CR_IO_ERROR, 0};
    const UpdateCheck check = CheckUpdate(m_strUpdateFolder, m_strFileList, total, destination);
    if (check.result != CR_OK) return {check.result, check.slot};
    if (!destination.RemoveFile(kManifestName)) return {CR_DST_OPEN, 0};
    // A cut after this point must not find the old name holding new bytes:
    // the manifest's copy may take the very clusters the removal freed.
    if (!destination.FlushFolderOf(kManifestName)) return {CR_IO_ERROR, 0};
    return {CopyManifest(destination), 0};
}

// The manifest's copy under a free name of this run's, a few names tried.
CopyResult CDelCopyThread::CopyManifest(const platform::Destination& destination) {
    for (int attempt = 0; attempt < kManifestCopyNames; ++attempt) {
        const std::wstring name = ManifestCopyName(this, attempt);
        if (IsListed(name)) continue;
        ByteReport report(*this, CopyPhase::Writing, 0);
        const CopyResult result =
            CopyUpdateFile(SourceOf(0), destination, name, CopyCreation::NameMustBeFree, &report);
        // Refused: the name is taken, or the drive takes no file at all.
        if (result == CR_DST_OPEN) continue;
        if (result != CR_SRC_OPEN) m_strManifestCopy = name;
        return result;
    }
    return CR_DST_OPEN;
}

// Before each file the root must still be the one held: a medium that went
// leaves its mount-point folder on the system disk, and nothing goes there.
CopyResult CDelCopyThread::CopyListedFile(const platform::Destination& destination, int slot) {
    if (!destination.StillHeld()) return CR_IO_ERROR;
    ByteReport report(*this, CopyPhase::Writing, slot);
    return CopyUpdateFile(SourceOf(slot), destination,
                          m_strFileList[static_cast<std::size_t>(slot)],
                          CopyCreation::ReplaceExisting, &report);
}

// Every file read back from the medium once the last one is written (a stick
// that wraps around has by then overwritten earlier files), then the manifest
// renamed into place and the rename flushed. The read-back goes through the
// held root, so a medium that goes meanwhile shows in the check after the
// rename, which then takes this run's manifest away again.
CDelCopyThread::Failure CDelCopyThread::CommitUpdate(const platform::Destination& destination,
                                                     int total) {
    // A medium gone by now went while the last file was written.
    if (!destination.StillHeld()) return {CR_IO_ERROR, total - 1};
    for (int i = 0; i < total; ++i) {
        const std::wstring& name =
            i == 0 ? m_strManifestCopy : m_strFileList[static_cast<std::size_t>(i)];
        ByteReport report(*this, CopyPhase::ReadingBack, i);
        if (!GoesOn() || ReadBackUpdateFile(SourceOf(i), destination, name, &report) != CR_OK)
            return {CR_IO_ERROR, i};
    }
    if (!GoesOn()) return {CR_IO_ERROR, 0};
    if (!destination.RenameFile(m_strManifestCopy, kManifestName)) return {CR_IO_ERROR, 0};
    m_strManifestCopy.clear();
    // The run reports success only once a cut can no longer take the
    // manifest's name away again.
    if (!destination.FlushFolderOf(kManifestName) || !destination.StillHeld()) {
        // The manifest just put in place is this run's own.
        destination.RemoveFile(kManifestName);
        return {CR_IO_ERROR, 0};
    }
    return {CR_OK, 0};
}
