#include "platform/registry/Registry.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/RegTesting.h"
#include "platform/registry/RegTree.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

using plat::reg::RegNode;
using plat::reg::RegValue;

struct HKEY__ {
    int kind = 0;                        // HiveKind
    std::string user;                    // the user of an HKCU hive
    std::vector<std::u16string> path;    // below the hive root, in the case the keys have
    REGSAM access = 0;
    REGSAM view = 0;                     // KEY_WOW64_32KEY when opened in the 32-bit view
};

namespace plat::reg {
namespace {

enum HiveKind { Machine = 0, Users = 1, CurrentUser = 2 };

constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | KEY_DELETE |
                                KEY_WRITE_DAC | KEY_WRITE_OWNER;
constexpr REGSAM kGenericRead = 0x80000000u;
constexpr REGSAM kGenericWrite = 0x40000000u;
constexpr REGSAM kGenericAll = 0x10000000u;
constexpr REGSAM kMaximumAllowed = 0x02000000u;

void (*g_beforeReplaceHook)() = nullptr;

// ---- identity ----

std::mutex g_identityMutex;
std::optional<RegIdentity> g_identity;
bool g_identityExplicit = false;

RegIdentity processIdentity()
{
    RegIdentity id;
    id.user = userName();
    if (struct passwd* pw = getpwuid(geteuid())) {
        int count = 64;
        std::vector<gid_t> gids(static_cast<size_t>(count));
        if (getgrouplist(pw->pw_name, pw->pw_gid, gids.data(), &count) < 0 && count > 64) {
            gids.resize(static_cast<size_t>(count));
            getgrouplist(pw->pw_name, pw->pw_gid, gids.data(), &count);
        }
        gids.resize(static_cast<size_t>(count > 0 ? count : 0));
        for (gid_t g : gids)
            if (struct group* gr = getgrgid(g))
                id.groups.emplace_back(gr->gr_name);
    }
    // A machine root that belongs to the user is that user's own machine.
    struct stat st {};
    bool ownsMachine = ::stat(machineRoot().c_str(), &st) == 0 && st.st_uid == geteuid();
    id.administrator = isAdministrator() || ownsMachine;
    return id;
}

RegIdentity identity()
{
    std::lock_guard<std::mutex> g(g_identityMutex);
    if (!g_identity)
        g_identity = processIdentity();
    return *g_identity;
}

// ---- hive files ----

struct FileId {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0;
    bool operator==(const FileId&) const = default;
};

FileId fileIdOf(const struct stat& st)
{
    FileId id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    id.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return id;
}

std::vector<std::u16string> splitPath(std::u16string_view p)
{
    std::vector<std::u16string> out;
    size_t start = 0;
    while (start <= p.size()) {
        size_t bs = p.find(u'\\', start);
        std::u16string_view part = p.substr(start, bs == std::u16string_view::npos ? std::u16string_view::npos : bs - start);
        if (!part.empty())
            out.emplace_back(part);
        if (bs == std::u16string_view::npos)
            break;
        start = bs + 1;
    }
    return out;
}

class Hive {
public:
    Hive(std::string folder, const std::string& file, std::u16string rootName, mode_t mode)
        : m_folder(std::move(folder)), m_file(file), m_rootName(std::move(rootName)), m_mode(mode)
    {
        m_path = joinPath(m_folder, file);
        m_lockPath = joinPath(m_folder, "." + file + ".lock");
    }

    const std::string& path() const { return m_path; }
    const std::u16string& rootName() const { return m_rootName; }

    // fn(root) -> status, with the hive as it is on disk now.
    template <typename Fn>
    LSTATUS read(Fn&& fn)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        if (LSTATUS st = refresh())
            return st;
        return fn(m_root);
    }

    // fn(root, changed) -> status. Runs under the hive's file lock; a change is saved when fn
    // succeeds, and thrown away (the file is left as it was) when it fails.
    template <typename Fn>
    LSTATUS write(Fn&& fn)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        createDirectories(m_folder, 0755);
        // Held only while one rewrite runs, and dropped by the kernel if the holder dies, so the
        // wait is bounded by one rewrite.
        int lockFd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd < 0)
            return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_REGISTRY_IO_FAILED;
        while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
        }
        LSTATUS st = refresh();
        if (st == ERROR_SUCCESS) {
            bool changed = false;
            st = fn(m_root, changed);
            if (st != ERROR_SUCCESS) {
                if (changed)
                    m_loaded = false;
            } else if (changed) {
                st = save();
                if (st != ERROR_SUCCESS)
                    m_loaded = false;
            }
        }
        ::close(lockFd);
        return st;
    }

    FILETIME lastWriteTime() const
    {
        // 100-ns units from 1601 to the hive file's time.
        unsigned long long t = 0;
        if (m_id.exists)
            t = static_cast<unsigned long long>(m_id.mtimeNs / 100) + 116444736000000000ULL;
        return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
    }

private:
    LSTATUS refresh()
    {
        struct stat st {};
        if (::stat(m_path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return ERROR_REGISTRY_IO_FAILED;
            if (!m_loaded || m_id.exists) {
                m_root = RegNode{};
                m_root.name = m_rootName;
                m_id = FileId{};
                m_loaded = true;
            }
            return ERROR_SUCCESS;
        }
        if (m_loaded && fileIdOf(st) == m_id)
            return ERROR_SUCCESS;
        int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT ? refresh() : ERROR_REGISTRY_IO_FAILED;
        struct stat fst {};
        std::string text;
        bool ok = ::fstat(fd, &fst) == 0;
        if (ok) {
            char buf[65536];
            ssize_t n;
            while ((n = ::read(fd, buf, sizeof buf)) > 0)
                text.append(buf, static_cast<size_t>(n));
            ok = n == 0;
        }
        ::close(fd);
        if (!ok)
            return ERROR_REGISTRY_IO_FAILED;
        RegNode root;
        root.name = m_rootName;
        if (!buildTree(text, root)) {
            m_loaded = false;
            return ERROR_REGISTRY_CORRUPT;
        }
        m_root = std::move(root);
        m_id = fileIdOf(fst);
        m_loaded = true;
        return ERROR_SUCCESS;
    }

    bool buildTree(const std::string& text, RegNode& root) const
    {
        std::vector<RegStatement> sts;
        std::string error;
        if (!parseRegText(text, true, &sts, &error))
            return false;
        RegNode* cur = nullptr;
        for (auto& s : sts) {
            switch (s.kind) {
            case RegStatement::Kind::Key: {
                auto parts = splitPath(s.path);
                if (parts.empty() || !sameName(parts[0], m_rootName))
                    return false;
                cur = &root;
                for (size_t i = 1; i < parts.size(); ++i)
                    cur = cur->childOrCreate(parts[i], nullptr);
                break;
            }
            case RegStatement::Kind::Value:
                if (!cur)
                    return false;
                cur->setValue(s.name, s.type, std::move(s.data));
                break;
            case RegStatement::Kind::Owner:
                if (cur)
                    cur->security.owner = s.owner;
                break;
            case RegStatement::Kind::Grant:
                if (cur)
                    cur->security.grants.push_back(s.grant);
                break;
            default:
                return false;
            }
        }
        return true;
    }

    LSTATUS save()
    {
        std::string text = kRegTextHeader;
        text += "\n";
        writeTree(text, m_root, m_rootName, true);
        std::string tmpl = joinPath(m_folder, "." + m_file + ".XXXXXX");
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_REGISTRY_IO_FAILED;
        bool ok = ::fchmod(fd, m_mode) == 0;
        size_t off = 0;
        while (ok && off < text.size()) {
            ssize_t n = ::write(fd, text.data() + off, text.size() - off);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok)
                off += static_cast<size_t>(n);
        }
        ok = ok && ::fsync(fd) == 0;
        ::close(fd);
        if (ok && g_beforeReplaceHook)
            g_beforeReplaceHook();
        ok = ok && ::rename(name.data(), m_path.c_str()) == 0;
        if (!ok) {
            ::unlink(name.data());
            return ERROR_REGISTRY_IO_FAILED;
        }
        int dfd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
        struct stat st {};
        if (::stat(m_path.c_str(), &st) == 0)
            m_id = fileIdOf(st);
        else
            m_loaded = false;
        return ERROR_SUCCESS;
    }

    std::mutex m_mutex;
    std::string m_folder;
    std::string m_file;
    std::string m_path;
    std::string m_lockPath;
    std::u16string m_rootName;
    mode_t m_mode;
    RegNode m_root;
    FileId m_id;
    bool m_loaded = false;
};

// ---- hives and handles ----

std::mutex g_mutex;
std::map<std::string, std::unique_ptr<Hive>> g_hives;
std::vector<std::unique_ptr<Hive>> g_retired;   // kept alive: a call may still be inside one
std::set<HKEY__*> g_handles;
std::atomic<RegView> g_defaultView{RegView::Bits64};

std::string fileSafe(std::string_view s)
{
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '_' || c == '-' || c == '.') {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    if (out.empty() || out[0] == '.')
        out = "%" + out;
    return out;
}

// Hives are kept per folder: tests move the machine root between cases.
Hive* hiveFor(int kind, const std::string& user)
{
    const std::string folder = joinPath(machineRoot(), "registry");
    std::string file;
    std::u16string root;
    mode_t mode = 0644;
    switch (kind) {
    case Machine: file = "HKLM.reg"; root = u"HKEY_LOCAL_MACHINE"; break;
    case Users: file = "HKU.reg"; root = u"HKEY_USERS"; break;
    default:
        file = "HKCU-" + fileSafe(user) + ".reg";
        root = u"HKEY_CURRENT_USER";
        mode = 0600;
        break;
    }
    std::lock_guard<std::mutex> g(g_mutex);
    auto& slot = g_hives[joinPath(folder, file)];
    if (!slot)
        slot = std::make_unique<Hive>(folder, file, root, mode);
    return slot.get();
}

bool isPredefined(HKEY k)
{
    auto v = reinterpret_cast<std::uintptr_t>(k);
    return v >= 0x80000000u && v <= 0x80000003u;
}

struct Target {
    int kind = Machine;
    std::string user;
    std::vector<std::u16string> path;
    REGSAM handleAccess = KEY_ALL_ACCESS;   // of the handle the call came through
    REGSAM view = 0;                        // the view the key was reached in
    size_t baseLength = 0;                  // path elements of the handle's own key
    bool predefined = true;
    Hive* hive = nullptr;
};

REGSAM normalizeAccess(REGSAM sam)
{
    if (sam & kGenericRead)
        sam |= KEY_READ;
    if (sam & kGenericWrite)
        sam |= KEY_WRITE;
    if (sam & (kGenericAll | kMaximumAllowed))
        sam |= KEY_ALL_ACCESS;
    return sam & (KEY_ALL_ACCESS | KEY_WOW64_32KEY | KEY_WOW64_64KEY);
}

bool isSharedInBothViews(std::u16string_view name)
{
    return sameName(name, u"Classes") || sameName(name, u"OLEforRetail") || sameName(name, u"WOW6432Node");
}

// A key opened through a handle keeps the handle's view unless the call names one.
void applyView(Target& t, REGSAM sam)
{
    RegView view = g_defaultView.load();
    REGSAM flags = sam & (KEY_WOW64_32KEY | KEY_WOW64_64KEY);
    if (!flags)
        flags = t.view;
    if (flags & KEY_WOW64_32KEY)
        view = RegView::Bits32;
    else if (flags & KEY_WOW64_64KEY)
        view = RegView::Bits64;
    t.view = view == RegView::Bits32 ? KEY_WOW64_32KEY : 0;
    if (view != RegView::Bits32 || t.kind != Machine || t.path.size() < 2)
        return;
    if (!sameName(t.path[0], u"SOFTWARE") || isSharedInBothViews(t.path[1]))
        return;
    t.path.insert(t.path.begin() + 1, u"WOW6432Node");
    if (t.baseLength >= 2)
        ++t.baseLength;
}

// The key of a read. HKCR is there even before anything was registered in it.
RegNode* findForRead(RegNode& root, const Target& t)
{
    RegNode* n = root.find(t.path, t.path.size());
    if (!n && t.predefined) {
        static const RegNode empty;
        return const_cast<RegNode*>(&empty);
    }
    return n;
}

// Line breaks would split the line of the name in the hive file.
bool storableName(std::u16string_view n)
{
    return n.find_first_of(u"\r\n") == std::u16string_view::npos;
}

// The key a call names: handle plus sub-key, in the view asked.
LSTATUS resolve(HKEY key, const char16_t* subKey, REGSAM sam, Target* t)
{
    if (isPredefined(key)) {
        t->predefined = true;
        switch (reinterpret_cast<std::uintptr_t>(key)) {
        case 0x80000000u: t->kind = Machine; t->path = {u"SOFTWARE", u"Classes"}; break;
        case 0x80000001u: t->kind = CurrentUser; t->user = identity().user; break;
        case 0x80000002u: t->kind = Machine; break;
        default: t->kind = Users; break;
        }
    } else {
        std::lock_guard<std::mutex> g(g_mutex);
        if (!key || !g_handles.count(key))
            return ERROR_INVALID_HANDLE;
        t->predefined = false;
        t->kind = key->kind;
        t->user = key->user;
        t->path = key->path;
        t->handleAccess = key->access;
        t->view = key->view;
    }
    t->baseLength = t->path.size();
    if (subKey && *subKey) {
        std::u16string_view s(subKey);
        if (s.front() == u'\\')
            return ERROR_BAD_PATHNAME;
        while (!s.empty() && s.back() == u'\\')
            s.remove_suffix(1);
        if (s.find(u"\\\\") != std::u16string_view::npos)
            return ERROR_BAD_PATHNAME;
        for (auto& part : splitPath(s)) {
            if (part.size() > 255 || !storableName(part))
                return ERROR_INVALID_PARAMETER;
            t->path.push_back(std::move(part));
        }
    }
    applyView(*t, sam);
    t->hive = hiveFor(t->kind, t->user);
    return ERROR_SUCCESS;
}

bool grantsWrite(const RegNode& k, const RegIdentity& id)
{
    if (!k.security.owner.empty() && k.security.owner == id.user)
        return true;
    for (const auto& g : k.security.grants) {
        if (!(g.rights & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)))
            continue;
        if (g.kind == RegPrincipal::User && g.name == id.user)
            return true;
        if (g.kind == RegPrincipal::Group)
            for (const auto& name : id.groups)
                if (name == g.name)
                    return true;
    }
    return false;
}

// Whether the caller may change the key at path (or create it below its deepest existing parent).
bool mayWrite(int kind, const RegNode& root, const std::vector<std::u16string>& path)
{
    if (kind == CurrentUser)
        return true;
    const RegIdentity& id = identity();
    if (id.administrator)
        return true;
    const RegNode* n = &root;
    if (grantsWrite(*n, id))
        return true;
    for (const auto& part : path) {
        n = n->child(part);
        if (!n)
            return false;
        if (grantsWrite(*n, id))
            return true;
    }
    return false;
}

LSTATUS needHandleRight(const Target& t, REGSAM right)
{
    return (t.handleAccess & right) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

HKEY newHandle(const Target& t, const RegNode& root, REGSAM access)
{
    auto* h = new HKEY__;
    h->kind = t.kind;
    h->user = t.user;
    h->access = access & KEY_ALL_ACCESS;
    h->view = t.view;
    // Keep the names as the keys spell them.
    const RegNode* n = &root;
    for (const auto& part : t.path) {
        n = n ? n->child(part) : nullptr;
        h->path.push_back(n ? n->name : part);
    }
    std::lock_guard<std::mutex> g(g_mutex);
    g_handles.insert(h);
    return h;
}

std::u16string fromBytes(const BYTE* p, size_t n)
{
    std::u16string w(n / 2, u'\0');
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return w;
}

std::vector<BYTE> toBytes(std::u16string_view w)
{
    std::vector<BYTE> out;
    out.reserve(w.size() * 2);
    for (char16_t c : w) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
    return out;
}

bool isStringType(DWORD t) { return t == REG_SZ || t == REG_EXPAND_SZ || t == REG_MULTI_SZ; }

// Copies data into a caller's buffer by the system's rules.
LSTATUS copyOut(const std::vector<BYTE>& d, LPBYTE data, LPDWORD size)
{
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    if (!size)
        return ERROR_SUCCESS;
    DWORD need = static_cast<DWORD>(d.size());
    if (!data) {
        *size = need;
        return ERROR_SUCCESS;
    }
    if (*size < need) {
        *size = need;
        return ERROR_MORE_DATA;
    }
    if (need)
        std::memcpy(data, d.data(), need);
    *size = need;
    return ERROR_SUCCESS;
}

LSTATUS copyName(std::u16string_view name, LPWSTR out, LPDWORD size)
{
    if (!out || !size)
        return ERROR_INVALID_PARAMETER;
    if (*size < name.size() + 1)
        return ERROR_MORE_DATA;
    std::memcpy(out, name.data(), name.size() * sizeof(char16_t));
    out[name.size()] = 0;
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

std::u16string narrowToWide(const char* s)
{
    return s ? decode(CP_ACP, s) : std::u16string();
}

} // namespace

void setBeforeReplaceHook(void (*hook)()) { g_beforeReplaceHook = hook; }

std::string hiveFilePath(HKEY root)
{
    Target t;
    if (resolve(root, nullptr, 0, &t) != ERROR_SUCCESS)
        return {};
    return t.hive->path();
}

// ---- the calls, shared by the wide and narrow forms ----

namespace {

LSTATUS openKey(HKEY key, const char16_t* subKey, REGSAM sam, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    sam = normalizeAccess(sam);
    Target t;
    if (LSTATUS st = resolve(key, subKey, sam, &t))
        return st;
    return t.hive->read([&](RegNode& root) -> LSTATUS {
        RegNode* n = root.find(t.path, t.path.size());
        if (!n)
            return ERROR_FILE_NOT_FOUND;
        if ((sam & kWriteRights) && !mayWrite(t.kind, root, t.path))
            return ERROR_ACCESS_DENIED;
        *result = newHandle(t, root, sam);
        return ERROR_SUCCESS;
    });
}

LSTATUS createKey(HKEY key, const char16_t* subKey, REGSAM sam, PHKEY result, LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    sam = normalizeAccess(sam);
    Target t;
    if (LSTATUS st = resolve(key, subKey, sam, &t))
        return st;
    auto openExisting = [&](RegNode& root) -> LSTATUS {
        if ((sam & kWriteRights) && !mayWrite(t.kind, root, t.path))
            return ERROR_ACCESS_DENIED;
        *result = newHandle(t, root, sam);
        if (disposition)
            *disposition = REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    };
    bool exists = false;
    LSTATUS st = t.hive->read([&](RegNode& root) -> LSTATUS {
        if (!root.find(t.path, t.path.size()))
            return ERROR_SUCCESS;
        exists = true;
        return openExisting(root);
    });
    if (st != ERROR_SUCCESS || exists)
        return st;
    if (!t.predefined && !(t.handleAccess & KEY_CREATE_SUB_KEY))
        return ERROR_ACCESS_DENIED;
    return t.hive->write([&](RegNode& root, bool& changed) -> LSTATUS {
        if (root.find(t.path, t.path.size()))
            return openExisting(root);
        if (!t.predefined && !root.find(t.path, t.baseLength))
            return ERROR_KEY_DELETED;
        if (!mayWrite(t.kind, root, t.path))
            return ERROR_ACCESS_DENIED;
        const std::string user = identity().user;
        RegNode* n = &root;
        for (const auto& part : t.path) {
            bool created = false;
            n = n->childOrCreate(part, &created);
            if (created) {
                n->security.owner = user;
                changed = true;
            }
        }
        *result = newHandle(t, root, sam);
        if (disposition)
            *disposition = REG_CREATED_NEW_KEY;
        return ERROR_SUCCESS;
    });
}

LSTATUS queryValue(HKEY key, const char16_t* name, LPDWORD type, std::vector<BYTE>* data)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t))
        return st;
    if (LSTATUS st = needHandleRight(t, KEY_QUERY_VALUE))
        return st;
    return t.hive->read([&](RegNode& root) -> LSTATUS {
        RegNode* n = findForRead(root, t);
        if (!n)
            return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        RegValue* v = n->value(name ? std::u16string_view(name) : std::u16string_view());
        if (!v)
            return ERROR_FILE_NOT_FOUND;
        if (type)
            *type = v->type;
        *data = v->data;
        return ERROR_SUCCESS;
    });
}

LSTATUS setValue(HKEY key, const char16_t* name, DWORD type, std::vector<BYTE> data)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t))
        return st;
    if (LSTATUS st = needHandleRight(t, KEY_SET_VALUE))
        return st;
    std::u16string_view n = name ? std::u16string_view(name) : std::u16string_view();
    if (n.size() > 16383 || !storableName(n))
        return ERROR_INVALID_PARAMETER;
    return t.hive->write([&](RegNode& root, bool& changed) -> LSTATUS {
        RegNode* node = root.find(t.path, t.path.size());
        if (!node && !t.predefined)
            return ERROR_KEY_DELETED;
        if (t.predefined && !mayWrite(t.kind, root, t.path))
            return ERROR_ACCESS_DENIED;
        if (!node) {   // HKCR before its first registration
            node = &root;
            for (const auto& part : t.path)
                node = node->childOrCreate(part, nullptr);
        }
        node->setValue(n, type, std::move(data));
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS deleteKey(HKEY key, const char16_t* subKey, REGSAM sam, bool tree)
{
    Target t;
    if (LSTATUS st = resolve(key, subKey, normalizeAccess(sam), &t))
        return st;
    bool self = !subKey || !*subKey;
    if (tree && !t.predefined && !(t.handleAccess & (KEY_SET_VALUE | KEY_DELETE | KEY_CREATE_SUB_KEY)))
        return ERROR_ACCESS_DENIED;
    return t.hive->write([&](RegNode& root, bool& changed) -> LSTATUS {
        RegNode* n = root.find(t.path, t.path.size());
        if (!n)
            return self && !t.predefined ? ERROR_KEY_DELETED : ERROR_FILE_NOT_FOUND;
        if (!mayWrite(t.kind, root, t.path))
            return ERROR_ACCESS_DENIED;
        if (tree && self) {
            changed = !n->values.empty() || !n->children.empty();
            n->values.clear();
            n->children.clear();
            return ERROR_SUCCESS;
        }
        if (t.path.empty() || (self && t.predefined))
            return ERROR_ACCESS_DENIED;   // a hive root (or HKCR itself) cannot go
        if (!tree && !n->children.empty())
            return ERROR_ACCESS_DENIED;
        RegNode* parent = root.find(t.path, t.path.size() - 1);
        parent->removeChild(t.path.back());
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS enumKey(HKEY key, DWORD index, std::u16string* name, FILETIME* time)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t))
        return st;
    if (LSTATUS st = needHandleRight(t, KEY_ENUMERATE_SUB_KEYS))
        return st;
    return t.hive->read([&](RegNode& root) -> LSTATUS {
        RegNode* n = findForRead(root, t);
        if (!n)
            return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        if (index >= n->children.size())
            return ERROR_NO_MORE_ITEMS;
        auto it = n->children.begin();
        std::advance(it, index);
        *name = it->second->name;
        if (time)
            *time = t.hive->lastWriteTime();
        return ERROR_SUCCESS;
    });
}

} // namespace
} // namespace plat::reg

using namespace plat::reg;

// ---- the Win32 face ----

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    return openKey(key, subKey, access, result);
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, const void*,
                        PHKEY result, LPDWORD disposition)
{
    return createKey(key, subKey, access, result, disposition);
}

LSTATUS RegCloseKey(HKEY key)
{
    if (isPredefined(key))
        return ERROR_SUCCESS;
    std::lock_guard<std::mutex> g(g_mutex);
    auto it = g_handles.find(key);
    if (it == g_handles.end())
        return ERROR_INVALID_HANDLE;
    g_handles.erase(it);
    delete key;
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> d;
    if (LSTATUS st = queryValue(key, valueName, type, &d))
        return st;
    return copyOut(d, data, size);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    return setValue(key, valueName, type, std::vector<BYTE>(data, data + (data ? size : 0)));
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t))
        return st;
    if (LSTATUS st = needHandleRight(t, KEY_SET_VALUE))
        return st;
    std::u16string_view n = valueName ? std::u16string_view(valueName) : std::u16string_view();
    return t.hive->write([&](RegNode& root, bool& changed) -> LSTATUS {
        RegNode* node = root.find(t.path, t.path.size());
        if (!node)
            return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        if (t.predefined && !mayWrite(t.kind, root, t.path))
            return ERROR_ACCESS_DENIED;
        if (!node->removeValue(n))
            return ERROR_FILE_NOT_FOUND;
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) { return deleteKey(key, subKey, 0, false); }

LSTATUS RegDeleteKeyExW(HKEY key, LPCWSTR subKey, REGSAM viewFlags, DWORD)
{
    return deleteKey(key, subKey, viewFlags & (KEY_WOW64_32KEY | KEY_WOW64_64KEY), false);
}

LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey) { return deleteKey(key, subKey, 0, true); }

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPWSTR className,
                      LPDWORD classSize, PFILETIME lastWriteTime)
{
    if (!name || !nameSize)
        return ERROR_INVALID_PARAMETER;
    std::u16string n;
    if (LSTATUS st = enumKey(key, index, &n, lastWriteTime))
        return st;
    if (LSTATUS st = copyName(n, name, nameSize))
        return st;
    if (className && classSize && *classSize)
        className[0] = 0;
    if (classSize)
        *classSize = 0;
    return ERROR_SUCCESS;
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type,
                      LPBYTE data, LPDWORD dataSize)
{
    if (!name || !nameSize || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t))
        return st;
    if (LSTATUS st = needHandleRight(t, KEY_QUERY_VALUE))
        return st;
    RegValue v;
    LSTATUS st = t.hive->read([&](RegNode& root) -> LSTATUS {
        RegNode* n = findForRead(root, t);
        if (!n)
            return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        if (index >= n->values.size())
            return ERROR_NO_MORE_ITEMS;
        v = n->values[index];
        return ERROR_SUCCESS;
    });
    if (st)
        return st;
    if (LSTATUS s = copyName(v.name, name, nameSize))
        return s;
    if (type)
        *type = v.type;
    return copyOut(v.data, data, dataSize);
}

LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD classSize, LPDWORD, LPDWORD subKeys,
                         LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                         LPDWORD maxValueLen, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t))
        return st;
    if (LSTATUS st = needHandleRight(t, KEY_QUERY_VALUE))
        return st;
    return t.hive->read([&](RegNode& root) -> LSTATUS {
        RegNode* n = findForRead(root, t);
        if (!n)
            return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        DWORD maxKey = 0, maxName = 0, maxData = 0;
        for (const auto& [folded, c] : n->children)
            maxKey = std::max<DWORD>(maxKey, static_cast<DWORD>(c->name.size()));
        for (const auto& v : n->values) {
            maxName = std::max<DWORD>(maxName, static_cast<DWORD>(v.name.size()));
            maxData = std::max<DWORD>(maxData, static_cast<DWORD>(v.data.size()));
        }
        if (className && classSize && *classSize)
            className[0] = 0;
        if (classSize)
            *classSize = 0;
        if (subKeys)
            *subKeys = static_cast<DWORD>(n->children.size());
        if (maxSubKeyLen)
            *maxSubKeyLen = maxKey;
        if (maxClassLen)
            *maxClassLen = 0;
        if (values)
            *values = static_cast<DWORD>(n->values.size());
        if (maxValueNameLen)
            *maxValueNameLen = maxName;
        if (maxValueLen)
            *maxValueLen = maxData;
        if (securityDescriptorSize)
            *securityDescriptorSize = 0;
        if (lastWriteTime)
            *lastWriteTime = t.hive->lastWriteTime();
        return ERROR_SUCCESS;
    });
}

LSTATUS RegFlushKey(HKEY key)
{
    Target t;
    return resolve(key, nullptr, 0, &t);
}

LSTATUS RegGetKeySecurity(HKEY key, plat::RegKeySecurity* security)
{
    if (!security)
        return ERROR_INVALID_PARAMETER;
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t))
        return st;
    return t.hive->read([&](RegNode& root) -> LSTATUS {
        RegNode* n = findForRead(root, t);
        if (!n)
            return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        *security = n->security;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegSetKeySecurity(HKEY key, const plat::RegKeySecurity& security)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t))
        return st;
    if (LSTATUS st = needHandleRight(t, KEY_WRITE_DAC))
        return st;
    return t.hive->write([&](RegNode& root, bool& changed) -> LSTATUS {
        RegNode* n = root.find(t.path, t.path.size());
        if (!n)
            return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        const plat::RegIdentity& id = identity();
        bool owner = !n->security.owner.empty() && n->security.owner == id.user;
        if (!id.administrator && !owner && t.kind != CurrentUser)
            return ERROR_ACCESS_DENIED;
        n->security = security;
        changed = true;
        return ERROR_SUCCESS;
    });
}

// ---- narrow forms ----

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    std::u16string w = narrowToWide(subKey);
    return openKey(key, subKey ? w.c_str() : nullptr, access, result);
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, const void*, PHKEY result,
                        LPDWORD disposition)
{
    std::u16string w = narrowToWide(subKey);
    return createKey(key, subKey ? w.c_str() : nullptr, access, result, disposition);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    std::u16string w = narrowToWide(valueName);
    DWORD t = REG_NONE;
    std::vector<BYTE> d;
    if (LSTATUS st = queryValue(key, valueName ? w.c_str() : nullptr, &t, &d))
        return st;
    if (type)
        *type = t;
    if (isStringType(t)) {
        std::string narrow = plat::encode(CP_ACP, fromBytes(d.data(), d.size()));
        d.assign(narrow.begin(), narrow.end());
    }
    return copyOut(d, data, size);
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    std::u16string w = narrowToWide(valueName);
    std::vector<BYTE> d(data, data + (data ? size : 0));
    if (isStringType(type))
        d = toBytes(plat::decode(CP_ACP, std::string_view(reinterpret_cast<const char*>(d.data()), d.size())));
    return setValue(key, valueName ? w.c_str() : nullptr, type, std::move(d));
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName)
{
    std::u16string w = narrowToWide(valueName);
    return RegDeleteValueW(key, valueName ? w.c_str() : nullptr);
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    std::u16string w = narrowToWide(subKey);
    return RegDeleteKeyW(key, subKey ? w.c_str() : nullptr);
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR className,
                      LPDWORD classSize, PFILETIME lastWriteTime)
{
    if (!name || !nameSize)
        return ERROR_INVALID_PARAMETER;
    std::u16string n;
    if (LSTATUS st = enumKey(key, index, &n, lastWriteTime))
        return st;
    std::string narrow = plat::encode(CP_ACP, n);
    if (*nameSize < narrow.size() + 1)
        return ERROR_MORE_DATA;
    std::memcpy(name, narrow.c_str(), narrow.size() + 1);
    *nameSize = static_cast<DWORD>(narrow.size());
    if (className && classSize && *classSize)
        className[0] = 0;
    if (classSize)
        *classSize = 0;
    return ERROR_SUCCESS;
}

// ---- the C++ face ----

namespace plat {

void setDefaultRegistryView(RegView view) { g_defaultView = view == RegView::Default ? RegView::Bits64 : view; }
RegView defaultRegistryView() { return g_defaultView.load(); }

RegIdentity registryIdentity() { return identity(); }

void setRegistryIdentity(const RegIdentity& id)
{
    std::lock_guard<std::mutex> g(g_identityMutex);
    g_identity = id;
    g_identityExplicit = true;
}

void resetRegistryIdentity()
{
    std::lock_guard<std::mutex> g(g_identityMutex);
    g_identity.reset();
    g_identityExplicit = false;
}

void resetRegistry()
{
    {
        std::lock_guard<std::mutex> g(g_mutex);
        for (auto& [file, hive] : g_hives)
            g_retired.push_back(std::move(hive));
        g_hives.clear();
    }
    std::lock_guard<std::mutex> g(g_identityMutex);
    if (!g_identityExplicit)
        g_identity.reset();
}

namespace {

struct RootName {
    const char16_t* shortName;
    const char16_t* longName;
    HKEY key;
};
const RootName kRoots[] = {
    {u"HKLM", u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {u"HKCU", u"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {u"HKCR", u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {u"HKU", u"HKEY_USERS", HKEY_USERS},
};

REGSAM viewFlags(RegView view)
{
    return view == RegView::Bits32 ? KEY_WOW64_32KEY : view == RegView::Bits64 ? KEY_WOW64_64KEY : 0;
}

std::u16string nullTerminated(std::u16string_view s) { return std::u16string(s); }

// The readers all open the key the same way; false leaves nothing to close.
bool openForRead(HKEY root, std::u16string_view path, RegView view, HKEY* k)
{
    std::u16string p = nullTerminated(path);
    return RegOpenKeyExW(root, p.c_str(), 0, KEY_READ | viewFlags(view), k) == ERROR_SUCCESS;
}

} // namespace

std::optional<std::pair<HKEY, std::u16string>> parseRegistryPath(std::u16string_view full)
{
    size_t bs = full.find(u'\\');
    std::u16string_view root = full.substr(0, bs);
    std::u16string_view rest = bs == std::u16string_view::npos ? std::u16string_view() : full.substr(bs + 1);
    while (!rest.empty() && rest.back() == u'\\')
        rest.remove_suffix(1);
    for (const auto& r : kRoots)
        if (reg::sameName(root, r.shortName) || reg::sameName(root, r.longName))
            return std::make_pair(r.key, std::u16string(rest));
    return std::nullopt;
}

std::u16string registryRootName(HKEY root)
{
    for (const auto& r : kRoots)
        if (r.key == root)
            return r.longName;
    return {};
}

std::optional<std::vector<BYTE>> regGetBinary(HKEY root, std::u16string_view path, std::u16string_view name,
                                              DWORD* type, RegView view)
{
    HKEY k = nullptr;
    std::u16string n = nullTerminated(name);
    if (!openForRead(root, path, view, &k))
        return std::nullopt;
    DWORD t = REG_NONE;
    std::vector<BYTE> d;
    LSTATUS st = queryValue(k, n.c_str(), &t, &d);
    RegCloseKey(k);
    if (st != ERROR_SUCCESS)
        return std::nullopt;
    if (type)
        *type = t;
    return d;
}

std::optional<std::u16string> regGetString(HKEY root, std::u16string_view path, std::u16string_view name,
                                           RegView view)
{
    DWORD t = REG_NONE;
    auto d = regGetBinary(root, path, name, &t, view);
    if (!d || (t != REG_SZ && t != REG_EXPAND_SZ))
        return std::nullopt;
    std::u16string s = fromBytes(d->data(), d->size());
    size_t z = s.find(u'\0');
    if (z != std::u16string::npos)
        s.resize(z);
    return s;
}

std::optional<DWORD> regGetDword(HKEY root, std::u16string_view path, std::u16string_view name, RegView view)
{
    DWORD t = REG_NONE;
    auto d = regGetBinary(root, path, name, &t, view);
    if (!d || t != REG_DWORD || d->size() != 4)
        return std::nullopt;
    return static_cast<DWORD>((*d)[0]) | (static_cast<DWORD>((*d)[1]) << 8) | (static_cast<DWORD>((*d)[2]) << 16) |
           (static_cast<DWORD>((*d)[3]) << 24);
}

LSTATUS regSetValue(HKEY root, std::u16string_view path, std::u16string_view name, DWORD type,
                    const std::vector<BYTE>& data, RegView view)
{
    HKEY k = nullptr;
    std::u16string p = nullTerminated(path), n = nullTerminated(name);
    if (LSTATUS st = RegCreateKeyExW(root, p.c_str(), 0, nullptr, 0, KEY_WRITE | viewFlags(view), nullptr, &k, nullptr))
        return st;
    LSTATUS st = RegSetValueExW(k, n.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(k);
    return st;
}

LSTATUS regSetString(HKEY root, std::u16string_view path, std::u16string_view name, std::u16string_view value,
                     DWORD type, RegView view)
{
    std::vector<BYTE> d = toBytes(value);
    d.push_back(0);
    d.push_back(0);
    return regSetValue(root, path, name, type, d, view);
}

LSTATUS regSetDword(HKEY root, std::u16string_view path, std::u16string_view name, DWORD value, RegView view)
{
    std::vector<BYTE> d{static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                        static_cast<BYTE>(value >> 24)};
    return regSetValue(root, path, name, REG_DWORD, d, view);
}

LSTATUS regDeleteTree(HKEY root, std::u16string_view path, RegView view)
{
    if (path.empty())
        return ERROR_INVALID_PARAMETER;
    std::u16string p = nullTerminated(path);
    return deleteKey(root, p.c_str(), viewFlags(view), true);
}

bool regKeyExists(HKEY root, std::u16string_view path, RegView view)
{
    HKEY k = nullptr;
    if (!openForRead(root, path, view, &k))
        return false;
    RegCloseKey(k);
    return true;
}

std::vector<std::u16string> regSubKeys(HKEY root, std::u16string_view path, RegView view)
{
    std::vector<std::u16string> out;
    HKEY k = nullptr;
    if (!openForRead(root, path, view, &k))
        return out;
    std::u16string name;
    for (DWORD i = 0; enumKey(k, i, &name, nullptr) == ERROR_SUCCESS; ++i)
        out.push_back(name);
    RegCloseKey(k);
    return out;
}

std::vector<std::u16string> regValueNames(HKEY root, std::u16string_view path, RegView view)
{
    std::vector<std::u16string> out;
    HKEY k = nullptr;
    if (!openForRead(root, path, view, &k))
        return out;
    DWORD count = 0, maxName = 0;
    if (RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &maxName, nullptr, nullptr,
                         nullptr) == ERROR_SUCCESS) {
        std::u16string buf(maxName + 1, u'\0');
        for (DWORD i = 0; i < count; ++i) {
            DWORD size = maxName + 1;
            if (RegEnumValueW(k, i, buf.data(), &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
                out.emplace_back(buf.data(), size);
        }
    }
    RegCloseKey(k);
    return out;
}

// ---- .reg texts ----

namespace {

struct ImportBlock {
    Target target;
    bool remove = false;
    int line = 0;
    std::u16string name;                  // as written, for messages
    std::vector<const reg::RegStatement*> values;
};

RegTextResult failText(LSTATUS st, int line, const std::string& what)
{
    RegTextResult r;
    r.status = st;
    r.message = (line ? "line " + std::to_string(line) + ": " : std::string()) + what;
    return r;
}

std::string describe(LSTATUS st)
{
    switch (st) {
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_FILE_NOT_FOUND: return "not found";
    case ERROR_BAD_PATHNAME: return "bad key name";
    case ERROR_INVALID_PARAMETER: return "invalid name";
    case ERROR_REGISTRY_CORRUPT: return "the hive file is damaged";
    case ERROR_REGISTRY_IO_FAILED: return "the hive file cannot be read or written";
    default: return "error " + std::to_string(st);
    }
}

} // namespace

RegTextResult importRegistryText(std::string_view text, RegView view)
{
    std::vector<reg::RegStatement> sts;
    std::string error;
    if (!reg::parseRegText(text, false, &sts, &error))
        return failText(ERROR_BAD_FORMAT, 0, error);

    std::vector<ImportBlock> blocks;
    for (const auto& s : sts) {
        using K = reg::RegStatement::Kind;
        if (s.kind == K::Key || s.kind == K::DeleteKey) {
            auto parsed = parseRegistryPath(s.path);
            if (!parsed)
                return failText(ERROR_BAD_PATHNAME, s.line, "unknown root in '" + toUtf8(s.path) + "'");
            ImportBlock b;
            b.remove = s.kind == K::DeleteKey;
            b.line = s.line;
            b.name = s.path;
            if (LSTATUS st = resolve(parsed->first, parsed->second.c_str(), viewFlags(view), &b.target))
                return failText(st, s.line, describe(st) + ": " + toUtf8(s.path));
            if (b.remove && b.target.path.empty())
                return failText(ERROR_ACCESS_DENIED, s.line, "a hive root cannot be deleted");
            blocks.push_back(std::move(b));
        } else if (!blocks.empty()) {
            blocks.back().values.push_back(&s);
        }
    }

    // Consecutive blocks of one hive are applied in one rewrite; a failure leaves that hive as it was.
    const std::string user = identity().user;
    for (size_t i = 0; i < blocks.size();) {
        size_t end = i;
        while (end < blocks.size() && blocks[end].target.hive == blocks[i].target.hive)
            ++end;
        RegTextResult result;
        LSTATUS st = blocks[i].target.hive->write([&](RegNode& root, bool& changed) -> LSTATUS {
            for (size_t b = i; b < end; ++b) {
                const ImportBlock& blk = blocks[b];
                const Target& t = blk.target;
                if (blk.remove) {
                    if (!root.find(t.path, t.path.size()))
                        continue;
                    if (!mayWrite(t.kind, root, t.path)) {
                        result = failText(ERROR_ACCESS_DENIED, blk.line, "access denied: " + toUtf8(blk.name));
                        return ERROR_ACCESS_DENIED;
                    }
                    root.find(t.path, t.path.size() - 1)->removeChild(t.path.back());
                    changed = true;
                    continue;
                }
                if (!mayWrite(t.kind, root, t.path)) {
                    result = failText(ERROR_ACCESS_DENIED, blk.line, "access denied: " + toUtf8(blk.name));
                    return ERROR_ACCESS_DENIED;
                }
                RegNode* n = &root;
                for (const auto& part : t.path) {
                    bool created = false;
                    n = n->childOrCreate(part, &created);
                    if (created)
                        n->security.owner = user;
                }
                for (const auto* v : blk.values) {
                    if (v->kind == reg::RegStatement::Kind::Value)
                        n->setValue(v->name, v->type, v->data);
                    else
                        n->removeValue(v->name);
                }
                changed = true;
            }
            return ERROR_SUCCESS;
        });
        if (st != ERROR_SUCCESS)
            return result.status ? result : failText(st, blocks[i].line, describe(st));
        i = end;
    }
    return {};
}

RegTextResult exportRegistryText(HKEY root, std::u16string_view path, std::string* text, RegView view)
{
    std::u16string p(path);
    while (!p.empty() && p.back() == u'\\')
        p.pop_back();
    Target t;
    if (LSTATUS st = resolve(root, p.c_str(), viewFlags(view), &t))
        return failText(st, 0, describe(st));
    std::u16string display = registryRootName(root);
    if (display.empty())
        return failText(ERROR_INVALID_HANDLE, 0, "not a root key");
    if (!p.empty())
        display += u"\\" + p;
    std::string out = reg::kRegTextHeader;
    out += "\n";
    LSTATUS st = t.hive->read([&](RegNode& r) -> LSTATUS {
        RegNode* n = r.find(t.path, t.path.size());
        if (!n)
            return ERROR_FILE_NOT_FOUND;
        reg::writeTree(out, *n, display, false);
        return ERROR_SUCCESS;
    });
    if (st != ERROR_SUCCESS)
        return failText(st, 0, describe(st) + ": " + toUtf8(display));
    out += "\n";
    if (text)
        *text = std::move(out);
    return {};
}

} // namespace plat
