// The network-printer page in the real utility on the simulated printer, on the offscreen
// presentation: chosen through the menu tree it shows the printer itself and devsim's two listed
// printers with the count of the printer's eight slots, pictured with the main frame; a row
// cleared goes out with the batch save, the rest renumbered and the further slots emptied.
// With two more simulated printers on loopback addresses of their own (each with its agent
// answering the model-name GET) and one address where nothing answers, all in the port list: Add
// searches them and lists the two, a found printer fills the dialog and the new entry is saved;
// the test print goes to the listed printer and the host's connection comes back.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/NetPrinterPage/NetworkPrinterView.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

using namespace netprinter;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("netprintershots", "pages_NetPrinterPageOnDevsim");

class NetPrinterPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("NetPrinterPage.so", 0755));
    }
    static std::u16string cell(HWND list, int row, int column)
    {
        char16_t buffer[128] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = 128;
        ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
};

TEST_F(NetPrinterPageOnDevsim, ThePageShowsThePrinterListAndTheBatchSaveWritesItsSlots)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), u"Network Printer"), pages.end());

    CWnd* view = selectPage(u"NetPrinterPage.dll");
    ASSERT_NE(view, nullptr);
    const HWND page = view->m_hWnd;
    const HWND list = ::GetDlgItem(page, IDC_NP_LIST);
    const std::string picture = g_presentation->latestFramePicture("network-printer.png");
    EXPECT_FALSE(picture.empty());
    EXPECT_GT(pagestest::darkPixels(picture, 220, 90, 640, 260), 300) << picture;
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_NP_COUNT)), u"3/8");
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, IDC_NP_ADD)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, IDC_NP_ADD)));
    ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(cell(list, 0, 1), u"local_printer");
    EXPECT_EQ(cell(list, 1, 1), u"network_printer1");
    EXPECT_EQ(cell(list, 2, 2), u"RC-58M");
    EXPECT_EQ(cell(list, 2, 3), u"192.0.2.32");

    plat::ui::user::toggleListCheck(list, 1);
    pressBatchSave();
    ASSERT_TRUE(pumpUntil(
        [&] { return m_printer->setting("Setting/PrinterList/Printer2/DeviceID") == "network_printer2"; }));
    EXPECT_EQ(m_printer->setting("Setting/PrinterList/Printer1/DeviceID"),
              std::optional<std::string>("local_printer"));
    EXPECT_EQ(m_printer->setting("Setting/PrinterList/Printer2/IPAddress"),
              std::optional<std::string>("192.0.2.32"));
    for (int n = 3; n <= 8; ++n)
        EXPECT_EQ(m_printer->setting("Setting/PrinterList/Printer" + std::to_string(n) + "/DeviceID"),
                  std::optional<std::string>(""))
            << n;
}

// The page with two more simulated printers on loopback: an RC-80T (printing to a folder of its
// own) and an RC-58M, each with its agent answering the model-name GET on the test's SNMP port, and
// a third address where nothing answers; the port list names the three NET ports by their
// addresses. SETTING.INI carries the enterprise number and the port; the community is the shipped one.
class NetPrinterSearchOnDevsim : public NetPrinterPageOnDevsim {
protected:
    static constexpr std::uint32_t kEnterprise = 1234;
    // Loopback addresses of this process's own, beside the main agent's.
    const std::string kFirst = freshLoopback(-8);    // RC-80T, also printing
    const std::string kSecond = freshLoopback(-7);   // RC-58M
    const std::string kSilent = freshLoopback(-6);   // no agent, no printer

    struct Listed {
        std::unique_ptr<devsim::Printer> printer;
        std::unique_ptr<devsim::TcpServer> server;
        std::unique_ptr<devsim::NetAgent> agent;
        std::optional<devsim::NetLink> link;
    };

    void SetUp() override
    {
        NetPrinterPageOnDevsim::SetUp();
        if (HasFatalFailure()) return;
        m_out.emplace("netprinterout");
        devsim::Options printing;
        printing.outFolder = m_out->path();
        m_listed[0].printer = devsim::Printer::create("RC80T", printing);
        m_listed[1].printer = devsim::Printer::create("RC58M");
        ASSERT_TRUE(m_listed[0].printer && m_listed[1].printer);
        // The printer keeps the shipped read community.
        m_listed[0].printer->setSetting("Setting/SnmpCfg/CommunityName/ReadOnly", "tamvek");
        std::string error;
        const std::string addresses[] = {kFirst, kSecond};
        for (int attempt = 0; attempt < 5 && !m_listed[1].agent; ++attempt) {
            m_snmpPort = freeUdpPort(kFirst);
            for (Listed& l : m_listed) l.agent.reset();
            for (int i = 0; i < 2 && m_snmpPort; ++i) {
                devsim::NetSettings net;
                net.serialNumber = m_listed[i].printer->model().serialNumber;
                net.enterpriseNumber = kEnterprise;
                net.snmpReadCommunity = "tamvek";
                devsim::NetAgent::Options o;
                o.address = addresses[i];
                o.snmp = true;
                o.snmpPort = m_snmpPort;
                m_listed[i].agent = devsim::NetAgent::start(net, o, &error);
                if (!m_listed[i].agent) break;
            }
        }
        ASSERT_TRUE(m_listed[1].agent) << error;
        for (int i = 0; i < 2; ++i) {
            m_listed[i].link.emplace(*m_listed[i].printer, *m_listed[i].agent);
            m_listed[i].server = devsim::TcpServer::start(*m_listed[i].printer, addresses[i], 0, &error);
            ASSERT_TRUE(m_listed[i].server) << error;
        }
        const std::uint16_t nobody = freeTcpPort(kSilent);
        ASSERT_NE(nobody, 0);
        auto section = [](const std::string& address, int port) {
            return "[" + address + "]\nKind=NET\nTarget=tcp://" + address + ":" + std::to_string(port) + "\n";
        };
        ASSERT_TRUE(suitetest::writePortList(
            "[WVNPRT1]\nKind=NET\nTarget=tcp://127.0.0.1:" + std::to_string(m_server->port()) + "\n" +
            section(kFirst, m_listed[0].server->port()) + section(kSecond, m_listed[1].server->port()) +
            section(kSilent, nobody)));
        const std::optional<std::string> shipped = plat::readFile(plat::joinPath(POS_BIN_DIR, "SETTING.INI"));
        ASSERT_TRUE(shipped);
        ASSERT_TRUE(m_install->write("SETTING.INI",
                                     *shipped + "EnterpriseNumber=" + std::to_string(kEnterprise) +
                                         "\nSnmpPort=" + std::to_string(m_snmpPort) + "\n"));
    }
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        plat::ui::answerMessageBoxesByDefault();   // before a test's own answers go out of scope
        NetPrinterPageOnDevsim::TearDown();
        for (Listed& l : m_listed) {
            l.link.reset();
            l.agent.reset();
            l.server.reset();
            l.printer.reset();
        }
        m_out.reset();
    }

    // A port free on the address just now.
    static std::uint16_t freePort(const std::string& address, int type)
    {
        const int s = ::socket(AF_INET, type, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        socklen_t n = sizeof a;
        const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0;
        ::close(s);
        return ok ? ntohs(a.sin_port) : 0;
    }
    static std::uint16_t freeUdpPort(const std::string& address) { return freePort(address, SOCK_DGRAM); }
    static std::uint16_t freeTcpPort(const std::string& address) { return freePort(address, SOCK_STREAM); }

    std::optional<plat::testing::TempFolder> m_out;
    Listed m_listed[2];
    std::uint16_t m_snmpPort = 0;
};

TEST_F(NetPrinterSearchOnDevsim, AddSearchesThePortListAndAFoundPrinterIsSaved)
{
    ASSERT_NO_FATAL_FAILURE(start());
    CWnd* view = selectPage(u"NetPrinterPage.dll");
    ASSERT_NE(view, nullptr);
    const HWND page = view->m_hWnd;
    const HWND list = ::GetDlgItem(page, IDC_NP_LIST);

    std::string picture;
    std::vector<std::pair<std::u16string, std::u16string>> found;
    std::u16string proposed, modelBefore, model, address;
    bool okEnabled = false;
    plat::ui::setModalHandler([&](HWND dialog) {
        plat::ui::setModalHandler(nullptr);
        picture = g_presentation->latestPicture("Add");
        const HWND rows = plat::ui::find::control(dialog, IDC_NPI_FOUND);
        for (int i = 0; i < ::SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0); ++i)
            found.emplace_back(cell(rows, i, 0), cell(rows, i, 1));
        proposed = plat::win::windowText(plat::ui::find::control(dialog, IDC_NPI_ID));
        modelBefore = pagestest::chosenText(plat::ui::find::control(dialog, IDC_NPI_MODEL));
        // The RC-80T: the combo's first item is the RC-58M.
        plat::ui::user::clickListItem(rows, 0);
        model = pagestest::chosenText(plat::ui::find::control(dialog, IDC_NPI_MODEL));
        address = plat::win::windowText(plat::ui::find::control(dialog, IDC_NPI_ADDRESS));
        okEnabled = ::IsWindowEnabled(plat::ui::find::control(dialog, IDOK));
        plat::ui::user::click(plat::ui::find::control(dialog, okEnabled ? IDOK : IDCANCEL));
    });
    ASSERT_TRUE(plat::ui::user::click(::GetDlgItem(page, IDC_NP_ADD)));
    ASSERT_FALSE(picture.empty());
    pagestest::keepPicture(picture, "network-printer-add.png");
    EXPECT_GT(pagestest::darkPixels(picture, 0, 0, 2000, 2000), 300) << picture;
    const std::vector<std::pair<std::u16string, std::u16string>> listed = {
        {u"RC-80T", plat::toUtf16(kFirst)}, {u"RC-58M", plat::toUtf16(kSecond)}};
    EXPECT_EQ(found, listed);
    EXPECT_EQ(m_listed[0].agent->count("snmpget"), 1u);
    EXPECT_EQ(m_listed[1].agent->count("snmpget"), 1u);
    EXPECT_EQ(proposed, u"network_printer3");
    EXPECT_EQ(modelBefore, u"RC-58M");
    EXPECT_EQ(model, u"RC-80T");
    EXPECT_EQ(address, plat::toUtf16(kFirst));
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(plat::ui::messageBoxes().empty());

    ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_EQ(cell(list, 3, 1), u"network_printer3");
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_NP_COUNT)), u"4/8");
    plat::ui::user::toggleListCheck(list, 1);
    pressBatchSave();
    ASSERT_TRUE(pumpUntil(
        [&] { return m_printer->setting("Setting/PrinterList/Printer3/DeviceID") == "network_printer3"; }));
    const std::vector<std::vector<std::string>> slots = {
        {"local_printer", "RC-80T", "127.0.0.1"},
        {"network_printer2", "RC-58M", "192.0.2.32"},
        {"network_printer3", "RC-80T", kFirst},
    };
    for (int n = 1; n <= 8; ++n) {
        const auto& want = n <= 3 ? slots[static_cast<size_t>(n - 1)] : std::vector<std::string>{"", "", ""};
        const char* leaves[] = {"DeviceID", "ModelName", "IPAddress"};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m_printer->setting("Setting/PrinterList/Printer" + std::to_string(n) + "/" + leaves[k]),
                      std::optional<std::string>(want[k]))
                << n << " " << leaves[k];
    }
}

TEST_F(NetPrinterSearchOnDevsim, TheTestPrintGoesToTheListedPrinterAndTheConnectionComesBack)
{
    // Row 1 at the first listed printer, row 2 at its address with leading zeros, row 3 at the
    // address where no printer listens.
    m_printer->setSetting("Setting/PrinterList/Printer2/IPAddress", kFirst);
    const std::string withZeros = "127.0" + kFirst.substr(4);
    m_printer->setSetting("Setting/PrinterList/Printer3/IPAddress", withZeros);
    m_printer->setSetting("Setting/PrinterList/Printer4/DeviceID", "network_printer3");
    m_printer->setSetting("Setting/PrinterList/Printer4/ModelName", "RC-58M");
    m_printer->setSetting("Setting/PrinterList/Printer4/IPAddress", kSilent);
    ASSERT_NO_FATAL_FAILURE(start());
    CWnd* view = selectPage(u"NetPrinterPage.dll");
    ASSERT_NE(view, nullptr);
    const HWND page = view->m_hWnd;
    const HWND list = ::GetDlgItem(page, IDC_NP_LIST);
    ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 4);

    const std::u16string kPrintFailed =
        u"The test print failed.\r\nCheck the printer and its network connection.";
    std::vector<plat::ui::MessageBoxRecord> boxes;
    plat::ui::answerMessageBoxesBy([&](const plat::ui::MessageBoxRecord& box) {
        boxes.push_back(box);
        return plat::ui::defaultAnswer(box.type);
    });
    auto testPrint = [&](int row) {
        boxes.clear();
        plat::ui::user::clickListItem(list, row);
        plat::ui::user::click(::GetDlgItem(page, IDC_NP_TEST_PRINT));
    };
    // The host's connection to the printer: once it is served again, its status pane follows the
    // cover opened and closed.
    auto hostSeesThePrinter = [&](unsigned connectionsBefore) {
        if (!pumpUntil([&] { return m_server->connected() && m_server->connections() >= connectionsBefore; }))
            return false;
        m_printer->setCoverOpen(true);
        const bool open = waitForState(6);
        m_printer->setCoverOpen(false);
        return open && waitForState(0);
    };
    ASSERT_TRUE(hostSeesThePrinter(0));

    // The switch to the listed printer and back: a communication test and the host's own
    // connection again.
    unsigned connections = m_server->connections();
    testPrint(1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(hostSeesThePrinter(connections + 2));
    const std::string out = m_out->path();
    const std::string picture = plat::joinPath(out, "page-0001.png");
    ASSERT_TRUE(pumpUntil([&] { return plat::fileExists(picture); }));
    pagestest::keepPicture(picture, "network-printer-test-page.png");
    EXPECT_EQ(pagestest::darkPixels(picture, 0, 0, 576, 230), 0) << picture;
    for (int top : {298, 328, 358})   // "Device ID :...", "Model Name:...", "IP Address:..."
        EXPECT_GT(pagestest::darkPixels(picture, 0, top, 576, top + 28), 100) << top << " " << picture;
    const std::string block[] = {"GS 8 L FA 00 00 00 30 70 30 01 01 31 08 00 ... (257 bytes)",
                                 "GS ( L 02 00 30 32"};
    const std::vector<std::string> printed = {block[0],
                                              block[1],
                                              "TEXT \"Test Print!!\"",
                                              "LF",
                                              "LF",
                                              "TEXT \"Device ID :network_printer1\"",
                                              "LF",
                                              "TEXT \"Model Name:RC-80T\"",
                                              "LF",
                                              "TEXT \"IP Address:" + kFirst + "\"",
                                              "LF",
                                              "LF",
                                              block[0],
                                              block[1],
                                              "ESC J FA",
                                              "GS V 01"};
    const std::string log = plat::readFile(plat::joinPath(out, "commands.log")).value_or("");
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < log.size(); at = end + 1) {
        end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        lines.push_back(log.substr(at, end - at));
    }
    EXPECT_NE(std::search(lines.begin(), lines.end(), printed.begin(), printed.end()), lines.end()) << log;

    // The same address written with leading zeros is no listed device: the warning, and the host's
    // connection stays as it is.
    connections = m_server->connections();
    testPrint(2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kPrintFailed);
    EXPECT_EQ(m_server->connections(), connections);
    EXPECT_TRUE(hostSeesThePrinter(connections));

    // A listed device that does not open: the warning, and the previous port is back and open.
    connections = m_server->connections();
    testPrint(3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kPrintFailed);
    EXPECT_TRUE(hostSeesThePrinter(connections + 2));
    EXPECT_FALSE(plat::fileExists(plat::joinPath(out, "page-0002.png")));

    // The host's own printer gone meanwhile: the listed printer still prints, and the user is told
    // that the host's connection did not come back.
    m_server.reset();
    testPrint(1);
    ASSERT_TRUE(pumpUntil([&] { return plat::fileExists(plat::joinPath(out, "page-0002.png")); }));
    const std::u16string kNotReconnected =
        u"The connection to the printer this utility is set up for could not be opened again.\r\n"
        u"Check that printer and its connection, then start the utility again.";
    EXPECT_NE(std::find_if(boxes.begin(), boxes.end(), [&](const auto& b) { return b.text == kNotReconnected; }),
              boxes.end());
    EXPECT_EQ(std::find_if(boxes.begin(), boxes.end(), [&](const auto& b) { return b.text == kPrintFailed; }),
              boxes.end());
    plat::ui::answerMessageBoxesByDefault();
}

}   // namespace
