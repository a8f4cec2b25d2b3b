// Initialisation files on Linux, read and changed in place: a write replaces
// or adds one key line and keeps every other line (sections, keys, comments)
// as it was. Names match ignoring letter case; spaces around names and
// values do not count, as with the Windows profile functions. Only a regular
// file is read or written: a folder, a FIFO or a device at the path, or a
// read error, reads as no file and makes a write fail, never blocking.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <vector>

#include "platform/Profile.h"
#include "platform/Utf8.h"
#include "platform/posix/PosixApi.h"

namespace platform {

namespace {

// Text of the file as wide text; a byte that is not UTF-8 stands for itself.
std::wstring Widen(const std::string& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const std::optional<char32_t> c = utf8::Decode(text, i);
        if (!c) i = start + 1;
        out += static_cast<wchar_t>(c ? *c : static_cast<unsigned char>(text[start]));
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
    std::string end = "\n";
};

bool ReadAll(int fd, std::string& text) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

enum class FileRead { Read, Missing, Unusable };

FileRead ReadLines(const std::string& path, Lines& out) {
    const int fd = posix::OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return errno == ENOENT ? FileRead::Missing : FileRead::Unusable;
    std::string text;
    const bool read = ReadAll(fd, text);
    ::close(fd);
    if (!read) return FileRead::Unusable;
    if (text.find("\r\n") != std::string::npos) out.end = "\r\n";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        std::string line = text.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.lines.push_back(line);
        start = stop + 1;
    }
    return FileRead::Read;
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
    if (ReadLines(posix::LocalPath(path), file) != FileRead::Read) return std::nullopt;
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
    const std::string local = posix::LocalPath(path);
    Lines file;
    // A file that is there but cannot be read is left alone, not replaced.
    if (ReadLines(local, file) == FileRead::Unusable) return false;
    const std::string line = posix::LocalPath(key) + "=" + posix::LocalPath(value);
    const std::optional<Section> found = FindSection(file, section);
    if (!found) {
        if (!file.lines.empty() && !file.lines.back().empty()) file.lines.emplace_back();
        file.lines.push_back("[" + posix::LocalPath(section) + "]");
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
    const int fd = posix::OpenRegularFile(local, O_WRONLY | O_CREAT);
    if (fd < 0) return false;
    const bool written = ::ftruncate(fd, 0) == 0 && WriteAll(fd, text);
    return ::close(fd) == 0 && written;
}

std::wstring ProfileFolder(const std::wstring& programFolder, const std::wstring& programName) {
    if (::access(posix::LocalPath(programFolder).c_str(), W_OK) == 0) return programFolder;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (configHome && configHome[0] == '/')
        base = configHome;
    else if (home && home[0])
        base = std::string(home) + "/.config";
    else
        return programFolder;
    const std::string folder = base + "/" + posix::LocalPath(programName);
    ::mkdir(base.c_str(), 0700);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return programFolder;
    return posix::WidePath(folder + "/");
}

}  // namespace platform
