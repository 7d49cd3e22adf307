#include "platform/registry/RegHive.h"

#include "platform/base/Path.h"
#include "platform/base/Trace.h"
#include "platform/registry/RegTesting.h"
#include "platform/registry/RegText.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <vector>

namespace plat::reg {
namespace {

void (*g_beforeReplaceHook)() = nullptr;
std::atomic<size_t> g_hiveLimit{0};   // 0: kMaxHiveBytes

size_t hiveLimit()
{
    const size_t limit = g_hiveLimit.load();
    return limit ? limit : kMaxHiveBytes;
}

// mkostemp's six random letters and digits.
constexpr size_t kTemporarySuffix = 6;

// A hive file's bytes. Their room is mapped with its pages present in one call: a fresh buffer of
// megabytes would take a page fault for each page the read fills.
class FileText {
public:
    FileText() = default;
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;
    ~FileText()
    {
        if (m_map != MAP_FAILED) ::munmap(m_map, m_room);
    }

    // Reads fd to its end; size: the file's size when it was opened.
    bool read(int fd, size_t size)
    {
        m_room = size + 1;   // one byte more, so that the read that finds the end needs no more
        m_map = ::mmap(nullptr, m_room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE,
                       -1, 0);
        if (m_map == MAP_FAILED) m_grown.resize(m_room);
        char* buf = m_map == MAP_FAILED ? m_grown.data() : static_cast<char*>(m_map);
        size_t room = m_room;
        ssize_t n = 0;
        while (true) {
            if (m_size == room) {   // the file grew since it was opened
                if (m_grown.empty()) m_grown.assign(buf, m_size);
                m_grown.resize(m_size + 65536);
                buf = m_grown.data();
                room = m_grown.size();
            }
            n = ::read(fd, buf + m_size, room - m_size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            m_size += static_cast<size_t>(n);
        }
        m_data = buf;
        return n == 0;
    }

    std::string_view view() const { return std::string_view(m_data, m_size); }

private:
    void* m_map = MAP_FAILED;
    size_t m_room = 0;
    std::string m_grown;   // when the map failed or the file grew
    const char* m_data = "";
    size_t m_size = 0;
};

}   // namespace

void setBeforeReplaceHook(void (*hook)()) { g_beforeReplaceHook = hook; }

void setHiveLimitForTesting(size_t bytes) { g_hiveLimit = bytes; }

}   // namespace plat::reg

namespace plat {

std::string describeRegistryDamage(const RegDamage& d)
{
    return "the hive file " + d.file + " is damaged (" + d.what + "); " +
        (d.readable ? "what it still holds is read, and nothing is written to it"
                    : "nothing in it can be read or written") +
        " until it is repaired";
}

}   // namespace plat

namespace plat::reg {

Hive::Hive(std::string folder, const std::string& file, std::u16string rootName, mode_t mode)
    : m_folder(std::move(folder)), m_file(file), m_rootName(std::move(rootName)), m_mode(mode)
{
    m_path = joinPath(m_folder, file);
    m_lockPath = joinPath(m_folder, "." + file + ".lock");
}

Hive::FileId Hive::fileIdOf(const struct stat& st)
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

FILETIME Hive::lastWriteTime() const
{
    // 100-ns units from 1601 to the hive file's time.
    unsigned long long t = 0;
    if (m_id.exists) t = static_cast<unsigned long long>(m_id.mtimeNs / 100) + 116444736000000000ULL;
    return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
}

LSTATUS Hive::lockForWriting(int* lockFd)
{
    createDirectories(m_folder, 0755);
    // Held only while one rewrite runs, and dropped by the kernel if the holder dies, so the
    // wait is bounded by one rewrite.
    *lockFd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (*lockFd < 0) return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_REGISTRY_IO_FAILED;
    while (::flock(*lockFd, LOCK_EX) != 0 && errno == EINTR) {}
    removeStaleTemporaries();
    return ERROR_SUCCESS;
}

void Hive::unlock(int lockFd)
{
    if (lockFd >= 0) ::close(lockFd);
}

// Writers make their temporary only while they hold the lock, so under the lock every temporary of
// this hive is one a writer that died (or could not remove it) left behind.
void Hive::removeStaleTemporaries()
{
    const std::string prefix = "." + m_file + ".";
    for (const auto& name : listDirectory(m_folder)) {
        if (name.size() != prefix.size() + kTemporarySuffix || name.compare(0, prefix.size(), prefix) != 0 ||
            !std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                         [](unsigned char c) { return std::isalnum(c) != 0; }))
            continue;
        if (::unlink(joinPath(m_folder, name).c_str()) == 0)
            tracef("registry: removed the stale temporary %s", name.c_str());
    }
}

// Whether m_root, loaded from the file as it is, answers a caller that looks at path (nullptr:
// at the whole tree). A tree of one path answers for that path and every key above it.
bool Hive::servesPath(const std::vector<std::u16string>* path) const
{
    if (m_loaded == Loaded::Whole) return true;
    if (m_loaded != Loaded::OnePath || !path || path->size() > m_loadedPath.size()) return false;
    for (size_t i = 0; i < path->size(); ++i)
        if (!sameName((*path)[i], m_loadedPath[i])) return false;
    return true;
}

LSTATUS Hive::refresh(const std::vector<std::u16string>* path)
{
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) {
        if (errno != ENOENT) return ERROR_REGISTRY_IO_FAILED;
        if (m_loaded != Loaded::Whole || m_id.exists) {
            m_root = RegNode{};
            m_root.name = m_rootName;
            noteKeyListEdit();
            m_id = FileId{};
            m_damage.clear();
            m_unreadable = false;
            m_loaded = Loaded::Whole;
        }
        return ERROR_SUCCESS;
    }
    const bool sameFile = m_loaded != Loaded::Nothing && fileIdOf(st) == m_id;
    if (sameFile && (m_unreadable || servesPath(path)))
        return m_unreadable ? ERROR_REGISTRY_CORRUPT : ERROR_SUCCESS;
    // Only the first look at a changed file builds one path; a second path on the same file would
    // mean reading it again for every key, so that builds the whole tree.
    const std::vector<std::u16string>* only = sameFile ? nullptr : path;
    int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? refresh(path) : ERROR_REGISTRY_IO_FAILED;
    struct stat fst {};
    FileText text;
    bool ok = ::fstat(fd, &fst) == 0;
    // A file larger than any hive the registry writes is not read: it is refused as unreadable.
    const bool tooLarge = ok && static_cast<unsigned long long>(fst.st_size) > hiveLimit();
    if (ok && !tooLarge) {
        ok = text.read(fd, static_cast<size_t>(fst.st_size));
    }
    ::close(fd);
    if (!ok) return ERROR_REGISTRY_IO_FAILED;
    RegNode root;
    root.name = m_rootName;
    HiveReadResult r = tooLarge ? HiveReadResult{RegTextResult{ERROR_REGISTRY_CORRUPT,
                                                               "the file is larger than the hive limit of " +
                                                                   std::to_string(hiveLimit()) + " bytes"},
                                                 {}}
                                : buildTree(text.view(), root, only);
    // A file that does not parse is kept as loaded (empty) with its identity too, so that its
    // damage is said once per change of the file rather than on every call.
    m_unreadable = r.result.status != ERROR_SUCCESS;
    if (m_unreadable) {
        root = RegNode{};
        root.name = m_rootName;
        r.damage = r.result.message;
    }
    m_root = std::move(root);
    noteKeyListEdit();
    m_id = fileIdOf(fst);
    m_damage = std::move(r.damage);
    m_loaded = only ? Loaded::OnePath : Loaded::Whole;
    if (only) m_loadedPath = *only;
    // The whole tree built after one path of the same file says nothing new.
    if (auto d = damageLocked(); d && !(m_tracedId == m_id)) {
        tracef("registry: %s", describeRegistryDamage(*d).c_str());
        m_tracedId = m_id;
    }
    return m_unreadable ? ERROR_REGISTRY_CORRUPT : ERROR_SUCCESS;
}

std::optional<RegDamage> Hive::damage()
{
    std::lock_guard<std::mutex> g(m_mutex);
    return damageLocked();
}

std::optional<RegDamage> Hive::damageLocked() const
{
    if (m_loaded == Loaded::Nothing || m_damage.empty()) return std::nullopt;
    return RegDamage{m_path, m_damage, !m_unreadable};
}

LSTATUS Hive::save()
{
    const std::string text = hiveText(m_root);
    if (text.size() > hiveLimit()) return ERROR_REGISTRY_QUOTA_LIMIT;
    std::string tmpl = joinPath(m_folder, "." + m_file + ".XXXXXX");
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_REGISTRY_IO_FAILED;
    bool ok = ::fchmod(fd, m_mode) == 0;
    size_t off = 0;
    while (ok && off < text.size()) {
        ssize_t n = ::write(fd, text.data() + off, text.size() - off);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) off += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    if (ok && g_beforeReplaceHook) g_beforeReplaceHook();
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
        m_loaded = Loaded::Nothing;
    return ERROR_SUCCESS;
}

}   // namespace plat::reg
