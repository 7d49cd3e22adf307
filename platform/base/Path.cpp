// Paths, the machine root and its folders, and files.
#include "platform/base/Path.h"

#include "platform/base/Memory.h"
#include "platform/base/Module.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <link.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr DWORD kErrorGenFailure = 31;
constexpr DWORD kErrorDiskFull = 112;
constexpr DWORD kErrorDirNotEmpty = 145;
constexpr DWORD kErrorFilenameTooLong = 206;

// Guards g_root and is held while computeRoot runs, so computeRoot and what it calls must not ask
// for machineRoot: the mutex is not recursive.
std::mutex g_rootLock;
std::string g_root;   // empty until first use or after resetMachineRoot()

bool isSeparator(char c) { return c == '/'; }

// Declared here because writeFileAtomic uses it ahead of its definition further down.
std::optional<std::string> createExclusive(const std::string& where, std::string_view prefix,
                                           std::string_view suffix);

// "a//" becomes "a"; the root "/" stays as it is.
std::string stripTrailingSlashes(std::string_view p)
{
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    return std::string(p);
}

// HOME comes before the password database. An entry too long for the buffer makes getpwuid_r fail
// and counts as no entry, which leaves "/tmp".
std::string homeFolder()
{
    std::string home = getEnv("HOME");
    if (!home.empty()) return home;
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

std::string absoluteFromCwd(std::string_view p)
{
    if (isAbsolutePath(p)) return std::string(p);
    char cwd[PATH_MAX];
    // Without a current folder the path stays relative.
    if (!getcwd(cwd, sizeof cwd)) return std::string(p);
    return joinPath(cwd, p);
}

std::string computeRoot()
{
    // The variable is asked before the user id, so it also decides for root. A relative value is
    // fixed to the current folder once: "m/" in "/srv" gives "/srv/m".
    std::string root = getEnv("POSSUITE_ROOT");
    if (!root.empty()) return stripTrailingSlashes(absoluteFromCwd(root));
    if (geteuid() == 0) return "/var/lib/possuite/machine";
    std::string data = getEnv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as if it were unset.
    if (data.empty() || !isAbsolutePath(data)) data = joinPath(homeFolder(), ".local/share");
    return joinPath(data, "possuite/machine");
}

// A folder of the machine with an exact mode. Modes are set after mkdir because the umask would
// otherwise decide them; an existing folder of ours is brought back to its mode.
std::string ensureFolder(const std::string& path, unsigned mode)
{
    // Missing parents are made with 0755 less the umask; only the last folder gets the exact mode.
    // Failures are not reported here: the path is returned all the same, and the first use of it
    // fails.
    createDirectories(path, 0755);
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & 07777) != mode)
        chmod(path.c_str(), mode);
    return path;
}

std::string ensurePrivateFolder(const std::string& path)
{
    createDirectories(path, 0700);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return path;
    // Starts at owner only and is widened only once the service group is known to own the folder.
    // An unknown group name leaves it at 0700.
    unsigned mode = 0700;
    std::string groupName = getEnv("POSSUITE_SERVICE_GROUP");
    if (!groupName.empty()) {
        struct group gr {};
        struct group* found = nullptr;
        char buffer[8192];
        if (getgrnam_r(groupName.c_str(), &gr, buffer, sizeof buffer, &found) == 0 && found) {
            // Only when the folder really belongs to that group; otherwise 0770 would open it to
            // whatever group it happens to have.
            if (st.st_gid == found->gr_gid || chown(path.c_str(), static_cast<uid_t>(-1), found->gr_gid) == 0)
                mode = 0770;
        }
    }
    // The group was settled above, so the folder is never open to its former group at 0770.
    if ((st.st_mode & 07777) != mode) chmod(path.c_str(), mode);
    return path;
}

// The name becomes a path component. One with a backslash or a space, such as "DOM\ann", is
// replaced by a name like "uid1000".
std::string safeUserFolderName()
{
    std::string name = userName();
    if (isSafeName(name)) return name;
    return "uid" + std::to_string(geteuid());
}

std::string randomName(size_t length)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[64];
    // The byte buffer sets the limit: more than 64 characters are cut to 64.
    length = std::min(length, sizeof bytes);
    size_t got = 0;
    // getrandom may be interrupted or give fewer bytes than asked, so the loop runs until the
    // buffer holds them all.
    while (got < length) {
        ssize_t n = getrandom(bytes + got, length - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::abort();   // no source of randomness: a predictable name would be worse
        }
        got += static_cast<size_t>(n);
    }
    std::string out;
    // The array holds 62 characters and a terminating zero, which the -1 leaves out. A byte of 200
    // gives 200 % 62 = 14, the letter 'O'.
    for (size_t i = 0; i < length; ++i) out += alphabet[bytes[i] % (sizeof alphabet - 1)];
    return out;
}

// An empty text passes, as do "." and "..": this is for parts of a name. isSafeName adds the
// checks a whole name needs.
bool isSafeAffix(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '_' || c == '-';
    });
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            // errno stays as write left it; writeFileAtomic turns it into the last error. The
            // descriptor remains the caller's to close.
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A rename changes the folder and not the file, so the folder must be synced too for the new name
// to outlast a crash. Errors are ignored because the file is already in place by then.
void syncFolderOf(const std::string& path)
{
    std::string folder = parentPath(path);
    if (folder.empty()) folder = ".";
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The exact directory entry of `name` in `folder`, or its case-insensitive twin. Among several twins
// the byte-wise smallest wins, so that every process picks the same one.
std::optional<std::string> findEntryNoCase(const std::string& folder, const std::string& name)
{
    std::string probe = folder.empty() ? name : joinPath(folder, name);
    struct stat st {};
    // The exact name wins without reading the folder. lstat makes a link count as an entry even
    // when its target is gone.
    if (lstat(probe.c_str(), &st) == 0) return name;
    // Only a missing name is worth a search; any other error, such as a folder that may not be
    // entered, ends the lookup.
    if (errno != ENOENT) return std::nullopt;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::nullopt;
    std::u16string wanted = toUtf16(name);
    std::optional<std::string> best;
    while (dirent* e = readdir(dir)) {
        std::string_view entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (!equalsNoCase(toUtf16(entry), wanted)) continue;
        // With both "README" and "readme" present, "ReadMe" finds "README", because 'R' sorts
        // before 'r'.
        if (!best || entry < *best) best = std::string(entry);
    }
    closedir(dir);
    return best;
}

std::optional<std::string> executablePath()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::nullopt;
    // readlink writes no terminating zero, so the length has to be given.
    return std::string(buffer, static_cast<size_t>(n));
}

// The result means two things: the length without the zero when the text was copied, the size
// needed with the zero when it was not. "abc" with size 4 is copied and gives 3; with size 3 the
// buffer is untouched and the result is 4.
DWORD copyOut(const std::u16string& text, LPWSTR buffer, DWORD size)
{
    if (!buffer || size == 0) return static_cast<DWORD>(text.size() + 1);
    if (text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return static_cast<DWORD>(text.size());
}

}   // namespace

// ENOENT maps to "file not found" whichever part of the path is missing. A caller that must tell a
// missing folder apart does so itself, as CreateDirectoryW does. Errors without a case of their
// own become the general failure.
DWORD win32ErrorFromErrno(int e)
{
    switch (e) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case ENOSPC:
    case EDQUOT: return kErrorDiskFull;
    case ENAMETOOLONG: return kErrorFilenameTooLong;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK: return ERROR_SHARING_VIOLATION;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    default: return kErrorGenFailure;
    }
}

// Joins text only and looks at no file. An empty a gives b unchanged, so an absolute b stays
// absolute then; "/a" with "/b" gives "/a/b", and "/a" with "" gives "/a".
std::string joinPath(std::string_view a, std::string_view b)
{
    if (a.empty()) return std::string(b);
    // b stays below a even when it starts with '/'.
    while (!b.empty() && isSeparator(b.front())) b.remove_prefix(1);
    if (b.empty()) return std::string(a);
    std::string out(a);
    if (!isSeparator(out.back())) out += '/';
    out += b;
    return out;
}

// "/a/b/" gives "/a", "/a" gives "/", and both "/" and a bare "a" give "". The empty result is
// what ends the climb in createDirectories.
std::string parentPath(std::string_view p)
{
    std::string s = stripTrailingSlashes(p);
    size_t slash = s.rfind('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return s.size() > 1 ? "/" : "";
    // Stripped again because "/a//b" would otherwise leave "/a/".
    return stripTrailingSlashes(std::string_view(s).substr(0, slash));
}

std::string fileName(std::string_view p)
{
    std::string s = stripTrailingSlashes(p);
    if (s == "/") return "";
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

std::string extension(std::string_view p)
{
    std::string name = fileName(p);
    size_t dot = name.rfind('.');
    // A leading dot starts a hidden name and not an extension: ".profile" has none, while
    // "a.tar.gz" has ".gz".
    if (dot == std::string::npos || dot == 0 || name == "..") return "";
    return name.substr(dot);
}

std::string stem(std::string_view p)
{
    std::string name = fileName(p);
    // Stem and extension put together always give the file name again.
    return name.substr(0, name.size() - extension(name).size());
}

bool isAbsolutePath(std::string_view p) { return !p.empty() && p.front() == '/'; }

// Empty means refused as well as empty, so callers test the result before joining it to a folder.
std::string fromWindowsPath(std::string_view p)
{
    if (p.empty()) return "";
    if (p.front() == '\\' || p.front() == '/') return "";   // rooted, or a UNC name
    if (p.size() >= 2 && p[1] == ':') return "";            // drive letter
    std::string out;
    for (char c : p) {
        char d = c == '\\' ? '/' : c;
        // Runs of separators shrink to one: "Jobs\\Logo.bmp", with two backslashes, gives
        // "Jobs/Logo.bmp".
        if (d == '/' && !out.empty() && out.back() == '/') continue;
        out += d;
    }
    return out;
}

// The environment is read on the first call only, and the result is kept until resetMachineRoot.
std::string machineRoot()
{
    std::string root;
    {
        std::lock_guard lock(g_rootLock);
        if (g_root.empty()) g_root = computeRoot();
        root = g_root;
    }
    // Done on every call and outside the lock, so a root folder deleted while the program runs is
    // made again. The path is returned even if that fails.
    createDirectories(root, 0755);
    return root;
}

// Strings handed out before are copies and still name the old root.
void resetMachineRoot()
{
    std::lock_guard lock(g_rootLock);
    g_root.clear();
}

// Makes the folder if needed and puts its mode right on each call, so callers can use the path at
// once.
std::string knownFolder(KnownFolder which)
{
    const std::string root = machineRoot();
    switch (which) {
    case KnownFolder::MachineRoot: return root;
    case KnownFolder::ProgramFiles: return ensureFolder(joinPath(root, "ProgramFiles"), 0755);
    case KnownFolder::CommonAppData: return ensureFolder(joinPath(root, "ProgramData"), 0755);
    case KnownFolder::UserData: {
        // The user's own folder gets 0700 before AppData is made in it.
        std::string user = ensureFolder(joinPath(joinPath(root, "Users"), safeUserFolderName()), 0700);
        return ensureFolder(joinPath(user, "AppData"), 0700);
    }
    case KnownFolder::Temp: return ensureFolder(joinPath(root, "Temp"), 0700);
    case KnownFolder::System: return ensureFolder(joinPath(root, "Windows/System32"), 0755);
    case KnownFolder::Private: return ensurePrivateFolder(joinPath(root, "private"));
    }
    return root;
}

std::string programFolder()
{
    auto exe = executablePath();
    return exe ? parentPath(*exe) : std::string();
}

// Null, or an address in the main program, gives the path of the executable.
std::string modulePath(const void* addressInModule)
{
    if (addressInModule) {
        Dl_info info{};
        link_map* map = nullptr;
        if (dladdr1(addressInModule, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 && map &&
            map->l_name && map->l_name[0] != '\0') {
            char resolved[PATH_MAX];
            // Makes a relative or linked name absolute and final. If the file has since gone, the
            // loader's own name for it is returned.
            if (realpath(map->l_name, resolved)) return resolved;
            return map->l_name;
        }
    }
    // The main program has no name in the link map.
    return executablePath().value_or(std::string());
}

std::string moduleFolder(const void* addressInModule) { return parentPath(modulePath(addressInModule)); }

std::optional<std::string> resolveNoCase(std::string_view p)
{
    if (p.empty()) return std::nullopt;
    // An empty current stands for the working folder, so a relative path gives a relative result.
    std::string current = isAbsolutePath(p) ? "/" : "";
    size_t pos = 0;
    while (pos < p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string_view::npos) end = p.size();
        std::string component(p.substr(pos, end - pos));
        pos = end + 1;
        // Doubled and trailing slashes leave empty components, which are skipped.
        if (component.empty()) continue;
        std::string found;
        // These are kept as written, for the system to follow.
        if (component == "." || component == "..") {
            found = component;
        } else {
            auto entry = findEntryNoCase(current, component);
            if (!entry) return std::nullopt;
            found = *entry;
        }
        // Each step searches the folder as it is really spelled. With "/srv/data/X" on disk,
        // "/Srv/Data/x" goes through "/srv" and "/srv/data" to "/srv/data/X".
        current = current.empty() ? found : joinPath(current, found);
    }
    if (current.empty()) return std::nullopt;
    struct stat st {};
    // Needed for a path that ends in "." or "..", which no search has checked, and for an entry
    // that vanished meanwhile.
    if (lstat(current.c_str(), &st) != 0) return std::nullopt;
    return current;
}

std::string resolveForOpen(std::string_view p)
{
    if (auto existing = resolveNoCase(p)) return *existing;
    // A new file keeps its exact name, in the existing folder whatever the case it was named in.
    std::string parent = parentPath(p);
    std::string name = fileName(p);
    if (parent.empty() || name.empty()) return std::string(p);
    if (auto folder = resolveNoCase(parent)) return joinPath(*folder, name);
    // The folder is missing too: the path goes back as given, and the open that follows reports
    // the error.
    return std::string(p);
}

// Only ASCII letters, digits, '.', '_' and '-' pass, so a name that does can hold no separator and
// stays one path component.
bool isSafeName(std::string_view name)
{
    if (name.empty() || name.size() > NAME_MAX || name == "." || name == "..") return false;
    return isSafeAffix(name);
}

// The length is counted in UTF-16 units, which equals the bytes on disk for a name that passes,
// since it is all ASCII.
bool isSafeName(std::u16string_view name)
{
    if (name.empty() || name.size() > NAME_MAX || name == u"." || name == u"..") return false;
    return std::all_of(name.begin(), name.end(), [](char16_t c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
            c == u'.' || c == u'_' || c == u'-';
    });
}

std::optional<std::string> safeChild(std::string_view folder, std::string_view name)
{
    if (!isSafeName(name)) return std::nullopt;
    return joinPath(folder, name);
}

// Follows links, so one whose target is gone does not exist here. Devices and FIFOs count as
// files.
bool fileExists(std::string_view p)
{
    struct stat st {};
    return stat(std::string(p).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool directoryExists(std::string_view p)
{
    struct stat st {};
    return stat(std::string(p).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool createDirectories(std::string_view p, unsigned mode)
{
    if (p.empty()) return false;
    std::string path = stripTrailingSlashes(p);
    // A folder that is already there keeps its mode; mode, less the umask, applies only to the
    // folders made here.
    if (directoryExists(path)) return true;
    std::string parent = parentPath(path);
    // Parents come first: for "/a/b/c" with only "/a" present, the inner call makes "/a/b" before
    // "c" is made below.
    if (!parent.empty() && parent != path && !directoryExists(parent) && !createDirectories(parent, mode))
        return false;
    // EEXIST on a folder means that another process made it just now, which is as good. On a file
    // it is a failure.
    if (mkdir(path.c_str(), mode) == 0 || (errno == EEXIST && directoryExists(path))) return true;
    SetLastError(win32ErrorFromErrno(errno));
    return false;
}

bool removeFile(std::string_view p)
{
    if (unlink(std::string(p).c_str()) == 0) return true;
    SetLastError(win32ErrorFromErrno(errno));
    return false;
}

bool removeTree(std::string_view p)
{
    std::string path(p);
    struct stat st {};
    // Nothing there counts as removed. lstat sees a link itself, so a link to a folder goes to
    // removeFile and the folder it names is kept.
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return removeFile(path);
    // Links inside are removed, never followed.
    bool ok = true;
    // removeTree stands before the && so that one entry that cannot be removed does not keep the
    // rest from being tried.
    for (const auto& name : listDirectory(path)) ok = removeTree(joinPath(path, name)) && ok;
    if (rmdir(path.c_str()) != 0) {
        SetLastError(win32ErrorFromErrno(errno));
        return false;
    }
    return ok;
}

namespace {

// Reads the whole file straight into a buffer sized as the file is now, one byte more so the read
// that meets the end needs no growth (growing would copy the whole buffer); one that grows
// meanwhile is read to its end.
template <class Buffer> std::optional<Buffer> readWholeFile(std::string_view p)
{
    // O_NONBLOCK: a FIFO in place of a file must not hang the reader.
    int fd = open(std::string(p).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        SetLastError(win32ErrorFromErrno(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Asked of the open descriptor and not of the path, so what is checked is the very file that
    // is read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    Buffer out;
    resizeLarge(out, static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    for (;;) {
        // Reached when the file is longer than fstat said, as files in /proc are, which report a
        // size of 0.
        if (got == out.size()) out.resize(out.size() + 65536);
        ssize_t n = read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Before close, which may change errno.
            SetLastError(win32ErrorFromErrno(errno));
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    // Cuts off the spare bytes. A file of 10 bytes gets a buffer of 11: the first read fills 10,
    // the second asks for 1 and meets the end.
    out.resize(got);
    return out;
}

}   // namespace

std::optional<std::string> readFile(std::string_view p) { return readWholeFile<std::string>(p); }

std::optional<std::vector<std::uint8_t>> readFileBytes(std::string_view p)
{
    return readWholeFile<std::vector<std::uint8_t>>(p);
}

// Writes a temporary file and renames it over the target, so a reader sees the old contents or the
// new, never a part. On failure the target is untouched and the temporary file is removed.
bool writeFileAtomic(std::string_view p, std::string_view bytes, unsigned mode)
{
    const std::string target(p);
    std::string folder = parentPath(target);
    struct stat old {};
    bool replacing = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // The mode of a file being replaced goes before the one the caller gave.
    if (replacing) mode = old.st_mode & 07777;
    mode &= ~0002u;   // never world-writable

    // The temporary sits beside the target so that rename stays on one file system.
    std::string base = fileName(target).substr(0, 128);
    // Not through createTempFile, which would refuse a target name with a space. Cutting the base
    // to 128 bytes keeps the whole name to 1 + 128 + 1 + 12 + 4 = 146 bytes, below NAME_MAX.
    auto temp = createExclusive(folder.empty() ? "." : folder, "." + base + ".", ".tmp");
    if (!temp) return false;
    int fd = open(temp->c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    // The mode is widened only after the bytes are in; until then the file is 0600.
    bool ok = fd >= 0 && writeAll(fd, bytes) && fchmod(fd, mode) == 0;
    // Root replacing another user's file would otherwise leave it owned by root. If the change of
    // owner fails, the write still counts.
    if (ok && replacing && geteuid() == 0 && (old.st_uid != geteuid() || old.st_gid != getegid()))
        (void)!fchown(fd, old.st_uid, old.st_gid);
    // Before the rename: otherwise a crash could leave the target's name on a file whose bytes
    // never reached the disk.
    ok = ok && fsync(fd) == 0;
    // Saved now because close and unlink below may overwrite errno.
    int err = errno;
    // Some file systems report a failed write only at close.
    if (fd >= 0 && close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && rename(temp->c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(temp->c_str());
        SetLastError(win32ErrorFromErrno(err));
        return false;
    }
    syncFolderOf(target);
    return true;
}

// Sorted by bytes, so the order does not depend on the file system. A folder that cannot be opened
// gives the same empty list as an empty one.
std::vector<std::string> listDirectory(std::string_view p)
{
    std::vector<std::string> names;
    DIR* dir = opendir(std::string(p).c_str());
    if (!dir) return names;
    while (dirent* e = readdir(dir)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

std::optional<std::string> createExclusive(const std::string& where, std::string_view prefix,
                                           std::string_view suffix)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = joinPath(where, std::string(prefix) + randomName(12) + std::string(suffix));
        // O_EXCL makes the check and the creation one step: an existing file or link is never
        // opened, and two processes cannot get the same name.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            // The umask may have taken bits away from the mode given to open.
            fchmod(fd, 0600);
            close(fd);
            return path;
        }
        // Only a name already taken is worth another try; a full disk or a missing folder would
        // fail each time.
        if (errno != EEXIST) {
            SetLastError(win32ErrorFromErrno(errno));
            return std::nullopt;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return std::nullopt;
}

}   // namespace

std::optional<std::string> createTempFile(std::string_view prefix, std::string_view suffix,
                                          std::string_view folder)
{
    // With no '/' in either affix, the file cannot land outside the folder.
    if (!isSafeAffix(prefix) || !isSafeAffix(suffix)) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    // A folder given by the caller must exist already; only the default one is made. Removing the
    // file is left to the caller.
    return createExclusive(folder.empty() ? knownFolder(KnownFolder::Temp) : std::string(folder), prefix,
                           suffix);
}

std::optional<std::string> createTempFolder(std::string_view prefix)
{
    if (!isSafeAffix(prefix)) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    std::string where = knownFolder(KnownFolder::Temp);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = joinPath(where, std::string(prefix) + randomName(12));
        // mkdir fails on anything already there, links included, so success means that the folder
        // is new and ours.
        if (mkdir(path.c_str(), 0700) == 0) {
            chmod(path.c_str(), 0700);
            return path;
        }
        if (errno != EEXIST) {
            SetLastError(win32ErrorFromErrno(errno));
            return std::nullopt;
        }
    }
    SetLastError(ERROR_ALREADY_EXISTS);
    return std::nullopt;
}

bool isAdministrator()
{
    if (geteuid() == 0) return true;
    std::string groupName = getEnv("POSSUITE_ADMIN_GROUP", "lpadmin");
    // A variable that is set but empty does not fall back to "lpadmin", so it turns the group
    // check off and leaves root alone.
    if (groupName.empty()) return false;
    struct group gr {};
    struct group* found = nullptr;
    char buffer[8192];
    if (getgrnam_r(groupName.c_str(), &gr, buffer, sizeof buffer, &found) != 0 || !found) return false;
    // getgroups need not list the effective group, so it is compared on its own.
    if (getegid() == found->gr_gid) return true;
    int n = getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    // The list may have changed since it was counted: only the n entries filled in are searched,
    // and a list that has outgrown the vector fails and gives false.
    n = getgroups(n, groups.data());
    return n > 0 && std::find(groups.begin(), groups.begin() + n, found->gr_gid) != groups.begin() + n;
}

std::string userName()
{
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return found->pw_name;
    // Only a fallback, as USER can be set to anything. Without it the numeric id serves as the
    // name.
    std::string env = getEnv("USER");
    return env.empty() ? std::to_string(geteuid()) : env;
}

// The fallback stands in for an unset variable only; one set to nothing gives an empty string.
std::string getEnv(const char* name, std::string_view fallback)
{
    const char* v = name ? std::getenv(name) : nullptr;
    return v ? std::string(v) : std::string(fallback);
}

}   // namespace plat

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size)
{
    std::string path = module ? plat::modulePathOf(module) : plat::modulePath(nullptr);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::u16string wide = plat::toUtf16(path);
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The zero needs a place too: 10 characters with size 10 become 9 and a zero, and the result
    // 10, equal to size, tells the caller that the path was cut.
    if (wide.size() + 1 > size) {
        // Truncated to size characters with the terminating zero.
        std::copy(wide.begin(), wide.begin() + (size - 1), buffer);
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[wide.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(wide.size());
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer)
{
    // Ends in a separator, as on Windows, so that callers can append a file name directly.
    std::u16string wide = plat::toUtf16(plat::knownFolder(plat::KnownFolder::Temp) + "/");
    return plat::copyOut(wide, buffer, size);
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES)
{
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string p = plat::toUtf8(path);
    // An entry that differs only in case counts as existing: with "logs" there, "Logs" is refused.
    if (plat::resolveNoCase(p)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    std::string target = plat::resolveForOpen(p);
    if (mkdir(target.c_str(), 0755) != 0) {
        // The name was resolved above, so ENOENT here means that the parent folder is missing.
        // Only one level is made, unlike createDirectories.
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : plat::win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR path)
{
    if (!path || !*path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    auto target = plat::resolveNoCase(plat::toUtf8(path));
    if (!target) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // Follows links, so a link to a folder is refused like the folder itself.
    if (plat::directoryExists(*target)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return plat::removeFile(*target) ? TRUE : FALSE;
}

DWORD GetFileAttributesW(LPCWSTR path)
{
    if (!path || !*path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    auto target = plat::resolveNoCase(plat::toUtf8(path));
    struct stat st {};
    // stat follows links: one whose target is gone resolves above but is reported here as not
    // found.
    if (!target || stat(target->c_str(), &st) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    // Reads the owner's write bit and not whether the caller could write: 0444 is read-only, 0644
    // is normal, for root too.
    return (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}
