// The command library through dlopen: records that name no usable port, calls without an open
// port, a printer that never answers within the open block's time-out, and the key list of the
// simulated printers in both of its reply forms.
#include "outside/JournalCmdLib/JournalCmdLib.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Loads the built library and calls its exports by name, as a client would, with local TCP
// endpoints in the printer's place. Each test writes a port list that leads a WVNPRT port to such
// an endpoint, then makes calls and checks results and output buffers. The port list has to be
// written before the call that looks the port up. The endpoint is a closed port, a listener that
// stays silent, or a simulated printer.
class JournalCmdLibTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        m_module = plat::loadModule(POS_BIN_DIR "/JournalCmdLib.so");
        ASSERT_NE(m_module, nullptr);
    }
    // Runs even when SetUp failed, hence the test for a module. QVCCC_Terminate has to come before
    // the unloading, while its code is still there to close the port.
    void TearDown() override
    {
        if (m_module) {
            fn<QVCCC_Terminate_t>("QVCCC_Terminate")();
            FreeLibrary(m_module);
        }
        if (m_listener >= 0) close(m_listener);
    }
    // F must be the type the header gives for that name; a wrong pair compiles and fails only when
    // called.
    template <typename F> F fn(const char* name) { return plat::symbol<F>(m_module, name); }
    // A loopback listener that takes connections and never answers; its port.
    int silentPrinter()
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // The port is left at 0, so the system picks a free one and getsockname reads it back.
        // Nothing calls accept: the system completes the connection from the backlog, so a client
        // connects and then waits in vain.
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(m_listener, 4) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return -1;
        return ntohs(a.sin_port);
    }
    HMODULE m_module = nullptr;
    int m_listener = -1;
};

TEST_F(JournalCmdLibTest, RecordsWithoutAUsablePortAreRefused)
{
    ASSERT_TRUE(outtest::writePortList("[WVNPRT7]\nKind=NET\nTarget=tcp://127.0.0.1:1\n"));
    // Rows 0 to 3 fail while the port is looked up. Row 4 is found, since 007 and 7 are one
    // number, and fails only when it is opened, hence its different result.
    struct Row {
        std::uint32_t kind;
        const char* name;
        std::int32_t result;
        const char* source;
    } rows[] = {
        /* 0 */ {0, "COM", QVCCC_ERR_ARGUMENT, "a serial port text without its number"},
        /* 1 */ {4, "WVNPRT99", QVCCC_ERR_ARGUMENT, "a spooler port that the port list does not hold"},
        /* 2 */ {4, "LPT1", QVCCC_ERR_ARGUMENT, "a text of another kind than the record's"},
        /* 3 */ {7, "COM1", QVCCC_ERR_ARGUMENT, "an unknown kind"},
        /* 4 */ {4, "WVNPRT007", QVCCC_ERR_PORT, "WVNPRT7 by its number; nothing listens there"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        QVCCC_PortRecord record{};
        record.portKind = r.kind;
        record.portName = r.name;
        char info[4][QVCCC_INFO_TEXT] = {};
        EXPECT_EQ(fn<GetPrinterInfo_t>("GetPrinterInfo")(&record, info), r.result);
        EXPECT_STREQ(info[0], "");
    }
    char info[4][QVCCC_INFO_TEXT] = {};
    EXPECT_EQ(fn<GetPrinterInfo_t>("GetPrinterInfo")(nullptr, info), QVCCC_ERR_ARGUMENT);
    QVCCC_OpenBlock open{};
    // Not one of the interface types 0, 1 and 6.
    open.interfaceType = 9;
    EXPECT_EQ(fn<QVCCC_Open_t>("QVCCC_Open")(&open), QVCCC_ERR_ARGUMENT);
    // Starts at a value other than 0, so the check below shows that the call cleared it.
    std::int32_t written = 5;
    const std::uint8_t byte = 'A';
    // The record calls above each closed their port, so none is open here.
    EXPECT_EQ(fn<QVCCC_Write_t>("QVCCC_Write")(&byte, 1, &written), QVCCC_ERR_NOT_OPEN);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(fn<QVCCC_Close_t>("QVCCC_Close")(), QVCCC_ERR_NOT_OPEN);
}

TEST_F(JournalCmdLibTest, APrinterThatNeverAnswersEndsTheCallAtTheTimeOut)
{
    const int port = silentPrinter();
    ASSERT_GT(port, 0);
    ASSERT_TRUE(
        outtest::writePortList("[WVNPRT3]\nKind=NET\nTarget=tcp://127.0.0.1:" + std::to_string(port) + "\n"));
    QVCCC_PortRecord record{};
    record.portKind = 4;
    record.portName = "WVNPRT3";
    record.open.interfaceType = 6;
    record.open.portNumber = 3;
    // The shortest time-out the library accepts; a lower one would be raised to this.
    record.open.timeoutMs = 100;
    char info[4][QVCCC_INFO_TEXT] = {};
    EXPECT_EQ(fn<GetPrinterInfo_t>("GetPrinterInfo")(&record, info), QVCCC_ERR_REPLY);
    std::int32_t values[QVCCC_CUSTOMIZE_VALUES] = {};
    const std::string file = plat::joinPath(plat::machineRoot(), "SettingComand.bin");
    EXPECT_EQ(fn<QVCCC_GetCustomizeValue_t>("QVCCC_GetCustomizeValue")(&record, values, file.c_str()),
              QVCCC_ERR_REPLY);
    // Index 3 has no request of its own and keeps its default in any case; index 23 would be
    // replaced by the printer's answer, so its 1 shows that no reply was taken.
    EXPECT_EQ(values[3], 48) << "the defaults stay";
    EXPECT_EQ(values[23], 1);
    EXPECT_FALSE(plat::fileExists(file)) << "no setting commands without the printer's values";
    // This call takes the block alone, so interfaceType 6 and portNumber 3 choose the port here;
    // the record calls above went by the kind and the name.
    EXPECT_EQ(fn<QVCCC_Open_t>("QVCCC_Open")(&record.open), QVCCC_OPENED)
        << "the port opens; only replies fail";
    EXPECT_EQ(fn<QVCCC_Close_t>("QVCCC_Close")(), 0);
}

// The key list comes at once (an RC-80T set to the "plain" reply) or in blocks of 32 pairs that the
// library asks for one by one (the QV-C47II): the same pairs either way, cut at the 200-byte table.
TEST_F(JournalCmdLibTest, KeyListIsReadInEitherReplyForm)
{
    // `count` is in bytes, two a graphic: 40 graphics give 80, and 120 would give 240 but are cut
    // to 200. With 200 graphics in blocks, the fourth block fills the table while three are still
    // to come.
    struct Row {
        const char* model;
        bool blocks;
        int graphics;
        std::int32_t count;
    } rows[] = {
        {"RC80T", false, 0, 0},        {"RC80T", false, 40, 80},     {"RC80T", false, 120, 200},
        {"QV-C47II", true, 0, 0},      {"QV-C47II", true, 1, 2},     {"QV-C47II", true, 32, 64},
        {"QV-C47II", true, 40, 80},    {"QV-C47II", true, 120, 200},
        {"QV-C47II", true, 200, 200},   // the table is full while blocks remain: they are cancelled
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.model) + " with " + std::to_string(r.graphics) + " graphics");
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        std::string error;
        auto model = devsim::loadModelFile(o.modelsFolder + "/" + r.model + ".json", &error);
        ASSERT_TRUE(model) << error;
        // Sets the reply form for this row, whatever the model file says.
        model->nvKeyListBlocks = r.blocks;
        auto printer = devsim::Printer::create(*model, o);
        ASSERT_TRUE(printer);
        // One row of eight dots; the test looks only at the keys, so any small graphic will do.
        const devsim::Bitmap dot{8, 1, std::vector<std::uint8_t>(8, 1)};
        std::vector<std::pair<std::uint8_t, std::uint8_t>> keys;
        for (int i = 0; i < r.graphics; ++i) {
            // Gives each graphic a pair of its own: 0 to 89 get 0x30 with 0x21 to 0x7A, and number
            // 90 starts again at 0x31, 0x21.
            keys.emplace_back(static_cast<std::uint8_t>(0x30 + i / 90), static_cast<std::uint8_t>(0x21 + i % 90));
            ASSERT_TRUE(printer->defineNvGraphic(keys.back().first, keys.back().second, dot));
        }
        // Port 0 lets the system choose; the port list below takes the number from the running
        // server.
        auto server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
        ASSERT_TRUE(server);
        ASSERT_TRUE(outtest::writePortList("[WVNPRT3]\nKind=NET\nTarget=tcp://127.0.0.1:" +
                                           std::to_string(server->port()) + "\n"));
        QVCCC_PortRecord record{};
        record.portKind = 4;
        record.portName = "WVNPRT3";
        std::uint8_t codes[QVCCC_MAX_KEYCODE_BYTES] = {};
        std::int32_t count = -1;
        ASSERT_EQ(fn<QVCCC_GetKeycode_t>("QVCCC_GetKeycode")(&record, codes, &count), 0);
        ASSERT_EQ(count, r.count);
        // Compares in order of definition, so the table must hold the first keys, neither sorted
        // nor shifted by a status byte.
        for (std::int32_t i = 0; i < count / 2; ++i) {
            EXPECT_EQ(codes[2 * i], keys[static_cast<size_t>(i)].first) << "pair " << i;
            EXPECT_EQ(codes[2 * i + 1], keys[static_cast<size_t>(i)].second) << "pair " << i;
        }
        // A block reading ends with a CAN, so the printer keeps no block waiting; the next request
        // is answered afresh.
        const bool blocks = r.blocks;
        auto cancelled = [](const std::vector<std::string>& log) {
            return std::find(log.begin(), log.end(), "CAN") != log.end();
        };
        // The library does not wait for the printer to take the CAN, so the block form allows up
        // to 5 seconds for it to show in the log. The plain form must show none, and is checked
        // without a wait.
        EXPECT_EQ(printer->waitForLog(cancelled, blocks ? 5000 : 0), blocks);
        char info[4][QVCCC_INFO_TEXT] = {};
        EXPECT_EQ(fn<GetPrinterInfo_t>("GetPrinterInfo")(&record, info), 0);
        // The RC80T model answers with a name other than that of its file; the other model uses
        // one name for both.
        EXPECT_STREQ(info[0], r.model == std::string("RC80T") ? "RC-80T" : r.model);
    }
}

}   // namespace
