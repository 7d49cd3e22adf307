// IfSettingEngine.so against the simulated printer: the parameter record filled by its request
// mask, the USB class written into the printer's tree, and the handle's release.
#include "outside/EngineKit/tests/EngineTestSupport.h"
#include "outside/IfSettingEngine/IfSettingEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The tests load the built library, take its functions by name and run them against a simulated
// printer through that printer's port object. Results are checked from two sides: what the engine
// returns, and what the simulator's own settings and restart count say. The fixture creates one
// handle before each test and releases it afterwards. A change that restarts the printer has to be
// waited out before the next exchange. A derived fixture runs the same setup on the Bluetooth
// model, and one test without a fixture covers a model that lacks a field.
class IfSetting : public ::testing::Test {
protected:
    // The model is a parameter so that a derived fixture can run the same setup on another
    // printer.
    explicit IfSetting(const char* model = "RC80T") : sim(model) {}
    void SetUp() override
    {
        ASSERT_TRUE(lib.loaded()) << lib.error();
        ASSERT_TRUE(sim.ready()) << sim.error();
        // The host hands over its port wrapper, whose first face is the read/write face.
        handle = create(static_cast<engineabi::IPortIo*>(sim.port()));
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override { release(&handle); }

    // The library has to be declared before the function pointers, since their initialisers call
    // lib.get and members are initialised in the order of declaration.
    enginetest::Library lib{"IfSettingEngine"};
    enginetest::SimulatedPrinter sim;
    decltype(&::IfCreateHandle) create = lib.get<decltype(&::IfCreateHandle)>("IfCreateHandle");
    decltype(&::IfReleaseHandle) release = lib.get<decltype(&::IfReleaseHandle)>("IfReleaseHandle");
    decltype(&::IfReadParameters) read = lib.get<decltype(&::IfReadParameters)>("IfReadParameters");
    decltype(&::IfWriteUsbClass) writeUsbClass = lib.get<decltype(&::IfWriteUsbClass)>("IfWriteUsbClass");
    decltype(&::IfWriteSerialParameters) writeSerial =
        lib.get<decltype(&::IfWriteSerialParameters)>("IfWriteSerialParameters");
    decltype(&::IfBeginWrite) begin = lib.get<decltype(&::IfBeginWrite)>("IfBeginWrite");
    decltype(&::IfCommitWrite) commit = lib.get<decltype(&::IfCommitWrite)>("IfCommitWrite");
    std::string serialKey(const char* name)
    {
        // This asks the simulator directly and not the engine, so a wrong write cannot be hidden
        // by a read that is wrong in the same way.
        return sim.printer().setting(std::string("Setting/Interface/Serial/") + name).value_or("(none)");
    }
    void* handle = nullptr;
};

}   // namespace

TEST_F(IfSetting, ReadsTheFieldsItsMaskAsksFor)
{
    constexpr DWORD kSerialFields = IFS_BAUD_RATE | IFS_PARITY | IFS_FLOW_CONTROL | IFS_DATA_BITS;
    // Bank 0x4C must come back as 0x40C: the low four bits C stay and the high four bits 4 move to
    // bits 8-11. The baud rate rows still expect 38400, as the serial fields are read from the
    // settings and not from the switches.
    ASSERT_TRUE(sim.printer().setDipSwitch(1, 0x4C));   // as a person sets them: 4800, 7 bits, flow
    struct Row {
        DWORD mask;
        WORD dip1, dip2;
        BYTE usbClass;
        DWORD baud;
        char parity, flow, bits;
    } rows[] = {
        /* 0 */ {IFS_USB_CLASS, 0, 0, 0, 0, 0, 0, 0},   // "Vender"
        /* 1 */ {IFS_DIP_SWITCHES, 0x40C, 0x008, 0, 0, 0, 0, 0},
        /* 2 */ {IFS_BAUD_RATE, 0, 0, 0, 38400, 0, 0, 0},
        /* 3 */ {kSerialFields, 0, 0, 0, 38400, '0', '0', '8'},
        /* 4 */ {IFS_DATA_BITS, 0, 0, 0, 0, 0, 0, '8'},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The record starts zeroed, so the zeros in a row prove that fields outside the mask were
        // not touched.
        IfParameters p{};
        p.mask = rows[i].mask;
        ASSERT_EQ(read(handle, &p, 0), 1) << "row " << i;
        EXPECT_EQ(p.dipSwitch1, rows[i].dip1) << "row " << i;
        EXPECT_EQ(p.dipSwitch2, rows[i].dip2) << "row " << i;
        EXPECT_EQ(p.usbClass, rows[i].usbClass) << "row " << i;
        EXPECT_EQ(p.baudRate, rows[i].baud) << "row " << i;
        EXPECT_EQ(p.parity, rows[i].parity) << "row " << i;
        EXPECT_EQ(p.flowControl, rows[i].flow) << "row " << i;
        EXPECT_EQ(p.dataBits, rows[i].bits) << "row " << i;
        EXPECT_EQ(p.mask, rows[i].mask) << "row " << i;
    }
    EXPECT_EQ(unpackDipSwitch(0x40C), 0x4C);
    EXPECT_EQ(read(handle, nullptr, 0), -5000);
}

TEST_F(IfSetting, TheSerialWordsOfTheTree)
{
    // The last row holds words the engine does not know. Handshaking in lower case and "9bits"
    // fall back to '0' and '8', and "No" gives '0' although the selection still says Even.
    struct Row {
        const char* parityCheck;
        const char* selection;
        const char* handshaking;
        const char* wordLength;
        char parity, flow, bits;
    } rows[] = {
        /* 0 */ {"Yes", "Even", "XON/XOFF", "7bits", '2', '1', '7'},
        /* 1 */ {"Yes", "Odd", "DTR/DSR", "8bits", '1', '0', '8'},
        /* 2 */ {"No", "Even", "xon/xoff", "9bits", '0', '0', '8'},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The count is taken before the four settings, since any of them may restart the printer.
        // Waiting is done only if it moved.
        const unsigned restarts = sim.printer().restarts();
        sim.printer().setSetting("Setting/Interface/Serial/ParityCheck", rows[i].parityCheck);
        sim.printer().setSetting("Setting/Interface/Serial/SelectionOfParity", rows[i].selection);
        sim.printer().setSetting("Setting/Interface/Serial/Handshaking", rows[i].handshaking);
        sim.printer().setSetting("Setting/Interface/Serial/WordLength", rows[i].wordLength);
        if (sim.printer().restarts() != restarts) {
            ASSERT_TRUE(sim.waitUntilBack()) << "row " << i;
        }
        IfParameters p{};
        p.mask = IFS_PARITY | IFS_FLOW_CONTROL | IFS_DATA_BITS;
        ASSERT_EQ(read(handle, &p, 0), 1) << "row " << i;
        EXPECT_EQ(p.parity, rows[i].parity) << "row " << i;
        EXPECT_EQ(p.flowControl, rows[i].flow) << "row " << i;
        EXPECT_EQ(p.dataBits, rows[i].bits) << "row " << i;
    }
}

TEST_F(IfSetting, UsbClassLandsInTheTreeAndRestartsThePrinter)
{
    ASSERT_EQ(writeUsbClass(handle, 1, 0), 1);
    EXPECT_EQ(sim.printer().setting("Setting/Interface/USB/Class"), "Printer");
    // This looks at the restart from the side of the port, which has to see the printer leave
    // before waiting for it to be back makes sense.
    EXPECT_TRUE(outtest::eventually([&] { return sim.wentAway() > 0; })) << "the port library saw no restart";
    ASSERT_TRUE(sim.waitUntilBack());
    IfParameters p{};
    p.mask = IFS_USB_CLASS;
    ASSERT_EQ(read(handle, &p, 0), 1);
    EXPECT_EQ(p.usbClass, 1);

    // The same class again changes nothing and does not restart; a third class is refused.
    const unsigned restarts = sim.printer().restarts();
    EXPECT_EQ(writeUsbClass(handle, 1, 0), 1);
    EXPECT_EQ(writeUsbClass(handle, 2, 0), -5000);
    EXPECT_EQ(sim.printer().restarts(), restarts);
    ASSERT_EQ(writeUsbClass(handle, 0, 0), 1);
    EXPECT_EQ(sim.printer().setting("Setting/Interface/USB/Class"), "Vender");
    EXPECT_TRUE(outtest::eventually([&] { return sim.printer().restarts() == restarts + 1; }));
    EXPECT_TRUE(sim.waitUntilBack());
}

TEST_F(IfSetting, ReleaseClearsTheHoldersHandle)
{
    // The copy keeps the old value, because the release clears only the variable whose address it
    // is given.
    void* kept = handle;
    release(&handle);
    EXPECT_EQ(handle, nullptr);
    IfParameters p{};
    p.mask = IFS_USB_CLASS;
    EXPECT_EQ(read(kept, &p, 0), -5000);   // stale
    release(&kept);                        // refused quietly
    EXPECT_EQ(create(nullptr), nullptr);
    // With the first handle released, the same port can be opened again; TearDown then has a live
    // handle to release.
    handle = create(static_cast<engineabi::IPortIo*>(sim.port()));
    ASSERT_NE(handle, nullptr);
}

TEST(IfSettingModels, AFieldThePrinterLacks)
{
    enginetest::Library lib{"IfSettingEngine"};
    enginetest::SimulatedPrinter sim("RC58M");
    ASSERT_TRUE(lib.loaded() && sim.ready()) << lib.error() << sim.error();
    void* handle = lib.get<decltype(&::IfCreateHandle)>("IfCreateHandle")(sim.port());
    IfParameters p{};
    // Two fields are asked for and the call gives -5003. The baud rate keeps the 0 it started
    // with, as the engine writes that field only when its key exists.
    p.mask = IFS_BAUD_RATE | IFS_DIP_SWITCHES;
    EXPECT_EQ(lib.get<decltype(&::IfReadParameters)>("IfReadParameters")(handle, &p, 0), -5003);
    EXPECT_EQ(p.baudRate, 0u);
    lib.get<decltype(&::IfReleaseHandle)>("IfReleaseHandle")(&handle);
    EXPECT_EQ(handle, nullptr);
}

TEST_F(IfSetting, SerialParametersLandInTheTree)
{
    struct Row {
        DWORD mask;
        DWORD baud;
        char parity, flow, bits;
        int result;
        bool restarts;
        // The rows build on each other, so each text holds what earlier rows left. Row 2 turns
        // parity off, yet Even from row 1 remains. Row 4 pairs a good rate with a bad parity and
        // must write neither, so 19200 stays. Row 5 asks for no serial field and succeeds without
        // a change.
        const char* tree;   // BaudRate, ParityCheck, SelectionOfParity, Handshaking, WordLength afterwards
    } rows[] = {
        /* 0 */ {IFS_BAUD_RATE, 19200, 0, 0, 0, 1, true, "19200 No Odd DTR/DSR 8bits"},
        /* 1 */ {IFS_PARITY | IFS_DATA_BITS, 0, '2', 0, '7', 1, true, "19200 Yes Even DTR/DSR 7bits"},
        /* 2 */ {IFS_PARITY | IFS_FLOW_CONTROL, 0, '0', '1', 0, 1, true, "19200 No Even XON/XOFF 7bits"},
        /* 3 */ {IFS_BAUD_RATE, 12345, 0, 0, 0, -5000, false, "19200 No Even XON/XOFF 7bits"},
        /* 4 */ {IFS_BAUD_RATE | IFS_PARITY, 9600, '3', 0, 0, -5000, false, "19200 No Even XON/XOFF 7bits"},
        /* 5 */ {IFS_USB_CLASS | IFS_DIP_SWITCHES, 0, 0, 0, 0, 1, false, "19200 No Even XON/XOFF 7bits"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        IfParameters p{};
        p.mask = rows[i].mask;
        p.baudRate = rows[i].baud;
        p.parity = rows[i].parity;
        p.flowControl = rows[i].flow;
        p.dataBits = rows[i].bits;
        // The count is read before the write, as the restart may already have happened by the time
        // the call returns.
        const unsigned restarts = sim.printer().restarts();
        ASSERT_EQ(writeSerial(handle, &p), rows[i].result) << "row " << i;
        // A changed serial key restarts the printer; nothing else does.
        if (rows[i].restarts) {
            const bool away = outtest::eventually([&] { return sim.printer().restarts() != restarts; });
            // The next row needs a printer that answers again, so a restart that is missing or
            // does not end stops the test here.
            ASSERT_TRUE(away && sim.waitUntilBack()) << "row " << i;
        } else {
            EXPECT_EQ(sim.printer().restarts(), restarts) << "row " << i;
        }
        std::string tree;
        // The keys are joined with single spaces in the order of the rows' texts.
        for (const char* key : {"BaudRate", "ParityCheck", "SelectionOfParity", "Handshaking", "WordLength"})
            tree += (tree.empty() ? "" : " ") + serialKey(key);
        EXPECT_EQ(tree, rows[i].tree) << "row " << i;
    }
    EXPECT_EQ(writeSerial(handle, nullptr), -5000);
}

// The context carries the test's own vector, which must live for as long as the callback stays
// registered.
int keepProgress(int percent, void* context)
{
    auto* seen = static_cast<std::vector<int>*>(context);
    seen->push_back(percent);
    return 0;
}

TEST_F(IfSetting, AnOpenWriteIsOneApply)
{
    std::vector<int> progress;
    auto registerProgress = lib.get<decltype(&::IfRegisterProgress)>("IfRegisterProgress");
    ASSERT_EQ(registerProgress(handle, &keepProgress, &progress), 1);
    // From here on the two write calls return 1 because their keys are held, which the checks
    // before the commit show: old values in the printer and no progress.
    ASSERT_EQ(begin(handle), 1);
    IfParameters p{};
    p.mask = IFS_BAUD_RATE | IFS_PARITY;
    p.baudRate = 4800;
    p.parity = '1';
    ASSERT_EQ(writeSerial(handle, &p), 1);
    ASSERT_EQ(writeUsbClass(handle, 1, 0), 1);
    EXPECT_EQ(serialKey("BaudRate"), "38400");   // kept until the commit
    EXPECT_EQ(sim.printer().setting("Setting/Interface/USB/Class"), "Vender");
    EXPECT_TRUE(progress.empty());

    // Taken just before the commit, the count shows that serial and USB keys together cost a
    // single restart.
    const unsigned restarts = sim.printer().restarts();
    ASSERT_EQ(commit(handle), 1);
    EXPECT_TRUE(outtest::eventually([&] { return sim.printer().restarts() == restarts + 1; }));
    EXPECT_EQ(serialKey("BaudRate"), "4800");
    EXPECT_EQ(serialKey("ParityCheck"), "Yes");
    EXPECT_EQ(serialKey("SelectionOfParity"), "Odd");
    EXPECT_EQ(sim.printer().setting("Setting/Interface/USB/Class"), "Printer");
    // Two writes joined in one apply give one pair of reports, not two.
    EXPECT_EQ(progress, (std::vector<int>{50, 100}));
    ASSERT_TRUE(sim.waitUntilBack());

    // Nothing held, or no write open: nothing goes to the printer.
    ASSERT_EQ(lib.get<decltype(&::IfUnregisterProgress)>("IfUnregisterProgress")(handle), 1);
    ASSERT_EQ(begin(handle), 1);
    // The first commit closes a write that holds nothing; the second finds none open. Both give 1.
    EXPECT_EQ(commit(handle), 1);
    EXPECT_EQ(commit(handle), 1);
    EXPECT_EQ(sim.printer().restarts(), restarts + 1);
    EXPECT_EQ(progress.size(), 2u);
}

namespace {

// RC58M, the Bluetooth model.
class IfBluetooth : public IfSetting {
protected:
    // The model goes to the base constructor, so the simulator is already the right one when SetUp
    // creates the handle.
    IfBluetooth() : IfSetting("RC58M") {}
    std::string bluetoothKey(const char* name)
    {
        // Reading from the simulator also lets a test see the stored passkey, which the engine
        // reads as empty.
        return sim.printer().setting(std::string("Setting/Interface/Bluetooth/") + name).value_or("(none)");
    }
    decltype(&::IfReadItem) readItem = lib.get<decltype(&::IfReadItem)>("IfReadItem");
    decltype(&::IfWriteItem) writeItem = lib.get<decltype(&::IfWriteItem)>("IfWriteItem");
};

}   // namespace

TEST_F(IfBluetooth, ItemsRead)
{
    // Row 3 expects "1" because the engine translates the printer's word for automatic
    // reconnection. Row 5 uses a code outside the item table and is refused.
    struct Row {
        int item;
        int result;
        const char* value;
    } rows[] = {
        /* 0 */ {IFS_BT_ADDRESS, 1, "0011622A3B5C"},
        /* 1 */ {IFS_BT_PASSKEY, 1, ""},   // the printer never tells it
        /* 2 */ {IFS_BT_DEVICE_NAME, 1, "RC-58M_3B5C"},
        /* 3 */ {IFS_BT_AUTO_RECONNECT, 1, "1"},
        /* 4 */ {IFS_BT_LOW_POWER, 1, "0018,0018"},
        /* 5 */ {50, -5000, ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        char buffer[128] = {};
        // The start value 99 shows that the call stores a length even for an empty value: if it
        // did not, the passkey row would compare 99 characters with none.
        DWORD length = 99;
        ASSERT_EQ(readItem(handle, rows[i].item, buffer, sizeof buffer, &length), rows[i].result)
            << "row " << i;
        if (rows[i].result != 1) continue;
        EXPECT_EQ(std::string(buffer, length), rows[i].value) << "row " << i;
    }
    char small[4];
    DWORD length = 0;
    // "RC-58M_3B5C" has 11 characters and the buffer holds 4, so the call fails but still tells
    // the length needed.
    EXPECT_EQ(readItem(handle, IFS_BT_DEVICE_NAME, small, sizeof small, &length), -5001);
    EXPECT_EQ(length, 11u);
}

TEST_F(IfBluetooth, ItemsWrittenAsTheJsonKindsWords)
{
    // The rows run in order on one printer, so a refused row names the value an earlier row
    // stored. Row 3 is one character over the limit of 16 for a passkey, row 8 has 4 characters
    // where 9 are required, and row 9 tries to write the read-only address.
    struct Row {
        int item;
        const char* value;
        int result;
        const char* key;
        const char* stored;
    } rows[] = {
        /*  0 */ {IFS_BT_DEVICE_NAME, "Till-2", 1, "DeviceName", "Till-2"},
        /*  1 */ {IFS_BT_PASSKEY, "5A5A", 1, "Passkey", "5A5A"},
        /*  2 */ {IFS_BT_PASSKEY, "", -5000, "Passkey", "5A5A"},   // an empty passkey is never written
        /*  3 */ {IFS_BT_PASSKEY, "0123456789ABCDEF0", -5000, "Passkey", "5A5A"},
        /*  4 */ {IFS_BT_AUTO_RECONNECT, "0", 1, "iOsAutoReconnection", "Invalid"},
        /*  5 */ {IFS_BT_AUTO_RECONNECT, "1", 1, "iOsAutoReconnection", "Valid"},
        /*  6 */ {IFS_BT_AUTO_RECONNECT, "Y", -5000, "iOsAutoReconnection", "Valid"},
        /*  7 */ {IFS_BT_LOW_POWER, "0032,0190", 1, "LowPowerLevel", "0032,0190"},
        /*  8 */ {IFS_BT_LOW_POWER, "0032", -5000, "LowPowerLevel", "0032,0190"},
        /*  9 */ {IFS_BT_ADDRESS, "001122334455", -5000, "BDAddress", "0011622A3B5C"},
        /* 10 */ {IFS_BT_DEVICE_NAME, "", -5000, "DeviceName", "Till-2"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::string v = rows[i].value;
        // The length is passed apart from the text, because the engine takes values without a
        // terminator.
        EXPECT_EQ(writeItem(handle, rows[i].item, v.data(), static_cast<DWORD>(v.size())), rows[i].result)
            << "row " << i;
        EXPECT_EQ(bluetoothKey(rows[i].key), rows[i].stored) << "row " << i;
    }
}

TEST_F(IfBluetooth, SecurityRecordAndItsLevel)
{
    auto readSecurity = lib.get<decltype(&::IfReadSecurity)>("IfReadSecurity");
    auto writeSecurity = lib.get<decltype(&::IfWriteSecurity)>("IfWriteSecurity");
    // The record filled by the read is used again for the writes; only its switch text is
    // replaced.
    BYTE record[IFS_SECURITY_RECORD];
    ASSERT_EQ(readSecurity(handle, record), 1);
    EXPECT_EQ(record[0], 1);   // the printer offers High
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + IFS_SECURITY_SWITCHES), 8),
              "41001010");   // Middle
    // The text of row 2 is Middle's with '1' in the last place. Row 3 matches no level, so the
    // level of row 2 must still be there.
    struct Row {
        const char* switches;
        int result;
        const char* level;
    } rows[] = {
        /* 0 */ {"41111010", 1, "High"},
        /* 1 */ {"41001000", 1, "Low"},
        /* 2 */ {"41001011", 1, "LESecureConnections"},   // the 8th position alone decides
        /* 3 */ {"12345670", -5000, "LESecureConnections"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::memcpy(record + IFS_SECURITY_SWITCHES, rows[i].switches, 8);
        EXPECT_EQ(writeSecurity(handle, record), rows[i].result) << "row " << i;
        EXPECT_EQ(bluetoothKey("SecurityLevel"), rows[i].level) << "row " << i;
    }
}

TEST_F(IfBluetooth, GroupCommandsTakenWhenSent)
{
    auto build = lib.get<decltype(&::IfBuildGroupCommand)>("IfBuildGroupCommand");
    // High's switches, one command a letter, sent as the host sends dependent data.
    const char high[] = "4111101";
    std::vector<BYTE> stream;
    // R to X are seven letters, one for each of the first seven positions of the switch text: 'R'
    // takes "4", 'S' takes "1" and so on.
    for (char letter = 'R'; letter <= 'X'; ++letter) {
        BYTE out[128];
        DWORD length = 0;
        ASSERT_EQ(build(handle, 13, letter, &high[letter - 'R'], 1, out, sizeof out, &length), 1) << letter;
        stream.insert(stream.end(), out, out + length);
        // One byte less than needed is refused. The size is worked out before the call, which then
        // stores the full length again.
        EXPECT_EQ(build(handle, 13, letter, &high[letter - 'R'], 1, out, length - 1, &length), -5001)
            << letter;
    }
    // Building a command sends nothing, so the level is still the one the printer started with.
    EXPECT_EQ(bluetoothKey("SecurityLevel"), "Middle");
    DWORD put = 0;
    // All seven commands go out in one write on the port itself, past the engine, so the printer
    // has to take them apart.
    ASSERT_EQ(sim.port()->Write(stream.data(), static_cast<DWORD>(stream.size()), &put, 3000), 0u);
    ASSERT_TRUE(outtest::eventually([&] { return bluetoothKey("SecurityLevel") == "High"; }));
    // The printer answered nothing: the next request meets its own reply.
    BYTE record[IFS_SECURITY_RECORD];
    ASSERT_EQ(lib.get<decltype(&::IfReadSecurity)>("IfReadSecurity")(handle, record), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record + IFS_SECURITY_SWITCHES), 8), "41111010");

    BYTE out[128];
    DWORD length = 0;
    // The three refusals are a letter just before the range, a group other than 13 and a value of
    // two bytes.
    EXPECT_EQ(build(handle, 13, 'Q', "1", 1, out, sizeof out, &length), -5000);
    EXPECT_EQ(build(handle, 12, 'R', "1", 1, out, sizeof out, &length), -5000);
    EXPECT_EQ(build(handle, 13, 'R', "12", 2, out, sizeof out, &length), -5000);
}
