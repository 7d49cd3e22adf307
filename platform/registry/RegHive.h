// One hive: its file, the tree read from it, and the file lock its writers share. Internal to the
// registry.
#pragma once

#include "platform/registry/RegTree.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace plat::reg {

class Hive {
public:
    Hive(std::string folder, const std::string& file, std::u16string rootName, mode_t mode);

    const std::string& path() const { return m_path; }
    const std::u16string& rootName() const { return m_rootName; }

    // fn(root) -> status, with the hive as it is on disk now. A damaged file is read as far as it
    // goes; one that does not parse gives ERROR_REGISTRY_CORRUPT.
    template <typename Fn> LSTATUS read(Fn&& fn)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        if (LSTATUS st = refresh(nullptr)) return st;
        return fn(m_root);
    }

    // As read, for a fn that looks only at the key at path (below the root) and the keys above it:
    // their names, values and rights, never their sub-keys. The first such read of a file that
    // changed builds only that path's keys (the whole file is still read and judged); a read of
    // another path on the same file builds the whole tree.
    template <typename Fn> LSTATUS readPath(const std::vector<std::u16string>& path, Fn&& fn)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        if (LSTATUS st = refresh(&path)) return st;
        return fn(m_root);
    }

    // What the file's last load found wrong with it; nullopt when it was whole (or never read).
    std::optional<RegDamage> damage();

    // fn(root, changed) -> status. Runs under the hive's file lock; a change is saved when fn
    // succeeds, and thrown away (the file is left as it was) when it fails. A damaged file is never
    // rewritten: ERROR_REGISTRY_CORRUPT before fn runs.
    template <typename Fn> LSTATUS write(Fn&& fn)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        int lockFd = -1;
        LSTATUS st = lockForWriting(&lockFd);
        if (st == ERROR_SUCCESS) st = refresh(nullptr);
        if (st == ERROR_SUCCESS && !m_damage.empty()) st = ERROR_REGISTRY_CORRUPT;
        if (st == ERROR_SUCCESS) {
            bool changed = false;
            st = fn(m_root, changed);
            if (st != ERROR_SUCCESS) {
                if (changed) m_loaded = Loaded::Nothing;
            } else if (changed) {
                st = save();
                if (st != ERROR_SUCCESS) m_loaded = Loaded::Nothing;
            }
        }
        unlock(lockFd);
        return st;
    }

    FILETIME lastWriteTime() const;

private:
    struct FileId {
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        long long mtimeNs = 0;
        long long ctimeNs = 0;
        bool operator==(const FileId&) const = default;
    };
    static FileId fileIdOf(const struct stat& st);

    // Takes the file lock and removes the temporaries that writers before it left behind.
    LSTATUS lockForWriting(int* lockFd);
    static void unlock(int lockFd);
    void removeStaleTemporaries();
    // path: the keys the caller looks at (see readPath); nullptr: the whole tree.
    LSTATUS refresh(const std::vector<std::u16string>* path);
    bool servesPath(const std::vector<std::u16string>* path) const;
    std::optional<RegDamage> damageLocked() const;
    LSTATUS save();

    std::mutex m_mutex;
    std::string m_folder;
    std::string m_file;
    std::string m_path;
    std::string m_lockPath;
    std::u16string m_rootName;
    mode_t m_mode;
    RegNode m_root;
    FileId m_id;
    // What m_root holds of the file m_id names: nothing yet, the keys of m_path only, or all.
    enum class Loaded { Nothing, OnePath, Whole };
    Loaded m_loaded = Loaded::Nothing;
    std::vector<std::u16string> m_loadedPath;   // OnePath: the path built
    FileId m_tracedId;                          // the file whose damage was last said
    std::string m_damage;                       // what the file lost, when it is damaged
    bool m_unreadable = false;                  // damaged so that it does not parse: reads are refused too
};

}   // namespace plat::reg
