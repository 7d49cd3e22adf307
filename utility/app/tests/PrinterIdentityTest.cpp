// What the start-up reads of a printer that answered: its device id, its Bluetooth features, and
// for a remote port the model it reports.
#include "utility/app/tests/HostFixture.h"

#include "utility/portwrap/tests/FakePortCommLib.h"

#include "platform/base/Module.h"

namespace {

using namespace apptest;

using SETVALUE = void (*)(const char* key, const char* value);
using FINALIZED = int (*)();

// Adds a fake port library whose state the test can set, and doubles of other libraries where a
// test places them. The test loads these libraries itself and keeps the handles: the host then
// works with the same loaded copy, so it sees the values set here, and they last beyond its
// shutdown.
class PrinterIdentityTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // An additional model next to those of the base fixture; the remote port test expects it
        // as the final model.
        const char* model = "ModelInfo_RC-80T.json";
        copyFile(plat::joinPath(binFolder(), model), plat::joinPath(m_program, model));
        // Loaded from the folder that start() gives to the connection part, so m_state belongs to
        // the library the host will use.
        m_port = plat::loadModule(plat::joinPath(fakeFolder(), "PortCommLib.so"));
        m_state = plat::symbol<FAKEPORT_STATE>(m_port, "FakePort_State")();
        m_state->readsBeforeFailure = 0;
        m_state->commandFlag = 1;
        m_selection.modalOk = true;
        m_selection.lastTest = 0;   // the printer answered
    }
    void TearDown() override
    {
        // The state came from the library, so it is put back while the handle is still held; a
        // copy that stays loaded would carry it into the next test.
        m_state->readsBeforeFailure = -1;
        m_state->commandFlag = 0;
        // Null in a test that placed no engine double.
        if (m_engine) FreeLibrary(m_engine);
        FreeLibrary(m_port);
        HostFixture::TearDown();
    }
    static std::string fakeFolder() { return binFolder() + "/tests/fakeport/full"; }

    // Puts a double into the program folder, where the host looks for it, and keeps it loaded.
    HMODULE placeDouble(const char* file)
    {
        const std::string to = plat::joinPath(m_program, file);
        copyFile(plat::joinPath(binFolder(), std::string("tests/appdoubles/") + file), to, 0755);
        // The copy is loaded and not the file it was made from: they are two files and would be
        // two modules, each with its own values.
        return plat::loadModule(to);
    }
    std::unique_ptr<CQVUtilHost> start(std::initializer_list<const char*> arguments)
    {
        HostParts parts;
        parts.connection = makeConnectionPart(fakeFolder());
        auto host = makeHost(std::move(parts));
        // Not an ASSERT, which cannot be used in a function that returns a value; the host is
        // returned even if the start-up failed.
        EXPECT_TRUE(host->Startup(args(arguments)));
        return host;
    }

    HMODULE m_port = nullptr;
    HMODULE m_engine = nullptr;
    FakePortState* m_state = nullptr;
};

// A null value means that the printer gives no answer for that key. In row 0 the id 35 is taken
// and the second id 9 ignored; in row 1 the id 1 leads to the second one, 77. An empty Bluetooth
// text still counts as an answer, so row 1 has Bluetooth, while the UIB text counts only if it is
// exactly "Bluetooth".
TEST_F(PrinterIdentityTest, DeviceIdAndBluetoothFromTheDeviceInformation)
{
    m_engine = placeDouble("DeviceSpecEngine.so");
    auto set = plat::symbol<SETVALUE>(m_engine, "TestDeviceSpec_Set");
    ASSERT_NE(set, nullptr);
    struct Row {
        const char* name;
        const char* normalId;
        const char* normalId36;
        const char* bluetooth;   // "PrinterSpec/Interface/Bluetooth"
        const char* uib;         // "PrinterSpec/Interface/UIB"
        INT deviceId;
        INT hasBluetooth;
    } rows[] = {
        /* 0 */ {"plain id", "35", "9", nullptr, nullptr, 35, 0},
        /* 1 id 1 asks for the second id */ {"id 36", "1", "77", "", nullptr, 77, 1},
        /* 2 */ {"no id", nullptr, nullptr, nullptr, "Bluetooth", 0, 1},
        /* 3 the text must read exactly */ {"other unit", "2", nullptr, nullptr, "Bluetooth LE", 2, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        set("PrinterSpec/Product/NormalID", r.normalId);
        set("PrinterSpec/Product/NormalID36", r.normalId36);
        set("PrinterSpec/Interface/Bluetooth", r.bluetooth);
        set("PrinterSpec/Interface/UIB", r.uib);
        // Each row needs a new host, since the values are read during the start-up and must be set
        // before it.
        auto host = start({});
        EXPECT_EQ(host->Info().nDeviceId, r.deviceId);
        EXPECT_EQ(host->Info().bHasBluetooth, r.hasBluetooth);
        // Both command flags follow the Bluetooth feature and have no source of their own here.
        EXPECT_EQ(host->Info().bBtCommand49Enabled, r.hasBluetooth);
        EXPECT_EQ(host->Info().bBtCommand52Enabled, r.hasBluetooth);
        host->Shutdown();
    }
}

// The printer reports RC-80T as its type and RC-80 as its product, while AppInfo.ini names RC-80,
// so the result shows which of the names wins.
TEST_F(PrinterIdentityTest, RemotePortTakesTheReportedModel)
{
    m_engine = placeDouble("DeviceSpecEngine.so");
    auto set = plat::symbol<SETVALUE>(m_engine, "TestDeviceSpec_Set");
    set("PrinterSpec/Product/TypeName", "RC-80T");
    set("PrinterSpec/Product/ProductName", "RC-80");
    auto host = start({"/mR", "/r127.0.0.1"});
    std::string model;
    ASSERT_TRUE(host->Parts().modelInfo->GetById(1, model, nullptr));
    // The product's own model entry does not name that type, so the type name is the model.
    EXPECT_EQ(model, "RC-80T");
    host->Shutdown();
}

// No engine double is placed here, so the id has to come from the printer information library.
TEST_F(PrinterIdentityTest, DeviceIdFromThePrinterInformationLibrary)
{
    HMODULE lib = placeDouble("PrinterInfoLib.so");
    auto finalized = plat::symbol<FINALIZED>(lib, "TestPrinterInfo_Finalized");
    // The count is compared with its earlier value and not with a fixed number. The handle held by
    // the test keeps the library, and with it the count, loaded while the host comes and goes.
    const int before = finalized();
    auto host = start({});
    EXPECT_EQ(host->Info().nDeviceId, 4242);
    // Exactly one more: the start-up has already closed its use of the library once, before
    // Shutdown is called.
    EXPECT_EQ(finalized(), before + 1);
    host->Shutdown();
    FreeLibrary(lib);
}

}   // namespace
