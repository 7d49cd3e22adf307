// Profile (INI) files: the in-memory document and the Win32 calls on top of it.
#include "platform/base/Profile.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string trimBlanks(std::u16string_view s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return std::u16string(s.substr(b, e - b));
}

std::u16string_view unquoted(std::u16string_view v)
{
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == u'"' || v.front() == u'\''))
        return v.substr(1, v.size() - 2);
    return v;
}

std::u16string unquote(const std::u16string& v) { return std::u16string(unquoted(v)); }

std::u16string withoutLineBreaks(std::u16string_view s)
{
    std::u16string out(s);
    std::replace_if(
        out.begin(), out.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
    return out;
}

std::u16string decodeUtf16Le(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size() / 2 + 1);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (bytes.size() % 2) out += u'\uFFFD';
    return out;
}

std::string encodeUtf16Le(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
    }
    return out;
}

}   // namespace

// --- the document ---

ProfileFile ProfileFile::parse(std::string_view bytes, UINT codePage)
{
    ProfileFile doc;
    doc.m_codePage = codePage;
    std::u16string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        doc.m_encoding = ProfileEncoding::Utf16Le;
        text = decodeUtf16Le(bytes.substr(2));
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        doc.m_utf8Bom = true;
        doc.m_codePage = CP_UTF8;
        text = toUtf16(bytes.substr(3));
    } else {
        text = decode(codePage, bytes);
    }

    doc.m_sections.emplace_back();
    size_t firstBreak = text.find(u'\n');
    if (firstBreak != std::u16string::npos && (firstBreak == 0 || text[firstBreak - 1] != u'\r'))
        doc.m_eol.assign(1, u'\n');

    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(u'\n', pos);
        Eol eol = Eol::Lf;
        size_t next = end + 1;
        if (end == std::u16string::npos) {
            end = text.size();
            next = end;
            eol = Eol::None;
        }
        std::u16string_view raw(text.data() + pos, end - pos);
        if (eol == Eol::Lf && !raw.empty() && raw.back() == u'\r') {
            raw.remove_suffix(1);
            eol = Eol::CrLf;
        }
        pos = next;

        std::u16string t = trimBlanks(raw);
        if (!t.empty() && t.front() == u'[') {
            Section s;
            size_t close = t.find(u']');
            s.name = trimBlanks(std::u16string_view(t).substr(
                1, close == std::u16string::npos ? std::u16string::npos : close - 1));
            s.header.raw = std::u16string(raw);
            s.header.eol = eol;
            s.hasHeader = true;
            doc.m_sections.push_back(std::move(s));
            continue;
        }
        Line line;
        line.raw = std::u16string(raw);
        line.eol = eol;
        // Lines before the first header belong to no section and are only kept.
        if (!t.empty() && t.front() != u';' && doc.m_sections.back().hasHeader) {
            line.isKey = true;
            size_t eq = raw.find(u'=');
            if (eq == std::u16string_view::npos) {
                line.key = t;
            } else {
                line.hasEquals = true;
                line.key = trimBlanks(raw.substr(0, eq));
                line.value = trimBlanks(raw.substr(eq + 1));
            }
        }
        doc.m_sections.back().lines.push_back(std::move(line));
    }
    return doc;
}

std::optional<ProfileFile> ProfileFile::load(const std::string& path, UINT codePage)
{
    auto existing = resolveNoCase(path);
    if (!existing) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    auto bytes = readFile(*existing);
    if (!bytes) return std::nullopt;
    return parse(*bytes, codePage);
}

bool ProfileFile::save(const std::string& path) const
{
    return writeFileAtomic(resolveForOpen(path), serialize());
}

std::string ProfileFile::serialize() const
{
    std::vector<const Line*> all;
    for (const auto& s : m_sections) {
        if (s.hasHeader) all.push_back(&s.header);
        for (const auto& l : s.lines) all.push_back(&l);
    }
    std::u16string text;
    for (size_t i = 0; i < all.size(); ++i) {
        text += all[i]->raw;
        switch (all[i]->eol) {
        case Eol::Lf: text += u'\n'; break;
        case Eol::CrLf: text += u"\r\n"; break;
        case Eol::Default: text += m_eol; break;
        case Eol::None:
            if (i + 1 < all.size())   // no longer the last line
                text += m_eol;
            break;
        }
    }

    if (m_encoding == ProfileEncoding::Utf16Le) return "\xFF\xFE" + encodeUtf16Le(text);
    if (m_utf8Bom) return "\xEF\xBB\xBF" + toUtf8(text);
    return encode(m_codePage, text);
}

ProfileFile::Section* ProfileFile::findSection(std::u16string_view name)
{
    for (auto& s : m_sections)
        if (s.hasHeader && equalsNoCase(s.name, name)) return &s;
    return nullptr;
}

const ProfileFile::Line* ProfileFile::findKey(std::u16string_view section, std::u16string_view key) const
{
    return const_cast<ProfileFile*>(this)->findKey(section, key);
}

ProfileFile::Line* ProfileFile::findKey(std::u16string_view section, std::u16string_view key)
{
    // A section that occurs twice is read as one, the first occurrence of a key winning.
    for (auto& s : m_sections) {
        if (!s.hasHeader || !equalsNoCase(s.name, section)) continue;
        for (auto& l : s.lines)
            if (l.isKey && equalsNoCase(l.key, key)) return &l;
    }
    return nullptr;
}

ProfileFile::Section& ProfileFile::appendSection(std::u16string_view name)
{
    if (m_sections.empty()) m_sections.emplace_back();
    // A blank line between the old last entry and the new header keeps the file readable.
    const Section& last = m_sections.back();
    bool hasContent = last.hasHeader || !last.lines.empty();
    bool endsBlank = !last.lines.empty() && trimBlanks(last.lines.back().raw).empty();
    if (hasContent && !endsBlank) {
        Line blank;
        m_sections.back().lines.push_back(blank);
    }
    Section s;
    s.name = trimBlanks(withoutLineBreaks(name));
    s.header.raw = u"[" + s.name + u"]";
    s.hasHeader = true;
    m_sections.push_back(std::move(s));
    return m_sections.back();
}

std::optional<std::u16string> ProfileFile::get(std::u16string_view section, std::u16string_view key) const
{
    const Line* l = findKey(section, key);
    if (!l) return std::nullopt;
    return unquote(l->value);
}

void ProfileFile::set(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    std::u16string v = trimBlanks(withoutLineBreaks(value));
    if (Line* l = findKey(section, key)) {
        l->value = v;
        l->hasEquals = true;
        l->raw = l->key + u"=" + v;
        return;
    }
    Line line;
    line.isKey = true;
    line.hasEquals = true;
    line.key = trimBlanks(withoutLineBreaks(key));
    line.value = v;
    line.raw = line.key + u"=" + v;

    Section* s = findSection(section);
    if (!s) s = &appendSection(section);
    // After the last entry, so that comments and blank lines before the next header stay there.
    auto lastKey = std::find_if(s->lines.rbegin(), s->lines.rend(), [](const Line& l) { return l.isKey; });
    auto at = lastKey == s->lines.rend() ? s->lines.begin() : lastKey.base();
    s->lines.insert(at, std::move(line));
}

bool ProfileFile::removeKey(std::u16string_view section, std::u16string_view key)
{
    bool removed = false;
    for (auto& s : m_sections) {
        if (!s.hasHeader || !equalsNoCase(s.name, section)) continue;
        auto end = std::remove_if(s.lines.begin(), s.lines.end(),
                                  [&](const Line& l) { return l.isKey && equalsNoCase(l.key, key); });
        removed = removed || end != s.lines.end();
        s.lines.erase(end, s.lines.end());
    }
    return removed;
}

bool ProfileFile::removeSection(std::u16string_view name)
{
    auto end = std::remove_if(m_sections.begin(), m_sections.end(),
                              [&](const Section& s) { return s.hasHeader && equalsNoCase(s.name, name); });
    bool removed = end != m_sections.end();
    m_sections.erase(end, m_sections.end());
    return removed;
}

std::vector<std::u16string> ProfileFile::sectionNames() const
{
    std::vector<std::u16string> names;
    for (const auto& s : m_sections) {
        if (!s.hasHeader) continue;
        bool seen =
            std::any_of(names.begin(), names.end(), [&](const auto& n) { return equalsNoCase(n, s.name); });
        if (!seen) names.push_back(s.name);
    }
    return names;
}

std::vector<std::pair<std::u16string, std::u16string>> ProfileFile::section(std::u16string_view name) const
{
    std::vector<std::pair<std::u16string, std::u16string>> out;
    for (const auto& s : m_sections)
        if (s.hasHeader && equalsNoCase(s.name, name))
            for (const auto& l : s.lines)
                if (l.isKey) out.emplace_back(l.key, l.value);
    return out;
}

void ProfileFile::forEachValue(
    const std::function<void(std::u16string_view, std::u16string_view, std::u16string_view)>& visit) const
{
    for (const auto& s : m_sections) {
        if (!s.hasHeader) continue;
        for (const auto& l : s.lines)
            if (l.isKey) visit(s.name, l.key, unquoted(l.value));
    }
}

std::vector<std::u16string> ProfileFile::sectionLines(std::u16string_view name) const
{
    std::vector<std::u16string> out;
    for (const auto& s : m_sections)
        if (s.hasHeader && equalsNoCase(s.name, name))
            for (const auto& l : s.lines)
                if (l.isKey) out.push_back(l.hasEquals ? l.key + u"=" + l.value : l.key);
    return out;
}

std::vector<std::u16string> ProfileFile::keyNames(std::u16string_view section) const
{
    std::vector<std::u16string> out;
    for (const auto& entry : this->section(section)) {
        const std::u16string& key = entry.first;
        bool seen = std::any_of(out.begin(), out.end(), [&](const auto& k) { return equalsNoCase(k, key); });
        if (!seen) out.push_back(key);
    }
    return out;
}

void ProfileFile::replaceSection(std::u16string_view name, const std::vector<std::u16string>& lines)
{
    Section* s = findSection(name);
    if (!s) {
        s = &appendSection(name);
    } else {
        // Later duplicates go: the section now holds exactly the given entries.
        Section* firstSection = s;
        auto end = std::remove_if(m_sections.begin(), m_sections.end(), [&](const Section& x) {
            return &x != firstSection && x.hasHeader && equalsNoCase(x.name, name);
        });
        size_t index = static_cast<size_t>(firstSection - m_sections.data());
        m_sections.erase(end, m_sections.end());
        s = &m_sections[index];
    }
    // Blank lines at the end of the old section still separate it from the next header.
    size_t trailingBlanks = 0;
    while (trailingBlanks < s->lines.size() &&
           trimBlanks(s->lines[s->lines.size() - 1 - trailingBlanks].raw).empty())
        ++trailingBlanks;
    std::vector<Line> kept(s->lines.end() - static_cast<std::ptrdiff_t>(trailingBlanks), s->lines.end());
    s->lines.clear();
    for (const auto& text : lines) {
        std::u16string raw = withoutLineBreaks(text);
        std::u16string t = trimBlanks(raw);
        if (t.empty()) continue;
        Line l;
        l.raw = raw;
        if (t.front() != u';') {
            l.isKey = true;
            size_t eq = raw.find(u'=');
            if (eq == std::u16string::npos) {
                l.key = t;
            } else {
                l.hasEquals = true;
                l.key = trimBlanks(std::u16string_view(raw).substr(0, eq));
                l.value = trimBlanks(std::u16string_view(raw).substr(eq + 1));
            }
        }
        s->lines.push_back(std::move(l));
    }
    s->lines.insert(s->lines.end(), kept.begin(), kept.end());
}

bool ProfileFile::hasSection(std::u16string_view name) const
{
    return const_cast<ProfileFile*>(this)->findSection(name) != nullptr;
}

}   // namespace plat

// --- the Win32 calls ---

namespace {

using plat::ProfileFile;

// Where a profile file name points to.
std::string profilePath(const std::u16string& name)
{
    std::string path = plat::toUtf8(name.empty() ? u"win.ini" : name);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.find('/') == std::string::npos)
        path = plat::joinPath(plat::parentPath(plat::knownFolder(plat::KnownFolder::System)), path);
    return plat::resolveForOpen(path);
}

std::string profilePath(LPCWSTR name) { return profilePath(name ? std::u16string(name) : std::u16string()); }

std::optional<ProfileFile> loadProfile(const std::string& path)
{
    auto existing = plat::resolveNoCase(path);
    if (!existing || !plat::fileExists(*existing)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    return ProfileFile::load(*existing, CP_ACP);
}

// An exclusive lock on the file itself for one read-modify-write. The file is replaced by rename,
// so the lock holder checks after locking that its descriptor still is the file under the name.
class ProfileLock {
public:
    ~ProfileLock()
    {
        if (m_fd >= 0) close(m_fd);
    }
    // False with the last error set when the file cannot be locked; create: make an empty file
    // when there is none (a write), else a missing file is not an error and takes no lock.
    bool acquire(const std::string& path, bool create)
    {
        constexpr int kMaxAttempts = 5000;
        const std::uint64_t deadline = plat::clock().nowMs() + 10000;
        for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
            int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0), 0644);
            if (fd < 0) {
                if (errno == ENOENT && !create) return true;
                SetLastError(plat::win32ErrorFromErrno(errno));
                return false;
            }
            struct stat st {};
            if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                close(fd);
                SetLastError(ERROR_ACCESS_DENIED);
                return false;
            }
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
                struct stat now {};
                if (stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
                    m_fd = fd;
                    return true;
                }
                close(fd);   // replaced while we waited: lock the new file
                continue;
            }
            int err = errno;
            close(fd);
            if (err != EWOULDBLOCK && err != EINTR) {
                SetLastError(plat::win32ErrorFromErrno(err));
                return false;
            }
            if (plat::clock().nowMs() >= deadline) break;
            // A short real back-off: the holder only rewrites one small file. The attempt count
            // bounds the wait even under a clock that tests hold still.
            poll(nullptr, 0, 1);
        }
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }

private:
    int m_fd = -1;
};

bool validSectionName(const std::u16string& s) { return s.find_first_of(u"\r\n]") == std::u16string::npos; }

bool validKeyName(const std::u16string& k)
{
    if (k.find_first_of(u"\r\n=") != std::u16string::npos) return false;
    std::u16string t = k;
    t.erase(0, t.find_first_not_of(u" \t"));
    return t.empty() || (t.front() != u'[' && t.front() != u';');
}

bool validValue(const std::u16string& v) { return v.find_first_of(u"\r\n") == std::u16string::npos; }

// Read-modify-write of one file under its lock. change returns false when it changed nothing.
template <typename Change> BOOL updateProfile(const std::string& path, bool createIfMissing, Change change)
{
    ProfileLock lock;
    if (!lock.acquire(path, createIfMissing)) return FALSE;
    std::optional<ProfileFile> doc;
    if (plat::fileExists(path)) {
        auto bytes = plat::readFile(path);
        if (!bytes) return FALSE;
        doc = ProfileFile::parse(*bytes, CP_ACP);
    } else if (!createIfMissing) {
        return TRUE;   // nothing to delete
    } else {
        doc = ProfileFile::parse("", CP_ACP);
    }
    if (!change(*doc)) return TRUE;
    if (!plat::writeFileAtomic(path, doc->serialize())) return FALSE;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// A single string: truncated to size-1 characters; returns the characters copied.
template <typename Char> DWORD copyString(const std::basic_string<Char>& text, Char* buffer, DWORD size)
{
    if (!buffer || size == 0) return 0;
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    return static_cast<DWORD>(n);
}

// Zero-separated strings with a second zero at the end. When they do not fit, the last one is cut
// and followed by two zeros, and the result is size-2.
template <typename Char>
DWORD copyList(const std::vector<std::basic_string<Char>>& items, Char* buffer, DWORD size)
{
    if (!buffer || size == 0) return 0;
    std::basic_string<Char> all;
    for (const auto& s : items) {
        all += s;
        all += Char(0);
    }
    if (all.size() + 1 <= size) {
        std::copy(all.begin(), all.end(), buffer);
        buffer[all.size()] = 0;
        if (all.empty() && size > 1) buffer[1] = 0;
        return static_cast<DWORD>(all.size());
    }
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    std::copy(all.begin(), all.begin() + (size - 2), buffer);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

std::u16string defaultText(LPCWSTR def)
{
    std::u16string d = def ? std::u16string(def) : std::u16string();
    // Trailing blanks of a default are dropped.
    while (!d.empty() && (d.back() == u' ' || d.back() == u'\t')) d.pop_back();
    return d;
}

// What GetPrivateProfileString answers: a list (null section or key) or one string.
struct ProfileAnswer {
    bool isList = false;
    std::vector<std::u16string> items;
    std::u16string text;
};

ProfileAnswer queryProfile(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPCWSTR fileName)
{
    ProfileAnswer a;
    auto doc = loadProfile(profilePath(fileName));
    if (!section) {
        a.isList = true;
        if (doc) a.items = doc->sectionNames();
        return a;
    }
    if (!key) {
        a.isList = true;
        if (doc) a.items = doc->keyNames(section);
        return a;
    }
    std::optional<std::u16string> value;
    if (doc) {
        value = doc->get(section, key);
        SetLastError(value ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    }
    a.text = value ? *value : defaultText(def);
    return a;
}

UINT parseProfileInt(const std::u16string& v)
{
    size_t i = 0;
    while (i < v.size() && (v[i] == u' ' || v[i] == u'\t')) ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) negative = v[i++] == u'-';
    UINT n = 0;   // wraps as the 32-bit result does
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) n = n * 10u + static_cast<UINT>(v[i] - u'0');
    return negative ? 0u - n : n;
}

std::u16string wide(LPCSTR s) { return plat::decode(CP_ACP, s); }
// File names of the narrow calls are UTF-8, as every path here.
std::u16string widePath(LPCSTR s) { return plat::toUtf16(s); }

}   // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName)
{
    if (!buffer || size == 0) return 0;
    ProfileAnswer a = queryProfile(section, key, defaultValue, fileName);
    return a.isList ? copyList(a.items, buffer, size) : copyString(a.text, buffer, size);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName)
{
    if (!section || !key) return static_cast<UINT>(defaultValue);
    auto doc = loadProfile(profilePath(fileName));
    auto value = doc ? doc->get(section, key) : std::nullopt;
    if (!value || value->empty()) return static_cast<UINT>(defaultValue);
    return parseProfileInt(*value);
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName)
{
    if (!buffer || size == 0) return 0;
    auto doc = section ? loadProfile(profilePath(fileName)) : std::nullopt;
    std::vector<std::u16string> lines;
    if (doc) lines = doc->sectionLines(section);
    return copyList(lines, buffer, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName)
{
    if (!buffer || size == 0) return 0;
    auto doc = loadProfile(profilePath(fileName));
    std::vector<std::u16string> names;
    if (doc) names = doc->sectionNames();
    return copyList(names, buffer, size);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName)
{
    if (!section) {
        if (!key && !value) return TRUE;   // "flush the cache": there is none
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string s = section;
    std::optional<std::u16string> k = key ? std::optional<std::u16string>(key) : std::nullopt;
    std::optional<std::u16string> v = value ? std::optional<std::u16string>(value) : std::nullopt;
    if (!validSectionName(s) || (k && !validKeyName(*k)) || (v && !validValue(*v))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool deleting = !k || !v;
    return updateProfile(profilePath(fileName), !deleting, [&](ProfileFile& doc) {
        if (!k) return doc.removeSection(s);
        if (!v) return doc.removeKey(s, *k);
        // An entry already written exactly so is left alone (no rewrite of the file).
        for (const auto& [name, stored] : doc.section(s))
            if (plat::equalsNoCase(name, *k) && stored == plat::trimBlanks(*v))
                return false;
            else if (plat::equalsNoCase(name, *k))
                break;
        doc.set(s, *k, *v);
        return true;
    });
}

BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR keysAndValues, LPCWSTR fileName)
{
    if (!section) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string s = section;
    if (!validSectionName(s)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!keysAndValues)
        return updateProfile(profilePath(fileName), false,
                             [&](ProfileFile& doc) { return doc.removeSection(s); });
    std::vector<std::u16string> lines;
    for (const char16_t* p = keysAndValues; *p; p += lines.back().size() + 1) {
        lines.emplace_back(p);
        if (!validValue(lines.back())) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    return updateProfile(profilePath(fileName), true, [&](ProfileFile& doc) {
        doc.replaceSection(s, lines);
        return true;
    });
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName)
{
    if (!buffer || size == 0) return 0;
    std::u16string s = section ? wide(section) : u"";
    std::u16string k = key ? wide(key) : u"";
    std::u16string d = defaultValue ? wide(defaultValue) : u"";
    std::u16string f = fileName ? widePath(fileName) : u"";
    ProfileAnswer a = queryProfile(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr,
                                   defaultValue ? d.c_str() : nullptr, fileName ? f.c_str() : nullptr);
    // The buffer rules apply to the narrow bytes.
    if (!a.isList) return copyString(plat::encode(CP_ACP, a.text), buffer, size);
    std::vector<std::string> items;
    for (const auto& i : a.items) items.push_back(plat::encode(CP_ACP, i));
    return copyList(items, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    if (!section || !key) return static_cast<UINT>(defaultValue);
    std::u16string f = fileName ? widePath(fileName) : u"";
    return GetPrivateProfileIntW(wide(section).c_str(), wide(key).c_str(), defaultValue,
                                 fileName ? f.c_str() : nullptr);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    std::u16string s = section ? wide(section) : u"";
    std::u16string k = key ? wide(key) : u"";
    std::u16string v = value ? wide(value) : u"";
    std::u16string f = fileName ? widePath(fileName) : u"";
    return WritePrivateProfileStringW(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr,
                                      value ? v.c_str() : nullptr, fileName ? f.c_str() : nullptr);
}
