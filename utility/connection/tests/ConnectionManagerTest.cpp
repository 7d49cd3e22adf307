// The connection manager over a scripted port library, and the three routes to the printer's
// model name over doubles of the model database and the engine managers.
#include "utility/connection/ConnectionManager.h"
#include "utility/connection/tests/ScriptPortCommLib.h"

#include "utility/include/IAppInfo.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kScriptFolder = std::string(POS_BIN_DIR) + "/tests/connection/scriptport";
constexpr DWORD kFail = 0x80000005u;

class ScriptPort {
public:
    ScriptPort() : m_module(plat::loadModule(plat::joinPath(kScriptFolder, "PortCommLib.so")))
    {
        reset = plat::symbol<SCRIPTPORT_RESET>(m_module, "ScriptPort_Reset");
        script = plat::symbol<SCRIPTPORT_SCRIPT>(m_module, "ScriptPort_Script");
        log = plat::symbol<SCRIPTPORT_LOG>(m_module, "ScriptPort_Log");
    }
    ~ScriptPort() { FreeLibrary(m_module); }
    HMODULE m_module;
    SCRIPTPORT_RESET reset = nullptr;
    SCRIPTPORT_SCRIPT script = nullptr;
    SCRIPTPORT_LOG log = nullptr;
};

std::string repeat(const char* name, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::string(name);
    return s;
}

TEST(ConnectionManagerTest, PortSteps)
{
    ScriptPort lib;
    ASSERT_TRUE(lib.reset && lib.script && lib.log);
    using Script = std::map<std::string, std::vector<DWORD>>;
    PortEntry entry{};
    struct Row {
        const char* name;
        Script script;
        std::function<int(CConnectionManager&)> act;
        int result;
        std::string log;
        bool connected;
        bool opened;
    } rows[] = {
        /* 0 */ {"check without reconnect never opens",
                 {},
                 [&](CConnectionManager& m) { return m.CheckPort(&entry, false); },
                 0,
                 "CommunicationTest,GetPort",
                 false,
                 false},
        /* 1 */
        {"check with reconnect ends connected",
         {},
         [&](CConnectionManager& m) { return m.CheckPort(&entry, true); },
         0,
         "CommunicationTest,GetPort,SetPort,GetPort,Close,Open,Initialize",
         true,
         true},
        /* 2 */
        {"a failed test is returned and nothing more",
         {{"CommunicationTest", {kFail}}},
         [&](CConnectionManager& m) { return m.CheckPort(&entry, true); },
         int(kFail),
         "CommunicationTest",
         false,
         false},
        /* 3 */
        {"connect without a record keeps the library's port",
         {},
         [](CConnectionManager& m) { return m.Connect(nullptr, 1); },
         0,
         "GetPort(null),Close,Open,Initialize",
         true,
         true},
        /* 4 */
        {"nine failed opens, the tenth succeeds",
         {{"Open", std::vector<DWORD>(9, kFail)}},
         [](CConnectionManager& m) { return m.Open(1); },
         0,
         "Close," + repeat("Open", 10),
         false,
         true},
        /* 5 */
        {"ten failed opens give the last code",
         {{"Open", {kFail, kFail, kFail, kFail, kFail, kFail, kFail, kFail, kFail, 0x80000006u}}},
         [](CConnectionManager& m) { return m.Open(1); },
         int(0x80000006u),
         "Close," + repeat("Open", 10),
         false,
         false},
        /* 6 */
        {"an initialise failure leaves the port open",
         {{"Initialize", {0x80000003u}}},
         [&](CConnectionManager& m) { return m.Connect(&entry, 0); },
         int(0x80000003u),
         "SetPort,GetPort,Close,Open,Initialize",
         false,
         true},
        /* 7 */
        {"disconnect closes and terminates",
         {},
         [&](CConnectionManager& m) {
             m.Connect(&entry, 0);
             return m.Disconnect();
         },
         0,
         "SetPort,GetPort,Close,Open,Initialize,Close,Terminate",
         false,
         false},
        /* 8 */
        {"close keeps the connected flag",
         {},
         [&](CConnectionManager& m) {
             m.Connect(&entry, 0);
             return m.Close();
         },
         0,
         "SetPort,GetPort,Close,Open,Initialize,Close",
         true,
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CConnectionManager manager(kScriptFolder);
        ASSERT_TRUE(manager.GetPortLib()->IsLoaded());
        lib.reset();
        for (const auto& [entryPoint, results] : r.script)
            lib.script(entryPoint.c_str(), results.data(), static_cast<int>(results.size()));
        EXPECT_EQ(r.act(manager), r.result);
        EXPECT_EQ(lib.log(), r.log);
        EXPECT_EQ(manager.IsConnected(), r.connected);
        EXPECT_EQ(manager.IsOpened(), r.opened);
    }
}

TEST(ConnectionManagerTest, WithoutThePortLibraryEveryStepFails)
{
    CConnectionManager manager(plat::joinPath(POS_BIN_DIR, "tests/connection/none"));
    PortEntry entry{};
    const int notBound = static_cast<int>(QVC_NOT_BOUND);
    EXPECT_EQ(manager.CheckPort(&entry, true), notBound);
    EXPECT_EQ(manager.Connect(&entry, 0), notBound);
    EXPECT_EQ(manager.Open(0), notBound);
    EXPECT_EQ(manager.Close(), notBound);
    EXPECT_EQ(manager.Disconnect(), notBound);
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_FALSE(manager.IsOpened());
}

// ---- The routes to the model name ----

class Model final : public IModelInfoManager {
public:
    std::map<DWORD, std::pair<int, std::string>> ints;
    std::set<DWORD> supported;
    bool GetByPathA(const char*, char*, DWORD, char*, DWORD) override { return false; }
    bool GetInt(DWORD key, int* out, char* option, DWORD optionSize) override
    {
        if (option && optionSize) option[0] = '\0';
        auto it = ints.find(key);
        if (it == ints.end()) return false;
        *out = it->second.first;
        if (option && it->second.second.size() < optionSize) std::strcpy(option, it->second.second.c_str());
        return true;
    }
    bool GetStringW(DWORD, char16_t*, DWORD, char16_t*, DWORD) override { return false; }
    bool GetStringA(DWORD, char*, DWORD, char*, DWORD) override { return false; }
    bool IsSupported(DWORD key) override { return supported.count(key) != 0; }
    bool Exists(const char*) override { return false; }
    bool Load(const std::u16string&) override { return true; }
    bool IsModelAvailable(const char16_t*) override { return true; }
    bool GetByPath(const std::string&, std::string&, std::string*) override { return false; }
    bool GetById(DWORD, std::string&, std::string*) override { return false; }
    void SetFolder(const std::u16string&) override {}
    bool LoadFile(const std::string&) override { return false; }
    bool GetModelList(std::vector<std::string>&) override { return false; }
};

class RealTime final : public IRealTimeCmdManager {
public:
    int result = 1;
    int kindAsked = 0;
    int RegisterCallback(EngineCallback, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    int SendRealTimeRequest(int) override { return 1; }
    int RequestStatus(DWORD) override { return 1; }
    int GetRealTimeStatus(int, DWORD*, DWORD) override { return 1; }
    int QueryByKind(int kind, char* buffer, DWORD size) override
    {
        kindAsked = kind;
        std::snprintf(buffer, size, "%s", "RC-58M");
        return result;
    }
    int RequestAndWait(int, DWORD) override { return 1; }
};

class DeviceInfo final : public IDeviceInfoManager {
public:
    bool loaded = false;
    int loadResult = 1;
    std::map<std::string, std::string> values;
    std::string calls;
    int RegisterCallback(EngineCallback, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    int GetJOSNParser(int, IDeviceJsonParser** p) override
    {
        *p = nullptr;
        return -5002;
    }
    int Load() override
    {
        calls += "Load,";
        loaded = loadResult == 1;
        return loadResult;
    }
    void Unload() override
    {
        calls += "Unload,";
        loaded = false;
    }
    bool IsLoad() override { return loaded; }
    int GetCommand(int, int, const void*, DWORD, BYTE*, DWORD*) override { return 0; }
    int ModeIn() override { return 0; }
    int ModeOut() override { return 0; }
    int SetDeviceInfo(int) override { return 0; }
    int GetValueLength(const char*, DWORD*) override { return -5003; }
    int GetValueAsInt(const char*, int*) override { return -5003; }
    int GetValue(const char* key, char* buffer, DWORD size) override
    {
        std::memset(buffer, 0, size);
        auto it = values.find(key);
        if (it == values.end()) return -5003;
        std::snprintf(buffer, size, "%s", it->second.c_str());
        return 1;
    }
    int SetBlockData(const char*, const char*, const BYTE*, DWORD, int) override { return 1; }
    int GetBlockData(const char*, const char*, BYTE*, DWORD, DWORD*, int) override { return 1; }
    int DeleteBlockData(const char*, const char*) override { return 1; }
    int GetBlockDataInfo(IDeviceJsonParser**) override { return 1; }
    void SetLoadFlag(BYTE) override {}
    int SetValue(const char*, const char*, int) override { return 1; }
};

class Customize final : public ICustomizeValueManager {
public:
    int result = 1;
    std::string asked;
    int RegisterCallback(EngineCallback, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    int ModeIn() override { return 1; }
    int ModeOut() override { return 1; }
    int Set(const void*, int) override { return 1; }
    int SetSP(const void*, int) override { return 1; }
    int Get(int, int*) override { return 1; }
    int GetSP(int, int*) override { return 1; }
    int IsSupport(int n) override
    {
        asked = "IsSupport " + std::to_string(n);
        return result;
    }
    int IsSupportSP(int n) override
    {
        asked = "IsSupportSP " + std::to_string(n);
        return result;
    }
    int GetCommand(int, int, int, BYTE*, DWORD*) override { return 0; }
};

class Engines final : public IEngineManager {
public:
    std::map<int, void*> faces;
    std::map<int, int> held;
    int GetManager(int type, void** out) override
    {
        auto it = faces.find(type);
        if (it == faces.end() || !it->second) return -2;
        *out = it->second;
        ++held[type];
        return 0;
    }
    int ReleaseManager(int type) override
    {
        --held[type];
        return 0;
    }
};

class App final : public IAppInfo {
public:
    std::u16string GetUtilityName() override { return u"PosUtility"; }
    std::u16string GetUtilityVersion() override { return u"1.0"; }
    std::u16string GetModelName() override { return u"RC-80"; }
    std::u16string GetAutoSaveTLGFile() override { return {}; }
    const char16_t* GetPath(int) override { return u""; }
    bool ReadString(const char16_t*, const char16_t*, char16_t*, DWORD) override { return false; }
};

class Broker final : public IRequestApp {
public:
    Model* model = nullptr;
    Engines* engines = nullptr;
    App* app = nullptr;
    int GetInterface(unsigned type, void** out) override
    {
        if (type == reqif::ModelInfo) *out = model;
        if (type == reqif::EngineManager) *out = static_cast<IEngineManager*>(engines);
        if (type == reqif::AppInfo) *out = static_cast<IAppInfo*>(app);
        return 0;
    }
};

TEST(ConnectionManagerTest, PrinterTypeNameRoutes)
{
    struct Row {
        const char* name;
        const char* dleDc4;        // "ModelName/DLE_DC4"; null: missing
        bool deviceInfoSupport;    // "DeviceInfo/Support"
        const char* checkOption;   // "DeviceInfo/CheckCommand" option; null: missing
        bool reload;
        std::function<void(RealTime&, DeviceInfo&, Customize&, Engines&, App*&)> setup;
        bool result;
        std::u16string out;
        std::string deviceCalls;
        std::string customAsked;
    } rows[] = {
        /* 0 a missing key takes the real-time route */ {
            "no key", nullptr, true, nullptr, false, {}, true, u"RC-58M", "", ""},
        /* 1 a 1 takes it even with device information */
        {"key 1", "1", true, nullptr, false, {}, true, u"RC-58M", "", ""},
        /* 2 */
        {"real-time fails", "1", false, nullptr, false,
         [](RealTime& r, DeviceInfo&, Customize&, Engines&, App*&) { r.result = 0; }, false, u"", "", ""},
        /* 3 */
        {"no real-time manager", nullptr, false, nullptr, false,
         [](RealTime&, DeviceInfo&, Customize&, Engines& e, App*&) {
             e.faces.erase(enginetype::RealTimeCommand);
         },
         false, u"", "", ""},
        /* 4 the type name first */
        {"device type name", "0", true, nullptr, false, {}, true, u"RC-80T", "Load,", ""},
        /* 5 */
        {"device product name when no type name", "0", true, nullptr, false,
         [](RealTime&, DeviceInfo& d, Customize&, Engines&, App*&) {
             d.values.erase("PrinterSpec/Product/TypeName");
         },
         true, u"RC-80", "Load,", ""},
        /* 6 loaded data is read as it is */
        {"already loaded", "0", true, nullptr, false,
         [](RealTime&, DeviceInfo& d, Customize&, Engines&, App*&) { d.loaded = true; }, true, u"RC-80T", "",
         ""},
        /* 7 */
        {"reload unloads first", "0", true, nullptr, true,
         [](RealTime&, DeviceInfo& d, Customize&, Engines&, App*&) { d.loaded = true; }, true, u"RC-80T",
         "Unload,Load,", ""},
        /* 8 */
        {"load fails", "0", true, nullptr, false,
         [](RealTime&, DeviceInfo& d, Customize&, Engines&, App*&) { d.loadResult = -6001; }, false, u"",
         "Load,", ""},
        /* 9 option 98 asks the SP form */
        {"customize 98", "0", false, "98", false, {}, true, u"RC-80", "", "IsSupportSP 7"},
        /* 10 */ {"customize 098", "0", false, "098", false, {}, true, u"RC-80", "", "IsSupport 7"},
        /* 11 */ {"customize no option", "0", false, "", false, {}, true, u"RC-80", "", "IsSupport 7"},
        /* 12 */
        {"customize not supported", "0", false, "98", false,
         [](RealTime&, DeviceInfo&, Customize& c, Engines&, App*&) { c.result = 0; }, false, u"", "",
         "IsSupportSP 7"},
        /* 13 no fallback to another route */
        {"no check command", "0", false, nullptr, false, {}, false, u"", "", ""},
        /* 14 */
        {"no application information", "0", false, "98", false,
         [](RealTime&, DeviceInfo&, Customize&, Engines&, App*& a) { a = nullptr; }, false, u"", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Model model;
        if (r.dleDc4) model.ints[modelkey::ModelNameDleDc4] = {std::stoi(r.dleDc4), ""};
        if (r.deviceInfoSupport) model.supported.insert(modelkey::DeviceInfoSupport);
        if (r.checkOption) model.ints[modelkey::DeviceInfoCheckCommand] = {7, r.checkOption};
        RealTime realTime;
        DeviceInfo device;
        device.values = {{"PrinterSpec/Product/TypeName", "RC-80T"},
                         {"PrinterSpec/Product/ProductName", "RC-80"}};
        Customize custom;
        Engines engines;
        engines.faces = {{enginetype::RealTimeCommand, static_cast<IRealTimeCmdManager*>(&realTime)},
                         {enginetype::DeviceInfo, static_cast<IDeviceInfoManager*>(&device)},
                         {enginetype::CustomizeValue, static_cast<ICustomizeValueManager*>(&custom)}};
        App appInfo;
        App* app = &appInfo;
        if (r.setup) r.setup(realTime, device, custom, engines, app);
        Broker broker;
        broker.model = &model;
        broker.engines = &engines;
        broker.app = app;
        CConnectionManager manager(kScriptFolder);
        manager.SetRequestApp(&broker);
        std::u16string out = u"stale";
        EXPECT_EQ(manager.GetPrinterTypeName(out, r.reload), r.result);
        EXPECT_EQ(out, r.out);
        EXPECT_EQ(device.calls, r.deviceCalls);
        EXPECT_EQ(custom.asked, r.customAsked);
        for (const auto& [type, count] : engines.held)
            EXPECT_EQ(count, 0) << "engine type " << type << " not released";
        if (r.result && r.out == u"RC-58M") {
            EXPECT_EQ(realTime.kindAsked, 102);
        }
    }
}

TEST(ConnectionManagerTest, WithoutModelDatabaseNoName)
{
    Broker broker;
    CConnectionManager manager(kScriptFolder);
    manager.SetRequestApp(&broker);
    std::u16string out = u"stale";
    EXPECT_FALSE(manager.GetPrinterTypeName(out, false));
    EXPECT_TRUE(out.empty());
}

}   // namespace
