// The start-up of the utility against a simulated printer on loopback: a port named on the command
// line, a remote port, and the selection dialog's OK and Cancel, with the real port library, the
// device-information engine and the connection manager.
#include "utility/app/QVUtilHost.h"
#include "utility/connection/ConnectionManager.h"
#include "utility/include/IConnectionManager.h"
#include "utility/include/IRequestApp.h"
#include "utility/select/PrinterSelectDlg.h"

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

void writeText(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(suitetest::writeText(path, text));
}

void copyFile(const std::string& from, const std::string& to, unsigned mode = 0644)
{
    ASSERT_TRUE(suitetest::copyFile(from, to, mode));
}

class NoFrame final : public IMainFrameHost {
public:
    void RegisterTemplate() override {}
    bool ProcessShellCommand() override { return true; }
    void ShowMainFrame() override {}
    bool HasMainFrame() override { return false; }
};

class StartupOnPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_install.emplace("startonport");
        m_base = m_install->base();
        m_program = m_install->program();
        const std::string bin = POS_BIN_DIR;
        for (const char* f :
             {"AppInfo.ini", "SETTING.INI", "LANG/0409.DAT", "ModelInfo_RC-80.json", "ModelInfo_RC-80T.json",
              "ModelInfo_RC-Series.json", "devsim-models/RC58M.json", "devsim-models/RC80T.json"})
            copyFile(plat::joinPath(bin, f), plat::joinPath(m_program, f));
        for (const char* f : {"PortCommLib.so", "DeviceSpecEngine.so"})
            copyFile(plat::joinPath(bin, f), plat::joinPath(m_program, f), 0755);
        // The model file of the printer names the type the printer reports, so that its product
        // name is taken as the model.
        auto model = plat::readFile(plat::joinPath(bin, "ModelInfo_RC-58M.json"));
        ASSERT_TRUE(model && !model->empty() && (*model)[0] == '{');
        writeText(plat::joinPath(m_program, "ModelInfo_RC-58M.json"),
                  "{\"DeviceInfo\": {\"TypeName\": {\"val\": \"RC-58M Mobile Receipt\"}}, " +
                      model->substr(1));

        m_printer = devsim::Printer::create("RC58M");
        ASSERT_TRUE(m_printer);
        std::string error;
        m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", 0, &error);
        ASSERT_TRUE(m_server) << error;
        m_target = "tcp://127.0.0.1:" + std::to_string(m_server->port());
        ASSERT_TRUE(suitetest::writePortList("[WVNPRT1]\nKind=NET\nTarget=" + m_target + "\n"));
        plat::ui::answerMessageBoxesByDefault();
        plat::ui::clearMessageBoxes();
        plat::ui::setModalHandler(nullptr);
    }
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        m_server.reset();
        m_printer.reset();
        m_install.reset();
    }

    std::unique_ptr<CQVUtilHost> makeHost()
    {
        HostParts parts;
        parts.programFolder = m_program;
        parts.mainFrame = std::make_unique<NoFrame>();
        parts.isAdministrator = [] { return true; };
        return std::make_unique<CQVUtilHost>(std::move(parts));
    }
    static std::vector<std::u16string> args(std::initializer_list<const char*> list)
    {
        std::vector<std::u16string> out;
        for (const char* a : list) out.push_back(plat::toUtf16(a));
        return out;
    }
    std::optional<suitetest::Installation> m_install;
    std::string m_base, m_program, m_target;
    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<devsim::TcpServer> m_server;
};

// What a start-up on a port should end with: the port open, the reported model loaded, and the
// connection manager naming the printer.
void expectStartedOn(CQVUtilHost& host, INT interfaceType)
{
    EXPECT_EQ(host.ConnectionResult(), 0u);
    EXPECT_EQ(host.Info().nInterfaceType, interfaceType);
    EXPECT_NE(host.Info().pPortLibrary, nullptr);
    // AppInfo.ini names RC-80T; the printer says it is an RC-58M.
    std::string model;
    host.Parts().modelInfo->GetById(1, model, nullptr);
    EXPECT_EQ(model, "RC-58M");
    void* face = nullptr;
    host.GetInterface(reqif::ConnectionManager, &face);
    auto* connection = static_cast<IConnectionManager*>(face);
    ASSERT_NE(connection, nullptr);
    std::u16string typeName;
    EXPECT_TRUE(connection->GetPrinterTypeName(typeName, true));
    EXPECT_EQ(typeName, u"RC-58M Mobile Receipt");
    for (const auto& box : plat::ui::messageBoxes()) ADD_FAILURE() << plat::toUtf8(box.text);
}

TEST_F(StartupOnPortTest, NamedPortOpensAndLoadsTheReportedModel)
{
    struct Row {
        const char* name;
        bool namesType;   // the model file names the printer's type
    } rows[] = {
        /* 0 the product name is taken because its model names the type */ {"type named", true},
        /* 1 the type has no model file: the product's model, not none */ {"type not named", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (!r.namesType)
            copyFile(plat::joinPath(POS_BIN_DIR, "ModelInfo_RC-58M.json"),
                     plat::joinPath(m_program, "ModelInfo_RC-58M.json"));
        auto host = makeHost();
        ASSERT_TRUE(host->Startup(args({"/pWVNPRT1"})));
        expectStartedOn(*host, iftype::Net);
        host->Shutdown();
    }
}

// The printer reached over Bluetooth: a port of that kind named on the command line.
TEST_F(StartupOnPortTest, BluetoothPortOpensAndLoadsTheReportedModel)
{
    ASSERT_TRUE(suitetest::writePortList("[WVNPRT2]\nKind=BT\nTarget=" + m_target + "\n"));
    auto host = makeHost();
    ASSERT_TRUE(host->Startup(args({"/pWVNPRT2"})));
    expectStartedOn(*host, iftype::Bt);
    host->Shutdown();
}

TEST_F(StartupOnPortTest, RemotePortOpensAndLoadsTheReportedModel)
{
    {
        // The start-up's record of a remote port names only its path.
        CConnectionManager probe(m_program);
        PortEntry entry{};
        entry.bUsePortPath = 1;
        const std::u16string path = plat::toUtf16(m_target);
        std::copy(path.begin(), path.end(), entry.szPortPath);
        ASSERT_NE(probe.CheckPort(&entry, false), static_cast<int>(QVC_ERR_ARGUMENT))
            << "the port library must take the kind of a remote record from its path";
    }
    auto host = makeHost();
    ASSERT_TRUE(host->Startup(args({"/mR", ("/r" + m_target).c_str()})));
    expectStartedOn(*host, iftype::Remote);
    host->Shutdown();
}

TEST_F(StartupOnPortTest, SelectionDialogOkReadsAndCancelEnds)
{
    struct Row {
        const char* name;
        int button;
        bool started;
    } rows[] = {
        /* 0 */ {"OK", IDOK, true},
        /* 1 */ {"Cancel", IDCANCEL, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int listed = -1;
        plat::ui::setModalHandler([&](HWND dialog) {
            HWND list = plat::ui::find::control(dialog, prtsel::IDC_PORT_LIST);
            listed = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
            plat::ui::user::clickListItem(list, 0);
            plat::ui::user::click(plat::ui::find::control(dialog, r.button));
        });
        auto host = makeHost();
        // A port that is not there shows the dialog.
        EXPECT_EQ(host->Startup(args({"/pWVNPRT9"})), r.started);
        EXPECT_EQ(listed, 1);
        if (r.started) {
            std::string model;
            host->Parts().modelInfo->GetById(1, model, nullptr);
            EXPECT_EQ(model, "RC-58M");
            EXPECT_EQ(std::u16string(host->Info().portEntry.szPortName), u"WVNPRT1");
            EXPECT_EQ(std::u16string(host->Info().portEntry.szDeviceName), u"RC-58M");
        }
        host->Shutdown();
    }
}

}   // namespace
