#include "utility/services/AppInfo.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"

#include <unistd.h>

#include <algorithm>

namespace {

constexpr DWORD kValueSize = 260;

// Makes parent/name (without a trailing separator), or returns empty when it cannot be made.
std::string makeFolder(const std::string& parent, std::u16string_view name, unsigned mode)
{
    std::string path = plat::joinPath(parent, plat::toUtf8(name));
    if (!plat::directoryExists(path) && !plat::createDirectories(path, mode)) return {};
    return path;
}

}   // namespace

CAppInfo::CAppInfo(const std::string& programFolder)
{
    std::string folder = programFolder.empty() ? plat::programFolder() : programFolder;
    if (folder.empty() || folder.back() != '/') folder += '/';
    m_programFolder = plat::toUtf16(folder);
    m_iniPath = plat::toUtf16(plat::joinPath(folder, "AppInfo.ini"));
}

std::u16string CAppInfo::read(const char16_t* section, const char16_t* key) const
{
    char16_t buffer[kValueSize] = {};
    GetPrivateProfileStringW(section, key, u"", buffer, kValueSize, m_iniPath.c_str());
    return buffer;
}

std::u16string CAppInfo::GetUtilityName() { return read(u"common", u"UtilityName"); }
std::u16string CAppInfo::GetUtilityVersion() { return read(u"common", u"UtilityVersion"); }
std::u16string CAppInfo::GetModelName() { return read(u"common", u"ModelName"); }
std::u16string CAppInfo::GetAutoSaveTLGFile() { return read(u"common", u"AutoSaveTLGFile"); }
std::u16string CAppInfo::GetDriverName() { return read(u"Driver", u"Name"); }

const char16_t* CAppInfo::GetPath(int type)
{
    switch (type) {
    case appinfo::kProgramFolder: return m_programFolder.c_str();
    case appinfo::kCommonWorkFolder: return m_commonFolder.c_str();
    case appinfo::kTempFolder: return m_tempFolder.c_str();
    case appinfo::kUserWorkFolder: return m_userFolder.c_str();
    default: return nullptr;
    }
}

bool CAppInfo::ReadString(const char16_t* section, const char16_t* key, char16_t* buffer, DWORD size)
{
    if (!section || !key || !buffer || size == 0) return false;
    std::fill(buffer, buffer + size, u'\0');
    GetPrivateProfileStringW(section, key, u"", buffer, size, m_iniPath.c_str());
    return true;
}

std::u16string CAppInfo::workFolderName() const
{
    // The name becomes a folder: anything but a plain name falls back to the default.
    std::u16string name = read(u"path", u"QVUTLFolderName");
    return plat::isSafeName(name) ? name : std::u16string(kDefaultWorkFolderName);
}

bool CAppInfo::CreateWorkFolders()
{
    const std::u16string name = workFolderName();
    std::string vendor = makeFolder(plat::knownFolder(plat::KnownFolder::CommonAppData), u"TALVO", 0755);
    if (vendor.empty()) return true;
    std::string common = makeFolder(vendor, name, 0755);
    if (common.empty()) return true;
    m_commonFolder = plat::toUtf16(common);

    std::string temp = makeFolder(common, u"TMP", 0700);
    if (temp.empty()) return true;
    m_tempFolder = plat::toUtf16(temp);

    std::string userVendor = makeFolder(plat::knownFolder(plat::KnownFolder::UserData), u"TALVO", 0700);
    if (userVendor.empty()) return true;
    std::string user = makeFolder(userVendor, name, 0700);
    if (!user.empty()) m_userFolder = plat::toUtf16(user);
    return true;
}

bool CAppInfo::RemoveTempFolder()
{
    if (m_tempFolder.empty()) return false;
    // rmdir removes only an empty folder, so nothing left in it by a page is lost.
    return ::rmdir(plat::toUtf8(m_tempFolder).c_str()) == 0;
}
