/*
 * Translates the dialogs and icons of a resource script into C++ tables, in two steps that share
 * only the ParsedScript. ParseScript goes through the text line by line with a small state machine
 * and gives each line to a LineReader, which splits it into tokens, groups these into arguments
 * and reads them as numbers, ids, strings or styles. Whatever it cannot read inside a dialog ends
 * the parse with an RcSyntaxError. DialogTableSource then prints the result without further
 * checks; ids stay words, which the compiler resolves through the included id header.
 */
#include "tools/dialogs/RcDialogParser.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/Utf8.h"

namespace framework::qt {

namespace {

// The style names a template may use, with their values.
struct StyleName {
    const char* name;
    std::uint32_t value;
};
// StyleValue searches this table by exact name; a style missing here can still be given as a
// number. The entries with value 0 change no bit, but they have to be listed for their names to be
// accepted.
constexpr StyleName kStyleNames[] = {
    {"WS_POPUP", style::Popup},
    {"WS_CHILD", style::Child},
    {"WS_VISIBLE", style::Visible},
    {"WS_DISABLED", style::Disabled},
    {"WS_CAPTION", style::Caption},
    {"WS_BORDER", style::Border},
    {"WS_VSCROLL", style::VScroll},
    {"WS_SYSMENU", style::SysMenu},
    {"WS_GROUP", style::Group},
    {"WS_TABSTOP", style::TabStop},
    {"DS_FIXEDSYS", style::DialogFixedSys},
    {"DS_SETFONT", style::DialogSetFont},
    {"DS_MODALFRAME", style::DialogModalFrame},
    {"SS_LEFT", 0},
    {"SS_CENTER", style::StaticCenter},
    {"SS_RIGHT", style::StaticRight},
    {"SS_ICON", style::StaticIcon},
    {"SS_NOPREFIX", style::StaticNoPrefix},
    {"SS_CENTERIMAGE", style::StaticCenterImage},
    {"BS_PUSHBUTTON", 0},
    {"BS_DEFPUSHBUTTON", style::ButtonDefault},
    {"CBS_SIMPLE", style::ComboSimple},
    {"CBS_DROPDOWNLIST", style::ComboDropDownList},
    {"WS_EX_APPWINDOW", style::ExAppWindow},
};

// Only a Word fills word and only a String fills text; Comma and Pipe leave both empty.
struct Token {
    enum Kind { Word, String, Comma, Pipe } kind;
    std::string word;
    std::u32string text;
};
using Argument = std::vector<Token>;

// Reads the parts of one script line. It holds nothing but the line number, which goes into each
// error, so ParseScript makes a new one per line.
class LineReader {
public:
    explicit LineReader(int line) : line_(line) {}

    // Being noreturn, it may stand as the last statement of a function that returns a value, as in
    // ClassKind.
    [[noreturn]] void Fail(const std::string& what) const { throw RcSyntaxError(line_, what); }

    std::u32string DecodeUtf8(const std::string& bytes) const {
        std::u32string out;
        // Decode advances i past each character, so the loop has no step.
        for (std::size_t i = 0; i < bytes.size();) {
            const std::optional<char32_t> c = platform::utf8::Decode(bytes, i);
            if (!c) Fail("text is not UTF-8");
            out += *c;
        }
        return out;
    }

    // Splits a line into words, strings, commas and pipes. Blanks only separate, and a // ends the
    // line only where a token could begin: inside a string, or in the middle of a word such as
    // a//b, it is ordinary text.
    std::vector<Token> Tokens(const std::string& line) const {
        std::vector<Token> tokens;
        for (std::size_t i = 0; i < line.size();) {
            const char c = line[i];
            // The carriage return counts as a blank because getline leaves it at the end of a line
            // that ends in CR LF.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
                break;
            } else if (c == ',') {
                tokens.push_back({Token::Comma, {}, {}});
                ++i;
            } else if (c == '|') {
                tokens.push_back({Token::Pipe, {}, {}});
                ++i;
            } else if (c == '"') {
                // QuotedText moves i past the closing quote, so commas, pipes and slashes inside
                // the string are not seen as tokens.
                tokens.push_back({Token::String, {}, DecodeUtf8(QuotedText(line, i))});
            } else {
                const std::size_t start = i;
                // The first character is known to be none of the stop characters, so a word has at
                // least one character and i moves on.
                while (i < line.size() &&
                       std::string(" \t\r,|\"").find(line[i]) == std::string::npos)
                    ++i;
                tokens.push_back({Token::Word, line.substr(start, i - start), {}});
            }
        }
        return tokens;
    }

    // The text of the quoted string at i ("" is one quote); i moves past it.
    std::string QuotedText(const std::string& line, std::size_t& i) const {
        std::string bytes;
        // Starts one past the opening quote. A string has to close on its own line, since reaching
        // the end of the line is an error.
        for (++i;; ++i) {
            if (i >= line.size()) Fail("unterminated string");
            if (line[i] == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    bytes += '"';
                    ++i;
                    continue;
                }
                ++i;
                return bytes;
            }
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char escaped = line[++i];
                bytes += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
                continue;
            }
            bytes += line[i];
        }
    }

    // Splits the tokens from index from on at the commas. It begins with one argument, so two
    // commas give three, and a missing one fails wherever it is: "5,,7", a trailing comma or a
    // keyword with nothing after it. Callers can therefore rely on at least one argument, and on
    // each having a token.
    std::vector<Argument> Arguments(const std::vector<Token>& tokens, std::size_t from) const {
        std::vector<Argument> arguments(1);
        for (std::size_t i = from; i < tokens.size(); ++i) {
            if (tokens[i].kind == Token::Comma)
                arguments.emplace_back();
            else
                arguments.back().push_back(tokens[i]);
        }
        for (const Argument& argument : arguments)
            if (argument.empty()) Fail("empty argument");
        return arguments;
    }

    // The returned reference points into argument, so it must not outlive it.
    const std::string& Word(const Argument& argument) const {
        if (argument.size() != 1 || argument[0].kind != Token::Word)
            Fail("expected one name or number");
        return argument[0].word;
    }

    int Number(const Argument& argument) const {
        const std::string& word = Word(argument);
        char* end = nullptr;
        // Base 0 takes the notation from the prefix: 0x10 is 16, and 010 is octal 8. Anything left
        // over, as in 12a or a symbolic name, is refused below.
        const long value = std::strtol(word.c_str(), &end, 0);
        if (*end != '\0') Fail("expected a number: " + word);
        return static_cast<int>(value);
    }

    // Gives the id as it will stand in the generated source. The three standard names become their
    // Windows numbers, so the source does not need them defined; other words pass unchanged and
    // unchecked.
    std::string Id(const Argument& argument) const {
        const std::string& word = Word(argument);
        if (word == "IDOK") return "1";
        if (word == "IDCANCEL") return "2";
        if (word == "IDC_STATIC") return "-1";
        return word;
    }

    // Takes exactly one string; two strings side by side in one argument are refused.
    std::u32string Text(const Argument& argument) const {
        if (argument.size() != 1 || argument[0].kind != Token::String) Fail("expected a string");
        return argument[0].text;
    }

    // Reads four arguments from first on without a range check, so the caller must have run Count
    // with a minimum that covers first + 3.
    UnitRect Rect(const std::vector<Argument>& arguments, std::size_t first) const {
        return {Number(arguments[first]), Number(arguments[first + 1]),
                Number(arguments[first + 2]), Number(arguments[first + 3])};
    }

    // name | name | NOT name ... applied to the statement's default style.
    std::uint32_t Style(const Argument& argument, std::uint32_t style) const {
        // Terms apply from left to right, and NOT holds for the next name only. "NOT WS_TABSTOP |
        // WS_BORDER" clears the first bit, sets the second and leaves the rest of the default as
        // it was.
        bool negate = false;
        bool expectTerm = true;
        for (const Token& token : argument) {
            if (token.kind == Token::Pipe && !expectTerm) {
                expectTerm = true;
                continue;
            }
            if (token.kind != Token::Word || !expectTerm) Fail("malformed style");
            if (token.word == "NOT") {
                // expectTerm stays true here, so a NOT with no name after it is refused, whether a
                // pipe or the end follows.
                negate = true;
                continue;
            }
            const std::uint32_t value = StyleValue(token.word);
            style = negate ? style & ~value : style | value;
            negate = false;
            expectTerm = false;
        }
        // Still expecting a term means that the argument ended in a pipe or in NOT.
        if (expectTerm) Fail("malformed style");
        return style;
    }

    // Looks the word up in the table first and then reads it as a number, so 0x50000000 is a valid
    // style. An unlisted name fails instead of being dropped.
    std::uint32_t StyleValue(const std::string& word) const {
        for (const StyleName& name : kStyleNames)
            if (word == name.name) return name.value;
        char* end = nullptr;
        const unsigned long value = std::strtoul(word.c_str(), &end, 0);
        if (*end != '\0' || word.empty()) Fail("unknown style " + word);
        return static_cast<std::uint32_t>(value);
    }

    void Count(const std::vector<Argument>& arguments, std::size_t least, std::size_t most) const {
        if (arguments.size() < least || arguments.size() > most) Fail("wrong number of arguments");
    }

    // Builds one control from its statement. The text and button statements share the order text,
    // id, rectangle, optional style, and are finished after the branches. COMBOBOX has no text, so
    // its arguments sit one place earlier, and CONTROL puts class and style before the rectangle;
    // both return from their own branch. Each branch runs Count before it indexes into a.
    ParsedControl Control(const std::string& statement, const std::vector<Argument>& a) const {
        constexpr std::uint32_t kChild = style::Child | style::Visible;
        ParsedControl control;
        if (statement == "LTEXT" || statement == "RTEXT" || statement == "CTEXT") {
            Count(a, 6, 8);
            const std::uint32_t align = statement == "LTEXT"   ? 0
                                        : statement == "RTEXT" ? style::StaticRight
                                                               : style::StaticCenter;
            control.kind = ControlKind::Static;
            control.style = kChild | style::Group | align;
        } else if (statement == "PUSHBUTTON" || statement == "DEFPUSHBUTTON") {
            Count(a, 6, 8);
            control.kind = ControlKind::Button;
            control.style =
                kChild | style::TabStop | (statement == "DEFPUSHBUTTON" ? style::ButtonDefault : 0);
        } else if (statement == "COMBOBOX") {
            Count(a, 5, 7);
            control.kind = ControlKind::ComboBox;
            control.id = Id(a[0]);
            control.units = Rect(a, 1);
            control.style = kChild | style::TabStop | style::ComboSimple;
            // CBS_SIMPLE is only the default for a missing style and is taken out before a given
            // one is applied. The combo box types are numbers, not separate flags: in Windows
            // simple is 1 and drop-down 2, and both together would read as 3, the drop-down list.
            if (a.size() > 5) control.style = Style(a[5], control.style & ~style::ComboSimple);
            return control;
        } else if (statement == "CONTROL") {
            Count(a, 8, 9);
            control.kind = ClassKind(Text(a[2]));
            SetTextOrImage(control, a[0]);
            control.id = Id(a[1]);
            // CONTROL starts from child and visible alone, so a tab stop or group has to be
            // written out, even for a button.
            control.style = Style(a[3], kChild);
            control.units = Rect(a, 4);
            return control;
        } else {
            Fail("unknown control statement " + statement);
        }
        control.text = Text(a[0]);
        control.id = Id(a[1]);
        control.units = Rect(a, 2);
        // The given style adds to the statement's default and does not replace it: a PUSHBUTTON
        // stays a tab stop unless the script says NOT WS_TABSTOP.
        if (a.size() > 6) control.style = Style(a[6], control.style);
        return control;
    }

    // The quotes decide: an unquoted word is the id of an image, a quoted string is text. The
    // field not chosen stays empty.
    void SetTextOrImage(ParsedControl& control, const Argument& argument) const {
        if (argument.size() == 1 && argument[0].kind == Token::Word)
            control.imageId = Word(argument);
        else
            control.text = Text(argument);
    }

    // Class names must match in letter case as well; "BUTTON" is refused.
    ControlKind ClassKind(const std::u32string& name) const {
        if (name == U"Static") return ControlKind::Static;
        if (name == U"Button") return ControlKind::Button;
        if (name == U"ComboBox") return ControlKind::ComboBox;
        if (name == U"msctls_progress32") return ControlKind::Progress;
        Fail("unknown control class");
    }

private:
    int line_;
};

std::string CppText(const std::u32string& text) {
    std::string out = "L\"";
    for (const char32_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
        } else {
            char escape[16];
            std::snprintf(escape, sizeof escape, c > 0xFFFF ? "\\U%08X" : "\\u%04X",
                          static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out + "\"";
}

std::string CppRect(const UnitRect& r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.cx) +
           ", " + std::to_string(r.cy) + "}";
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

const char* KindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Static: return "ControlKind::Static";
    case ControlKind::Button: return "ControlKind::Button";
    case ControlKind::ComboBox: return "ControlKind::ComboBox";
    case ControlKind::Progress: return "ControlKind::Progress";
    }
    // Reached only by a value outside the enumeration. A new kind needs a case above, or its name
    // is missing from the generated table.
    return "";
}

}  // namespace

ParsedScript ParseScript(const std::string& text) {
    ParsedScript script;
    std::vector<ParsedDialog>& dialogs = script.dialogs;
    std::istringstream lines(text);
    std::string line;
    // DIALOGEX leads from Outside to Header, BEGIN to Body, and END back to Outside.
    enum { Outside, Header, Body } state = Outside;
    for (int number = 1; std::getline(lines, line); ++number) {
        const LineReader reader(number);
        // Each line is split before the state is looked at, so an unterminated string fails the
        // parse even outside a dialog.
        const std::vector<Token> tokens = reader.Tokens(line);
        // Blank lines, comments and lines that begin with a string, comma or pipe are passed over
        // in every state. Lines are not joined, so a statement has to stand on one line.
        if (tokens.empty() || tokens[0].kind != Token::Word) continue;
        const std::string& first = tokens[0].word;
        if (state == Outside) {
            if (tokens.size() == 3 && tokens[1].kind == Token::Word && tokens[1].word == "ICON") {
                const std::u32string file = reader.Text({tokens[2]});
                // Cuts the extension: "app.ico" becomes "app". Without a dot rfind gives npos, and
                // substr then keeps the whole name.
                script.icons.push_back({first, file.substr(0, file.rfind(U'.'))});
                continue;
            }
            // Outside a dialog other statements are skipped, while inside one an unknown statement
            // is an error.
            if (tokens.size() < 2 || tokens[1].kind != Token::Word || tokens[1].word != "DIALOGEX")
                continue;
            const std::vector<Argument> a = reader.Arguments(tokens, 2);
            reader.Count(a, 4, 5);
            ParsedDialog dialog;
            dialog.id = first;
            dialog.units = reader.Rect(a, 0);
            dialogs.push_back(dialog);
            state = Header;
            continue;
        }
        // The state leaves Outside only after a dialog was added, so back() has one to return. The
        // reference is taken anew for each line, since adding a dialog can move the earlier ones.
        ParsedDialog& dialog = dialogs.back();
        if (state == Header) {
            if (first == "BEGIN") {
                state = Body;
            } else if (first == "STYLE") {
                // at(0) finds an argument because Arguments refuses an empty list. The style
                // starts from 0, with no default bits.
                dialog.style = reader.Style(reader.Arguments(tokens, 1).at(0), 0);
            } else if (first == "EXSTYLE") {
                dialog.exStyle = reader.Style(reader.Arguments(tokens, 1).at(0), 0);
            } else if (first == "CAPTION") {
                dialog.caption = reader.Text(reader.Arguments(tokens, 1).at(0));
            } else if (first == "FONT") {
                dialog.fontPoints = reader.Number(reader.Arguments(tokens, 1).at(0));
            } else {
                reader.Fail("unknown dialog statement " + first);
            }
            continue;
        }
        if (first == "END") {
            state = Outside;
            continue;
        }
        dialog.controls.push_back(reader.Control(first, reader.Arguments(tokens, 1)));
    }
    if (state != Outside) throw RcSyntaxError(0, "a dialog has no END");
    return script;
}

// Prints the control arrays first, since the dialog table points to them, then the dialogs, the
// icons and the two lookup functions. When an id occurs twice, the lookups return the first entry.
std::string DialogTableSource(const ParsedScript& script, const std::string& idHeader) {
    const std::vector<ParsedDialog>& dialogs = script.dialogs;
    std::ostringstream out;
    out << "// Made by the build from the resource script; edit the script instead.\n"
        << "#include \"framework/qt/DialogTemplate.h\"\n"
        << "#include \"" << idHeader << "\"\n\n"
        << "namespace framework::qt {\n\nnamespace {\n\n";
    for (std::size_t d = 0; d < dialogs.size(); ++d) {
        // C++ has no arrays of length zero, so a dialog without controls gets none; the table
        // below gives it nullptr and the count 0.
        if (dialogs[d].controls.empty()) continue;
        out << "const ControlTemplate kControls" << d << "[] = {\n";
        for (const ParsedControl& c : dialogs[d].controls)
            out << "    {" << KindName(c.kind) << ", " << c.id << ", " << CppText(c.text) << ", "
                << (c.imageId.empty() ? "0" : c.imageId) << ", " << CppRect(c.units) << ", "
                << Hex(c.style) << "},\n";
        out << "};\n\n";
    }
    out << "const DialogTemplate kDialogs[] = {\n";
    for (std::size_t d = 0; d < dialogs.size(); ++d) {
        const ParsedDialog& dialog = dialogs[d];
        // The index d builds the same array name as in the loop above, so both loops must number
        // the dialogs alike.
        out << "    {" << dialog.id << ", " << CppText(dialog.caption) << ", "
            << CppRect(dialog.units) << ", " << Hex(dialog.style) << ", "
            << (dialog.controls.empty() ? "nullptr" : "kControls" + std::to_string(d)) << ", "
            << dialog.controls.size() << "},\n";
    }
    out << "};\n\nconst struct {\n    int id;\n    const wchar_t* name;\n} kIcons[] = {\n";
    for (const ParsedIcon& icon : script.icons)
        out << "    {" << icon.id << ", " << CppText(icon.name) << "},\n";
    out << "};\n\n}  // namespace\n\n"
        << "const DialogTemplate* FindDialogTemplate(int id) {\n"
        << "    for (const DialogTemplate& dialog : kDialogs)\n"
        << "        if (dialog.id == id) return &dialog;\n"
        << "    return nullptr;\n}\n\n"
        << "const wchar_t* IconName(int id) {\n"
        << "    for (const auto& icon : kIcons)\n"
        << "        if (icon.id == id) return icon.name;\n"
        << "    return nullptr;\n}\n\n}  // namespace framework::qt\n";
    return out.str();
}

}  // namespace framework::qt
