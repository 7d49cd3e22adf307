// Extraction over minizip, every path resolved beneath the extraction folder (openat2).
#include "outside/UnZip/UnZip.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#define UZ_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr size_t kMaxName = 4096;
constexpr size_t kChunk = 64 * 1024;
constexpr unsigned kUnixHost = 3;   // "version made by" high byte of entries made on Unix

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(Fd&& o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
    Fd& operator=(Fd&& o) noexcept
    {
        std::swap(m_fd, o.m_fd);
        return *this;
    }
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Opens `path` beneath `root`, following no link anywhere on the way.
int openBeneath(int root, const char* path, std::uint64_t flags, std::uint64_t mode = 0)
{
    open_how how{};
    how.flags = flags | O_CLOEXEC;
    how.mode = mode;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(::syscall(SYS_openat2, root, path, &how, sizeof how));
}

struct Session {
    const UzpOptions& options;
    const UzpCallbacks* callbacks;
    int root;
    std::uint64_t entryLimit;
    std::uint64_t total = 0;

    void print(const std::string& text) const
    {
        if (options.quiet == 0 && callbacks && callbacks->print) callbacks->print(text.c_str(), text.size());
    }
};

// A relative '/' name whose every component is a plain name.
bool isSafeEntryName(std::string_view name)
{
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    if (name.back() == '/') name.remove_suffix(1);
    size_t pos = 0;
    while (pos <= name.size()) {
        size_t end = name.find('/', pos);
        if (end == std::string_view::npos) end = name.size();
        std::string_view c = name.substr(pos, end - pos);
        if (c.empty() || c == "." || c == "..") return false;
        pos = end + 1;
    }
    return true;
}

bool isRefusedKind(const unz_file_info64& fi)
{
    if ((fi.version >> 8) != kUnixHost) return false;
    mode_t mode = static_cast<mode_t>(fi.external_fa >> 16);
    if (mode == 0) return false;
    return !(S_ISREG(mode) || S_ISDIR(mode));
}

// Makes every folder of `dirs` (a relative '/' path) beneath the root; the folder's descriptor.
Fd makeFolders(int root, const std::string& dirs)
{
    Fd current(openBeneath(root, ".", O_DIRECTORY | O_PATH));
    if (dirs.empty() || !current.ok()) return current;
    size_t pos = 0;
    while (pos < dirs.size()) {
        size_t end = dirs.find('/', pos);
        if (end == std::string::npos) end = dirs.size();
        std::string comp = dirs.substr(pos, end - pos);
        if (::mkdirat(current.get(), comp.c_str(), 0755) != 0 && errno != EEXIST) return Fd();
        Fd next(openBeneath(current.get(), comp.c_str(), O_DIRECTORY | O_PATH));
        if (!next.ok()) return Fd();
        current = std::move(next);
        pos = end + 1;
    }
    return current;
}

// The mode a new file gets: 0644, or 0755 for a regular file made on Unix with its owner's execute
// bit (a package's programs must run once unpacked). Set-id and sticky bits are never kept.
mode_t fileMode(const unz_file_info64& fi)
{
    if ((fi.version >> 8) != kUnixHost) return 0644;
    const auto mode = static_cast<mode_t>(fi.external_fa >> 16);
    return S_ISREG(mode) && (mode & S_IXUSR) ? 0755 : 0644;
}

int extractFile(Session& s, unzFile uf, const std::string& name, const std::string& relative, mode_t mode)
{
    size_t slash = relative.rfind('/');
    std::string dirs = slash == std::string::npos ? std::string() : relative.substr(0, slash);
    std::string leaf = slash == std::string::npos ? relative : relative.substr(slash + 1);
    Fd folder = makeFolders(s.root, dirs);
    if (!folder.ok()) return errno == ELOOP || errno == EXDEV ? UZ_REFUSED : UZ_DISK;

    struct stat st {};
    if (::fstatat(folder.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !s.options.overwriteAll) {
        bool replace = s.options.promptToOverwrite && s.callbacks && s.callbacks->replace &&
            s.callbacks->replace(name.c_str()) == 1;
        if (!replace) return UZ_OK;
    }

    if (unzOpenCurrentFile(uf) != UNZ_OK) return UZ_BAD_ARCHIVE;
    std::string tmp;
    Fd out;
    for (int attempt = 0; attempt < 100 && !out.ok(); ++attempt) {
        tmp = ".uz" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + "-" +
            std::to_string(random() % 1000000);
        out = Fd(openBeneath(folder.get(), tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode));
        if (!out.ok() && errno != EEXIST) break;
    }
    auto fail = [&](int result) {
        unzCloseCurrentFile(uf);
        if (out.ok()) ::unlinkat(folder.get(), tmp.c_str(), 0);
        return result;
    };
    if (!out.ok()) return fail(UZ_DISK);

    std::vector<char> buf(kChunk);
    std::uint64_t size = 0;
    for (;;) {
        int n = unzReadCurrentFile(uf, buf.data(), static_cast<unsigned>(buf.size()));
        if (n < 0) return fail(UZ_BAD_ARCHIVE);
        if (n == 0) break;
        size += static_cast<unsigned>(n);
        s.total += static_cast<unsigned>(n);
        if (size > s.entryLimit || s.total > kUzpMaxTotalBytes) {
            s.print("  refused: " + name + " inflates past the limit\n");
            return fail(UZ_REFUSED);
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out.get(), buf.data() + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return fail(UZ_DISK);
            }
            done += w;
        }
    }
    if (unzCloseCurrentFile(uf) != UNZ_OK) {
        ::unlinkat(folder.get(), tmp.c_str(), 0);
        return UZ_BAD_ARCHIVE;
    }
    if (::fsync(out.get()) != 0 || ::renameat(folder.get(), tmp.c_str(), folder.get(), leaf.c_str()) != 0) {
        ::unlinkat(folder.get(), tmp.c_str(), 0);
        return UZ_DISK;
    }
    s.print("  inflating: " + relative + "\n");
    if (s.callbacks && s.callbacks->message) s.callbacks->message(name.c_str(), size);
    return UZ_OK;
}

int extractEntry(Session& s, unzFile uf)
{
    unz_file_info64 fi{};
    char name[kMaxName + 1] = {};
    if (unzGetCurrentFileInfo64(uf, &fi, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
        return UZ_BAD_ARCHIVE;
    if (fi.size_filename > kMaxName) return UZ_REFUSED;
    std::string_view entry(name, fi.size_filename);
    std::string shown(name);
    if (!isSafeEntryName(entry)) {
        s.print("  refused: unsafe name " + shown + "\n");
        return UZ_REFUSED;
    }
    if (fi.flag & 1) {
        s.print("  refused: " + shown + " is encrypted\n");
        return UZ_REFUSED;
    }
    if (isRefusedKind(fi)) {
        s.print("  refused: " + shown + " is not a file or folder\n");
        return UZ_REFUSED;
    }
    if (fi.uncompressed_size > s.entryLimit) {
        s.print("  refused: " + shown + " is larger than the limit\n");
        return UZ_REFUSED;
    }
    if (s.options.verboseListing) {
        s.print(std::to_string(fi.uncompressed_size) + "  " + shown + "\n");
        return UZ_OK;
    }
    std::string relative(entry);
    bool isFolder = relative.back() == '/';
    if (isFolder) relative.pop_back();
    if (!s.options.restoreDirectories) {
        if (isFolder) return UZ_OK;
        relative = relative.substr(relative.rfind('/') + 1);
    }
    if (isFolder) {
        Fd f = makeFolders(s.root, relative);
        if (!f.ok()) return errno == ELOOP || errno == EXDEV ? UZ_REFUSED : UZ_DISK;
        s.print("   creating: " + relative + "/\n");
        return UZ_OK;
    }
    return extractFile(s, uf, shown, relative, fileMode(fi));
}

}   // namespace

UZ_EXPORT const UzpVersionRecord* UzpVersion()
{
    static const UzpVersionRecord record = {sizeof(UzpVersionRecord),
                                            0,
                                            {6, 0, 0, 0},
                                            "20 Apr 2009",
                                            {ZLIB_VER_MAJOR, ZLIB_VER_MINOR, ZLIB_VER_REVISION, 0},
                                            {6, 0, 0, 0}};
    return &record;
}

UZ_EXPORT int Wiz_SingleEntryUnzip(int includeCount, char** include, int excludeCount, char** exclude,
                                   const UzpOptions* options, const UzpCallbacks* callbacks)
{
    (void)include;
    (void)exclude;
    if (includeCount != 0 || excludeCount != 0) return UZ_BAD_PARAM;
    if (!options || options->structVersion != kUzpOptionsVersion || !options->archive || !options->folder)
        return UZ_BAD_PARAM;
    Fd root(::open(options->folder, O_DIRECTORY | O_CLOEXEC | O_PATH));
    if (!root.ok()) return UZ_DISK;
    unzFile uf = unzOpen64(options->archive);
    if (!uf) return UZ_NO_ARCHIVE;
    std::uint64_t limit =
        options->entryLimitKiB ? std::uint64_t(options->entryLimitKiB) << 10 : kUzpMaxEntryBytes;
    Session s{*options, callbacks, root.get(), std::min(limit, kUzpMaxEntryBytes)};
    unz_global_info64 gi{};
    int result = UZ_OK;
    if (unzGetGlobalInfo64(uf, &gi) != UNZ_OK) {
        result = UZ_BAD_ARCHIVE;
    } else if (gi.number_entry > kUzpMaxEntries) {
        s.print("  refused: " + std::to_string(gi.number_entry) + " entries, more than " +
                std::to_string(kUzpMaxEntries) + "\n");
        result = UZ_REFUSED;
    } else {
        std::uint32_t count = 0;
        for (int r = unzGoToFirstFile(uf); r == UNZ_OK && result == UZ_OK; r = unzGoToNextFile(uf)) {
            if (++count > kUzpMaxEntries) {
                result = UZ_REFUSED;
                break;
            }
            result = extractEntry(s, uf);
        }
    }
    unzClose(uf);
    return result;
}
