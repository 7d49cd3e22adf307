// Profile (INI) files as the system reads and writes them: sections and keys without regard to
// case, narrow files (UTF-8 or a code page) and UTF-16LE files with BOM, writes that keep the rest
// of the file and replace it atomically. The Win32 calls behave as documented, including their
// buffer rules (truncation, double-zero-terminated lists, return values).
//
// File names: a Linux path (UTF-8 in the narrow calls, UTF-16 in the wide ones); '\\' counts as a
// separator. A bare file name ("win.ini", no separator) means the file in the machine's Windows
// folder, <root>/Windows = parentPath(knownFolder(KnownFolder::System)); a null name is "win.ini"
// there. Existing files are found without regard to case.
//
// Reading: "[section]" headers and "key=value" lines; names and values trimmed of blanks; a value in
// matching double or single quotes loses them (GetPrivateProfileString and Int only; the section
// reader returns the line as written); lines whose first non-blank is ';' are comments. The first
// occurrence of a key wins. GetPrivateProfileInt reads a decimal number with an optional sign
// (leading digits; no digits give 0; a missing or empty value gives the default).
//
// Writing: one process or thread at a time per file (a file lock), every other line kept, the
// file replaced atomically. Names with a line break, a section with ']' and a key with '=' or
// beginning with '[' or ';' are refused (ERROR_INVALID_PARAMETER), since they would plant other
// entries; so is a value with a line break.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName);
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName);
DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName);
// A null key deletes the section; a null value deletes the key.
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR keysAndValues, LPCWSTR fileName);

// Narrow forms: names and values in the "ANSI" code page.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

#define GetPrivateProfileString GetPrivateProfileStringW
#define GetPrivateProfileInt GetPrivateProfileIntW
#define GetPrivateProfileSection GetPrivateProfileSectionW
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesW
#define WritePrivateProfileString WritePrivateProfileStringW

namespace plat {

enum class ProfileEncoding { Narrow, Utf16Le };

// An INI document in memory, for code that reads a whole file once. Order of sections, keys and
// comment lines, and each line's ending, are kept on save. set() turns line breaks in names and
// values into blanks. save() takes no lock: files that several processes write go through the
// Win32 write calls.
class ProfileFile {
public:
    // Parses bytes (a BOM selects UTF-16LE or UTF-8; without one, narrow text in codePage).
    static ProfileFile parse(std::string_view bytes, UINT codePage = 65001);
    // Missing or unreadable files give nullopt.
    static std::optional<ProfileFile> load(const std::string& path, UINT codePage = 65001);
    bool save(const std::string& path) const;
    std::string serialize() const;

    std::optional<std::u16string> get(std::u16string_view section, std::u16string_view key) const;
    void set(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    bool removeKey(std::u16string_view section, std::u16string_view key);
    bool removeSection(std::u16string_view section);
    std::vector<std::u16string> sectionNames() const;
    // key=value pairs of a section, in file order (values as written, quotes kept).
    std::vector<std::pair<std::u16string, std::u16string>> section(std::u16string_view name) const;
    // The entry lines of a section as the section reader returns them: "key=value", or the
    // trimmed line when it has no '='.
    std::vector<std::u16string> sectionLines(std::u16string_view name) const;
    // Replaces every entry of a section (created when missing) with the given lines.
    void replaceSection(std::u16string_view name, const std::vector<std::u16string>& lines);
    bool hasSection(std::u16string_view name) const;
    std::vector<std::u16string> keyNames(std::u16string_view section) const;
    // Every key of every section in file order, once: the section's name, the key and the value as
    // get() gives it. For a reader that looks up many sections of a large file: get() and
    // section() each search the whole document.
    void forEachValue(
        const std::function<void(std::u16string_view section, std::u16string_view key, std::u16string_view value)>&
            visit) const;

    ProfileEncoding encoding() const { return m_encoding; }
    void setEncoding(ProfileEncoding e) { m_encoding = e; }

private:
    // Each line keeps its own ending; new lines take the file's first one.
    enum class Eol : unsigned char { Default, None, Lf, CrLf };
    struct Line {
        std::u16string raw;     // written back verbatim until the entry changes
        std::u16string key;     // trimmed
        std::u16string value;   // trimmed, quotes kept
        bool isKey = false;
        bool hasEquals = false;
        Eol eol = Eol::Default;
    };
    struct Section {
        std::u16string name;      // trimmed, from between the brackets
        Line header;              // the header line as written
        bool hasHeader = false;   // false only for the lines before the first header
        std::vector<Line> lines;
    };
    Line* findKey(std::u16string_view section, std::u16string_view key);
    const Line* findKey(std::u16string_view section, std::u16string_view key) const;
    Section* findSection(std::u16string_view name);
    Section& appendSection(std::u16string_view name);

    std::vector<Section> m_sections;   // m_sections[0]: the lines before the first header
    ProfileEncoding m_encoding = ProfileEncoding::Narrow;
    UINT m_codePage = 65001;
    bool m_utf8Bom = false;
    std::u16string m_eol = u"\r\n";
};

}   // namespace plat
