#pragma once
// Reads the numbered resources of a Windows program file (PE format) with
// plain file reading, so that the tests look at what the resource compiler
// and the linker really put into the program.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Resources known by a numbered type and a number, in the first language
// stored. Throws std::runtime_error for a file that is not a PE image.
std::map<std::pair<std::uint16_t, std::uint16_t>, Bytes> ReadNumberedResources(
    const std::string& path);

// Little-endian fields of resource data; throw std::out_of_range past the end.
class ByteReader {
public:
    explicit ByteReader(const Bytes& bytes, std::size_t offset = 0)
        : bytes_(bytes), offset_(offset) {}

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    // UTF-16 text up to its end zero.
    std::u16string Text();
    void AlignTo4();
    void Skip(std::size_t count);
    std::size_t Offset() const { return offset_; }

private:
    const Bytes& bytes_;
    std::size_t offset_;
};
