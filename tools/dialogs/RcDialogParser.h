#pragma once
// Reads the DIALOGEX blocks of a resource script and writes them as C++ data
// (DialogTemplate.h) for the Qt windows. Ids stay as the script names them,
// so the written source includes the script's id header; the dialog manager's
// own names (IDOK, IDCANCEL, IDC_STATIC) become their numbers.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/qt/DialogTemplate.h"

namespace framework::qt {

struct ParsedControl {
    ControlKind kind = ControlKind::Static;
    std::string id;
    std::u32string text;
    std::string imageId;  // empty unless the text is a resource id
    UnitRect units;
    std::uint32_t style = 0;
};

// An ICON statement: the id and the file name without its extension.
struct ParsedIcon {
    std::string id;
    std::u32string name;
};

struct ParsedScript {
    std::vector<struct ParsedDialog> dialogs;
    std::vector<ParsedIcon> icons;
};

struct ParsedDialog {
    std::string id;
    std::u32string caption;
    UnitRect units;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int fontPoints = 8;
    std::vector<ParsedControl> controls;
};

struct RcSyntaxError : std::runtime_error {
    RcSyntaxError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

// The script's dialogs and icons in their order; throws RcSyntaxError on a
// statement, style or argument it does not know.
ParsedScript ParseScript(const std::string& script);

// A C++ source that defines FindDialogTemplate and IconName over them.
std::string DialogTableSource(const ParsedScript& script, const std::string& idHeader);

}  // namespace framework::qt
