/*
 * Walks a PE image held in memory from its headers down to the resource data and copies the
 * numbered resources into a map. ByteReader decodes the fields, and the helpers turn memory
 * addresses into file offsets and list one directory level at a time. The section table has to be
 * read before the tree, because the tree and the data of its resources are given by memory
 * address. Multi-byte reads all go through U8, whose checked access throws past the end of the
 * buffer.
 */
#include "PeResources.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::uint8_t ByteReader::U8() { return bytes_.at(offset_++); }

std::uint16_t ByteReader::U16() {
    // The low byte has a statement of its own because C++ leaves the order of the operands of |
    // open. The bytes 50 45 give 0x4550.
    const std::uint16_t low = U8();
    return static_cast<std::uint16_t>(low | (U8() << 8));
}

std::uint32_t ByteReader::U32() {
    const std::uint32_t low = U16();
    return low | (static_cast<std::uint32_t>(U16()) << 16);
}

std::u16string ByteReader::Text() {
    std::u16string text;
    // The end zero is consumed as well, so the next read starts behind it.
    for (char16_t c = U16(); c != 0; c = U16()) {
        text.push_back(c);
    }
    return text;
}

// Counts from the start of the buffer, not of the current field: 13 becomes 16, and 16 stays.
void ByteReader::AlignTo4() { offset_ = (offset_ + 3) & ~std::size_t{3}; }

// Nothing is checked here; a skip past the end shows only at the next read.
void ByteReader::Skip(std::size_t count) { offset_ += count; }

namespace {

constexpr std::uint32_t kSubdirectoryFlag = 0x80000000;
constexpr std::uint32_t kNamedEntryFlag = 0x80000000;
constexpr std::size_t kResourceTableIndex = 2;

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t fileOffset;
};

// With a section at address 0x3000 and file offset 0x1200, the address 0x3010 gives 0x1210.
std::size_t FileOffsetOf(const std::vector<Section>& sections, std::uint32_t rva) {
    for (const Section& section : sections) {
        if (rva >= section.virtualAddress && rva < section.virtualAddress + section.virtualSize)
            return section.fileOffset + (rva - section.virtualAddress);
    }
    throw std::runtime_error("address outside every section");
}

// The entries of one level of the resource tree: numbered id -> offset of
// its subtree or data entry, relative to the start of the tree.
std::vector<std::pair<std::uint32_t, std::uint32_t>> ReadDirectory(const Bytes& file,
                                                                   std::size_t tree,
                                                                   std::uint32_t offset) {
    // The counts of named and numbered entries stand 12 bytes into the directory, and the entries
    // follow them directly.
    ByteReader reader(file, tree + offset + 12);
    const std::size_t entries = reader.U16() + std::size_t{reader.U16()};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> result;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint32_t id = reader.U32();
        const std::uint32_t target = reader.U32();
        // Both fields are read before this test, so that a named entry is stepped over whole.
        if ((id & kNamedEntryFlag) == 0) result.emplace_back(id, target);
    }
    return result;
}

}  // namespace

std::map<std::pair<std::uint16_t, std::uint16_t>, Bytes> ReadNumberedResources(
    const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    ByteReader dos(file, 0x3C);
    const std::size_t peHeader = dos.U32();
    ByteReader header(file, peHeader);
    if (header.U32() != 0x00004550) throw std::runtime_error(path + " is not a PE image");
    header.Skip(2);
    const std::uint16_t sectionCount = header.U16();
    header.Skip(12);
    const std::uint16_t optionalHeaderSize = header.U16();
    header.Skip(2);
    const std::size_t optionalHeader = header.Offset();
    const bool pe32Plus = ByteReader(file, optionalHeader).U16() == 0x20B;
    const std::size_t dataDirectories = optionalHeader + (pe32Plus ? 112 : 96);
    const std::uint32_t resourceRva =
        ByteReader(file, dataDirectories + 8 * kResourceTableIndex).U32();

    std::vector<Section> sections;
    // The stored size of the optional header leads to the section table, whichever of the two
    // header forms the file has.
    ByteReader sectionTable(file, optionalHeader + optionalHeaderSize);
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        sectionTable.Skip(8);
        const std::uint32_t virtualSize = sectionTable.U32();
        const std::uint32_t virtualAddress = sectionTable.U32();
        sectionTable.Skip(4);
        const std::uint32_t fileOffset = sectionTable.U32();
        sectionTable.Skip(16);
        sections.push_back({virtualAddress, virtualSize, fileOffset});
    }

    std::map<std::pair<std::uint16_t, std::uint16_t>, Bytes> resources;
    // A program without resources gives an empty map, not an error.
    if (resourceRva == 0) return resources;
    const std::size_t tree = FileOffsetOf(sections, resourceRva);
    // The levels are type, number and language. The top bit of a target only marks a subdirectory
    // and is cleared to get the offset.
    for (const auto& [type, types] : ReadDirectory(file, tree, 0)) {
        for (const auto& [id, languages] : ReadDirectory(file, tree, types & ~kSubdirectoryFlag)) {
            const auto entries = ReadDirectory(file, tree, languages & ~kSubdirectoryFlag);
            if (entries.empty()) continue;
            // The data entry is found relative to the tree, but the address inside it is a memory
            // address and needs the section table.
            ByteReader dataEntry(file, tree + entries.front().second);
            const std::size_t data = FileOffsetOf(sections, dataEntry.U32());
            const std::uint32_t size = dataEntry.U32();
            if (data + size > file.size())
                throw std::runtime_error("resource data past the end of " + path);
            resources[{static_cast<std::uint16_t>(type), static_cast<std::uint16_t>(id)}] =
                Bytes(file.begin() + static_cast<std::ptrdiff_t>(data),
                      file.begin() + static_cast<std::ptrdiff_t>(data + size));
        }
    }
    return resources;
}
