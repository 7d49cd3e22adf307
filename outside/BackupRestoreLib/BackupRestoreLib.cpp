// The settings backup library stand-in: a job collects the printer's settings tree through the
// host's device-information manager and writes it, with the model name, to a settings file. The
// password keys are never written.
#include "outside/BackupRestoreLib/BackupRestoreLib.h"
#include "outside/EngineAbi/EngineAbi.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <picojson.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace backuprestore;

constexpr int kRunModeFileCert = 7;   // no printer: the held data is what there is
// 64 MiB. The size is reported by the host, so it is checked against this before a buffer of that
// size is allocated.
constexpr DWORD kMaxTree = 64u << 20;
// Paths from the root of the settings tree. What is not listed here or in the numbered list below
// is written to the file as collected, so a new secret setting needs an entry.
const char* const kSecretKeys[] = {"Setting/NwDevInfo/OldPassword",
                                   "Setting/NwDevInfo/NewPassword",
                                   "Setting/NwCSAuth/Password",
                                   "Setting/WifiCfg/WpaPsk/Key",
                                   "Setting/WifiCfg/WiFiDirect/Password",
                                   "Setting/SnmpCfg/CommunityName/ReadOnly",
                                   "Setting/SnmpCfg/CommunityName/ReadWrite",
                                   "Setting/SnmpV3Cfg/ContextName",
                                   "Setting/ProxyInfo/ID",
                                   "Setting/ProxyInfo/Password",
                                   "Setting/IEEE802dot1XCfg/Eap/ClientAuth/UserId",
                                   "Setting/IEEE802dot1XCfg/Eap/ClientAuth/Password",
                                   "Setting/IEEE802dot1XCfg/Eap/ServerAuth/ServerId",
                                   "Setting/Interface/Bluetooth/Passkey",
                                   "Setting/ServerPullPrint/ID",
                                   "Setting/ServerPullPrint/Password",
                                   "Setting/StatusNotification/ID",
                                   "Setting/StatusNotification/Password"};
// Secrets of numbered entries: prefix, the entry's number from 1, suffix.
struct IndexedSecret {
    const char* prefix;
    const char* suffix;
};
const IndexedSecret kIndexedSecretKeys[] = {
    {"Setting/SnmpCfg/IPTrap_", "/Community"},
    {"Setting/SnmpV3Cfg/User_", "/UserName"},
    {"Setting/SnmpV3Cfg/User_", "/Authentication_Password"},
    {"Setting/SnmpV3Cfg/User_", "/Encryption_Password"},
};
// Every number from 1 to 64 is tried, so gaps in the numbering don't matter.
constexpr int kMaxIndexedEntries = 64;

// Walks the path part by part and removes only the last one. For "Setting/ProxyInfo/ID" it enters
// Setting, then ProxyInfo, and erases ID; ProxyInfo stays, even if it is now empty. A path that is
// absent changes nothing.
void eraseKey(picojson::object& root, const std::string& path)
{
    picojson::object* node = &root;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto it = node->find(part);
        if (it == node->end()) return;
        if (slash == std::string::npos) {
            node->erase(it);
            return;
        }
        // A plain value in the middle of the path has no children, and picojson's get would fail
        // on the wrong type.
        if (!it->second.is<picojson::object>()) return;
        node = &it->second.get<picojson::object>();
        start = slash + 1;
    }
}

// Temporary beside the file, written whole and synced, owner-only, then renamed over it.
int writePrivateFile(const std::string& path, const std::string& text)
{
    // The temporary shares the target's directory because rename can't cross file systems. For
    // "a.json" the name is ".a.json.XXXXXX", and mkstemp replaces the X's in this very string,
    // which rename and unlink use later.
    std::string temp = plat::joinPath(plat::parentPath(path), "." + plat::fileName(path) + ".XXXXXX");
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return kBadArgument;
    // The mode is set while the file is still empty, so no text is ever in it under wider rights.
    bool ok = ::fchmod(fd, 0600) == 0;
    // write may take only part: if 40 of 100 bytes went out, the next round sends the 60 from
    // offset 40.
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as failure too, otherwise the loop could turn forever without
        // progress.
        ok = n > 0;
        if (ok) done += std::size_t(n);
    }
    // Synced before the rename, so that after a crash the final name does not stand for contents
    // that never reached the disk.
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is closed even when an earlier
    // step failed.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    // On failure just the temporary goes; a file already at the path keeps its old contents.
    if (!ok) ::unlink(temp.c_str());
    return ok ? kOk : kBadArgument;
}

class JobSettings final : public IJobSettings {
public:
    int Set(int id, INT_PTR value) override
    {
        if (id != kSettingOwnerWindow) return kBadArgument;
        m_owner = value;
        return kOk;
    }

private:
    INT_PTR m_owner = 0;
};

class BakJob final : public IBakJob {
public:
    IJobSettings* Settings() override { return &m_settings; }

    // The id decides whether value is a number or a pointer. The two strings are copied, with null
    // giving an empty one. The device-information and customize pointers are stored as they are,
    // so the first must stay valid until CollectSettings has run.
    int SetOption(int id, INT_PTR value) override
    {
        switch (id) {
        case option::SecondPath:
            m_secondPath = value ? plat::toUtf8(reinterpret_cast<const char16_t*>(value)) : std::string();
            return kOk;
        case option::RunMode: m_runMode = int(value); return kOk;
        case option::DeviceInfo:
            m_deviceInfo = reinterpret_cast<engineabi::IHostDeviceInfo*>(value);
            return kOk;
        case option::CustomizeValue: m_customizeValue = reinterpret_cast<void*>(value); return kOk;
        case option::FrameValue: m_frameValue = value; return kOk;
        case option::ModelName: m_modelName = value ? reinterpret_cast<const char*>(value) : ""; return kOk;
        case option::NoSecondPath: m_secondPath.clear(); return kOk;
        // Only exactly 1 turns this on; any other value turns it off.
        case option::CertificateExport: m_certificateExport = value == 1; return kOk;
        default: return kBadArgument;
        }
    }

    int ReadFile(const char16_t*) override { return kBadArgument; }
    int ApplyToPrinter() override { return kBadArgument; }
    // There are no steps between: 0 until a tree has been collected, then 100.
    int Progress() override { return m_tree.empty() ? 0 : 100; }
    int Cancel() override { return kOk; }

    int CollectSettings() override
    {
        // Emptied first, so a failed collection leaves nothing from an earlier one and WriteFile
        // refuses to write.
        m_tree.clear();
        if (!m_deviceInfo) return kBadArgument;
        // Without a printer the data the host holds is what there is.
        if (m_runMode != kRunModeFileCert && !m_deviceInfo->IsLoad())
            if (int r = m_deviceInfo->Load(); r != engineabi::kOk) return r;
        engineabi::IJsonParser* parser = nullptr;
        if (int r = m_deviceInfo->GetJOSNParser(0, &parser); r != engineabi::kOk) return r;
        if (!parser) return kBadArgument;
        DWORD needed = 0;
        // The first call passes no buffer and only asks for the size, so kNeedSize is the expected
        // answer. A kOk here is turned into kBadArgument, or the caller would take a job without a
        // tree for a success.
        int r = parser->GetText(nullptr, 0, &needed);
        if (r != engineabi::kNeedSize) return r == engineabi::kOk ? kBadArgument : r;
        if (needed == 0 || needed > kMaxTree) return kBadArgument;
        std::string text(needed, '\0');
        r = parser->GetText(text.data(), needed, &needed);
        if (r != engineabi::kOk) return r;
        // Cuts at the first zero byte, as the size may include a terminator: "{}" delivered in 3
        // bytes becomes 2 characters, and the parser sees no stray zero.
        text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
        picojson::value tree;
        // picojson::parse returns its error text, so an empty string means success. The tree must
        // be an object, since eraseKey is given one.
        if (!picojson::parse(tree, text).empty() || !tree.is<picojson::object>()) return kBadArgument;
        for (const char* key : kSecretKeys) eraseKey(tree.get<picojson::object>(), key);
        for (const IndexedSecret& key : kIndexedSecretKeys)
            for (int n = 1; n <= kMaxIndexedEntries; ++n)
                eraseKey(tree.get<picojson::object>(), key.prefix + std::to_string(n) + key.suffix);
        // Stored only after both erasing passes, so the text kept for WriteFile never holds the
        // listed keys.
        m_tree = tree.serialize();
        return kOk;
    }

    int WriteFile(const char16_t* path) override
    {
        // Needs a successful CollectSettings before it. Even a tree without settings is stored as
        // "{}", so an empty m_tree can only mean that nothing was collected.
        if (!path || !*path || m_tree.empty()) return kBadArgument;
        picojson::value tree;
        // The text is this job's own serialized output, which was parsed once already, so the
        // result is not checked again.
        picojson::parse(tree, m_tree);
        picojson::object file;
        file["ModelName"] = picojson::value(m_modelName);
        file["Settings"] = tree;
        return writePrivateFile(plat::toUtf8(path), picojson::value(file).serialize(true));
    }

private:
    JobSettings m_settings;
    engineabi::IHostDeviceInfo* m_deviceInfo = nullptr;
    void* m_customizeValue = nullptr;
    INT_PTR m_frameValue = 0;
    int m_runMode = 0;
    std::string m_modelName, m_secondPath, m_tree;
    bool m_certificateExport = false;
};

class BakFileManager final : public IBakFileManager {
public:
    int Version() override { return 1; }
    IBakJob* CreateJob(int kind) override
    {
        if (kind != kJobSaveAll) return nullptr;
        m_jobs.push_back(std::make_unique<BakJob>());
        // The caller gets a plain pointer and must not delete it. It stays valid as more jobs are
        // added, because a growing vector moves the unique_ptrs and not the jobs.
        return m_jobs.back().get();
    }

private:
    std::vector<std::unique_ptr<BakJob>> m_jobs;   // the manager's, released with it
};

}   // namespace

ENGINE_EXPORT int CreateBakFileManager(IBakFileManager** out)
{
    if (!out) return kBadArgument;
    *out = new BakFileManager;
    return kOk;
}

ENGINE_EXPORT void ReleaseBakFileManager(IBakFileManager** manager)
{
    if (!manager || !*manager) return;
    // Deleted as the concrete class that CreateBakFileManager made. This destroys its jobs too, so
    // no job pointer may be used afterwards. The caller's pointer is then cleared, which makes a
    // second release through it do nothing.
    delete static_cast<BakFileManager*>(*manager);
    *manager = nullptr;
}
