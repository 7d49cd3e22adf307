#include "platform/ipc/NamedObjects.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace plat::ipc {

namespace {

constexpr std::uint32_t kMagic = 0x4F4B5350;   // "PSKO"
constexpr std::uint32_t kVersion = 1;
enum Kind : std::uint32_t { KindEvent = 1, KindMutex = 2, KindSemaphore = 3 };

// The shared state of one object, at the start of its file.
struct SharedState {
    std::uint32_t magic;
    std::uint32_t version;
    std::uint32_t kind;
    std::uint32_t ready;
    pthread_mutex_t lock;   // process-shared, robust; held only for a few instructions
    std::int32_t manualReset;
    std::int32_t signalled;
    std::int32_t ownerPid;
    std::int32_t ownerTid;
    std::uint64_t ownerStart;   // start time of the owning thread, against reuse of its id
    std::uint32_t recursion;
    std::int32_t count;
    std::int32_t maximum;
};
constexpr size_t kMapSize = 4096;
static_assert(sizeof(SharedState) <= kMapSize);

pid_t currentTid() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// State letter and start time (field 22) of /proc/<pid>/task/<tid>/stat; false when it is gone.
bool threadInfo(pid_t pid, pid_t tid, char* state, std::uint64_t* start)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/stat", pid, tid);
    FILE* f = std::fopen(path, "re");
    if (!f) return false;
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The command name in field 2 may hold blanks and parentheses: fields count from the last ')'.
    char* p = std::strrchr(buf, ')');
    if (!p) return false;
    p += 2;
    *state = *p;
    for (int field = 3; field < 22 && p; ++field) {
        p = std::strchr(p, ' ');
        if (p) ++p;
    }
    if (!p) return false;
    *start = std::strtoull(p, nullptr, 10);
    return true;
}

std::uint64_t ownThreadStart()
{
    // Kept per thread id: a forked child inherits the value of the thread that forked.
    thread_local pid_t cachedTid = 0;
    thread_local std::uint64_t cachedStart = 0;
    pid_t tid = currentTid();
    if (cachedTid != tid) {
        char st = 0;
        cachedStart = 0;
        threadInfo(getpid(), tid, &st, &cachedStart);
        cachedTid = tid;
    }
    return cachedStart;
}

bool ownerAlive(const SharedState& s)
{
    char state = 0;
    std::uint64_t start = 0;
    if (!threadInfo(s.ownerPid, s.ownerTid, &state, &start)) return false;
    return state != 'Z' && state != 'X' && start == s.ownerStart;
}

// Serialises creation, opening and removal of object files among all processes.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
    {
        std::string p = joinPath(folder, ".objects.lock");
        m_fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // Held by others only for one open or close, and dropped by the kernel if they die.
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~FolderLock()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

mode_t fileModeFor(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & 0070) == 0070) return 0660;
    return 0600;
}

struct CreateParams {
    Kind kind;
    bool manualReset = false;
    bool initialState = false;
    LONG initialCount = 0;
    LONG maximumCount = 0;
};

// An object file mapped into this process, holding a shared lock on it while open.
class SharedFile {
public:
    // create: make the object when absent. Returns nullptr with *error set.
    static std::unique_ptr<SharedFile> open(const std::string& folder, const std::string& file, bool create,
                                            const CreateParams& params, bool* existed, DWORD* error)
    {
        FolderLock folderLock(folder);
        if (!folderLock.ok()) {
            *error = ERROR_ACCESS_DENIED;
            return nullptr;
        }
        std::string path = joinPath(folder, file);
        int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
        mode_t mode = fileModeFor(folder);
        int fd = ::open(path.c_str(), flags, mode);
        if (fd < 0) {
            *error = errno == ENOENT ? ERROR_FILE_NOT_FOUND
                : errno == EACCES    ? ERROR_ACCESS_DENIED
                                     : ERROR_INVALID_HANDLE;
            return nullptr;
        }
        auto fail = [&](DWORD e) -> std::unique_ptr<SharedFile> {
            ::close(fd);
            *error = e;
            return nullptr;
        };
        // Nobody else holds it: it is new, or left behind by processes that are gone.
        bool alone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (alone && !create) {
            ::unlink(path.c_str());
            return fail(ERROR_FILE_NOT_FOUND);
        }
        if (alone && (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, kMapSize) != 0 || ::fchmod(fd, mode) != 0))
            return fail(ERROR_NOT_ENOUGH_MEMORY);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || static_cast<size_t>(st.st_size) < kMapSize)
            return fail(ERROR_INVALID_HANDLE);
        void* map = ::mmap(nullptr, kMapSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map == MAP_FAILED) return fail(ERROR_NOT_ENOUGH_MEMORY);
        auto* s = static_cast<SharedState*>(map);
        if (alone) {
            std::memset(s, 0, sizeof *s);
            pthread_mutexattr_t attr;
            pthread_mutexattr_init(&attr);
            pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
            pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
            pthread_mutex_init(&s->lock, &attr);
            pthread_mutexattr_destroy(&attr);
            s->magic = kMagic;
            s->version = kVersion;
            s->kind = params.kind;
            s->manualReset = params.manualReset;
            s->signalled = params.initialState;
            if (params.kind == KindMutex && params.initialState) {
                s->ownerPid = getpid();
                s->ownerTid = currentTid();
                s->ownerStart = ownThreadStart();
                s->recursion = 1;
            }
            s->count = params.initialCount;
            s->maximum = params.maximumCount;
            __atomic_store_n(&s->ready, 1u, __ATOMIC_RELEASE);
            ::flock(fd, LOCK_SH);   // no one can interfere: they need the folder lock first
        } else if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            ::munmap(map, kMapSize);
            return fail(ERROR_INVALID_HANDLE);
        }
        if (!alone &&
            (s->magic != kMagic || s->version != kVersion || !__atomic_load_n(&s->ready, __ATOMIC_ACQUIRE))) {
            ::munmap(map, kMapSize);
            return fail(ERROR_INVALID_HANDLE);
        }
        if (!alone && s->kind != params.kind) {
            ::munmap(map, kMapSize);
            return fail(ERROR_INVALID_HANDLE);
        }
        *existed = !alone;
        return std::unique_ptr<SharedFile>(new SharedFile(fd, folder, std::move(path), s));
    }

    ~SharedFile()
    {
        ::munmap(m_state, kMapSize);
        // A forked child shares the lock of its parent's descriptor: it must not remove the file.
        if (getpid() == m_pid) {
            FolderLock folderLock(m_folder);
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) ::unlink(m_path.c_str());
        }
        ::close(m_fd);
    }

    SharedState& state() { return *m_state; }

    // Locks the shared state; a holder that died left it consistent enough (single stores).
    class Guard {
    public:
        explicit Guard(SharedState& s) : m_s(s)
        {
            if (pthread_mutex_lock(&m_s.lock) == EOWNERDEAD) pthread_mutex_consistent(&m_s.lock);
        }
        ~Guard() { pthread_mutex_unlock(&m_s.lock); }

    private:
        SharedState& m_s;
    };

private:
    SharedFile(int fd, std::string folder, std::string path, SharedState* s)
        : m_fd(fd), m_pid(getpid()), m_folder(std::move(folder)), m_path(std::move(path)), m_state(s)
    {}
    int m_fd;
    pid_t m_pid;
    std::string m_folder;
    std::string m_path;
    SharedState* m_state;
};

// ---- the objects; one per name and process, shared by its handles ----

class Table {
public:
    std::mutex mutex;
    std::map<std::string, KernelObject*> objects;   // by process and file path
    void forget(const std::string& path, KernelObject* self)
    {
        std::lock_guard<std::mutex> g(mutex);
        auto it = objects.find(path);
        if (it != objects.end() && it->second == self) objects.erase(it);
    }
};

Table& table()
{
    static Table* t = new Table;   // objects may outlive static destruction
    return *t;
}

template <class Base> class Shared : public Base {
public:
    Shared(std::unique_ptr<SharedFile> f, std::string key) : m_file(std::move(f)), m_key(std::move(key)) {}
    ~Shared() override { table().forget(m_key, this); }
    unsigned pollIntervalMs() const override { return 2; }

protected:
    SharedState& s() { return m_file->state(); }
    void changed() { this->notifyWaiters(); }

private:
    std::unique_ptr<SharedFile> m_file;
    std::string m_key;
};

class SharedEvent final : public Shared<EventObject> {
public:
    using Shared::Shared;
    AcquireResult tryAcquire() override
    {
        SharedFile::Guard g(s());
        if (!s().signalled) return AcquireResult::NotSignalled;
        if (!s().manualReset) s().signalled = 0;
        return AcquireResult::Acquired;
    }
    bool isSignalled() override
    {
        SharedFile::Guard g(s());
        return s().signalled != 0;
    }
    void undoAcquire(AcquireResult) override
    {
        bool manual;
        {
            SharedFile::Guard g(s());
            manual = s().manualReset;
        }
        if (!manual) setEvent();
    }
    void setEvent() override
    {
        {
            SharedFile::Guard g(s());
            s().signalled = 1;
        }
        changed();
    }
    void resetEvent() override
    {
        SharedFile::Guard g(s());
        s().signalled = 0;
    }
};

class SharedMutex;

// The shared mutexes the calling thread owns: when it ends they are marked abandoned at once (its
// id may still show in /proc for a moment after it was joined).
struct OwnedSharedMutexes {
    std::vector<SharedMutex*> list;   // each holds a reference while owned
    ~OwnedSharedMutexes();
};
thread_local OwnedSharedMutexes t_ownedShared;

class SharedMutex final : public Shared<MutexObject> {
public:
    using Shared::Shared;
    AcquireResult tryAcquire() override
    {
        bool abandoned = false;
        {
            SharedFile::Guard g(s());
            const pid_t pid = getpid(), tid = currentTid();
            if (ownedByMe()) {
                ++s().recursion;
                return AcquireResult::Acquired;
            }
            if (s().ownerTid != 0) {
                if (ownerAlive(s())) return AcquireResult::NotSignalled;
                abandoned = true;
            }
            s().ownerPid = pid;
            s().ownerTid = tid;
            s().ownerStart = ownThreadStart();
            s().recursion = 1;
        }
        track();
        return abandoned ? AcquireResult::Abandoned : AcquireResult::Acquired;
    }
    bool isSignalled() override
    {
        SharedFile::Guard g(s());
        return s().ownerTid == 0 || ownedByMe() || !ownerAlive(s());
    }
    void undoAcquire(AcquireResult) override { releaseMutex(); }
    bool releaseMutex() override
    {
        {
            SharedFile::Guard g(s());
            if (!ownedByMe()) return false;
            if (--s().recursion > 0) return true;
            s().ownerPid = 0;
            s().ownerTid = 0;
            s().ownerStart = 0;
        }
        changed();
        untrack();   // may drop the last reference: nothing may follow
        return true;
    }
    // The creator that asked for initial ownership owns it from the start.
    void adoptInitialOwnership() { track(); }
    // Called at the end of the owning thread.
    void abandonByThreadExit()
    {
        {
            SharedFile::Guard g(s());
            if (ownedByMe()) s().ownerTid = -1;   // no thread has this id: the next taker sees it abandoned
        }
        changed();
    }

private:
    bool ownedByMe()
    {
        return s().ownerTid != 0 && s().ownerPid == getpid() && s().ownerTid == currentTid() &&
            s().ownerStart == ownThreadStart();
    }
    void track()
    {
        addRef();
        t_ownedShared.list.push_back(this);
    }
    void untrack()
    {
        auto& l = t_ownedShared.list;
        auto it = std::find(l.begin(), l.end(), this);
        if (it == l.end()) return;
        l.erase(it);
        release();
    }
};

OwnedSharedMutexes::~OwnedSharedMutexes()
{
    auto owned = std::move(list);
    for (SharedMutex* m : owned) {
        m->abandonByThreadExit();
        m->release();
    }
}

class SharedSemaphore final : public Shared<SemaphoreObject> {
public:
    using Shared::Shared;
    AcquireResult tryAcquire() override
    {
        SharedFile::Guard g(s());
        if (s().count <= 0) return AcquireResult::NotSignalled;
        --s().count;
        return AcquireResult::Acquired;
    }
    bool isSignalled() override
    {
        SharedFile::Guard g(s());
        return s().count > 0;
    }
    void undoAcquire(AcquireResult) override { releaseSemaphore(1, nullptr); }
    DWORD releaseSemaphore(LONG n, LONG* previous) override
    {
        {
            SharedFile::Guard g(s());
            if (n <= 0 || s().count > s().maximum - n) return ERROR_TOO_MANY_POSTS;
            if (previous) *previous = s().count;
            s().count += n;
        }
        changed();
        return ERROR_SUCCESS;
    }
};

template <class Object>
HANDLE createOrOpen(const char16_t* name, bool create, const CreateParams& params, bool* existed)
{
    bool dummy = false;
    if (!existed) existed = &dummy;
    auto file = name ? objectFileName(name) : std::nullopt;
    if (!file) {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    std::string folder = objectFolder();
    // Per process: a forked child must not take its parent's object for its own.
    std::string key = std::to_string(getpid()) + ":" + joinPath(folder, *file);
    Table& t = table();
    std::unique_lock<std::mutex> g(t.mutex);
    auto it = t.objects.find(key);
    if (it != t.objects.end() && it->second->tryAddRef()) {
        if (dynamic_cast<Object*>(it->second)) {
            *existed = true;
            return it->second;
        }
        KernelObject* other = it->second;
        // Dropped outside the table lock: the last release takes the entry out.
        g.unlock();
        other->release();
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    DWORD error = ERROR_SUCCESS;
    auto shared = SharedFile::open(folder, *file, create, params, existed, &error);
    if (!shared) {
        SetLastError(error);
        return nullptr;
    }
    auto* o = new Object(std::move(shared), key);
    t.objects[key] = o;
    return o;
}

class Provider final : public NamedObjectProvider {
public:
    HANDLE createEvent(const char16_t* name, ManualReset manualReset, InitiallySet initialState,
                       bool* existed) override
    {
        CreateParams p{KindEvent, manualReset == ManualReset::Yes, initialState == InitiallySet::Yes};
        return createOrOpen<SharedEvent>(name, true, p, existed);
    }
    HANDLE createMutex(const char16_t* name, bool initialOwner, bool* existed) override
    {
        CreateParams p{KindMutex, false, initialOwner};
        bool was = false;
        HANDLE h = createOrOpen<SharedMutex>(name, true, p, &was);
        if (h && initialOwner && !was) static_cast<SharedMutex*>(h)->adoptInitialOwnership();
        if (existed) *existed = was;
        return h;
    }
    HANDLE createSemaphore(const char16_t* name, LONG initialCount, LONG maximumCount, bool* existed) override
    {
        CreateParams p{KindSemaphore, false, false, initialCount, maximumCount};
        return createOrOpen<SharedSemaphore>(name, true, p, existed);
    }
    HANDLE openEvent(const char16_t* name) override
    {
        return createOrOpen<SharedEvent>(name, false, CreateParams{KindEvent}, nullptr);
    }
    HANDLE openMutex(const char16_t* name) override
    {
        return createOrOpen<SharedMutex>(name, false, CreateParams{KindMutex}, nullptr);
    }
    HANDLE openSemaphore(const char16_t* name) override
    {
        return createOrOpen<SharedSemaphore>(name, false, CreateParams{KindSemaphore}, nullptr);
    }
};

std::uint64_t fnv1a(std::string_view s)
{
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

}   // namespace

NamedObjectProvider& provider()
{
    static Provider* p = new Provider;   // used until the very end of the process
    return *p;
}

void install() { setNamedObjectProvider(&provider()); }

std::optional<std::string> objectFileName(std::u16string_view name, std::string_view prefix)
{
    for (std::u16string_view ns : {std::u16string_view(u"Global\\"), std::u16string_view(u"Local\\")}) {
        if (name.size() >= ns.size() && equalsNoCase(name.substr(0, ns.size()), ns)) {
            name.remove_prefix(ns.size());
            break;
        }
    }
    if (name.empty()) return std::nullopt;
    std::string utf8 = toUtf8(name);
    std::string out(prefix);
    for (unsigned char c : utf8) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '-';
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "_%02X", c);
            out += buf;
        }
    }
    if (out.size() > 120) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "_%016llx", static_cast<unsigned long long>(fnv1a(utf8)));
        out = out.substr(0, 80) + buf;
    }
    return out;
}

std::string objectFolder() { return knownFolder(KnownFolder::Private); }

}   // namespace plat::ipc

// Linking platform_ipc pulls this in (the library asks the linker for it), so that named objects
// are shared between processes from the start.
extern "C" __attribute__((used)) void pos_ipc_autoinstall() {}
namespace {
const bool g_autoInstalled = (plat::ipc::install(), true);
}
