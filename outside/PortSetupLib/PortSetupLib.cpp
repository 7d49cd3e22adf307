// The link hub service's port set-up library, as the suite's stand-in. It answers from the port
// table of the emulated link hub, <CommonAppData>/TALVO/LinkHubService/PortTable.ini: one section
// per driver port (its name) with "Kind" (3: a USB port), "Text" (setting 1: what the service keeps
// for the port, e.g. a USB device identification), "Model" (setting 4: the port's printer model)
// and the port's custom values, "Custom.<name>=" keys whose text tells the type: "dword:<hex>" a
// number, "hex:<pairs of hex digits>" bytes, "sz:<text>" or any other text a string.
//
// Every size counts bytes. A null buffer asks for the size: it is set to the bytes needed and the
// result is 0. A buffer that is too small gives 3 with the size needed. Results: 0 success, 1 bad
// argument, 2 no such port or item, 3 buffer too small, 4 the port is there already, 5 the table
// cannot be written.
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#define HLK_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr DWORD kOk = 0, kBadArgument = 1, kNotFound = 2, kTooSmall = 3, kExists = 4, kWriteFailed = 5;
constexpr char16_t kCustomPrefix[] = u"Custom.";

std::string tableFile()
{
    return plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                          "TALVO/LinkHubService/PortTable.ini");
}

std::optional<plat::ProfileFile> table() { return plat::ProfileFile::load(tableFile()); }

bool hasPort(const plat::ProfileFile& t, std::u16string_view port)
{
    for (const auto& s : t.sectionNames())
        if (plat::equalsNoCase(s, port)) return true;
    return false;
}

std::optional<std::u16string> readItem(const char16_t* port, std::u16string_view key)
{
    auto t = table();
    if (!t) return std::nullopt;
    return t->get(port, key);
}

// A name that the table can keep as a section or a key of its own.
bool storable(const char16_t* name, bool section)
{
    if (!name || !*name) return false;
    for (const char16_t* p = name; *p; ++p)
        if (*p == u'\r' || *p == u'\n' || *p == u'=' || *p == u';' || *p == u'[' || (section && *p == u']'))
            return false;
    return true;
}

// Copies bytes into a caller's buffer by the rules above.
DWORD copyOut(const void* data, DWORD bytes, DWORD* size, void* buffer)
{
    if (!buffer) {
        *size = bytes;
        return kOk;
    }
    if (*size < bytes) {
        *size = bytes;
        return kTooSmall;
    }
    std::memcpy(buffer, data, bytes);
    *size = bytes;
    return kOk;
}

DWORD copyString(const std::u16string& text, DWORD* size, char16_t* buffer)
{
    return copyOut(text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)), size, buffer);
}

// NUL-ended names, the list ended by an empty one.
DWORD copyList(const std::vector<std::u16string>& names, DWORD* size, char16_t* buffer)
{
    std::u16string list;
    for (const auto& n : names) {
        list += n;
        list += u'\0';
    }
    list += u'\0';
    return copyOut(list.data(), static_cast<DWORD>(list.size() * sizeof(char16_t)), size, buffer);
}

bool startsWith(std::u16string_view s, std::u16string_view prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

std::optional<std::u16string> customValue(const char16_t* port, const char16_t* name)
{
    return readItem(port, std::u16string(kCustomPrefix) + name);
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}   // namespace

HLK_API DWORD HLK_EnumPortName(DWORD, DWORD* size, char16_t* buffer)
{
    if (!size) return kBadArgument;
    auto t = table();
    return copyList(t ? t->sectionNames() : std::vector<std::u16string>{}, size, buffer);
}

// Item 0: the port's kind.
HLK_API DWORD HLK_GetPortSetupLibNumber(DWORD, const char16_t* port, DWORD item, DWORD* value)
{
    if (!port || !*port || !value) return kBadArgument;
    std::optional<std::u16string> text;
    if (item != 0 || !(text = readItem(port, u"Kind"))) return kNotFound;
    // Its leading decimal digits; a number past 32 bits is no kind.
    std::uint64_t kind = 0;
    for (char16_t c : *text) {
        if (c < u'0' || c > u'9') break;
        kind = kind * 10 + static_cast<unsigned>(c - u'0');
        if (kind > 0xFFFFFFFFu) return kNotFound;
    }
    *value = static_cast<DWORD>(kind);
    return kOk;
}

// Item 1: the port's text; item 4: its model.
HLK_API DWORD HLK_GetPortSetupLibString(DWORD, const char16_t* port, DWORD item, DWORD* size,
                                        char16_t* buffer)
{
    if (!port || !*port || !size) return kBadArgument;
    std::optional<std::u16string> text;
    if ((item != 1 && item != 4) || !(text = readItem(port, item == 1 ? u"Text" : u"Model")))
        return kNotFound;
    return copyString(*text, size, buffer);
}

// Adds a port to the table with its kind and text; a port of that name is not replaced.
HLK_API DWORD HLK_AddPort(DWORD, const char16_t* port, DWORD kind, const char16_t* text)
{
    if (!storable(port, true) || !text) return kBadArgument;
    for (const char16_t* p = text; *p; ++p)
        if (*p == u'\r' || *p == u'\n') return kBadArgument;
    if (auto t = table(); t && hasPort(*t, port)) return kExists;
    const std::string file = tableFile();
    plat::createDirectories(plat::parentPath(file), 0755);
    const std::u16string f = plat::toUtf16(file);
    const std::u16string k = plat::toUtf16(std::to_string(kind));
    if (!WritePrivateProfileStringW(port, u"Kind", k.c_str(), f.c_str()) ||
        !WritePrivateProfileStringW(port, u"Text", text, f.c_str()))
        return kWriteFailed;
    return kOk;
}

// The names of the port's custom values.
HLK_API DWORD HLK_EnumCustomValue(DWORD, const char16_t* port, DWORD* size, char16_t* buffer)
{
    if (!port || !*port || !size) return kBadArgument;
    auto t = table();
    if (!t || !hasPort(*t, port)) return kNotFound;
    std::vector<std::u16string> names;
    for (const auto& [key, value] : t->section(port))
        if (startsWith(key, kCustomPrefix) && key.size() > std::size(kCustomPrefix) - 1)
            names.push_back(key.substr(std::size(kCustomPrefix) - 1));
    return copyList(names, size, buffer);
}

HLK_API DWORD HLK_GetCustomValueNumber(DWORD, const char16_t* port, const char16_t* name, DWORD* value)
{
    if (!port || !*port || !name || !*name || !value) return kBadArgument;
    auto text = customValue(port, name);
    if (!text || !startsWith(*text, u"dword:") || text->size() == 6 || text->size() > 14) return kNotFound;
    DWORD v = 0;
    for (char16_t c : text->substr(6)) {
        const int d = hexDigit(c);
        if (d < 0) return kNotFound;
        v = (v << 4) | static_cast<DWORD>(d);
    }
    *value = v;
    return kOk;
}

HLK_API DWORD HLK_GetCustomValueString(DWORD, const char16_t* port, const char16_t* name, DWORD* size,
                                       char16_t* buffer)
{
    if (!port || !*port || !name || !*name || !size) return kBadArgument;
    auto text = customValue(port, name);
    if (!text || startsWith(*text, u"dword:") || startsWith(*text, u"hex:")) return kNotFound;
    return copyString(startsWith(*text, u"sz:") ? text->substr(3) : *text, size, buffer);
}

#ifndef PORTSETUPLIB_WITHOUT_BINARY
HLK_API DWORD HLK_GetCustomValueBinary(DWORD, const char16_t* port, const char16_t* name, DWORD* size,
                                       BYTE* buffer)
{
    if (!port || !*port || !name || !*name || !size) return kBadArgument;
    auto text = customValue(port, name);
    if (!text || !startsWith(*text, u"hex:") || text->size() % 2 != 0) return kNotFound;
    std::vector<BYTE> bytes;
    for (size_t i = 4; i < text->size(); i += 2) {
        const int hi = hexDigit((*text)[i]), lo = hexDigit((*text)[i + 1]);
        if (hi < 0 || lo < 0) return kNotFound;
        bytes.push_back(static_cast<BYTE>(hi << 4 | lo));
    }
    return copyOut(bytes.data(), static_cast<DWORD>(bytes.size()), size, buffer);
}
#endif

HLK_API DWORD HLK_DelCustomValue(DWORD, const char16_t* port, const char16_t* name)
{
    if (!storable(port, true) || !storable(name, false)) return kBadArgument;
    if (!customValue(port, name)) return kNotFound;
    const std::u16string f = plat::toUtf16(tableFile());
    const std::u16string key = std::u16string(kCustomPrefix) + name;
    return WritePrivateProfileStringW(port, key.c_str(), nullptr, f.c_str()) ? kOk : kWriteFailed;
}
