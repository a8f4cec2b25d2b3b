// The desktop's program for a document type on Linux, as the system's opener
// (xdg-open) finds it: an application entry in $XDG_DATA_HOME/applications
// and the type's default in $XDG_CONFIG_HOME/mimeapps.list, in folders of the
// test's own that the process's environment names until destruction; no
// browser is tried in its place. Set before the test starts a second thread.
#include <fstream>
#include <list>

#include "platform/Utf8.h"
#include "support/ScopedVariable.h"
#include "support/TestFiles.h"
#include "support/WindowDriver.h"

namespace fs = std::filesystem;

namespace ui_driver {

struct DocumentHandler::Impl {
    testing_support::TempFolder folder;
    std::list<testing_support::ScopedVariable> variables;
};

namespace {

// The tests open PDF documents only.
std::string TypeOf(const std::wstring& extension) {
    return extension == L".pdf" ? "application/pdf" : "";
}

}  // namespace

DocumentHandler::DocumentHandler(const std::wstring& extension, const std::wstring& progId,
                                 const std::wstring& program)
    : extension_(extension), progId_(progId), impl_(std::make_unique<Impl>()) {
    const std::string type = TypeOf(extension);
    const std::string entry = platform::utf8::FromWide(progId) + ".desktop";
    const fs::path data = impl_->folder.Path() / "data";
    const fs::path config = impl_->folder.Path() / "config";
    fs::create_directories(data / "applications");
    fs::create_directories(config);
    // Only the test's folders: no program of the system's takes the type.
    for (const auto& [variable, value] : {std::pair{"XDG_DATA_HOME", data.string()},
                                          {"XDG_DATA_DIRS", data.string()},
                                          {"XDG_CONFIG_HOME", config.string()},
                                          {"XDG_CONFIG_DIRS", config.string()},
                                          {"BROWSER", std::string("false")}})
        impl_->variables.emplace_back(variable, value);
    if (program.empty()) return;
    // xdg-open takes the Exec line's first word, split at spaces, for the
    // program: wherever the build lies, the entry names it through a link to
    // its folder in the test's folder, whose path holds no space.
    const fs::path path = platform::utf8::FromWide(program);
    const fs::path folder = impl_->folder.Path() / "program";
    fs::create_directory_symlink(path.parent_path(), folder);
    const fs::path handler = folder / path.filename();
    std::ofstream application(data / "applications" / entry);
    application << "[Desktop Entry]\nType=Application\nName=" << platform::utf8::FromWide(progId)
                << "\nExec=" << handler.string() << " %f\nMimeType=" << type << ";\n";
    std::ofstream defaults(config / "mimeapps.list");
    defaults << "[Default Applications]\n" << type << "=" << entry << "\n";
    registered_ = !type.empty() && application.flush() && defaults.flush();
}

DocumentHandler::~DocumentHandler() = default;

}  // namespace ui_driver
