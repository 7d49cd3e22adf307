// The device control scripts an intelligent printer holds: the default scripts that come with it
// and the scripts added to it, read from the printer's data as last read, and the answer which of
// them fit a device group and type (default scripts first). The manager only reads; a key-input
// device names its script by the script's file name.
#pragma once

#include <string>
#include <vector>

class IDeviceInfoManager;

// Texts in UTF-8, as the settings data holds them.
struct DeviceControlScriptEntry {
    std::string fileName;         // "FileName"
    std::string deviceType;       // "DeviceType": "type_keyboard", "type_scanner", "type_msr"
    std::string deviceGroup;      // "DeviceGroup": "group_hid"
    bool deleteCapable = false;   // "DeleteCapable" exactly "YES"; never for a default script
    bool operator==(const DeviceControlScriptEntry&) const = default;
};

// A device group, a device type and the list that receives the answer.
struct ScriptQuery {
    std::string deviceGroup;
    std::string deviceType;
    std::vector<DeviceControlScriptEntry>* scripts = nullptr;
};

class IDeviceControlScriptManager {
public:
    virtual ~IDeviceControlScriptManager() = default;
    // False when no device-information manager is bound; otherwise both lists are read afresh.
    virtual bool Load() = 0;
    // The default scripts of the group and type, then the printer's own (exact comparison).
    virtual void GetScripts(ScriptQuery query) = 0;
    virtual void GetDefaultScripts(ScriptQuery query) = 0;
    virtual void GetUserScripts(ScriptQuery query) = 0;
    virtual void SetDeviceInfoManager(IDeviceInfoManager* manager) = 0;
};

class CDeviceControlScriptManager : public IDeviceControlScriptManager {
public:
    // The script numbers end at 99: the key holds at most two digits.
    static constexpr int kLastScriptNumber = 99;

    bool Load() override;
    void GetScripts(ScriptQuery query) override;
    void GetDefaultScripts(ScriptQuery query) override;
    void GetUserScripts(ScriptQuery query) override;
    void SetDeviceInfoManager(IDeviceInfoManager* manager) override { m_pInfo = manager; }

    bool LoadDefaultScripts();
    bool LoadUserScripts();
    const std::vector<DeviceControlScriptEntry>& DefaultScripts() const { return m_defaults; }
    const std::vector<DeviceControlScriptEntry>& UserScripts() const { return m_own; }

private:
    bool LoadList(const char* list, bool own, std::vector<DeviceControlScriptEntry>& scripts);

    IDeviceInfoManager* m_pInfo = nullptr;   // not owned, may be null
    std::vector<DeviceControlScriptEntry> m_defaults, m_own;
};
