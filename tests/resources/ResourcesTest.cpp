// Reads the compiled resources back out of the program files of the build
// and compares them with what the windows, the shell and the version
// display expect: dialog templates 100, 102 and 129, icon 128, the version
// block and the application manifest.
#include "PeResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Utf8.h"
#include "support/TestFiles.h"

namespace {

// Resource types by their Windows numbers, the first half of the keys in the resource map. A group
// icon holds no pixels: it lists images by number, and these are resources of the icon type.
constexpr std::uint16_t kIconType = 3;
constexpr std::uint16_t kDialogType = 5;
constexpr std::uint16_t kGroupIconType = 14;
constexpr std::uint16_t kVersionType = 16;
constexpr std::uint16_t kManifestType = 24;

// Window and control styles, written out here so that a wrong name in the
// resource script cannot hide behind the same wrong name in the test.
constexpr std::uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000,
                        WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_SYSMENU = 0x00080000,
                        WS_VSCROLL = 0x00200000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000;
constexpr std::uint32_t DS_MODALFRAME = 0x80, DS_SETFONT = 0x40, DS_FIXEDSYS = 0x08;
constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000;
constexpr std::uint32_t SS_LEFT = 0x0, SS_RIGHT = 0x2, SS_ICON = 0x3, SS_NOPREFIX = 0x80,
                        SS_CENTERIMAGE = 0x200;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1;
constexpr std::uint32_t CBS_DROPDOWNLIST = 0x3;
constexpr std::uint32_t kShown = WS_CHILD | WS_VISIBLE;
// SS_LEFT is 0 and adds no bit, so this is 0x50020000. It stands in the sum only to name the
// alignment.
constexpr std::uint32_t kText = kShown | SS_LEFT | WS_GROUP;
constexpr std::uint32_t kButton = kShown | BS_PUSHBUTTON | WS_TABSTOP;
constexpr std::uint32_t kDropDownList = kShown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// The template stores this id as 0xFFFFFFFF; ParseDialog casts it to a signed number so that the
// two compare equal.
constexpr std::int32_t IDC_STATIC = -1;

// Widens the text one UTF-16 unit at a time and hands it on for conversion to UTF-8. Used for
// class names, version keys and failure messages; captions and control texts are compared as
// UTF-16.
std::string Narrow(const std::u16string& text) {
    return platform::utf8::FromWide(std::wstring(text.begin(), text.end()));
}

std::string Lower(std::string text) {
    // The parameter is an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold for bytes above 0x7F.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A class or title of a template: a text, or a number written as "#n".
std::u16string TextOrNumber(ByteReader& reader) {
    const std::uint16_t first = reader.U16();
    // The marker 0xFFFF is followed by one number: the words 0xFFFF, 0x0080 become "#128".
    if (first == 0xFFFF) {
        const std::string number = "#" + std::to_string(reader.U16());
        return std::u16string(number.begin(), number.end());
    }
    std::u16string text;
    // Starts with the word already read, so an empty text takes up just its zero.
    for (char16_t c = first; c != 0; c = reader.U16()) {
        text.push_back(c);
    }
    return text;
}

// One control as the tests compare it, without its position and size. The expected lists fill it
// by position and mostly leave out exStyle, so a new field belongs at the end, and in operator==
// as well if it is to be compared.
struct Control {
    std::int32_t id;
    std::string windowClass;  // lower case; the predefined classes by name
    std::u16string text;
    std::uint32_t style;
    std::uint32_t exStyle = 0;

    bool operator==(const Control& other) const {
        return id == other.id && windowClass == other.windowClass && text == other.text &&
               style == other.style && exStyle == other.exStyle;
    }
};

// Lets GoogleTest print a control readably when a comparison fails. The stream is switched back to
// decimal at the end, since std::hex would otherwise stay on for whatever is printed next.
std::ostream& operator<<(std::ostream& out, const Control& c) {
    return out << "{id " << c.id << ", " << c.windowClass << ", \"" << Narrow(c.text)
               << "\", style 0x" << std::hex << c.style << ", ex 0x" << c.exStyle << std::dec
               << "}";
}

// What ParseDialog keeps of a template. The font fields stay zero and empty when the style lacks
// DS_SETFONT, so ExpectShellFont fails for such a dialog.
struct Dialog {
    std::uint32_t style = 0, exStyle = 0;
    std::u16string menu, windowClass, caption, font;
    std::uint16_t pointSize = 0, weight = 0;
    std::uint8_t italic = 0, charset = 0;
    std::vector<Control> controls;
};

// Turns the number of a predefined class into its name, so "#128" becomes "button". Other classes
// come out in lower case, because Windows does not tell class names apart by case. Only for
// classes: as the title of a control, "#128" is the number of an icon.
std::string ClassName(const std::u16string& windowClass) {
    static const std::map<std::u16string, std::string> predefined = {
        {u"#128", "button"}, {u"#129", "edit"}, {u"#130", "static"}, {u"#133", "combobox"}};
    const auto found = predefined.find(windowClass);
    return found != predefined.end() ? found->second : Lower(Narrow(windowClass));
}

// An extended dialog template (the DIALOGEX form).
Dialog ParseDialog(const Bytes& data) {
    // The reader keeps a reference to the data, and its offsets count from the start of the
    // template, which is what the alignment of the controls below relies on.
    ByteReader reader(data);
    // These checks report a wrong header but do not stop the parsing, so more failures may follow
    // from the first one.
    EXPECT_EQ(reader.U16(), 1) << "template version";
    EXPECT_EQ(reader.U16(), 0xFFFF) << "extended template";
    Dialog dialog;
    reader.U32();  // help id
    dialog.exStyle = reader.U32();
    dialog.style = reader.U32();
    const std::uint16_t count = reader.U16();
    reader.Skip(8);  // position and size: the layout is ui.rc's alone
    dialog.menu = TextOrNumber(reader);
    dialog.windowClass = TextOrNumber(reader);
    dialog.caption = reader.Text();
    // The font fields are in the template only if this style bit is set. Reading them without it
    // would take the bytes of the first control for a font.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = reader.U16();
        dialog.weight = reader.U16();
        dialog.italic = reader.U8();
        dialog.charset = reader.U8();
        dialog.font = reader.Text();
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        // The texts before a control have any length, so its start is rounded up to 4 bytes.
        // Without this, the fields of a control after an odd number of 16-bit words would be read
        // two bytes early.
        reader.AlignTo4();
        Control control{};
        reader.U32();  // help id
        control.exStyle = reader.U32();
        control.style = reader.U32();
        reader.Skip(8);  // position and size
        control.id = static_cast<std::int32_t>(reader.U32());
        control.windowClass = ClassName(TextOrNumber(reader));
        control.text = TextOrNumber(reader);
        // The length word is read first and does not count itself: a length of 0 skips nothing
        // more.
        reader.Skip(reader.U16());  // creation data
        dialog.controls.push_back(control);
    }
    return dialog;
}

// The version resource flattened by ParseVersionNode. A node without a value leaves no entry, so
// the tables that only group others show up just as parts of the keys.
struct VersionBlock {
    std::vector<std::uint32_t> fixed;             // the fixed part, as 32-bit fields
    std::map<std::string, std::u16string> texts;  // "StringFileInfo/040904B0/FileVersion" -> text
    std::map<std::string, Bytes> binaries;        // "VarFileInfo/Translation" -> bytes
};

// One node of the version block and its children: length, value length,
// type (1 text, 0 binary), key, value, children, each aligned to 4 bytes. The
// root's value is the fixed part; the keys below it are joined by "/".
void ParseVersionNode(const Bytes& data, std::size_t start, const std::string& path,
                      VersionBlock& block) {
    ByteReader reader(data, start);
    // Only the root starts at 0, since a child comes after the header of its parent. Children are
    // parsed in the same buffer, not in a copy, so that their alignment still counts from the
    // start of the block.
    const bool isRoot = start == 0;
    // The stored length covers the node with its children and so bounds the loop over them below.
    const std::size_t end = start + reader.U16();
    const std::uint16_t valueLength = reader.U16();
    const bool isText = reader.U16() == 1;
    const std::string key = path + Narrow(reader.Text());
    reader.AlignTo4();
    if (isRoot) {
        // The value length of the root is in bytes: 52 bytes give the 13 fields that the
        // VersionBlock test asks for.
        for (std::size_t i = 0; i < valueLength / 4; ++i) {
            block.fixed.push_back(reader.U32());
        }
    } else if (isText && valueLength > 0) {
        // The text is read up to its end zero; the value length only tells whether there is one.
        block.texts[key] = reader.Text();
    } else if (valueLength > 0) {
        // Copying does not move the reader, so the value is skipped separately before the children
        // are looked for.
        const auto from = data.begin() + static_cast<std::ptrdiff_t>(reader.Offset());
        block.binaries[key] = Bytes(from, from + valueLength);
        reader.Skip(valueLength);
    }
    // Aligns before the first child and again after each one, as the padding is not part of a
    // child's length. A child at 92 with length 70 ends at 162, and the next one starts at 164.
    for (reader.AlignTo4(); reader.Offset() < end; reader.AlignTo4()) {
        const std::size_t child = reader.Offset();
        // The root's own key is left out of the path, so keys begin with "StringFileInfo" or
        // "VarFileInfo".
        ParseVersionNode(data, child, isRoot ? "" : key + "/", block);
        // The recursive call works with a reader of its own. This one still stands at the child
        // and steps over it by the length in the child's first word.
        reader.Skip(ByteReader(data, child).U16());
    }
}

// The program files of the build that must carry the resources: this test's
// own executable, and the program itself when it is built.
std::vector<std::string> ProgramFiles() {
    std::vector<std::string> files;
    // The build passes the paths as one string with "|" between them; an empty string gives no
    // files.
    std::stringstream list(UT_RESOURCE_PROGRAMS);
    for (std::string file; std::getline(list, file, '|');) {
        files.push_back(file);
    }
    return files;
}

// Runs the tests below once for each program file. The file is read anew in SetUp for each test,
// and an exception thrown there fails the test before its body runs.
class Resources : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { resources_ = ReadNumberedResources(GetParam()); }

    // Returns a reference into resources_, valid as long as the fixture. A missing resource is
    // reported here and gives empty data, so the caller needs no check of its own unless it reads
    // at a fixed place: ByteReader throws on empty data.
    const Bytes& Resource(std::uint16_t type, std::uint16_t id) {
        const auto found = resources_.find({type, id});
        if (found == resources_.end()) {
            static const Bytes none;
            ADD_FAILURE() << "no resource of type " << type << " with number " << id;
            return none;
        }
        return found->second;
    }

    // Sorted by type and then by number, an order that NoOtherResources relies on.
    std::map<std::pair<std::uint16_t, std::uint16_t>, Bytes> resources_;
};

// The font and the empty menu and class that the three dialogs have in common.
void ExpectShellFont(const Dialog& dialog) {
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.font, u"MS Shell Dlg");
    EXPECT_EQ(dialog.weight, 400);
    EXPECT_EQ(dialog.italic, 0);
    EXPECT_EQ(dialog.charset, 1);
    EXPECT_EQ(dialog.menu, u"");
    EXPECT_EQ(dialog.windowClass, u"");
}

TEST_P(Resources, MainDialog102) {
    const Dialog dialog = ParseDialog(Resource(kDialogType, 102));
    EXPECT_EQ(dialog.style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                DS_SETFONT | DS_FIXEDSYS);
    EXPECT_EQ(dialog.exStyle, WS_EX_APPWINDOW);
    EXPECT_EQ(dialog.caption, u"System Update for Tavrio");
    ExpectShellFont(dialog);
    // The whole list is compared at once, so the order of the controls counts too, and with it the
    // tab order. The OK button is expected without WS_VISIBLE: it is in the dialog but hidden.
    // Fields left out at the end of an entry mean an extended style of 0.
    const std::vector<Control> expected = {
        {1000, "static", u"Language :", kShown | SS_RIGHT | SS_CENTERIMAGE | WS_GROUP},
        {1001, "combobox", u"", kDropDownList},
        {IDC_STATIC, "static", u"1.", kText},
        {1002, "static", u"How to", kText},
        {1008, "button", u"Instructions", kButton},
        {IDC_STATIC, "static", u"2.", kText},
        {1003, "static", u"How to", kText},
        {IDC_STATIC, "static", u"3.", kText},
        {1004, "static", u"How to", kText},
        {1009, "combobox", u"", kDropDownList},
        {IDC_STATIC, "static", u"4.", kText},
        {1005, "static", u"How to", kText},
        {1010, "button", u"Copy", kButton},
        {IDC_STATIC, "static", u"5.", kText},
        {1006, "static", u"How to", kText},
        {IDC_STATIC, "static", u"6.", kText},
        {1007, "static", u"How to", kText},
        {1, "button", u"OK", WS_CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {2, "button", u"Exit", kButton},
    };
    EXPECT_EQ(dialog.controls, expected);
}

TEST_P(Resources, AboutBox100) {
    const Dialog dialog = ParseDialog(Resource(kDialogType, 100));
    EXPECT_EQ(dialog.style,
              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS);
    EXPECT_EQ(dialog.exStyle, 0u);
    EXPECT_EQ(dialog.caption, u"About System Update for Tavrio");
    ExpectShellFont(dialog);
    // Stops the test on a wrong count, because the lines below index the controls directly.
    ASSERT_EQ(dialog.controls.size(), 4u);
    // The title "#128" is a number in the template, not a text: the icon with that number, which
    // has a test of its own below.
    EXPECT_EQ(dialog.controls[0], (Control{IDC_STATIC, "static", u"#128", kShown | SS_ICON}));
    EXPECT_EQ(dialog.controls[1],
              (Control{IDC_STATIC, "static", u"System Update for Tavrio, Version 1.10",
                       kShown | SS_LEFT | SS_NOPREFIX | WS_GROUP}));
    // The second line is ours to choose: only its kind is fixed.
    const Control& second = dialog.controls[2];
    // Only id, class and style are taken from the control. The text is left empty on both sides
    // and merely has to hold something.
    EXPECT_EQ((Control{second.id, second.windowClass, u"", second.style}),
              (Control{IDC_STATIC, "static", u"", kText}));
    EXPECT_FALSE(second.text.empty());
    EXPECT_EQ(dialog.controls[3],
              (Control{1, "button", u"OK", kShown | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP}));
}

TEST_P(Resources, CopyDialog129) {
    const Dialog dialog = ParseDialog(Resource(kDialogType, 129));
    // This is WS_POPUP, WS_CAPTION, DS_MODALFRAME, DS_SETFONT and DS_FIXEDSYS together. Unlike the
    // other two dialogs it has no WS_SYSMENU.
    EXPECT_EQ(dialog.style, 0x80C000C8u);
    EXPECT_EQ(dialog.exStyle, 0u);
    EXPECT_EQ(dialog.caption, u"Dialog");
    ExpectShellFont(dialog);
    const std::vector<Control> expected = {
        {1, "button", u"OK", WS_CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {2, "button", u"\u30AD\u30E3\u30F3\u30BB\u30EB", WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP},
        {1011, "static", u"", kText},
        {1012, "msctls_progress32", u"", kShown | WS_BORDER},
    };
    EXPECT_EQ(dialog.controls, expected);
}

// Goes through the directory of the icon group and follows each entry to its image, so that the
// directory and the stored images are checked against each other as well as against the expected
// list.
TEST_P(Resources, Icon128HoldsThirteenImagesInOrder) {
    ByteReader group(Resource(kGroupIconType, 128));
    EXPECT_EQ(group.U16(), 0);
    EXPECT_EQ(group.U16(), 1) << "an icon, not a cursor";
    const std::uint16_t count = group.U16();
    struct Image {
        unsigned size;
        unsigned bits;
        bool operator==(const Image& other) const {
            return size == other.size && bits == other.bits;
        }
    };
    std::vector<Image> images;
    for (std::uint16_t i = 0; i < count; ++i) {
        const unsigned width = group.U8();
        const unsigned height = group.U8();
        group.Skip(4);  // colour count, reserved, planes
        const unsigned bits = group.U16();
        group.U32();  // bytes
        const std::uint16_t id = group.U16();
        EXPECT_EQ(width, height);
        // The width is a single byte and cannot hold 256, which is written as 0.
        images.push_back({width == 0 ? 256 : width, bits});

        const Bytes& image = Resource(kIconType, id);
        // The size is tested first, so the three signature bytes can be indexed even when the
        // image is missing and empty.
        const bool isPng =
            image.size() > 4 && image[0] == 0x89 && image[1] == 'P' && image[2] == 'N';
        EXPECT_EQ(isPng, width == 0) << "only the 256-pixel image is stored as PNG";
        if (!isPng && !image.empty()) {
            // A bitmap image begins with its info header, where the bit count follows size, width,
            // height and planes: 4 + 4 + 4 + 2 = 14 bytes.
            EXPECT_EQ(ByteReader(image, 14).U16(), bits)
                << "bit count of the bitmap of image " << i;
        }
    }
    const std::vector<Image> expected = {{48, 4},  {32, 4},  {24, 4}, {16, 4},   {48, 8},
                                         {32, 8},  {24, 8},  {16, 8}, {256, 32}, {48, 32},
                                         {32, 32}, {24, 32}, {16, 32}};
    EXPECT_TRUE(images == expected)
        << "the images are not 48/32/24/16 at 4 and 8 bits, then 256/48/32/24/16 at 32";
}

TEST_P(Resources, VersionBlock) {
    VersionBlock block;
    ParseVersionNode(Resource(kVersionType, 1), 0, "", block);
    // Has to stop the test, since the fields are indexed up to 9 below.
    ASSERT_EQ(block.fixed.size(), 13u);
    EXPECT_EQ(block.fixed[0], 0xFEEF04BDu) << "signature";
    // The upper 16 bits are the major number and the lower 16 the minor one; the next field holds
    // the remaining two parts.
    EXPECT_EQ(block.fixed[2], 0x00010001u) << "file version 1.1";
    EXPECT_EQ(block.fixed[3], 0x00000000u) << "file version .0.0";
    EXPECT_EQ(block.fixed[4], 0x00010001u) << "product version 1.1";
    EXPECT_EQ(block.fixed[5], 0x00000000u) << "product version .0.0";
    EXPECT_EQ(block.fixed[8], 0x00040004u) << "Windows NT, 32-bit";
    EXPECT_EQ(block.fixed[9], 1u) << "an application";

    const std::string table = "StringFileInfo/040904B0/";
    const std::map<std::string, std::u16string> expected = {
        {"FileDescription", u"System Update for Tavrio"},
        {"ProductName", u"System Update for Tavrio"},
        {"FileVersion", u"1.1.0.0"},
        {"ProductVersion", u"1.1.0.0"},
        {"InternalName", u"542UpdateTool.exe"},
        {"OriginalFilename", u"542UpdateTool.exe"},
    };
    for (const auto& [key, text] : expected) {
        // Looking up a missing key in the map adds an empty text, so a missing entry fails as a
        // wrong text does.
        EXPECT_EQ(block.texts[table + key], text) << key;
    }
    // The version is expected twice, as a literal above and from the build here. A new version
    // number has to change both, and the fixed fields as well.
    const std::string projectVersion = UT_PROJECT_VERSION;
    EXPECT_EQ(block.texts[table + "FileVersion"],
              std::u16string(projectVersion.begin(), projectVersion.end()))
        << "the version block and the package name carry the same version";
    EXPECT_FALSE(block.texts[table + "CompanyName"].empty());
    EXPECT_FALSE(block.texts[table + "LegalCopyright"].empty());
    // Two little-endian words: 09 04 is 0x0409 and B0 04 is 0x04B0, or 1200. The same pair names
    // the string table, "040904B0".
    EXPECT_EQ(block.binaries["VarFileInfo/Translation"], (Bytes{0x09, 0x04, 0xB0, 0x04}))
        << "0x409, 1200";
}

TEST_P(Resources, ApplicationManifest) {
    const Bytes& data = Resource(kManifestType, 1);
    const std::string manifest(data.begin(), data.end());
    // Equality with the source shows that the manifest got into the program unchanged. The parts
    // looked for below guard the source itself, where a lost setting would still pass this
    // comparison.
    EXPECT_EQ(manifest, testing_support::ReadBytes(UT_MANIFEST_SOURCE));
    for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                             "level=\"asInvoker\" uiAccess=\"false\"",
                             "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/"
                             "WindowsSettings\">true</dpiAware>",
                             "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                             "WindowsSettings\">PerMonitorV2, System</dpiAwareness>",
                             "{e2011457-1546-43c5-a5fe-008deee3d3f0}"}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
    // Takes the pointer size of the test itself, so the program files must be built for the same
    // processor as the test.
    const std::string processor = sizeof(void*) == 4 ? "x86" : "amd64";
    EXPECT_NE(manifest.find("processorArchitecture=\"" + processor + "\""), std::string::npos);
}

TEST_P(Resources, NoOtherResources) {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> numbers;
    for (const auto& [number, data] : resources_) {
        // The images of an icon are left out because their numbers are not fixed by these tests;
        // the icon test reaches them through the group. Resources with a name instead of a number
        // are not in the map and so are not noticed here.
        if (number.first != kIconType) numbers.push_back(number);
    }
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> expected = {
        {kDialogType, 100},    {kDialogType, 102}, {kDialogType, 129},
        {kGroupIconType, 128}, {kVersionType, 1},  {kManifestType, 1}};
    EXPECT_EQ(numbers, expected);
}

INSTANTIATE_TEST_SUITE_P(Program, Resources, testing::ValuesIn(ProgramFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // Without a separator find_last_of gives npos, and adding 1 wraps to
                             // 0, which keeps the whole name.
                             std::string name =
                                 info.param.substr(info.param.find_last_of("/\\") + 1);
                             name = name.substr(0, name.find('.'));
                             // GoogleTest does not accept punctuation other than the underscore in
                             // these names, and they must differ from each other.
                             // "bin/542UpdateTool.exe" becomes "File542UpdateTool"; two programs
                             // that differ only in folder or extension would clash.
                             name.erase(
                                 std::remove_if(name.begin(), name.end(),
                                                [](unsigned char c) { return !std::isalnum(c); }),
                                 name.end());
                             return "File" + name;
                         });

}  // namespace
