// Initialisation files, written once for every system: a write replaces or
// adds one key line and keeps every other line (sections, keys, comments) as
// it was, and replaces the file whole (ProfileFile.h). Names match ignoring
// letter case; spaces around names and values do not count, as with the
// Windows profile functions.
#include "platform/Profile.h"

#include <cwctype>
#include <vector>

#include "platform/ProfileFile.h"
#include "platform/Utf8.h"

namespace platform {

namespace {

// Text of the file as wide text; a byte that is not UTF-8 stands for itself.
std::wstring Widen(const std::string& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const std::optional<char32_t> c = utf8::Decode(text, i);
        if (!c) i = start + 1;
        const char32_t code = c ? *c : static_cast<unsigned char>(text[start]);
        if (sizeof(wchar_t) == 2 && code > 0xFFFF) {
            out += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
    }
    return out;
}

std::wstring Trimmed(const std::wstring& text) {
    const std::size_t first = text.find_first_not_of(L" \t\r");
    if (first == std::wstring::npos) return {};
    return text.substr(first, text.find_last_not_of(L" \t\r") - first + 1);
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// The file's lines without their ends, and the end the file uses.
struct Lines {
    std::vector<std::string> lines;
    std::string end = profile_file::kLineEnd;
};

profile_file::Read ReadLines(const std::wstring& path, Lines& out) {
    std::string text;
    const profile_file::Read read = profile_file::ReadWhole(path, text);
    if (read != profile_file::Read::Done) return read;
    if (text.find("\r\n") != std::string::npos)
        out.end = "\r\n";
    else if (text.find('\n') != std::string::npos)
        out.end = "\n";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        std::string line = text.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.lines.push_back(line);
        start = stop + 1;
    }
    return read;
}

// The name of a [section] line; none for other lines.
std::optional<std::wstring> SectionName(const std::string& line) {
    const std::wstring text = Trimmed(Widen(line));
    if (text.size() < 2 || text.front() != L'[') return std::nullopt;
    const std::size_t close = text.find(L']');
    if (close == std::wstring::npos) return std::nullopt;
    return Trimmed(text.substr(1, close - 1));
}

// The key of a key=value line; none for other lines.
std::optional<std::wstring> KeyName(const std::string& line, std::wstring* value = nullptr) {
    const std::wstring text = Widen(line);
    const std::size_t equals = text.find(L'=');
    const std::wstring key = Trimmed(text.substr(0, equals));
    if (equals == std::wstring::npos || key.empty() || key[0] == L';') return std::nullopt;
    if (value) *value = Trimmed(text.substr(equals + 1));
    return key;
}

// The range of section's lines after its header, or none.
struct Section {
    std::size_t header;
    std::size_t end;  // the next section's header, or the end of the file
};

std::optional<Section> FindSection(const Lines& file, const std::wstring& section) {
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const auto name = SectionName(file.lines[i]);
        if (!name || !SameName(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < file.lines.size() && !SectionName(file.lines[end])) ++end;
        return Section{i, end};
    }
    return std::nullopt;
}

// A value in double quotes is read without them.
std::wstring Unquoted(const std::wstring& value) {
    if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"')
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::optional<std::wstring> ReadProfileString(const std::wstring& path, const std::wstring& section,
                                              const std::wstring& key) {
    Lines file;
    if (ReadLines(path, file) != profile_file::Read::Done) return std::nullopt;
    const std::optional<Section> found = FindSection(file, section);
    if (!found) return std::nullopt;
    for (std::size_t i = found->header + 1; i < found->end; ++i) {
        std::wstring value;
        const auto name = KeyName(file.lines[i], &value);
        if (name && SameName(*name, key)) return Unquoted(value);
    }
    return std::nullopt;
}

bool WriteProfileString(const std::wstring& path, const std::wstring& section,
                        const std::wstring& key, const std::wstring& value) {
    if (path.empty()) return false;
    Lines file;
    // A file that is there but cannot be read is left alone, not replaced.
    if (ReadLines(path, file) == profile_file::Read::Unusable) return false;
    const std::string line = utf8::FromWide(key) + "=" + utf8::FromWide(value);
    const std::optional<Section> found = FindSection(file, section);
    if (!found) {
        if (!file.lines.empty() && !file.lines.back().empty()) file.lines.emplace_back();
        file.lines.push_back("[" + utf8::FromWide(section) + "]");
        file.lines.push_back(line);
    } else {
        std::size_t insertAt = found->header + 1;
        bool replaced = false;
        for (std::size_t i = found->header + 1; i < found->end && !replaced; ++i) {
            const auto name = KeyName(file.lines[i]);
            if (name && SameName(*name, key)) {
                file.lines[i] = line;
                replaced = true;
            } else if (!Trimmed(Widen(file.lines[i])).empty()) {
                insertAt = i + 1;
            }
        }
        if (!replaced) file.lines.insert(file.lines.begin() + static_cast<long>(insertAt), line);
    }
    std::string text;
    for (const std::string& each : file.lines) text += each + file.end;
    return profile_file::ReplaceWhole(path, text);
}

}  // namespace platform
