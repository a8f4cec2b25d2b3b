// The desktop's program for a document type on Linux, as the desktop's
// launcher (xdg-open, which Qt starts for documents outside a desktop
// session) finds it: an application entry in $XDG_DATA_HOME/applications and
// the type's default in $XDG_CONFIG_HOME/mimeapps.list, in folders of the
// test's own that the process's environment names until destruction. Set
// before the test starts a second thread.
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "platform/Utf8.h"
#include "support/TestFiles.h"
#include "support/WindowDriver.h"

namespace fs = std::filesystem;

namespace ui_driver {

struct DocumentHandler::Impl {
    testing_support::TempFolder folder;
    std::map<std::string, std::optional<std::string>> saved;  // the variables as they were

    void Set(const std::string& variable, const fs::path& value) {
        const char* before = std::getenv(variable.c_str());
        saved.emplace(variable, before ? std::optional<std::string>(before) : std::nullopt);
        ::setenv(variable.c_str(), value.c_str(), 1);
    }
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
    std::ofstream application(data / "applications" / entry);
    application << "[Desktop Entry]\nType=Application\nName=" << platform::utf8::FromWide(progId)
                << "\nExec=" << platform::utf8::FromWide(program) << " %f\nMimeType=" << type
                << ";\n";
    std::ofstream defaults(config / "mimeapps.list");
    defaults << "[Default Applications]\n" << type << "=" << entry << "\n";
    // Only the test's folders: no program of the system's takes the type.
    impl_->Set("XDG_DATA_HOME", data);
    impl_->Set("XDG_DATA_DIRS", data);
    impl_->Set("XDG_CONFIG_HOME", config);
    impl_->Set("XDG_CONFIG_DIRS", config);
    registered_ = !type.empty() && application.flush() && defaults.flush();
}

DocumentHandler::~DocumentHandler() {
    for (const auto& [variable, value] : impl_->saved) {
        if (value)
            ::setenv(variable.c_str(), value->c_str(), 1);
        else
            ::unsetenv(variable.c_str());
    }
}

}  // namespace ui_driver
