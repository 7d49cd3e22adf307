// The hives of the machine root, the handles the calls hand out, and how a call's key is found
// and checked.
#include "platform/registry/RegInternal.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/RegHive.h"
#include "platform/registry/RegTesting.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace plat::reg {

namespace {

constexpr REGSAM kGenericRead = 0x80000000u;
constexpr REGSAM kGenericWrite = 0x40000000u;
constexpr REGSAM kGenericAll = 0x10000000u;
constexpr REGSAM kMaximumAllowed = 0x02000000u;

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
    if (out.empty() || out[0] == '.') out = "%" + out;
    return out;
}

// Hives are kept per folder: tests move the machine root between cases.
Hive* hiveFor(HiveKind kind, const std::string& user)
{
    const std::string folder = joinPath(machineRoot(), "registry");
    std::string file;
    std::u16string root;
    mode_t mode = 0644;
    switch (kind) {
    case HiveKind::Machine:
        file = "HKLM.reg";
        root = u"HKEY_LOCAL_MACHINE";
        break;
    case HiveKind::Users:
        file = "HKU.reg";
        root = u"HKEY_USERS";
        break;
    default:
        file = "HKCU-" + fileSafe(user) + ".reg";
        root = u"HKEY_CURRENT_USER";
        mode = 0600;
        break;
    }
    std::lock_guard<std::mutex> g(g_mutex);
    auto& slot = g_hives[joinPath(folder, file)];
    if (!slot) slot = std::make_unique<Hive>(folder, file, root, mode);
    return slot.get();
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
    if (!flags) flags = t.view;
    if (flags & KEY_WOW64_32KEY)
        view = RegView::Bits32;
    else if (flags & KEY_WOW64_64KEY)
        view = RegView::Bits64;
    t.view = view == RegView::Bits32 ? KEY_WOW64_32KEY : 0;
    if (view != RegView::Bits32 || t.kind != HiveKind::Machine || t.path.size() < 2) return;
    if (!sameName(t.path[0], u"SOFTWARE") || isSharedInBothViews(t.path[1])) return;
    t.path.insert(t.path.begin() + 1, u"WOW6432Node");
    if (t.baseLength >= 2) ++t.baseLength;
}

bool grantsWrite(const RegNode& k, const RegIdentity& id)
{
    if (!k.security.owner.empty() && k.security.owner == id.user) return true;
    for (const auto& g : k.security.grants) {
        if (!(g.rights & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY))) continue;
        if (g.kind == RegPrincipal::User && g.name == id.user) return true;
        if (g.kind == RegPrincipal::Group)
            for (const auto& name : id.groups)
                if (name == g.name) return true;
    }
    return false;
}

}   // namespace

bool isPredefined(HKEY k)
{
    auto v = reinterpret_cast<std::uintptr_t>(k);
    return v >= 0x80000000u && v <= 0x80000003u;
}

REGSAM normalizeAccess(REGSAM sam)
{
    if (sam & kGenericRead) sam |= KEY_READ;
    if (sam & kGenericWrite) sam |= KEY_WRITE;
    if (sam & (kGenericAll | kMaximumAllowed)) sam |= KEY_ALL_ACCESS;
    return sam & (KEY_ALL_ACCESS | KEY_WOW64_32KEY | KEY_WOW64_64KEY);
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
bool storableName(std::u16string_view n) { return n.find_first_of(u"\r\n") == std::u16string_view::npos; }

// The key a call names: handle plus sub-key, in the view asked.
LSTATUS resolve(HKEY key, const char16_t* subKey, REGSAM sam, Target* t)
{
    if (isPredefined(key)) {
        t->predefined = true;
        switch (reinterpret_cast<std::uintptr_t>(key)) {
        case 0x80000000u:
            t->kind = HiveKind::Machine;
            t->path = {u"SOFTWARE", u"Classes"};
            break;
        case 0x80000001u:
            t->kind = HiveKind::CurrentUser;
            t->user = identity().user;
            break;
        case 0x80000002u: t->kind = HiveKind::Machine; break;
        default: t->kind = HiveKind::Users; break;
        }
    } else {
        std::lock_guard<std::mutex> g(g_mutex);
        if (!key || !g_handles.count(key)) return ERROR_INVALID_HANDLE;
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
        if (s.front() == u'\\') return ERROR_BAD_PATHNAME;
        while (!s.empty() && s.back() == u'\\') s.remove_suffix(1);
        if (s.find(u"\\\\") != std::u16string_view::npos) return ERROR_BAD_PATHNAME;
        for (auto& part : splitPath(s)) {
            if (part.size() > 255 || !storableName(part)) return ERROR_INVALID_PARAMETER;
            t->path.push_back(std::move(part));
        }
    }
    applyView(*t, sam);
    if (t->path.size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
    t->hive = hiveFor(t->kind, t->user);
    return ERROR_SUCCESS;
}

// Whether the caller may change the key at path (or create it below its deepest existing parent).
bool mayWrite(HiveKind kind, const RegNode& root, const std::vector<std::u16string>& path)
{
    if (kind == HiveKind::CurrentUser) return true;
    const RegIdentity& id = identity();
    if (id.administrator) return true;
    const RegNode* n = &root;
    if (grantsWrite(*n, id)) return true;
    for (const auto& part : path) {
        n = n->child(part);
        if (!n) return false;
        if (grantsWrite(*n, id)) return true;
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
    for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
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
    if (data && !size) return ERROR_INVALID_PARAMETER;
    if (!size) return ERROR_SUCCESS;
    DWORD need = static_cast<DWORD>(d.size());
    if (!data) {
        *size = need;
        return ERROR_SUCCESS;
    }
    if (*size < need) {
        *size = need;
        return ERROR_MORE_DATA;
    }
    if (need) std::memcpy(data, d.data(), need);
    *size = need;
    return ERROR_SUCCESS;
}

LSTATUS copyName(std::u16string_view name, LPWSTR out, LPDWORD size)
{
    if (!out || !size) return ERROR_INVALID_PARAMETER;
    if (*size < name.size() + 1) return ERROR_MORE_DATA;
    std::memcpy(out, name.data(), name.size() * sizeof(char16_t));
    out[name.size()] = 0;
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

std::u16string narrowToWide(const char* s) { return s ? decode(CP_ACP, s) : std::u16string(); }

REGSAM viewFlags(RegView view)
{
    return view == RegView::Bits32 ? KEY_WOW64_32KEY : view == RegView::Bits64 ? KEY_WOW64_64KEY : 0;
}

namespace {
// Per thread: predefined keys are shared by every thread of the process.
thread_local EnumCursor t_predefinedCursors[4];
EnumCursor& predefinedCursor(HKEY key) { return t_predefinedCursors[reinterpret_cast<std::uintptr_t>(key) & 3]; }
}   // namespace

EnumCursor takeCursor(HKEY key)
{
    if (isPredefined(key)) return predefinedCursor(key);
    std::lock_guard<std::mutex> g(g_mutex);
    return g_handles.count(key) ? key->subKeys : EnumCursor{};
}

void keepCursor(HKEY key, const EnumCursor& cursor)
{
    if (isPredefined(key)) {
        predefinedCursor(key) = cursor;
        return;
    }
    std::lock_guard<std::mutex> g(g_mutex);
    if (g_handles.count(key)) key->subKeys = cursor;
}

RegChildren::const_iterator EnumCursor::seek(const Hive* h, const RegNode* n, DWORD i)
{
    const std::uint64_t now = keyListEdits();
    const bool good = hive == h && node == n && edits == now;
    // From the kept position when it is nearer than the first key (a listing walks on by one).
    if (!good || (i < index && index - i > i)) {
        hive = h;
        node = n;
        edits = now;
        index = 0;
        at = n->children.begin();
    }
    std::advance(at, static_cast<long>(i) - static_cast<long>(index));
    index = i;
    return at;
}

LSTATUS closeHandle(HKEY key)
{
    std::lock_guard<std::mutex> g(g_mutex);
    auto it = g_handles.find(key);
    if (it == g_handles.end()) return ERROR_INVALID_HANDLE;
    g_handles.erase(it);
    delete key;
    return ERROR_SUCCESS;
}

RegView currentDefaultView() { return g_defaultView.load(); }
void setCurrentDefaultView(RegView view) { g_defaultView = view; }

void retireHives()
{
    std::lock_guard<std::mutex> g(g_mutex);
    for (auto& [file, hive] : g_hives) g_retired.push_back(std::move(hive));
    g_hives.clear();
}

}   // namespace plat::reg

namespace plat {

std::vector<RegDamage> registryDamage()
{
    const std::string folder = joinPath(machineRoot(), "registry") + "/";
    std::vector<reg::Hive*> hives;
    {
        std::lock_guard<std::mutex> g(reg::g_mutex);
        for (auto& [file, hive] : reg::g_hives)
            if (file.compare(0, folder.size(), folder) == 0) hives.push_back(hive.get());
    }
    // Hives are never freed while the process runs (retired ones are kept), so no lock is needed
    // past the list.
    std::vector<RegDamage> out;
    for (reg::Hive* h : hives)
        if (auto d = h->damage()) out.push_back(std::move(*d));
    return out;
}

}   // namespace plat

namespace plat::reg {

std::string hiveFilePath(HKEY root)
{
    Target t;
    if (resolve(root, nullptr, 0, &t) != ERROR_SUCCESS) return {};
    return t.hive->path();
}

}   // namespace plat::reg
