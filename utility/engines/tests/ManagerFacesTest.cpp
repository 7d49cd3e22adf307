#include "utility/engines/Managers.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// ---- a fake engine library: every export records its call ----

struct Call {
    std::string name;
    std::vector<intptr_t> args;
    bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Call& c)
{
    os << c.name << "(";
    for (intptr_t a : c.args) os << a << ",";
    return os << ")";
}

std::vector<Call> g_calls;
int g_engine = 0;   // the engine object's address is all the exports see
bool g_initializeFails = false;
IQVCommEx* g_context = nullptr;
DWORD g_length = 0;
const char* g_value = "";
constexpr int kResult = 4321;

template <typename... A> void rec(const char* name, A... args)
{
    g_calls.push_back({name, {(intptr_t)(args)...}});
}

void* fakeInitialize(IQVCommEx* context)
{
    g_context = context;
    rec("Initialize");
    return g_initializeFails ? nullptr : &g_engine;
}
void fakeFinalize(void** engine)
{
    rec("Finalize", engine ? *engine : nullptr);
    if (engine) *engine = nullptr;
}
int fakeRegister(void* e, EngineCallback cb, void* ctx)
{
    rec("RegisterCallback", e, cb, ctx);
    return kResult;
}
int fakeUnregister(void* e)
{
    rec("UnregisterCallback", e);
    return kResult;
}
int fakeModeIn(void* e)
{
    rec("ModeIn", e);
    return kResult;
}
int fakeModeOut(void* e)
{
    rec("ModeOut", e);
    return kResult;
}
int fakeGetJOSNParser(void* e, int kind, IDeviceJsonParser** p)
{
    rec("GetJOSNParser", e, kind, p);
    return kResult;
}
int fakeLoad(void* e, BYTE flag)
{
    rec("Load", e, flag);
    return kResult;
}
void fakeUnload(void* e) { rec("Unload", e); }
bool fakeIsLoad(void* e)
{
    rec("IsLoad", e);
    return true;
}
int fakeGetValueLength(void* e, const char* k, DWORD kl, DWORD* out)
{
    rec("GetValueLength", e, k, kl, out);
    *out = g_length;
    return 1;
}
int fakeGetValue(void* e, const char* k, DWORD kl, char* buf, DWORD size)
{
    rec("GetValue", e, k, kl, buf, size);
    std::strncpy(buf, g_value, size - 1);
    return 1;
}
int fakeSetValue(void* e, const char* k, DWORD kl, const char* v, DWORD vl, int o)
{
    rec("SetValue", e, k, kl, v, vl, o);
    return kResult;
}
int fakeSetDeviceInfo(void* e, int v)
{
    rec("SetDeviceInfo", e, v);
    return kResult;
}
int fakeGetCommand(void* e, int c, int o, const void* in, DWORD n, BYTE* out, DWORD* size)
{
    rec("GetCommand", e, c, o, in, n, out, size);
    return kResult;
}
int fakeSetBlockData(void* e, const char* n, DWORD nl, const char* k, DWORD kl, const BYTE* d, DWORD l, int f)
{
    rec("SetBlockData", e, n, nl, k, kl, d, l, f);
    return kResult;
}
int fakeGetBlockData(void* e, const char* n, DWORD nl, const char* k, DWORD kl, BYTE* b, DWORD s, DWORD* nd,
                     BYTE f)
{
    rec("GetBlockData", e, n, nl, k, kl, b, s, nd, f);
    return kResult;
}
int fakeDeleteBlockData(void* e, const char* n, DWORD nl, const char* k, DWORD kl)
{
    rec("DeleteBlockData", e, n, nl, k, kl);
    return kResult;
}
int fakeGetBlockDataInfo(void* e, IDeviceJsonParser** p)
{
    rec("GetBlockDataInfo", e, p);
    return kResult;
}
int fakeSet(void* e, const void* r, int n)
{
    rec("Set", e, r, n);
    return kResult;
}
int fakeGet(void* e, int n, BYTE* bits)
{
    rec("Get", e, n, bits);
    return kResult;
}
const BYTE kSwitch3[9] = {3, 1, 0, 2, 2, 2, 2, 2, 2};

std::map<std::string, void*> deviceSpecExports()
{
    return {
        {"Initialize", (void*)&fakeInitialize},
        {"Finalize", (void*)&fakeFinalize},
        {"RegisterCallback", (void*)&fakeRegister},
        {"UnregisterCallback", (void*)&fakeUnregister},
        {"GetJOSNParser", (void*)&fakeGetJOSNParser},
        {"Load", (void*)&fakeLoad},
        {"Unload", (void*)&fakeUnload},
        {"IsLoad", (void*)&fakeIsLoad},
        {"GetValueLength", (void*)&fakeGetValueLength},
        {"GetValue", (void*)&fakeGetValue},
        {"SetValue", (void*)&fakeSetValue},
        {"SetDeviceInfo", (void*)&fakeSetDeviceInfo},
        {"ModeIn", (void*)&fakeModeIn},
        {"ModeOut", (void*)&fakeModeOut},
        {"GetCommand", (void*)&fakeGetCommand},
        {"SetBlockData", (void*)&fakeSetBlockData},
        {"GetBlockData", (void*)&fakeGetBlockData},
        {"DeleteBlockData", (void*)&fakeDeleteBlockData},
        {"GetBlockDataInfo", (void*)&fakeGetBlockDataInfo},
    };
}

CManagerBase::ExportLookup lookupIn(std::map<std::string, void*> table)
{
    return [table](const char* name) -> void* {
        auto it = table.find(name);
        return it == table.end() ? nullptr : it->second;
    };
}

IQVCommEx* const kContext = reinterpret_cast<IQVCommEx*>(0x1234);

class Faces : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_initializeFails = false;
        g_length = 0;
        g_value = "";
    }
};

// ---- type 1 ----

const char kKey[] = "Setting/Key";
const char kName[] = "Network";
const char kText[] = "text";
BYTE g_buffer[16];
DWORD g_needed;
IDeviceJsonParser* g_parser;

struct DeviceRow {
    const char* what;
    std::function<int(IDeviceInfoManager&)> call;
    int withoutEngine;
    Call forwarded;   // what the engine receives
};

std::vector<DeviceRow> deviceRows()
{
    intptr_t e = (intptr_t)&g_engine;
    intptr_t key = (intptr_t)kKey, name = (intptr_t)kName, text = (intptr_t)kText;
    intptr_t buf = (intptr_t)g_buffer, need = (intptr_t)&g_needed, parser = (intptr_t)&g_parser;
    return {
        /*  0 */ {"GetJOSNParser",
                  [](auto& m) { return m.GetJOSNParser(1, &g_parser); },
                  -5002,
                  {"GetJOSNParser", {e, 1, parser}}},
        /*  1 */ {"Load", [](auto& m) { return m.Load(); }, -5002, {"Load", {e, 0}}},
        /*  2 */ {"IsLoad", [](auto& m) { return m.IsLoad() ? kResult : 0; }, 0, {"IsLoad", {e}}},
        /*  3 */
        {"GetCommand",
         [](auto& m) { return m.GetCommand(51, 0, kText, 24, g_buffer, &g_needed); },
         0,
         {"GetCommand", {e, 51, 0, text, 24, buf, need}}},
        /*  4 */ {"ModeIn", [](auto& m) { return m.ModeIn(); }, 0, {"ModeIn", {e}}},
        /*  5 */ {"ModeOut", [](auto& m) { return m.ModeOut(); }, 0, {"ModeOut", {e}}},
        /*  6 */ {"SetDeviceInfo", [](auto& m) { return m.SetDeviceInfo(1); }, 0, {"SetDeviceInfo", {e, 1}}},
        /*  7 */
        {"GetValueLength",
         [](auto& m) {
             int r = m.GetValueLength(kKey, &g_needed);
             return r == 1 ? kResult : r;
         },
         -5002,
         {"GetValueLength", {e, key, 11, need}}},
        /*  8 */
        {"SetBlockData",
         [](auto& m) { return m.SetBlockData(kName, kKey, g_buffer, 16, 3); },
         -5002,
         {"SetBlockData", {e, name, 7, key, 11, buf, 16, 3}}},
        /*  9 */
        {"GetBlockData",
         [](auto& m) { return m.GetBlockData(kName, kKey, g_buffer, 16, &g_needed, 9); },
         -5002,
         {"GetBlockData", {e, name, 7, key, 11, buf, 16, need, 0}}},
        /* 10 */
        {"DeleteBlockData",
         [](auto& m) { return m.DeleteBlockData(kName, kKey); },
         -5002,
         {"DeleteBlockData", {e, name, 7, key, 11}}},
        /* 11 */
        {"GetBlockDataInfo",
         [](auto& m) { return m.GetBlockDataInfo(&g_parser); },
         -5002,
         {"GetBlockDataInfo", {e, parser}}},
        /* 12 */
        {"SetValue",
         [](auto& m) { return m.SetValue(kKey, kText, 2); },
         -5002,
         {"SetValue", {e, key, 11, text, 4, 2}}},
        /* 13 */
        {"RegisterCallback",
         [](auto& m) { return m.RegisterCallback(nullptr, g_buffer); },
         -5002,
         {"RegisterCallback", {e, 0, buf}}},
        /* 14 */
        {"UnregisterCallback",
         [](auto& m) { return m.UnregisterCallback(); },
         -5002,
         {"UnregisterCallback", {e}}},
    };
}

TEST_F(Faces, DeviceInfoForwardsUnchanged)
{
    CDeviceInfoManager manager;
    IDeviceInfoManager& face = manager;
    auto rows = deviceRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        g_calls.clear();
        EXPECT_EQ(rows[i].call(face), rows[i].withoutEngine) << "row " << i << " " << rows[i].what;
        EXPECT_TRUE(g_calls.empty()) << "row " << i;
    }
    ASSERT_EQ(manager.Attach(kContext, lookupIn(deviceSpecExports())), 1);
    EXPECT_EQ(g_context, kContext);
    for (size_t i = 0; i < rows.size(); ++i) {
        g_calls.clear();
        EXPECT_EQ(rows[i].call(face), kResult) << "row " << i << " " << rows[i].what;
        ASSERT_EQ(g_calls.size(), 1u) << "row " << i;
        EXPECT_EQ(g_calls[0], rows[i].forwarded) << "row " << i;
    }

    // The stored load flag, not the caller's last argument, reaches GetBlockData; Load uses it too.
    face.SetLoadFlag(1);
    g_calls.clear();
    face.GetBlockData(kName, kKey, g_buffer, 16, &g_needed, 0);
    face.Load();
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].args.back(), 1);
    EXPECT_EQ(g_calls[1], (Call{"Load", {(intptr_t)&g_engine, 1}}));

    // Unload of the face reaches the engine's data, not the binding.
    g_calls.clear();
    face.Unload();
    EXPECT_EQ(g_calls, (std::vector<Call>{{"Unload", {(intptr_t)&g_engine}}}));
    EXPECT_NE(manager.EngineObject(), nullptr);
}

TEST_F(Faces, DeviceInfoValueReads)
{
    CDeviceInfoManager manager;
    IDeviceInfoManager& face = manager;
    char buf[8];
    int n = -1;
    EXPECT_EQ(face.GetValue(kKey, nullptr, 8), -5002);   // no engine comes first
    EXPECT_EQ(face.GetValueAsInt(kKey, &n), -5002);
    EXPECT_EQ(face.GetValueAsInt(kKey, nullptr), -5000);
    ASSERT_EQ(manager.Attach(nullptr, lookupIn(deviceSpecExports())), 1);

    g_calls.clear();
    EXPECT_EQ(face.GetValue(kKey, nullptr, 8), -5000);
    EXPECT_EQ(face.GetValue(kKey, buf, 0), -5000);
    EXPECT_TRUE(g_calls.empty());
    std::memset(buf, 'x', sizeof buf);
    g_value = "ab";
    EXPECT_EQ(face.GetValue(kKey, buf, 8), 1);
    EXPECT_EQ(std::string(buf, 8), std::string("ab\0\0\0\0\0\0", 8));   // cleared before the engine wrote

    struct Row {
        DWORD length;
        const char* value;
        int result;
        int out;
    };
    const Row rows[] = {
        /* 0 */ {0, "", 1, 0},   // length 0: no read, value 0
        /* 1 */ {3, "42", 1, 42},
        /* 2 */ {6, "-7abc", 1, -7},
        /* 3 */ {4, "abc", 1, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        g_calls.clear();
        g_length = rows[i].length;
        g_value = rows[i].value;
        n = -1;
        EXPECT_EQ(face.GetValueAsInt(kKey, &n), rows[i].result) << "row " << i;
        EXPECT_EQ(n, rows[i].out) << "row " << i;
        EXPECT_EQ(g_calls.size(), rows[i].length ? 2u : 1u) << "row " << i;
    }
}

TEST_F(Faces, BindingNeedsTheRequiredExports)
{
    // ModeIn and ModeOut are optional for type 1: the rest of the face works without them.
    auto table = deviceSpecExports();
    table.erase("ModeIn");
    table.erase("ModeOut");
    CDeviceInfoManager manager;
    ASSERT_EQ(manager.Attach(nullptr, lookupIn(table)), 1);
    EXPECT_EQ(static_cast<IDeviceInfoManager&>(manager).ModeIn(), 0);
    EXPECT_EQ(static_cast<IDeviceInfoManager&>(manager).SetDeviceInfo(1), kResult);

    const char* required[] = {"Initialize", "Finalize",         "RegisterCallback", "UnregisterCallback",
                              "GetValue",   "GetBlockDataInfo", "SetValue"};
    for (size_t i = 0; i < std::size(required); ++i) {
        auto t = deviceSpecExports();
        t.erase(required[i]);
        g_calls.clear();
        CDeviceInfoManager m;
        EXPECT_EQ(m.Attach(nullptr, lookupIn(t)), -5002) << required[i];
        EXPECT_EQ(m.EngineObject(), nullptr) << required[i];
        EXPECT_EQ(static_cast<IDeviceInfoManager&>(m).SetDeviceInfo(1), 0) << required[i];
    }

    // An engine that does not start is not kept.
    g_initializeFails = true;
    CDeviceInfoManager m;
    EXPECT_EQ(m.Attach(kContext, lookupIn(deviceSpecExports())), -5002);
    EXPECT_EQ(m.EngineObject(), nullptr);
}

TEST_F(Faces, UnloadFinalizesOnceAndLeavesNoEngine)
{
    auto binding = CreateManagerForType(enginetype::MemorySwitch);
    ASSERT_TRUE(binding.manager);
    auto* face = static_cast<IMemorySwitchManager*>(binding.face);
    auto table = std::map<std::string, void*>{{"Initialize", (void*)&fakeInitialize},
                                              {"Finalize", (void*)&fakeFinalize},
                                              {"RegisterCallback", (void*)&fakeRegister},
                                              {"UnregisterCallback", (void*)&fakeUnregister},
                                              {"ModeIn", (void*)&fakeModeIn},
                                              {"ModeOut", (void*)&fakeModeOut},
                                              {"Set", (void*)&fakeSet},
                                              {"Get", (void*)&fakeGet}};
    ASSERT_EQ(binding.manager->Attach(nullptr, lookupIn(table)), 1);
    // The library lacks GetCommand: that operation alone has no engine.
    EXPECT_EQ(face->GetCommand(3, kSwitch3, 1, nullptr, nullptr), -5002);
    EXPECT_EQ(face->Set(kSwitch3, 1), kResult);
    // Slots 1 and 2 of the face are the binding's callbacks.
    IManagerBase* base = face;
    EXPECT_EQ(base->RegisterCallback(nullptr, nullptr), kResult);

    g_calls.clear();
    binding.manager->Unload();
    binding.manager->Unload();
    EXPECT_EQ(g_calls, (std::vector<Call>{{"Finalize", {(intptr_t)&g_engine}}}));
    EXPECT_EQ(face->Set(kSwitch3, 1), -5002);
    EXPECT_EQ(base->RegisterCallback(nullptr, nullptr), -5002);
    EXPECT_EQ(base->UnregisterCallback(), -5002);
}

// ---- object-style engines ----

class FakeImmediate final : public IImmediateCmdEngine {
public:
    int RegisterCallback(EngineCallback cb, void* ctx) override
    {
        rec("e.RegisterCallback", cb, ctx);
        return 1;
    }
    int UnregisterCallback() override
    {
        rec("e.UnregisterCallback");
        return 1;
    }
    int SendRealTimeRequest(int v) override
    {
        rec("e.SendRealTimeRequest", v);
        return 3;
    }
    int RequestAndWait(int t, DWORD w) override
    {
        rec("e.RequestAndWait", t, w);
        return 4;
    }
    int RequestStatus(DWORD t) override
    {
        rec("e.RequestStatus", t);
        return 5;
    }
    int QueryByKind(int k, char* b, DWORD s) override
    {
        rec("e.QueryByKind", k, b, s);
        return 6;
    }
    int GetRealTimeStatus(int k, DWORD* o, DWORD t) override
    {
        rec("e.GetRealTimeStatus", k, o, t);
        return 7;
    }
};

class FakeSelfTest final : public ISelfTestEngine {
public:
    int RegisterCallback(EngineCallback, void*) override { return 1; }
    int UnregisterCallback() override { return 1; }
    void ClearBuffer() override { rec("ClearBuffer"); }
    int PrintBuffer(int t) override
    {
        rec("PrintBuffer", t);
        return 4;
    }
    void AppendBytes(const BYTE* d, DWORD n) override { rec("AppendBytes", d, n); }
    void AddDateTime(int d, int t) override { rec("AddDateTime", d, t); }
    void AddRollingPattern(int t, int w, int l) override { rec("AddRollingPattern", t, w, l); }
    void AddCharacterTable(int f) override { rec("AddCharacterTable", f); }
    void AddGraphicPattern(int w, int h) override { rec("AddGraphicPattern", w, h); }
    void AddBarcodeSample() override { rec("AddBarcodeSample"); }
    void AddSwitchCommand(int on) override { rec("AddSwitchCommand", on); }
    int SendTestPrint(int n, int m) override
    {
        rec("SendTestPrint", n, m);
        return 12;
    }
    int PrintCharacterTest(int a, int b) override
    {
        rec("PrintCharacterTest", a, b);
        return 13;
    }
    int SoundBuzzer(int a, int b) override
    {
        rec("SoundBuzzer", a, b);
        return 14;
    }
    int ResetStep(int p) override
    {
        rec("ResetStep", p);
        return 15;
    }
    int KickDrawer(int p) override
    {
        rec("KickDrawer", p);
        return 16;
    }
};

template <class EngineObject> CManagerBase::ExportLookup objectEngine(EngineObject* object)
{
    static EngineObject* s_object;
    s_object = object;
    auto init = +[](IQVCommEx*) -> void* { return static_cast<EngineObject*>(s_object); };
    auto fin = +[](void** e) {
        rec("Finalize");
        *e = nullptr;
    };
    auto reg = +[](void* e, EngineCallback cb, void* ctx) {
        return static_cast<EngineObject*>(e)->RegisterCallback(cb, ctx);
    };
    auto unreg = +[](void* e) { return static_cast<EngineObject*>(e)->UnregisterCallback(); };
    return lookupIn({{"Initialize", (void*)init},
                     {"Finalize", (void*)fin},
                     {"RegisterCallback", (void*)reg},
                     {"UnregisterCallback", (void*)unreg}});
}

TEST_F(Faces, RealTimeFaceReachesTheEngineSlots)
{
    FakeImmediate engine;
    auto binding = CreateManagerForType(enginetype::RealTimeCommand);
    auto* face = static_cast<IRealTimeCmdManager*>(binding.face);
    char buf[4];
    DWORD out;
    struct Row {
        std::function<int()> call;
        int result;
        Call forwarded;
    };
    const Row rows[] = {
        /* 0 */ {[&] { return face->SendRealTimeRequest(9); }, 3, {"e.SendRealTimeRequest", {9}}},
        /* 1 */ {[&] { return face->RequestStatus(500); }, 5, {"e.RequestStatus", {500}}},
        /* 2 */
        {[&] { return face->GetRealTimeStatus(2, &out, 100); },
         7,
         {"e.GetRealTimeStatus", {2, (intptr_t)&out, 100}}},
        /* 3 */
        {[&] { return face->QueryByKind(102, buf, 4); }, 6, {"e.QueryByKind", {102, (intptr_t)buf, 4}}},
        /* 4 */ {[&] { return face->RequestAndWait(2, 3000); }, 4, {"e.RequestAndWait", {2, 3000}}},
        /* 5 */
        {[&] { return face->RegisterCallback(nullptr, buf); }, 1, {"e.RegisterCallback", {0, (intptr_t)buf}}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        g_calls.clear();
        EXPECT_EQ(rows[i].call(), -5002) << "row " << i;
        EXPECT_TRUE(g_calls.empty()) << "row " << i;
    }
    ASSERT_EQ(binding.manager->Attach(nullptr, objectEngine(&engine)), 1);
    for (size_t i = 0; i < std::size(rows); ++i) {
        g_calls.clear();
        EXPECT_EQ(rows[i].call(), rows[i].result) << "row " << i;
        EXPECT_EQ(g_calls, std::vector<Call>{rows[i].forwarded}) << "row " << i;
    }
}

TEST_F(Faces, PrinterTestFaceHasItsOwnSlots)
{
    FakeSelfTest engine;
    auto binding = CreateManagerForType(enginetype::PrinterTest);
    auto* face = static_cast<IPrinterTestManager*>(binding.face);
    BYTE data[2] = {1, 2};
    auto all = [&] {
        std::vector<int> results;
        face->ClearBuffer();
        results.push_back(face->PrintBuffer(1));
        face->AppendBytes(data, 2);
        face->AddDateTime(1, 0);
        face->AddRollingPattern(1, 2, 3);
        face->AddCharacterTable(1);
        face->AddGraphicPattern(8, 4);
        face->AddBarcodeSample();
        face->AddSwitchCommand(1);
        results.push_back(face->SendTestPrint(2, 1));
        results.push_back(face->PrintCharacterTest(1, 0));
        results.push_back(face->KickDrawer(1));
        results.push_back(face->SoundBuzzer(0, 0));
        results.push_back(face->ResetStep(0));
        return results;
    };
    EXPECT_EQ(all(), (std::vector<int>{-5002, -5002, -5002, -5002, -5002, -5002}));
    EXPECT_TRUE(g_calls.empty());

    ASSERT_EQ(binding.manager->Attach(nullptr, objectEngine(&engine)), 1);
    g_calls.clear();
    EXPECT_EQ(all(), (std::vector<int>{4, 12, 13, 16, 14, 15}));
    std::vector<std::string> names;
    for (const auto& c : g_calls) names.push_back(c.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"ClearBuffer", "PrintBuffer", "AppendBytes", "AddDateTime",
                                        "AddRollingPattern", "AddCharacterTable", "AddGraphicPattern",
                                        "AddBarcodeSample", "AddSwitchCommand", "SendTestPrint",
                                        "PrintCharacterTest", "KickDrawer", "SoundBuzzer", "ResetStep"}));
    // Callbacks of this engine go through the binding.
    EXPECT_EQ(binding.manager->RegisterCallback(nullptr, nullptr), 1);
}

TEST(ManagerTable, TypesAndFiles)
{
    for (int type : {0, 5, 12, -1}) {
        EXPECT_FALSE(CreateManagerForType(type).manager) << type;
        EXPECT_EQ(EngineFileForType(type), nullptr) << type;
    }
    for (int type : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11}) {
        auto b = CreateManagerForType(type);
        EXPECT_TRUE(b.manager && b.face) << type;
        EXPECT_NE(EngineFileForType(type), nullptr) << type;
    }
    EXPECT_STREQ(EngineFileForType(1), "DeviceSpecEngine.dll");
    EXPECT_STREQ(EngineFileForType(10), "SelfTestEngine.dll");
}

// ---- a real library, loaded by path ----

class EngineLibrary : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        m_folder = at("bin");
        ASSERT_TRUE(plat::createDirectories(m_folder));
        m_built = plat::readFile(plat::joinPath(POS_BIN_DIR, "engines_test_engine.so")).value_or("");
        ASSERT_FALSE(m_built.empty());
    }
    void place(const char* name)
    {
        ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(m_folder, name), m_built, 0755));
    }
    std::string m_folder;
    std::string m_built;
};

TEST_F(EngineLibrary, LoadsFromTheEngineFolder)
{
    auto binding = CreateManagerForType(enginetype::MemorySwitch);
    auto* face = static_cast<IMemorySwitchManager*>(binding.face);
    const std::u16string folder = plat::toUtf16(m_folder);
    EXPECT_EQ(binding.manager->Load(nullptr, folder), -5002);   // no engine file yet
    EXPECT_FALSE(binding.manager->IsLibraryLoaded());

    place("SwitchBankEngine.so");
    ASSERT_EQ(binding.manager->Load(nullptr, folder), 1);   // started even without a context
    EXPECT_NE(binding.manager->EngineObject(), nullptr);
    const BYTE record[9] = {3, 1, 0, 1, 1, 0, 0, 1, 0};
    EXPECT_EQ(face->Set(record, 1), 1);
    BYTE bits[8] = {};
    EXPECT_EQ(face->Get(3, bits), 1);
    EXPECT_EQ(std::vector<BYTE>(bits, bits + 8), std::vector<BYTE>(record + 1, record + 9));
    EXPECT_EQ(face->GetCommand(3, record, 1, nullptr, nullptr), -5002);
    EXPECT_EQ(face->RegisterCallback(nullptr, nullptr), 1);

    binding.manager->Unload();
    EXPECT_FALSE(binding.manager->IsLibraryLoaded());
    EXPECT_EQ(face->Set(record, 1), -5002);

    // Type 3 needs exports this library lacks: refused and unloaded.
    auto values = CreateManagerForType(enginetype::CustomizeValue);
    place("TuningValueEngine.so");
    EXPECT_EQ(values.manager->Load(nullptr, folder), -5002);
    EXPECT_FALSE(values.manager->IsLibraryLoaded());
}

TEST_F(EngineLibrary, BaseBinding)
{
    place("Plain.so");
    CMemorySwitchManager m;
    CManagerBase& base = m;
    EXPECT_EQ(base.CManagerBase::Load(nullptr, u""), -5000);
    EXPECT_EQ(base.CManagerBase::Load(nullptr, plat::toUtf16(plat::joinPath(m_folder, "Absent.dll"))), -5002);
    // Without a context the library is bound but not started; with one, started.
    EXPECT_EQ(base.CManagerBase::Load(nullptr, plat::toUtf16(plat::joinPath(m_folder, "Plain.dll"))), 1);
    EXPECT_TRUE(base.IsLibraryLoaded());
    EXPECT_EQ(base.EngineObject(), nullptr);
    EXPECT_EQ(base.CManagerBase::Load(kContext, plat::toUtf16(plat::joinPath(m_folder, "Plain.dll"))), 1);
    EXPECT_NE(base.EngineObject(), nullptr);
}

}   // namespace
