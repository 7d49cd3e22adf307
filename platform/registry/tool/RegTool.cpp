// reg: looks at and changes the registry of the machine root, and moves keys in and out of .reg
// files. A person sets up logical devices with it; tests use it as a second process.
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Command-line front end to the registry functions in plat. main() takes the first argument as the
// command, parseOptions() sorts the others into an Options, and one cmd function does the work and
// returns the exit code. Failures go through fail(), which prints to stderr and yields 1.
// encodeData() turns typed text into stored bytes and dataText() turns stored bytes back into
// text, so their formats have to stay in step.
const char kUsage[] =
    "usage:\n"
    "  reg query KEY [/v NAME | /ve] [/s]\n"
    "  reg add KEY [/v NAME | /ve] [/t TYPE] [/s SEPARATOR] [/d DATA] [/f]\n"
    "  reg delete KEY [/v NAME | /ve | /va]\n"
    "  reg import FILE\n"
    "  reg export KEY FILE [/y]\n"
    "KEY is ROOT\\path, ROOT one of HKLM, HKCU, HKCR, HKU (or their long names).\n"
    "TYPE is REG_SZ (default), REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_QWORD, REG_BINARY, REG_NONE.\n"
    "Every command takes /reg:32 or /reg:64 to choose the registry view. delete removes at once, without\n"
    "asking. A FILE whose name looks like an option (/x) is written with its folder (./x).\n";

// Returns the exit code 1, so that a caller can report and leave in one statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "reg: ERROR: %s\n", message.c_str());
    return 1;
}

// The limits are taken from the plat constants, so the text follows them when they change; >> 20
// turns bytes into MiB. A code without its own text is shown as its number.
std::string errorText(LSTATUS st)
{
    switch (st) {
    case ERROR_FILE_NOT_FOUND: return "the key or value was not found";
    case ERROR_ACCESS_DENIED: return "access is denied";
    case ERROR_BAD_PATHNAME: return "the key name is not valid";
    case ERROR_INVALID_PARAMETER:
        return "a name or value is not valid (a part longer than 255 characters or holding a line break, a "
               "key deeper than " +
            std::to_string(plat::kMaxKeyDepth) + " levels, or a value larger than " +
            std::to_string(plat::kMaxValueBytes >> 20) + " MiB)";
    case ERROR_REGISTRY_CORRUPT: return "the hive file is damaged";
    case ERROR_REGISTRY_IO_FAILED: return "the hive file cannot be read or written";
    case ERROR_REGISTRY_QUOTA_LIMIT:
        return "the hive would grow larger than " + std::to_string(plat::kMaxHiveBytes >> 20) + " MiB";
    default: return "error " + std::to_string(st);
    }
}

struct Options {
    // Arguments that are not switches, in the order given: KEY or FILE, or KEY and then FILE for
    // export.
    std::vector<std::string> positional;
    // Unset and "" differ: unset means no value was asked for, "" means the key's default value.
    std::optional<std::string> valueName;   // /v NAME; "" for /ve
    bool allValues = false;                 // /va
    bool recurse = false;                   // /s (query)
    std::optional<std::string> type;
    std::optional<std::string> data;
    // Two characters, a backslash and a zero, not a NUL. dataText() joins strings with the same
    // pair, so a list shown as a\0b can be given back to /d.
    std::string separator = "\\0";
    bool force = false;       // add: overwrite; delete: accepted, it asks nothing anyway
    bool overwrite = false;   // /y
    plat::RegView view = plat::RegView::Default;
};

// Known switches, and arguments shaped like one ('/' or '-', then letters, digits and ':'), count as
// switches, so that a path such as /tmp/x.reg stays a file name and a mistyped option is named.
bool looksLikeSwitch(const std::string& a)
{
    // A lone "/" or "-" is too short to be a switch and stays an ordinary argument.
    if (a.size() < 2 || (a[0] != '/' && a[0] != '-')) return false;
    // The long form of other tools (--name, --name-more) too.
    const bool longForm = a.size() > 2 && a[0] == '-' && a[1] == '-';
    // One character outside the set makes it a path: /tmp/x.reg fails at its second slash, while
    // /foo passes and is reported as an unknown option.
    for (size_t i = longForm ? 2 : 1; i < a.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(a[i])) && a[i] != ':' && a[i] != '?' &&
            !(longForm && a[i] == '-'))
            return false;
    return true;
}

bool isSwitch(const std::string& a)
{
    // Every name here needs a branch in parseOptions(); one without it ends there as an unknown
    // option.
    static const char* const kSwitches[] = {"v", "ve", "va", "t", "d", "s", "f", "y", "reg:32", "reg:64"};
    if (a.size() < 2 || (a[0] != '/' && a[0] != '-')) return false;
    // The first character is dropped and case ignored, so /V, -v and /v are the same switch.
    std::string sw = plat::toLower(a.substr(1));
    for (const char* k : kSwitches)
        if (sw == k) return true;
    return false;
}

// Each option at most once, one of /v, /ve and /va, one view: the tool never picks one of two.
struct GivenOption {
    // Options of one group exclude each other; a switch outside the named groups is a group of its
    // own.
    std::string group;
    // Kept as typed, so that the message can quote what the person wrote.
    std::string spelled;
};

// Returns true, with the error set, when the option clashes with an earlier one; otherwise records
// it for the calls to come.
bool refuseConflict(const std::string& sw, const std::string& spelled, std::vector<GivenOption>* given,
                    std::string* error)
{
    std::string group = sw;
    if (sw == "v" || sw == "ve" || sw == "va")
        group = "value";
    else if (sw == "reg:32" || sw == "reg:64")
        group = "view";
    for (const auto& g : *given) {
        if (g.group != group) continue;
        // Same group and same switch is a repeat: /v then -V gives "given twice". Same group but
        // another switch, such as /v then /ve, gives "conflicting options".
        if (plat::toLower(g.spelled.substr(1)) == sw)
            *error = "option " + spelled + " given twice";
        else
            *error = "conflicting options " + g.spelled + " and " + spelled;
        return true;
    }
    given->push_back({group, spelled});
    return false;
}

// Needs the command because /s has two meanings: for add it takes a separator, elsewhere it asks
// for recursion. On false, the error holds the message and the options may be partly filled.
bool parseOptions(const std::string& command, int argc, char** argv, Options* o, std::string* error)
{
    std::vector<GivenOption> given;
    // Starts at 2, since argv[0] is the program and argv[1] the command.
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (!isSwitch(a)) {
            if (looksLikeSwitch(a)) {
                *error = "unknown option " + a;
                return false;
            }
            o->positional.push_back(a);
            continue;
        }
        std::string sw = plat::toLower(a.substr(1));
        if (refuseConflict(sw, a, &given, error)) return false;
        // Takes the following argument as it is, without testing whether it looks like a switch,
        // and moves i past it. That is how data such as -5 or /x can follow /d.
        auto next = [&](std::string* out) {
            if (i + 1 >= argc) {
                *error = "option " + a + " needs a value";
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (sw == "v") {
            if (!next(&v)) return false;
            o->valueName = v;
        } else if (sw == "ve") {
            // The empty name is how the registry calls address a key's default value.
            o->valueName = "";
        } else if (sw == "va") {
            o->allValues = true;
        } else if (sw == "t") {
            if (!next(&v)) return false;
            o->type = v;
        } else if (sw == "d") {
            if (!next(&v)) return false;
            o->data = v;
        } else if (sw == "s" && command == "add") {
            if (!next(&v)) return false;
            o->separator = v;
        } else if (sw == "s") {
            o->recurse = true;
        } else if (sw == "f") {
            o->force = true;
        } else if (sw == "y") {
            o->overwrite = true;
        } else if (sw == "reg:32") {
            o->view = plat::RegView::Bits32;
        } else if (sw == "reg:64") {
            o->view = plat::RegView::Bits64;
        } else {
            *error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// The default view adds no flag, which leaves the choice to the registry. The result is meant to
// be ORed into an access mask.
REGSAM viewFlag(plat::RegView v)
{
    return v == plat::RegView::Bits32 ? KEY_WOW64_32KEY : v == plat::RegView::Bits64 ? KEY_WOW64_64KEY : 0;
}

struct KeyName {
    HKEY root;
    // Relative to the root, and empty when the root itself is named; cmdDelete() relies on that to
    // refuse deleting a root.
    std::u16string path;
    // Root name and path joined, for messages and listings only.
    std::u16string display;
};

// Returns nothing when the text cannot be parsed; the commands report that as an unknown root.
std::optional<KeyName> parseKey(const std::string& text)
{
    auto p = plat::parseRegistryPath(plat::toUtf16(text));
    if (!p) return std::nullopt;
    KeyName k{p->first, p->second, plat::registryRootName(p->first)};
    // The backslash is added only before a real path, so a bare root is shown without a trailing
    // one.
    if (!k.path.empty()) k.display += u"\\" + k.path;
    return k;
}

struct TypeName {
    const char* name;
    DWORD type;
};
// Read in both directions: cmdAdd() finds the number for a /t name, typeName() the name for a
// stored number.
const TypeName kTypes[] = {
    {"REG_NONE", REG_NONE},         {"REG_SZ", REG_SZ},       {"REG_EXPAND_SZ", REG_EXPAND_SZ},
    {"REG_BINARY", REG_BINARY},     {"REG_DWORD", REG_DWORD}, {"REG_DWORD_BIG_ENDIAN", REG_DWORD_BIG_ENDIAN},
    {"REG_MULTI_SZ", REG_MULTI_SZ}, {"REG_QWORD", REG_QWORD},
};

std::string typeName(DWORD t)
{
    for (const auto& e : kTypes)
        if (e.type == t) return e.name;
    // A hive may hold types outside the table; type 42 is shown as REG_UNKNOWN(42).
    return "REG_UNKNOWN(" + std::to_string(t) + ")";
}

// Joins byte pairs with the low byte first: 41 00 becomes 'A'. An odd last byte is dropped, so 5
// bytes give 2 characters.
std::u16string wideOf(const std::vector<BYTE>& d)
{
    std::u16string w(d.size() / 2, u'\0');
    for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<char16_t>(d[2 * i] | (d[2 * i + 1] << 8));
    return w;
}

// Text for the screen, chosen by type. Numbers whose size does not fit their type are not
// interpreted but fall through to the hex form at the end.
std::string dataText(DWORD type, const std::vector<BYTE>& d)
{
    char buf[32];
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::u16string w = wideOf(d);
        // Stored strings may or may not carry a terminator, so the text ends at the first NUL or,
        // without one, at the end of the data.
        size_t z = w.find(u'\0');
        return plat::toUtf8(z == std::u16string::npos ? w : w.substr(0, z));
    }
    if (type == REG_MULTI_SZ) {
        // The end of the list is cut off first: a NUL b NUL NUL becomes a NUL b and is shown as
        // a\0b.
        std::u16string w = wideOf(d);
        while (!w.empty() && w.back() == 0) w.pop_back();
        std::string out;
        size_t start = 0;
        while (start <= w.size()) {
            size_t z = w.find(u'\0', start);
            // The start > 0 test keeps an empty first string visible: for NUL b the output is
            // still empty in the second round, yet the separator is due, giving \0b.
            if (!out.empty() || start > 0) out += "\\0";
            out +=
                plat::toUtf8(w.substr(start, z == std::u16string::npos ? std::u16string::npos : z - start));
            if (z == std::u16string::npos) break;
            start = z + 1;
        }
        return out;
    }
    if (type == REG_DWORD && d.size() == 4) {
        // The low byte is stored first. The top byte is widened before the shift because an int
        // cannot hold a byte of 0x80 or more moved up by 24 bits.
        DWORD v = d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<DWORD>(d[3]) << 24);
        std::snprintf(buf, sizeof buf, "0x%x", v);
        return buf;
    }
    if (type == REG_QWORD && d.size() == 8) {
        unsigned long long v = 0;
        // Goes from the highest byte down, each step pushing the earlier ones up by 8 bits.
        for (int i = 7; i >= 0; --i) v = (v << 8) | d[static_cast<size_t>(i)];
        std::snprintf(buf, sizeof buf, "0x%llx", v);
        return buf;
    }
    // Other types, and numbers of the wrong size, become hex digits without spaces, 0A FF as 0AFF,
    // the form encodeData() reads for binary data.
    std::string out;
    for (BYTE b : d) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        out += buf;
    }
    return out;
}

void printValue(const std::u16string& name, DWORD type, const std::vector<BYTE>& d)
{
    std::string n = name.empty() ? "(Default)" : plat::toUtf8(name);
    std::printf("    %s    %s    %s\n", n.c_str(), typeName(type).c_str(), dataText(type, d).c_str());
}

// Reads every value of an open key, in order.
bool eachValue(HKEY k, const std::function<void(const std::u16string&, DWORD, const std::vector<BYTE>&)>& fn)
{
    // The longest name and the largest data of the key are asked for first, so that one pair of
    // buffers serves every value.
    DWORD count = 0, maxName = 0, maxData = 0;
    if (RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &maxName, &maxData,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    // The reported name length leaves out the terminator, hence the + 1.
    std::u16string name(maxName + 1, u'\0');
    std::vector<BYTE> data(maxData);
    for (DWORD i = 0; i < count; ++i) {
        // The call replaces both sizes with those of the value it read, so they are set back to
        // the full buffers each round.
        DWORD nameSize = maxName + 1, dataSize = maxData, type = 0;
        if (RegEnumValueW(k, i, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize) !=
            ERROR_SUCCESS)
            continue;
        // The callback gets copies cut to the real sizes. It must not delete values from the key,
        // as that would shift the indexes still to come.
        fn(std::u16string(name.data(), nameSize), type,
           std::vector<BYTE>(data.begin(), data.begin() + dataSize));
    }
    return true;
}

// Prints the key and its values. Without recursion the subkeys are only named below; with it each
// one is printed the same way in turn, its handle open until its own subtree is done.
void queryTree(HKEY k, const std::u16string& display, bool recurse)
{
    std::printf("\n%s\n", plat::toUtf8(display).c_str());
    eachValue(k, [](const std::u16string& n, DWORD t, const std::vector<BYTE>& d) { printValue(n, t, d); });
    auto subs = plat::regSubKeys(k);
    if (!recurse) {
        if (!subs.empty()) std::printf("\n");
        for (const auto& s : subs)
            std::printf("%s\\%s\n", plat::toUtf8(display).c_str(), plat::toUtf8(s).c_str());
        return;
    }
    for (const auto& s : subs) {
        HKEY c = nullptr;
        // A subkey that cannot be opened is passed over, so that the rest of the tree is still
        // shown.
        if (RegOpenKeyExW(k, s.c_str(), 0, KEY_READ, &c) != ERROR_SUCCESS) continue;
        queryTree(c, display + u"\\" + s, true);
        RegCloseKey(c);
    }
}

int cmdQuery(const Options& o)
{
    if (o.positional.size() != 1) return fail("query needs one KEY");
    auto key = parseKey(o.positional[0]);
    if (!key) return fail("unknown root in '" + o.positional[0] + "'");
    HKEY k = nullptr;
    LSTATUS st = RegOpenKeyExW(key->root, key->path.c_str(), 0, KEY_READ | viewFlag(o.view), &k);
    if (st != ERROR_SUCCESS) return fail(errorText(st) + ": " + plat::toUtf8(key->display));
    int rc = 0;
    if (o.valueName) {
        std::u16string n = plat::toUtf16(*o.valueName);
        DWORD type = 0, size = 0;
        // The first call, without a buffer, only learns the size; the second fetches the data.
        st = RegQueryValueExW(k, n.c_str(), nullptr, &type, nullptr, &size);
        std::vector<BYTE> d(size);
        if (st == ERROR_SUCCESS) st = RegQueryValueExW(k, n.c_str(), nullptr, &type, d.data(), &size);
        if (st != ERROR_SUCCESS) {
            rc = fail("the value '" + *o.valueName + "' was not found in " + plat::toUtf8(key->display));
        } else {
            std::printf("\n%s\n", plat::toUtf8(key->display).c_str());
            // Cut to the size the second call reports, which is the one that goes with the data.
            d.resize(size);
            printValue(n, type, d);
        }
    } else {
        queryTree(k, key->display, o.recurse);
    }
    // Failures after the open set rc and do not return, so the handle is closed on each path.
    RegCloseKey(k);
    return rc;
}

// Accepts a whole number from 0 to max and leaves out untouched on failure.
bool parseNumber(const std::string& s, unsigned long long max, unsigned long long* out)
{
    // strtoull accepts a sign and would turn -1 into the largest 64-bit number.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but never clears it, so an old error would be taken for a
    // new one.
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 0);
    // Refuses overflow, trailing text such as 12x, and numbers over max: 0x100000000 is too large
    // for 32 bits.
    if (errno || *end || v > max) return false;
    *out = v;
    return true;
}

// The reverse of dataText(). On false, the error is set and the bytes in out must not be used,
// since some may already have been added.
bool encodeData(DWORD type, const std::string& text, const std::string& sep, std::vector<BYTE>* out,
                std::string* error)
{
    // Writes each character with the low byte first, then a two-byte terminator: "A" becomes 41 00
    // 00 00.
    auto putWide = [&](std::u16string_view w) {
        for (char16_t c : w) {
            out->push_back(static_cast<BYTE>(c & 0xFF));
            out->push_back(static_cast<BYTE>(c >> 8));
        }
        out->push_back(0);
        out->push_back(0);
    };
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: putWide(plat::toUtf16(text)); return true;
    case REG_MULTI_SZ: {
        // With an empty separator, find() would match at start each time and the loop below would
        // never move on.
        if (sep.empty()) {
            *error = "the separator may not be empty";
            return false;
        }
        size_t start = 0;
        // Empty text gives a list with no strings, only the closing terminator. With the default
        // separator, a\0b gives a NUL b NUL and then one more NUL, 10 bytes in all.
        while (!text.empty() && start <= text.size()) {
            size_t at = text.find(sep, start);
            putWide(
                plat::toUtf16(text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
            if (at == std::string::npos) break;
            start = at + sep.size();
        }
        // The extra terminator that ends the list, after the one that ends each string.
        out->push_back(0);
        out->push_back(0);
        return true;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
    case REG_QWORD: {
        unsigned long long v = 0;
        bool q = type == REG_QWORD;
        if (!parseNumber(text, q ? ~0ULL : 0xFFFFFFFFULL, &v)) {
            *error = "'" + text + "' is not a " + (q ? "64" : "32") + "-bit number (decimal or 0x hex)";
            return false;
        }
        int n = q ? 8 : 4;
        for (int i = 0; i < n; ++i) {
            // For 0x12345678 the big-endian type stores 12 34 56 78, the others the low byte
            // first: 78 56 34 12.
            int shift = type == REG_DWORD_BIG_ENDIAN ? (3 - i) * 8 : i * 8;
            out->push_back(static_cast<BYTE>(v >> shift));
        }
        return true;
    }
    // REG_BINARY and REG_NONE come here: two hex digits for each byte, and empty text gives no
    // bytes.
    default: {
        if (text.size() % 2) {
            *error = "binary data needs an even number of hex digits";
            return false;
        }
        for (size_t i = 0; i < text.size(); i += 2) {
            char pair[3] = {text[i], text[i + 1], 0};
            char* end = nullptr;
            long b = std::strtol(pair, &end, 16);
            // strtol skips a leading blank or sign, so " 5" would pass without the isxdigit test
            // on the first character. A bad second one, as in 4g, leaves end before the
            // terminator.
            if (*end || !std::isxdigit(static_cast<unsigned char>(pair[0]))) {
                *error = "bad hex digit at position " + std::to_string(i + 1);
                return false;
            }
            out->push_back(static_cast<BYTE>(b));
        }
        return true;
    }
    }
}

int cmdAdd(const Options& o)
{
    if (o.positional.size() != 1) return fail("add needs one KEY");
    auto key = parseKey(o.positional[0]);
    if (!key) return fail("unknown root in '" + o.positional[0] + "'");
    DWORD type = REG_SZ;
    // The type name is checked before the key is opened, so an unknown one changes nothing in the
    // registry.
    if (o.type) {
        bool known = false;
        for (const auto& e : kTypes)
            if (plat::equalsNoCase(*o.type, e.name)) {
                type = e.type;
                known = true;
            }
        if (!known) return fail("unknown type '" + *o.type + "'");
    }
    if (!o.valueName && (o.type || o.data)) return fail("/t and /d need /v NAME or /ve");
    HKEY k = nullptr;
    // Opens the key if it exists and creates it if not; without /v or /ve, that is all add does.
    LSTATUS st = RegCreateKeyExW(key->root, key->path.c_str(), 0, nullptr, 0,
                                 KEY_ALL_ACCESS | viewFlag(o.view), nullptr, &k, nullptr);
    if (st != ERROR_SUCCESS) return fail(errorText(st) + ": " + plat::toUtf8(key->display));
    int rc = 0;
    if (o.valueName) {
        std::u16string n = plat::toUtf16(*o.valueName);
        std::vector<BYTE> d;
        std::string error;
        // A query without buffers only tests whether the value exists. In this chain the value is
        // written only if it may be and its data could be encoded; a missing /d counts as empty
        // text, which suits strings but is refused for numbers.
        if (!o.force && RegQueryValueExW(k, n.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
            rc = fail("the value '" + *o.valueName + "' exists; add /f to overwrite it");
        } else if (!encodeData(type, o.data.value_or(""), o.separator, &d, &error)) {
            rc = fail(error);
        } else if ((st = RegSetValueExW(k, n.c_str(), 0, type, d.data(), static_cast<DWORD>(d.size())))) {
            rc = fail(errorText(st) + ": " + plat::toUtf8(key->display));
        }
    }
    RegCloseKey(k);
    return rc;
}

int cmdDelete(const Options& o)
{
    if (o.positional.size() != 1) return fail("delete needs one KEY");
    auto key = parseKey(o.positional[0]);
    if (!key) return fail("unknown root in '" + o.positional[0] + "'");
    // With no value option the key itself goes, together with everything below it.
    if (!o.valueName && !o.allValues) {
        if (key->path.empty()) return fail("a root key cannot be deleted");
        LSTATUS st = plat::regDeleteTree(key->root, key->path, o.view);
        return st ? fail(errorText(st) + ": " + plat::toUtf8(key->display)) : 0;
    }
    HKEY k = nullptr;
    LSTATUS st = RegOpenKeyExW(key->root, key->path.c_str(), 0, KEY_ALL_ACCESS | viewFlag(o.view), &k);
    if (st != ERROR_SUCCESS) return fail(errorText(st) + ": " + plat::toUtf8(key->display));
    int rc = 0;
    if (o.valueName) {
        std::u16string n = plat::toUtf16(*o.valueName);
        if ((st = RegDeleteValueW(k, n.c_str())))
            rc = fail(errorText(st) + ": value '" + *o.valueName + "' in " + plat::toUtf8(key->display));
    } else {
        // The names are gathered first and deleted afterwards, because deleting during the
        // enumeration would shift the indexes and skip values.
        std::vector<std::u16string> names;
        eachValue(k, [&](const std::u16string& n, DWORD, const std::vector<BYTE>&) { names.push_back(n); });
        // One failure does not stop the rest; rc keeps the 1 once it is set.
        for (const auto& n : names)
            if ((st = RegDeleteValueW(k, n.c_str())))
                rc = fail(errorText(st) + ": value '" + plat::toUtf8(n) + "'");
    }
    RegCloseKey(k);
    return rc;
}

int cmdImport(const Options& o)
{
    if (o.positional.size() != 1) return fail("import needs one FILE");
    // A text larger than any hive is refused before it is read.
    struct stat st {};
    // Only a regular file has a size worth testing beforehand. If stat fails, the read below
    // reports the problem.
    if (::stat(o.positional[0].c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<unsigned long long>(st.st_size) > plat::kMaxHiveBytes)
        return fail(o.positional[0] + ": the file is larger than " +
                    std::to_string(plat::kMaxHiveBytes >> 20) + " MiB");
    auto text = plat::readFile(o.positional[0]);
    if (!text) return fail("cannot read '" + o.positional[0] + "'");
    auto r = plat::importRegistryText(*text, o.view);
    if (r.status != ERROR_SUCCESS) return fail(o.positional[0] + ": " + r.message);
    return 0;
}

int cmdExport(const Options& o)
{
    if (o.positional.size() != 2) return fail("export needs KEY and FILE");
    auto key = parseKey(o.positional[0]);
    if (!key) return fail("unknown root in '" + o.positional[0] + "'");
    const std::string& file = o.positional[1];
    // Tested before the export, so a refusal costs no work and leaves the file alone.
    if (plat::fileExists(file) && !o.overwrite) return fail("'" + file + "' exists; add /y to replace it");
    std::string text;
    // The whole text is built in memory first, so a failed export never touches an existing file.
    auto r = plat::exportRegistryText(key->root, key->path, &text, o.view);
    if (r.status != ERROR_SUCCESS) return fail(r.message);
    if (!plat::writeFileAtomic(file, text, 0644)) return fail("cannot write '" + file + "'");
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    // Commands are matched in lower case; messages quote argv[1] as it was typed.
    std::string command = plat::toLower(std::string(argv[1]));
    // Must come before the switch test, which would report -h as an unknown option. Help that was
    // asked for goes to stdout with exit code 0; usage shown after a mistake goes to stderr with
    // 1.
    if (command == "/?" || command == "-h" || command == "--help" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (looksLikeSwitch(command)) {
        std::fputs(kUsage, stderr);
        return fail("unknown option " + std::string(argv[1]) + " (the command comes first)");
    }
    Options o;
    std::string error;
    // Options are parsed before the command name is checked, so with both wrong the option is the
    // one reported.
    if (!parseOptions(command, argc, argv, &o, &error)) return fail(error);
    int rc = 0;
    if (command == "query")
        rc = cmdQuery(o);
    else if (command == "add")
        rc = cmdAdd(o);
    else if (command == "delete")
        rc = cmdDelete(o);
    else if (command == "import")
        rc = cmdImport(o);
    else if (command == "export")
        rc = cmdExport(o);
    else {
        std::fputs(kUsage, stderr);
        return fail("unknown command '" + std::string(argv[1]) + "'");
    }
    // What was shown (or not found) may come from a damaged hive: the person is told which file.
    for (const auto& d : plat::registryDamage())
        std::fprintf(stderr, "reg: WARNING: %s\n", plat::describeRegistryDamage(d).c_str());
    // The damage warnings leave the exit code as the command set it.
    return rc;
}
