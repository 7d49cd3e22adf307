// "AppInfo.ini" beside the program and the work folders it names.
#pragma once

#include "utility/include/IAppInfo.h"

#include <string>

class CAppInfo : public IAppInfo {
public:
    // programFolder: the folder holding "AppInfo.ini"; the running program's folder by default.
    explicit CAppInfo(const std::string& programFolder = {});

    std::u16string GetUtilityName() override;
    std::u16string GetUtilityVersion() override;
    std::u16string GetModelName() override;
    std::u16string GetAutoSaveTLGFile() override;
    const char16_t* GetPath(int type) override;
    bool ReadString(const char16_t* section, const char16_t* key, char16_t* buffer, DWORD size) override;
    virtual std::u16string GetDriverName();

    // The common, temporary and per-user work folders, each only when the one before it could be
    // made. Always true.
    bool CreateWorkFolders();
    // Removes the temporary folder when it is empty (at exit).
    bool RemoveTempFolder();
    const std::u16string& GetIniPath() const { return m_iniPath; }

    static constexpr const char16_t* kDefaultWorkFolderName = u"QVUTL";

private:
    std::u16string read(const char16_t* section, const char16_t* key) const;
    std::u16string workFolderName() const;

    std::u16string m_programFolder;
    std::u16string m_commonFolder;
    std::u16string m_tempFolder;
    std::u16string m_userFolder;
    std::u16string m_iniPath;
};
