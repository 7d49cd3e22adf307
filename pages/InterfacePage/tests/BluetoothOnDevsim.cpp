// The Bluetooth pane's logic on devsim's RC58M: the engine kind through IfSettingEngine.so (items,
// security record, the security switches as dependent data sent to the printer), the JSON kind
// through the utility's device-information engine, the question before a security change, and
// the passkey, written only when typed and never kept in the block.
#include "pages/InterfacePage/BluetoothLogic.h"

#include "outside/EngineKit/tests/EngineTestSupport.h"
#include "pagekit/FrameworkUtil.h"
#include "pagekit/tests/PageViewFixture.h"
#include "utility/engines/TypedManagerFactory.h"
#include "utility/enginemgr/EngineManager.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/IModelInfo.h"
#include "utility/portwrap/QVC.h"

#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace interfacepage;

namespace {

// The model database: the keys the model has, with their texts.
class ModelKeys : public IModelInfo {
public:
    bool GetByPathA(const char* path, char* value, DWORD size, char*, DWORD) override
    {
        // Emptied before the lookup, so a caller that ignores a false result finds an empty text
        // and not old bytes.
        if (value && size) value[0] = 0;
        auto it = keys.find(path);
        // The length must stay below size because the terminating zero is copied too: the text "2"
        // needs a buffer of 2 bytes. A key with an empty text counts as found, unlike an absent
        // key.
        if (it == keys.end() || !value || it->second.size() >= size) return false;
        std::memcpy(value, it->second.c_str(), it->second.size() + 1);
        return true;
    }
    // The lookups by number find nothing, so the logic under test can learn about the model only
    // through the path keys a test puts into the map.
    bool GetInt(DWORD, int*, char*, DWORD) override { return false; }
    bool GetStringW(DWORD, char16_t*, DWORD, char16_t*, DWORD) override { return false; }
    bool GetStringA(DWORD, char*, DWORD, char*, DWORD) override { return false; }
    bool IsSupported(DWORD) override { return false; }
    bool Exists(const char* path) override { return keys.count(path) != 0; }
    std::map<std::string, std::string> keys;
};

std::string switchText(const BYTE* record)
{
    // Takes exactly eight bytes, zero bytes included, without looking for a terminator; the record
    // must reach at least that far past kSwitchTextAt.
    return std::string(reinterpret_cast<const char*>(record + kSwitchTextAt), 8);
}

// Joins the real engine library, a simulated printer and the pane's logic. Tests set values
// through bt and the block, then check the printer's own settings, so a value counts as written
// only when it has gone the whole way.
class BluetoothOnDevsim : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.loaded()) << lib.error();
        ASSERT_TRUE(sim.ready()) << sim.error();
        ASSERT_TRUE(wrapper.IsLoaded());
        handle = lib.get<decltype(&::IfCreateHandle)>("IfCreateHandle")(
            static_cast<engineabi::IPortIo*>(sim.port()));
        ASSERT_NE(handle, nullptr);
        // The factory, folder and context are set before GetManager, which needs them to supply
        // the device information manager.
        engines.SetManagerFactory(&makeTypedManager);
        engines.SetEngineFolder(plat::toUtf16(POS_BIN_DIR));
        engines.SetEngineContext(wrapper.Ex());
        void* face = nullptr;
        ASSERT_EQ(engines.GetManager(enginetype::DeviceInfo, &face), 0);
        info = static_cast<IDeviceInfoManager*>(face);

        // The block has no initializer; zeroing it first gives a known value to bytes that the
        // defaults may not set.
        std::memset(&block, 0, sizeof block);
        ASSERT_EQ(FillPluginDataDefaults(kInterfaceBlockId, &block), 0);
        // A reference into bt, so these assignments take effect there directly. The engine is
        // reached through function pointers, which lets a test replace a single one, as the failed
        // security read does.
        CBluetoothSettings::Sources& s = bt.Source();
        s.model = &model;
        s.info = info;
        s.engine.readSecurity = lib.get<decltype(&::IfReadSecurity)>("IfReadSecurity");
        s.engine.writeSecurity = lib.get<decltype(&::IfWriteSecurity)>("IfWriteSecurity");
        s.engine.buildGroupCommand = lib.get<decltype(&::IfBuildGroupCommand)>("IfBuildGroupCommand");
        s.engine.readItem = lib.get<decltype(&::IfReadItem)>("IfReadItem");
        s.engine.writeItem = lib.get<decltype(&::IfWriteItem)>("IfWriteItem");
        // The port library's command check as its simulator port answers it, from the model's
        // capabilities (a network port learns only what the identity bytes tell).
        s.commandEnabled = [this](DWORD function) {
            const std::vector<std::string>& caps = sim.printer().model().capabilities;
            // Whole names are compared: function 5 looks for command-1-14-5 and is not satisfied
            // by command-1-14-50.
            return std::find(caps.begin(), caps.end(), "command-1-14-" + std::to_string(function)) !=
                caps.end();
        };
    }
    void TearDown() override
    {
        // The handle works on the simulated printer's port, so it is released here, before the
        // fixture's members are destroyed.
        lib.get<decltype(&::IfReleaseHandle)>("IfReleaseHandle")(&handle);
        engines.ReleaseManager(enginetype::DeviceInfo);
    }
    // The pane as it starts on the block, of the JSON kind when asked, with the printer read.
    int start(bool json)
    {
        // The key is set for the JSON kind but not removed otherwise, so within one test a
        // start(true) cannot be followed by a start of the engine kind.
        if (json) model.keys[kBluetoothSupportKey] = "2";
        model.keys[kSniffSupportKey] = "1";
        // A test may change the printer and start again, so the device information is unloaded and
        // loaded anew each time.
        info->Unload();
        EXPECT_EQ(info->Load(), 1);
        bt.SetBlock(&block);
        bt.Initialize();
        // The block has to be set before this, since the read fills its fields. The result is
        // passed on unchanged: 1 for success, or the code of a failing read.
        return bt.ReadSettings(handle);
    }
    std::string key(const char* name)
    {
        // Asks the simulated printer itself, not the block. A setting that does not exist gives
        // (none), which keeps it apart from an empty one.
        return sim.printer().setting(std::string("Setting/Interface/Bluetooth/") + name).value_or("(none)");
    }
    // Reads a value stored for sending, not the one the printer has; (none) means that the path
    // was not stored.
    std::string requested(const char* path) const
    {
        IDeviceJsonParser* parser = nullptr;
        info->GetJOSNParser(1, &parser);
        std::string text;
        return pagekit::ParserGetText(parser, path, text) == 1 ? text : "(none)";
    }

    // Members are destroyed in reverse order: the library, declared first, outlives bt with its
    // pointers into it, and the wrapper outlives the engines that use its context.
    enginetest::Library lib{"IfSettingEngine"};
    enginetest::SimulatedPrinter sim{"RC58M"};
    CQVCEx wrapper{POS_BIN_DIR};
    CEngineManager engines;
    IDeviceInfoManager* info = nullptr;
    void* handle = nullptr;
    ModelKeys model;
    InterfaceBlock block;
    CBluetoothSettings bt;
};

}   // namespace

TEST(BluetoothKind, ModelKeyTwoIsTheJsonKind)
{
    // The text is judged as a whole number: 02 is still 2, while 2x is not a number and falls back
    // to the engine kind.
    struct Row {
        const char* support;   // null: the key is absent
        bool json;
    } rows[] = {
        /* 0 */ {nullptr, false}, /* 1 */ {"2", true},   /* 2 */ {"1", false},
        /* 3 */ {"02", true},     /* 4 */ {"2x", false}, /* 5 */ {"", false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ModelKeys m;
        // An absent key and an empty text are different cases: the lookup fails for row 0 but
        // succeeds with an empty text for row 5.
        if (rows[i].support) m.keys[kBluetoothSupportKey] = rows[i].support;
        EXPECT_EQ(IsBluetoothJsonKind(&m), rows[i].json) << "row " << i;
    }
    EXPECT_FALSE(IsBluetoothJsonKind(nullptr));
}

TEST_F(BluetoothOnDevsim, EngineKindReadsTheItemsAndNoPasskey)
{
    ASSERT_EQ(start(false), 1);
    EXPECT_EQ(FieldText(block.btDeviceName), u"RC-58M_3B5C");
    EXPECT_EQ(FieldText(block.btAddress), u"0011622A3B5C");
    EXPECT_EQ(ShowBdAddress(FieldText(block.btAddress), false), u"00:11:62:2A:3B:5C");
    EXPECT_EQ(FieldText(block.btPasskey), u"");
    EXPECT_EQ(block.btAutoReconnect, '1');
    EXPECT_EQ(block.btSecurity[0], 1);   // High offered
    EXPECT_EQ(switchText(block.btSecurity), "41001010");
    // The read also sets the last written record, so block and record start out equal and a later
    // choice shows up as a difference.
    EXPECT_EQ(switchText(bt.LastWritten().data()), "41001010");
    EXPECT_TRUE(bt.SecurityAvailable());
    EXPECT_EQ(block.btLowPowerPresent, 1);
    EXPECT_EQ(LowPowerText(block), kLowPowerLevel2);
}

TEST_F(BluetoothOnDevsim, EngineKindWritesTheItemsAndThePasskeyOnlyWhenTyped)
{
    ASSERT_EQ(start(false), 1);
    bt.SetBlock(&block);
    SetFieldText(block.btDeviceName, u"Till-4");
    // The typed passkey is held in bt, apart from the block, whose passkey field is still empty
    // after the write.
    bt.SetTypedPasskey(u"5A5A");
    bt.ChooseSecurityLevel(kLevelHigh);
    bt.ChooseAutoReconnect(false);
    bt.ChooseLowPower(kLowPowerItem1);
    DWORD kind = 0;
    int id = 0;
    EXPECT_TRUE(bt.GetConfirmMessage(&kind, &id));   // Middle to High
    EXPECT_EQ(kind, kConfirmQuestion);
    EXPECT_EQ(id, kConfirmMessage);

    ASSERT_EQ(bt.WriteSettings(handle), 1);
    EXPECT_EQ(key("DeviceName"), "Till-4");
    EXPECT_EQ(key("Passkey"), "5A5A");
    EXPECT_EQ(key("SecurityLevel"), "High");
    EXPECT_EQ(key("iOsAutoReconnection"), "Invalid");
    EXPECT_EQ(key("LowPowerLevel"), "0032,0190");
    // A successful write drops the typed passkey; that is why the next write leaves the printer's
    // passkey alone.
    EXPECT_FALSE(bt.HasTypedPasskey());
    EXPECT_FALSE(bt.GetConfirmMessage(&kind, &id)) << "High is what the printer has now";
    EXPECT_EQ(FieldText(block.btPasskey), u"");

    // Written again without typing: the printer keeps its passkey.
    sim.printer().setSetting("Setting/Interface/Bluetooth/Passkey", "77AA");
    // The printer's passkey was changed to 77AA behind the pane's back, so writing the earlier
    // 5A5A again would show here.
    ASSERT_EQ(bt.WriteSettings(handle), 1);
    EXPECT_EQ(key("Passkey"), "77AA");

    // Without an engine handle nothing is written at all.
    SetFieldText(block.btDeviceName, u"Till-5");
    bt.SetTypedPasskey(u"1234");
    EXPECT_EQ(bt.WriteSettings(nullptr), btresult::NoEngine);
    EXPECT_EQ(key("DeviceName"), "Till-4");
    EXPECT_EQ(key("Passkey"), "77AA");
}

TEST_F(BluetoothOnDevsim, SecuritySwitchesAsDependentDataTakenWhenSent)
{
    ASSERT_EQ(start(false), 1);
    bt.SetBlock(&block);
    bt.ChooseSecurityLevel(kLevelHigh);
    // The three bytes show that the result replaces the old content: appended commands would give
    // 7 * length + 3 bytes.
    std::vector<BYTE> bytes{1, 2, 3};
    ASSERT_EQ(bt.GetDependData(handle, bytes), 1);
    // Seven commands, one for each letter R to X; none reaches the printer before it is sent.
    BYTE one[128];
    DWORD length = 0;
    // One command is built only to learn its length. Each of the seven carries a single character,
    // so they are equally long and the total is 7 * length.
    ASSERT_EQ(
        bt.Source().engine.buildGroupCommand(handle, kSecurityGroup, 'R', "4", 1, one, sizeof one, &length),
        1);
    EXPECT_EQ(bytes.size(), 7 * length);
    EXPECT_EQ(key("SecurityLevel"), "Middle");
    DWORD put = 0;
    ASSERT_EQ(sim.port()->Write(bytes.data(), static_cast<DWORD>(bytes.size()), &put, 3000), 0u);
    // Checked repeatedly, since the printer may handle the bytes after Write has returned.
    ASSERT_TRUE(outtest::eventually([&] { return key("SecurityLevel") == "High"; }));

    // A record of no level is neither sent nor written.
    std::memcpy(block.btSecurity + kSwitchTextAt, "41011010", 8);
    bt.SetBlock(&block);
    bt.ChooseSecurityLevel(kLevelUnknown);
    // Choosing the unknown level leaves the record's text as it is and clears the write mark, so
    // WriteSettings can succeed below while skipping the security.
    EXPECT_EQ(block.btSecurityWrite, 0u);
    EXPECT_EQ(bt.GetDependData(handle, bytes), btresult::NotHandled);
    // The vector came in holding the seven commands of the first call, so it is emptied even when
    // there is nothing to send.
    EXPECT_TRUE(bytes.empty());
    ASSERT_EQ(bt.WriteSettings(handle), 1);
    // High comes from the commands sent above, which shows that the write did not touch the level.
    EXPECT_EQ(key("SecurityLevel"), "High");
}

TEST_F(BluetoothOnDevsim, ChangesOfTheLevelThatAskFirst)
{
    struct Row {
        const char* printer;
        int chosen;
        bool asks;
    } rows[] = {
        /* 0 */ {"Low", kLevelMiddle, false},
        /* 1 */ {"Middle", kLevelHigh, true},
        /* 2 */ {"High", kLevelLow, true},
        /* 3 */ {"Low", kLevelLeSecure, true},
        /* 4 */ {"Middle", kLevelMiddle, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Set before start, so that the read makes it the level the choice is compared with. The
        // same bt serves each row: without the new read, row 2 would still compare Low with the
        // Middle of row 1.
        sim.printer().setSetting("Setting/Interface/Bluetooth/SecurityLevel", rows[i].printer);
        ASSERT_EQ(start(false), 1) << "row " << i;
        bt.SetBlock(&block);
        bt.ChooseSecurityLevel(rows[i].chosen);
        DWORD kind = 0;
        int id = 0;
        EXPECT_EQ(bt.GetConfirmMessage(&kind, &id), rows[i].asks) << "row " << i;
    }
}

TEST_F(BluetoothOnDevsim, JsonKindReadsAndWritesTheWords)
{
    ASSERT_EQ(start(true), 1);
    EXPECT_EQ(FieldText(block.btAddress), u"0011622A3B5C");
    EXPECT_EQ(ShowBdAddress(FieldText(block.btAddress), true), u"0011622A3B5C");
    EXPECT_EQ(FieldText(block.btDeviceName), u"RC-58M_3B5C");
    EXPECT_EQ(bt.Security().GetLevel(), kLevelMiddle);
    EXPECT_EQ(bt.Security().GetState(), 1);
    // The word Middle is turned into the same switch text the engine kind reads, so the rest of
    // the logic can work on one form of record.
    EXPECT_EQ(switchText(block.btSecurity), "41001010");
    EXPECT_EQ(LowPowerText(block), kLowPowerLevel2);
    EXPECT_FALSE(bt.IsLeCapable());

    struct Row {
        int level;
        const char* lowPower;
        const char* security;
        const char* sniff;
    } rows[] = {
        /* 0 */ {kLevelLow, kLowPowerLevel2, "Low", "Level2"},
        /* 1 */ {kLevelHigh, kLowPowerLevel1, "High", "Level1"},
        /* 2 */ {kLevelMiddle, "0100,0100", "Middle", "Level1"},   // a text of no level
        /* 3 */ {kLevelLeSecure, "", "LESecureConnections", "Level1"},
    };
    // The low power text becomes a word for the JSON kind: kLowPowerLevel2 gives Level2, while the
    // unknown text of row 2 and the empty one of row 3 both end as Level1.
    for (size_t i = 0; i < std::size(rows); ++i) {
        bt.ChooseSecurityLevel(rows[i].level);
        SetLowPowerText(block, rows[i].lowPower);
        bt.SetTypedPasskey(u"5A5A");
        info->SetDeviceInfo(0);
        EXPECT_EQ(bt.StoreJsonValues(1), 1) << "row " << i;
        EXPECT_EQ(requested(btkey::kSecurityLevel), rows[i].security) << "row " << i;
        EXPECT_EQ(requested(btkey::kSniffLevel), rows[i].sniff) << "row " << i;
        EXPECT_EQ(requested(btkey::kPasskey), "(none)") << "row " << i << ": the JSON kind has no passkey";
        EXPECT_EQ(requested(btkey::kLowPowerLevel), "(none)") << "row " << i;
    }
    // Sent, the printer takes the last row's words.
    ASSERT_EQ(info->SetDeviceInfo(1), 1);
    EXPECT_EQ(key("SecurityLevel"), "LESecureConnections");
    EXPECT_EQ(key("SniffLevel"), "Level1");
    // The printer's own passkey is unchanged, though 5A5A was typed in each row.
    EXPECT_EQ(key("Passkey"), "1234");
}

TEST_F(BluetoothOnDevsim, AFailedSecurityReadAsksAndWritesNoSecurity)
{
    // The printer does not answer the security record; the items before it are read.
    bt.Source().engine.readSecurity = [](void*, BYTE*) { return -64; };
    EXPECT_EQ(start(false), -64);
    EXPECT_EQ(FieldText(block.btDeviceName), u"RC-58M_3B5C");
    EXPECT_FALSE(bt.SecurityAvailable());
    bt.ChooseSecurityLevel(kLevelHigh);
    DWORD kind = 0;
    int id = 0;
    EXPECT_FALSE(bt.GetConfirmMessage(&kind, &id));
    // The write still succeeds: an unavailable security record is left out and does not make the
    // other items fail. Middle is the printer's own value, not the chosen High.
    ASSERT_EQ(bt.WriteSettings(handle), 1);
    EXPECT_EQ(key("SecurityLevel"), "Middle");
}

TEST(BluetoothStore, KeysOfBothKindsAndTheFirstFailingWrite)
{
    std::vector<std::string> log;
    // Takes the printer's place and keeps the stored values in a map by key, so the test sees
    // exactly what was requested.
    pvtest::KeyMapDeviceInfo data(log);
    InterfaceBlock block{};
    ASSERT_EQ(FillPluginDataDefaults(kInterfaceBlockId, &block), 0);
    SetFieldText(block.btDeviceName, u"Till-4");
    block.btAutoReconnect = 1;   // a byte value, not a digit
    block.btLowPowerPresent = 1;
    SetLowPowerText(block, kLowPowerLevel1);
    CBluetoothSettings bt;
    ModelKeys model;
    bt.Source().model = &model;
    bt.Source().info = &data;
    bt.SetBlock(&block);

    // The model has no keys here, which makes it the engine kind: the low power text is stored as
    // it is, not as a sniff word.
    ASSERT_EQ(bt.StoreJsonValues(1), 1);   // the engine kind, nothing typed
    const std::map<std::string, std::string> engineKind{{btkey::kDeviceName, "Till-4"},
                                                        {btkey::kAutoReconnect, "Valid"},
                                                        {btkey::kLowPowerLevel, kLowPowerLevel1}};
    // Comparing the whole map also catches a key too many, such as a passkey nobody typed or a
    // security level nobody chose.
    EXPECT_EQ(data.request.values, engineKind);
    // Storing also corrects the block itself: the byte value 1 has become the digit.
    EXPECT_EQ(block.btAutoReconnect, '1');

    bt.SetTypedPasskey(u"0A0B");
    ASSERT_EQ(bt.StoreJsonValues(1), 1);
    EXPECT_EQ(data.request.values[btkey::kPasskey], "0A0B");

    // A refused write early on is the result, though the later ones go through.
    data.request.values.clear();
    data.request.refused = {btkey::kDeviceName};
    EXPECT_EQ(bt.StoreJsonValues(1), -5000);
    // The map was emptied before this call, so the value must come from it: a refusal is
    // remembered as the result and the remaining items are still stored.
    EXPECT_EQ(data.request.values[btkey::kLowPowerLevel], kLowPowerLevel1);

    bt.Source().info = nullptr;
    // No device information at all gives the same code as a refused write, so a caller cannot tell
    // the two apart by the result.
    EXPECT_EQ(bt.StoreJsonValues(1), -5000);
}
