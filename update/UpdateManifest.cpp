#include "update/UpdateManifest.h"

#include <algorithm>
#include <string_view>

#include "platform/File.h"
#include "platform/Text.h"
#include "update/ResultCodes.h"

namespace {

using manifest_format::kHeaderBytes;
using manifest_format::kModelCode;
using manifest_format::kNameBufferBytes;
using manifest_format::kNameFieldOffset;
constexpr auto kMostNames = static_cast<std::int32_t>(manifest_format::kMostNames);

enum class RecordKind { Skipped, Name, Rejected };

RecordKind KindOf(std::uint32_t tag) {
    const std::uint32_t kind = tag & 0xFF;
    const std::uint32_t subKind = (tag >> 8) & 0xFF;
    if (kind == 0x50 && subKind != 0x80) return RecordKind::Skipped;
    switch (kind) {
    case 0x10:
    case 0x70: return RecordKind::Skipped;
    case 0x20:
    case 0x30:
    case 0x40:
    case 0x50:
    case 0x60: return RecordKind::Name;
    default: return (tag & 0xFFFF) == 0x0FFF ? RecordKind::Name : RecordKind::Rejected;
    }
}

std::uint32_t LittleEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

class ManifestReader {
public:
    // The file is open without sharing, so its length cannot change while read.
    ManifestReader(platform::File& file, FileList& list)
        : file_(file), list_(list), length_(file.Length()) {}

    std::int32_t ReadAll() {
        while (file_.Position() < length_) {
            unsigned char header[kHeaderBytes];
            // A header cut short by the end of the file is no record.
            if (file_.Read(header, kHeaderBytes) != kHeaderBytes) return CR_BAD_RECORD;
            const std::uint32_t size = LittleEndian32(header);
            const std::uint32_t tag = LittleEndian32(header + 4);
            if (tag >> 16 != kModelCode) return CR_BAD_MODEL;
            const std::int32_t result = ReadBody(KindOf(tag), size);
            if (result != 0) return result;
        }
        return count_;
    }

private:
    // 0 to go on with the next record, else the reader's result.
    std::int32_t ReadBody(RecordKind kind, std::uint32_t size) {
        switch (kind) {
        case RecordKind::Skipped:
            // A size below the header's own would move the reader backwards.
            if (size < kHeaderBytes) return CR_BAD_RECORD;
            // Past the end is allowed: reading then ends with the names so far.
            file_.MoveBy(size - kHeaderBytes);
            return 0;
        case RecordKind::Name: return ReadName(size);
        case RecordKind::Rejected: break;
        }
        return CR_BAD_RECORD;
    }

    std::int32_t ReadName(std::uint32_t size) {
        // Below 16 the name field has a negative length; above 272 it is
        // longer than the name buffer.
        if (size < kNameFieldOffset || size > kNameFieldOffset + kNameBufferBytes)
            return CR_BAD_RECORD;
        // The list has no slot for more names.
        if (count_ == kMostNames) return CR_BAD_RECORD;
        // A name record cut short by the end of the file is not taken.
        if (length_ - file_.Position() < size - kHeaderBytes) return CR_BAD_RECORD;
        file_.MoveBy(kNameFieldOffset - kHeaderBytes);

        char buffer[kNameBufferBytes] = {};
        const std::uint32_t fieldBytes = size - kNameFieldOffset;
        if (file_.Read(buffer, fieldBytes) != fieldBytes) return CR_BAD_RECORD;
        const auto nameBytes =
            static_cast<std::size_t>(std::find(buffer, buffer + fieldBytes, '\0') - buffer);
        // A full-length field must hold the zero byte that ends its name.
        if (nameBytes == kNameBufferBytes) return CR_BAD_RECORD;

        std::wstring name = platform::WidenAnsi(std::string_view(buffer, nameBytes));
        if (manifest_format::FaultOf<wchar_t>(name) != manifest_format::NameFault::None)
            return CR_BAD_RECORD;
        list_[static_cast<std::size_t>(++count_)] = std::move(name);
        return 0;
    }

    platform::File& file_;
    FileList& list_;
    const std::uint64_t length_;
    std::int32_t count_ = 0;
};

}  // namespace

std::int32_t ReadUpdateManifest(const std::wstring& path, FileList* list) {
    if (!list) return CR_NO_LIST;
    platform::File file;
    if (!file.OpenForReading(path)) return CR_INF_NOT_FOUND;
    try {
        return ManifestReader(file, *list).ReadAll();
    } catch (const platform::FileError&) {
        // A read or a move the file layer refuses ends the manifest.
        return CR_BAD_RECORD;
    }
}
