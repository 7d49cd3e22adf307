// DeviceSpecEngine.so opened by absolute path and driven through its exports against the
// simulated printer, reached through PortCommLib as a NET port on loopback.
#include "outside/EngineKit/tests/EngineTestSupport.h"
#include "outside/devsim/SettingsExchange.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using engineabi::IJsonParser;
using engineabi::IPortIoEx;
using outtest::eventually;

// Holds the exports as typed pointers, looked up by name. The compiler cannot compare these types
// with the library's functions, so a changed signature in the engine has to be changed here by
// hand.
struct Exports {
    explicit Exports(const enginetest::Library& lib)
    {
// Uses the member's name for its type, for the target and, as text, for the lookup, so a member
// has to be spelled exactly as the export.
#define BIND(n) n = lib.get<decltype(n)>(#n);
        BIND(Initialize)
        BIND(Finalize) BIND(RegisterCallback) BIND(UnregisterCallback) BIND(GetJOSNParser) BIND(Load)
            BIND(Unload) BIND(IsLoad) BIND(GetValueLength) BIND(GetValue) BIND(SetValue) BIND(SetDeviceInfo)
                BIND(ModeIn) BIND(ModeOut) BIND(GetCommand) BIND(SetBlockData) BIND(GetBlockData)
                    BIND(DeleteBlockData) BIND(GetBlockDataInfo)
#undef BIND
    }
    // A new export has to be listed here as well as in the constructor: one missing here could
    // stay null unnoticed until a test calls it.
    bool complete() const
    {
        return Initialize && Finalize && RegisterCallback && UnregisterCallback && GetJOSNParser && Load &&
            Unload && IsLoad && GetValueLength && GetValue && SetValue && SetDeviceInfo && ModeIn &&
            ModeOut && GetCommand && SetBlockData && GetBlockData && DeleteBlockData && GetBlockDataInfo;
    }
    void* (*Initialize)(IPortIoEx*) = nullptr;
    void (*Finalize)(void**) = nullptr;
    int (*RegisterCallback)(void*, engineabi::EngineCallback, void*) = nullptr;
    int (*UnregisterCallback)(void*) = nullptr;
    int (*GetJOSNParser)(void*, int, IJsonParser**) = nullptr;
    int (*Load)(void*, BYTE) = nullptr;
    void (*Unload)(void*) = nullptr;
    bool (*IsLoad)(void*) = nullptr;
    int (*GetValueLength)(void*, const char*, DWORD, DWORD*) = nullptr;
    int (*GetValue)(void*, const char*, DWORD, char*, DWORD) = nullptr;
    int (*SetValue)(void*, const char*, DWORD, const char*, DWORD, int) = nullptr;
    int (*SetDeviceInfo)(void*, int) = nullptr;
    int (*ModeIn)(void*) = nullptr;
    int (*ModeOut)(void*) = nullptr;
    int (*GetCommand)(void*, int, int, const void*, DWORD, BYTE*, DWORD*) = nullptr;
    int (*SetBlockData)(void*, const char*, DWORD, const char*, DWORD, const BYTE*, DWORD, int) = nullptr;
    int (*GetBlockData)(void*, const char*, DWORD, const char*, DWORD, BYTE*, DWORD, DWORD*, BYTE) = nullptr;
    int (*DeleteBlockData)(void*, const char*, DWORD, const char*, DWORD) = nullptr;
    int (*GetBlockDataInfo)(void*, IJsonParser**) = nullptr;
};

class DeviceSpec : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.loaded()) << lib.error();
        ASSERT_TRUE(x.complete());
        ASSERT_TRUE(sim.ready()) << sim.error();
        engine = x.Initialize(sim.port());
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs after a failed SetUp too, so engine may be null here. Otherwise Finalize
        // has to null it, which the next line checks.
        if (engine) x.Finalize(&engine);
        EXPECT_EQ(engine, nullptr);
    }

    IJsonParser* parser(int kind)
    {
        IJsonParser* p = nullptr;
        EXPECT_EQ(x.GetJOSNParser(engine, kind, &p), 1);
        return p;
    }
    // Reads a key the way the pages do: ask the size, then read.
    int read(IJsonParser* p, const std::string& key, std::string& out)
    {
        // A null buffer of size 0 gets -5001 and the size needed. Every other first answer, such
        // as -5003 for a missing key, is final. Taking buf.c_str() ends the text at its
        // terminator, so out carries no trailing zeros.
        out.clear();
        DWORD needed = 0;
        int r = p->ReadKey(key.data(), DWORD(key.size()), nullptr, 0, &needed);
        if (r != -5001) return r;
        std::string buf(needed, '\0');
        r = p->ReadKey(key.data(), DWORD(key.size()), buf.data(), needed, &needed);
        if (r == 1) out = buf.c_str();
        return r;
    }
    int add(IJsonParser* p, const std::string& key, const std::string& value)
    {
        int r = p->WriteKey(key.data(), DWORD(key.size()), value.data(), DWORD(value.size()));
        if (r == 1) return r;
        return p->AddKey(key.data(), DWORD(key.size()), value.data(), DWORD(value.size()));
    }

    // The order is needed: x is bound from lib, and as members are destroyed in reverse, lib goes
    // last, after everything that may still use it.
    enginetest::Library lib{"DeviceSpecEngine"};
    Exports x{lib};
    enginetest::SimulatedPrinter sim;
    void* engine = nullptr;
};

TEST_F(DeviceSpec, LoadsTheTreeAndReadsWithTheSizeProtocol)
{
    EXPECT_FALSE(x.IsLoad(engine));
    ASSERT_EQ(x.Load(engine, 1), 1);
    EXPECT_TRUE(x.IsLoad(engine));
    std::string v;
    EXPECT_EQ(read(parser(0), "PrinterSpec/Product/TypeName", v), 1);
    EXPECT_EQ(v, "RC-80T Thermal Receipt");
    EXPECT_EQ(read(parser(0), "Setting/Interface/USB/Class", v), 1);
    EXPECT_EQ(v, "Vender");
    EXPECT_EQ(read(parser(0), "Setting/Nothing", v), -5003);

    DWORD length = 0;
    // The key length 28 leaves out the terminator, the returned length counts it: the ten
    // characters of the serial number give 11. That is why 3 bytes are refused below and 11
    // suffice.
    ASSERT_EQ(x.GetValueLength(engine, "PrinterSpec/Product/SerialNo", 28, &length), 1);
    std::string serial(length, '\0');
    EXPECT_EQ(x.GetValue(engine, "PrinterSpec/Product/SerialNo", 28, serial.data(), 3), -5001);
    EXPECT_EQ(x.GetValue(engine, "PrinterSpec/Product/SerialNo", 28, serial.data(), length), 1);
    EXPECT_STREQ(serial.c_str(), "T8A0012345");
    EXPECT_EQ(x.GetValueLength(engine, "PrinterSpec/Interface/Nothing", 29, &length), -5003);

    // The exchange's own state never shows in the tree.
    devsim::setExchangeBusy(sim.printer(), 0);
    ASSERT_EQ(x.Load(engine, 0), 1);
    EXPECT_EQ(read(parser(0), "~exchange/busy", v), -5003);

    // The host clears the data through the parser's slot 1, or unloads it.
    parser(0)->Clear();
    // IsLoad looks at the tree as well as at the flag of the last Load, so emptying the tree
    // through the parser is enough to turn it false.
    EXPECT_FALSE(x.IsLoad(engine));
    ASSERT_EQ(x.Load(engine, 1), 1);
    x.Unload(engine);
    EXPECT_FALSE(x.IsLoad(engine));
}

// Busy is set as a number of answers: 2 gives two refusals and the third Load gets through, which
// also shows that Load does not repeat by itself.
TEST_F(DeviceSpec, BusyAndFormattingAnswers)
{
    devsim::setExchangeBusy(sim.printer(), 2);
    EXPECT_EQ(x.Load(engine, 1), -6001);
    EXPECT_EQ(x.Load(engine, 1), -6001);
    EXPECT_EQ(x.Load(engine, 1), 1);

    devsim::setExchangeFormatting(sim.printer(), true);
    EXPECT_EQ(x.Load(engine, 1), -64);
    EXPECT_EQ(x.ModeIn(engine), -64);
    devsim::setExchangeFormatting(sim.printer(), false);
    devsim::setExchangeBusy(sim.printer(), 1);
    // ModeIn asks for the state before it enters, and that question uses up the one busy answer;
    // the second call then enters.
    EXPECT_EQ(x.ModeIn(engine), -6001);
    EXPECT_EQ(x.ModeIn(engine), 1);
    EXPECT_EQ(x.ModeOut(engine), 1);
}

// Walks a change through the request tree to the printer, then shows the other way out:
// SetDeviceInfo with 0 drops a collected change and the printer keeps its value.
TEST_F(DeviceSpec, RequestIsSetOrAddedThenApplied)
{
    IJsonParser* request = parser(1);
    const std::string key = "Setting/Buzzer/Select";
    // The request starts empty: the set fails and the add makes the key.
    EXPECT_EQ(request->WriteKey(key.data(), DWORD(key.size()), "1", 1), -5003);
    EXPECT_EQ(request->AddKey(key.data(), DWORD(key.size()), "1", 1), 1);
    // The printer keeps its own serial number while the rest of the request is applied, and the
    // result is still 1.
    EXPECT_EQ(add(request, "PrinterSpec/Product/SerialNo", "forged"), 1);
    const unsigned restarts = sim.printer().restarts();
    ASSERT_EQ(x.SetDeviceInfo(engine, 1), 1);
    EXPECT_EQ(sim.printer().setting(key), "1");
    EXPECT_EQ(sim.printer().setting("PrinterSpec/Product/SerialNo"), "T8A0012345");
    EXPECT_EQ(sim.printer().restarts(), restarts);
    // The request is gone once applied.
    std::string v;
    EXPECT_EQ(read(request, key, v), -5003);
    EXPECT_EQ(x.SetDeviceInfo(engine, 1), 1);

    // SetValue writes into the request unless asked for the device data.
    ASSERT_EQ(x.SetValue(engine, "Setting/Buzzer/Select", 21, "0", 1, 0), 1);
    x.SetDeviceInfo(engine, 0);
    EXPECT_EQ(read(request, key, v), -5003);
    EXPECT_EQ(sim.printer().setting(key), "1");
}

// The same key is applied twice, outside the setting mode and within it. Outside, SetDeviceInfo
// sends the restart itself; within, it leaves it to ModeOut.
TEST_F(DeviceSpec, KeyThatNeedsRestartRestartsThePrinter)
{
    ASSERT_EQ(add(parser(1), "Setting/Interface/InterfaceSelect", "1"), 1);
    ASSERT_EQ(x.SetDeviceInfo(engine, 1), 1);
    EXPECT_TRUE(eventually([&] { return sim.wentAway() > 0; })) << "the port library saw no restart";
    ASSERT_TRUE(sim.waitUntilBack());
    ASSERT_TRUE(eventually([&] { return x.Load(engine, 1) == 1; }));
    std::string v;
    EXPECT_EQ(read(parser(0), "Setting/Interface/InterfaceSelect", v), 1);
    EXPECT_EQ(v, "1");

    // In the setting mode the restart waits for the mode to end.
    ASSERT_EQ(x.ModeIn(engine), 1);
    // Counted from here, as the first restart has already raised the number.
    const int away = sim.wentAway();
    ASSERT_EQ(add(parser(1), "Setting/Interface/InterfaceSelect", "0"), 1);
    ASSERT_EQ(x.SetDeviceInfo(engine, 1), 1);
    // Gives a restart sent too early time to show before the count is compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sim.wentAway(), away);
    EXPECT_EQ(x.ModeOut(engine), 1);
    EXPECT_TRUE(eventually([&] { return sim.wentAway() > away; }));
    EXPECT_TRUE(sim.waitUntilBack());
}

// -73 is not a failure: the setting was applied, as the second check shows, and the host is told
// to connect again.
TEST_F(DeviceSpec, ChangedNetworkAddressEndsInReconnect)
{
    ASSERT_EQ(add(parser(1), "Setting/NwDevInfo/IpAddress", "192.168.0.9"), 1);
    EXPECT_EQ(x.SetDeviceInfo(engine, 1), -73);
    EXPECT_EQ(sim.printer().setting("Setting/NwDevInfo/IpAddress"), "192.168.0.9");
}

TEST_F(DeviceSpec, BlockDataSetGetDelete)
{
    const std::string cat = "Network", item = "CertPkcs12_1";
    // 70000 bytes do not fit a 16-bit length, and i * 7 cut to a byte runs through all 256 values
    // before it repeats, zero included, so a length cut short or a stop at a zero would show.
    std::vector<BYTE> data(70000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i * 7);
    ASSERT_EQ(x.SetBlockData(engine, cat.data(), DWORD(cat.size()), item.data(), DWORD(item.size()),
                             data.data(), DWORD(data.size()), 0),
              1);
    EXPECT_EQ(devsim::blockData(sim.printer(), cat, item), std::string(data.begin(), data.end()));

    std::vector<BYTE> buf(16);
    DWORD needed = 0;
    EXPECT_EQ(x.GetBlockData(engine, cat.data(), DWORD(cat.size()), item.data(), DWORD(item.size()),
                             buf.data(), DWORD(buf.size()), &needed, 0),
              -5001);
    EXPECT_EQ(needed, data.size());
    // Ten bytes more than needed: the call has to report 70000 again, the block's size, and not
    // the 70010 of the buffer.
    buf.assign(needed + 10, 0);
    ASSERT_EQ(x.GetBlockData(engine, cat.data(), DWORD(cat.size()), item.data(), DWORD(item.size()),
                             buf.data(), DWORD(buf.size()), &needed, 0),
              1);
    EXPECT_EQ(needed, data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), buf.begin()));

    IJsonParser* info = nullptr;
    ASSERT_EQ(x.GetBlockDataInfo(engine, &info), 1);
    std::string v;
    // Entries are numbered from 1, so the single block is found under 1.
    EXPECT_EQ(read(info, "BlockData/Network/RegistrationNumber", v), 1);
    EXPECT_EQ(v, "1");
    EXPECT_EQ(read(info, "BlockData/Network/1/Name", v), 1);
    EXPECT_EQ(v, item);
    EXPECT_EQ(read(info, "BlockData/Network/1/Size", v), 1);
    EXPECT_EQ(v, "70000");

    EXPECT_EQ(x.DeleteBlockData(engine, cat.data(), DWORD(cat.size()), item.data(), DWORD(item.size())), 1);
    EXPECT_EQ(x.GetBlockData(engine, cat.data(), DWORD(cat.size()), item.data(), DWORD(item.size()),
                             buf.data(), DWORD(buf.size()), &needed, 0),
              -5003);
    EXPECT_EQ(x.DeleteBlockData(engine, cat.data(), DWORD(cat.size()), item.data(), DWORD(item.size())),
              -5003);
    // Names from outside stay plain names.
    EXPECT_EQ(x.DeleteBlockData(engine, cat.data(), DWORD(cat.size()), "../x", 4), -5000);
}

TEST_F(DeviceSpec, UploadCommandStoresTheItemWhenSent)
{
    // Has to match the engine's record field by field in order and type, because the engine copies
    // it as raw memory.
    struct Upload {
        const char* category;
        DWORD categoryLength;
        const char* item;
        DWORD itemLength;
        const BYTE* data;
        DWORD dataLength;
    };
    // The zero among the bytes shows that the data goes by its length and not up to a terminator.
    const BYTE sealed[] = {1, 2, 3, 0, 250};
    Upload rec{"Network", 8, "CertCa_2", 9, sealed, sizeof sealed};
    DWORD size = 0;
    ASSERT_EQ(x.GetCommand(engine, 51, 0, &rec, 24, nullptr, &size), -5001);
    std::vector<BYTE> cmd(size);
    ASSERT_EQ(x.GetCommand(engine, 51, 0, &rec, 24, cmd.data(), &size), 1);
    EXPECT_EQ(x.GetCommand(engine, 50, 0, &rec, 24, cmd.data(), &size), -5000);
    DWORD written = 0;
    // GetCommand only built the bytes; the item is stored once they are written to the port, and
    // since no reply is read here the test has to poll for it.
    ASSERT_EQ(sim.port()->Write(cmd.data(), DWORD(cmd.size()), &written, 5000), 0u);
    EXPECT_TRUE(
        eventually([&] { return devsim::blockData(sim.printer(), "Network", "CertCa_2").has_value(); }));
    EXPECT_EQ(devsim::blockData(sim.printer(), "Network", "CertCa_2"), std::string(sealed, sealed + 5));
}

TEST_F(DeviceSpec, WithoutEngineOrPort)
{
    IJsonParser* p = nullptr;
    EXPECT_EQ(x.GetJOSNParser(nullptr, 0, &p), -5002);
    EXPECT_EQ(x.Load(nullptr, 1), -5002);
    EXPECT_FALSE(x.IsLoad(nullptr));
    EXPECT_EQ(x.GetJOSNParser(engine, 3, &p), -5000);
    // Without a port (file modes) the engine starts and its parsers work; the printer does not.
    void* portless = x.Initialize(nullptr);
    ASSERT_NE(portless, nullptr);
    // The same -5002 as for a null handle: by this code alone a caller cannot tell a missing
    // engine from a missing port.
    EXPECT_EQ(x.Load(portless, 1), -5002);
    EXPECT_EQ(x.GetJOSNParser(portless, 2, &p), 1);
    // 15 is the length of the text without its terminator.
    EXPECT_EQ(p->LoadText("{\"a\":{\"b\":\"c\"}}", 15), 1);
    x.Finalize(&portless);
}

}   // namespace
