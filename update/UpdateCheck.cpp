#include "update/UpdateCheck.h"

#include "platform/File.h"

namespace {

using Entry = platform::Destination::Entry;
using Room = platform::Destination::Room;

std::uint64_t UnitsFor(std::uint64_t bytes, std::uint64_t unitBytes) {
    return bytes / unitBytes + (bytes % unitBytes != 0 ? 1 : 0);
}

// What copying a source of that size onto the entry takes, in the order the
// copy does it: the file there is emptied (or, kept by other names, taken
// from this name) before the new bytes go in. The manifest's copy is made
// under a free name once the stick's verup.inf is removed: the same.
FileNeed NeedOf(std::uint64_t bytes, const Entry& entry) {
    FileNeed need;
    need.bytes = bytes;
    const bool replaced = entry.kind == Entry::Kind::RegularFile && !entry.linkedElsewhere;
    if (replaced) need.freedBytes = entry.allocatedBytes;
    need.takesEntry = !replaced;
    return need;
}

}  // namespace

int FirstFileThatDoesNotFit(const std::vector<FileNeed>& needs, const Room& room) {
    if (room.unitBytes == 0) return -1;
    std::uint64_t freeUnits = room.freeUnits;
    std::uint64_t freeEntries = room.freeEntries;
    for (std::size_t i = 0; i < needs.size(); ++i) {
        const FileNeed& need = needs[i];
        freeUnits += need.freedBytes / room.unitBytes;
        const std::uint64_t units = UnitsFor(need.bytes, room.unitBytes);
        if (units > freeUnits) return static_cast<int>(i);
        freeUnits -= units;
        if (!need.takesEntry || room.freeEntries == Room::kUncounted) continue;
        if (freeEntries == 0) return static_cast<int>(i);
        --freeEntries;
    }
    return -1;
}

UpdateCheck CheckUpdate(const std::wstring& updateFolder, const FileList& list, int total,
                        const platform::Destination& destination) {
    std::vector<FileNeed> needs;
    std::vector<platform::FileIdentity> sources;
    for (int slot = 0; slot < total; ++slot) {
        const std::wstring& name = list[static_cast<std::size_t>(slot)];
        std::uint64_t bytes = 0;
        try {
            platform::File source;
            if (!source.OpenForReading(updateFolder + name)) return {CR_SRC_OPEN, slot};
            bytes = source.Length();
            sources.push_back(source.Identity());
        } catch (const platform::FileError&) {
            return {CR_SRC_OPEN, slot};
        }
        // A FAT stick holds one file for both names: the later would replace
        // the earlier. The same file listed twice (a folder that tells no case
        // apart gives that) leaves the same bytes there.
        for (int earlier = 1; earlier < slot; ++earlier)
            if (manifest_format::SameNameOnStick<wchar_t>(list[static_cast<std::size_t>(earlier)],
                                                          name) &&
                sources[static_cast<std::size_t>(earlier)] != sources.back())
                return {CR_BAD_RECORD, 0};
        const Entry entry = destination.Look(name);
        if (entry.kind == Entry::Kind::Other) return {CR_DST_OPEN, slot};
        needs.push_back(NeedOf(bytes, entry));
    }
    platform::Destination::Room room;
    // A write-protected stick refuses the first file made, the manifest's.
    if (destination.FreeRoom(room) && room.readOnly) return {CR_DST_OPEN, 0};
    if (room.unitBytes > 0) {
        const int tooBig = FirstFileThatDoesNotFit(needs, room);
        if (tooBig >= 0) return {CR_DISK_FULL, tooBig};
    }
    return {CR_OK, 0};
}
