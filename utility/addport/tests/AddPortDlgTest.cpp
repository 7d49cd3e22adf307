// The Add Port dialog, headless: which pages "PortList" and "DefaultPort" give, the check of the
// chosen port (no answer, a type name standing in for a device name the models lack, a model not
// supported), the search that finds nothing, and the Add Port button of the printer selection
// opening this dialog and registering the port it returns.
#include "utility/addport/AddPortDlg.h"

#include "utility/addport/tests/PortTestSupport.h"
#include "utility/select/PrinterSelection.h"

namespace {

using namespace porttest;
using namespace addport;
namespace find = plat::ui::find;
namespace user = plat::ui::user;

class AddPortDialog : public PortFixture {
protected:
    void prepare(CAddPortDlg& dlg)
    {
        dlg.m_pBroker = &*m_host;
        dlg.m_pMessageBox = &*m_host;
        dlg.m_caption = u"Add Port";
    }
    void ports(const char* list)
    {
        m_host->appInfo.values.clear();
        m_host->appInfo.values[{u"Port", u"PortList"}] = plat::toUtf16(list);
    }
};

TEST_F(AddPortDialog, PortListAndDefaultPortChooseThePagesAndTheFirstOne)
{
    struct Row {
        const char* portList;      // null: no key
        const char* defaultPort;   // null: no key
        std::vector<std::u16string> titles;
        int current;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {nullptr,
                 nullptr,
                 {u"Serial", u"Parallel", u"USB", u"Network", u"Bluetooth"},
                 0,
                 "a missing list shows all five pages"},
        /* 1 */
        {"2,2,9,-1,0", nullptr, {u"USB", u"Serial"}, 0, "a page twice once, numbers out of 0-4 skipped"},
        /* 2 */ {"1,3", "3", {u"Parallel", u"Network"}, 1, "the default page current"},
        /* 3 */ {"1,3", "4", {u"Parallel", u"Network"}, 0, "a default page not listed: the first"},
        /* 4 */ {"7", "7", {}, -1, "no page: OK and Communication Test disabled"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].source);
        m_host->appInfo.values.clear();
        if (rows[i].portList)
            m_host->appInfo.values[{u"Port", u"PortList"}] = plat::toUtf16(rows[i].portList);
        if (rows[i].defaultPort)
            m_host->appInfo.values[{u"Port", u"DefaultPort"}] = plat::toUtf16(rows[i].defaultPort);
        CAddPortDlg dlg;
        prepare(dlg);
        bool ran = false;
        plat::ui::setModalHandler([&](HWND d) {
            ran = true;
            EXPECT_EQ(dlg.ShownPages().size(), rows[i].titles.size());
            EXPECT_EQ(dlg.CurrentPage(), rows[i].current);
            for (int b = 0; b < 5; ++b) {
                const bool used = b < static_cast<int>(rows[i].titles.size());
                EXPECT_EQ(visible(d, IDC_IF_FIRST + b), used) << "button " << b;
                if (used) {
                    EXPECT_EQ(text(d, IDC_IF_FIRST + b), rows[i].titles[static_cast<size_t>(b)]);
                }
                EXPECT_EQ(IsDlgButtonChecked(d, IDC_IF_FIRST + b) == BST_CHECKED, b == rows[i].current);
            }
            if (rows[i].current < 0) {
                EXPECT_FALSE(enabled(d, IDOK));
                EXPECT_FALSE(enabled(d, IDC_COMM_TEST));
            }
            user::click(find::control(d, IDCANCEL));
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(ran);
    }
}

TEST_F(AddPortDialog, TheChosenPortIsCheckedAndItsPrinterMustBeAModelTheDatabaseKnows)
{
    ASSERT_TRUE(suitetest::writePortList("[ABC]\nKind=USB\nTarget=sim://RC80T\nDeviceName=RC-80T\n"));
    struct Row {
        int checkResult;
        const char16_t* device;   // what the check reports
        const char16_t* typeName;
        int button;
        INT_PTR ended;
        int message;   // -1 none
        unsigned kind;
        const char16_t* resultDevice;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {1, u"RC-80T", u"", IDOK, IDCANCEL, 1, msgbox::kWarning, nullptr, "a failing check: MSG 1"},
        /* 1 */ {0, u"RC-80T", u"", IDOK, IDOK, -1, 0, u"RC-80T", "a known device name"},
        /* 2 */
        {0, u"KX-362", u"RC-58M", IDOK, IDOK, -1, 0, u"RC-58M", "the type name accepted for the device name"},
        /* 3 */ {0, u"KX-362", u"", IDOK, IDCANCEL, 1, msgbox::kWarning, nullptr, "no type name: MSG 1"},
        /* 4 */
        {0, u"KX-362", u"QV-C47II", IDOK, IDCANCEL, 2, msgbox::kWarning, nullptr,
         "a type name the models lack: MSG 2"},
        /* 5 */
        {0, u"RC-80T", u"", IDC_COMM_TEST, IDCANCEL, 0, msgbox::kInformation, nullptr,
         "the communication test: MSG 0"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].source);
        ports("2");
        m_host->boxes.clear();
        m_host->connection.checkResult = rows[i].checkResult;
        m_host->connection.reportedDevice = rows[i].device;
        m_host->connection.typeName = rows[i].typeName;
        m_host->connection.opens = m_host->connection.closes = 0;
        CAddPortDlg dlg;
        prepare(dlg);
        plat::ui::setModalHandler([&](HWND d) {
            EXPECT_TRUE(enabled(d, IDOK));
            user::click(find::control(d, rows[i].button));
            if (IsWindowVisible(d)) user::click(find::control(d, IDCANCEL));
        });
        EXPECT_EQ(dlg.DoModal(), rows[i].ended);
        if (rows[i].message < 0) {
            EXPECT_TRUE(m_host->boxes.empty());
        } else {
            ASSERT_EQ(m_host->boxes.size(), 1u);
            EXPECT_EQ(m_host->boxes[0].kind, rows[i].kind);
            EXPECT_EQ(m_host->boxes[0].text, m_host->message(rows[i].message));
            EXPECT_FALSE(m_host->boxes[0].text.empty());
        }
        if (rows[i].resultDevice) {
            EXPECT_EQ(field(dlg.m_result.szDeviceName), rows[i].resultDevice);
            EXPECT_EQ(field(dlg.m_result.szPortName), u"ABC");
            EXPECT_EQ(field(dlg.m_result.szInterface), u"USB");
        }
        const bool askedType = rows[i].checkResult == 0 && std::u16string(rows[i].device) == u"KX-362";
        EXPECT_EQ(m_host->connection.opens, askedType ? 1 : 0);
        EXPECT_EQ(m_host->connection.closes, askedType ? 1 : 0);
    }
}

TEST_F(AddPortDialog, TheRealConnectionManagerTestsASimulatedPrinter)
{
    ASSERT_TRUE(suitetest::writePortList("[ABC]\nKind=USB\nTarget=sim://RC80T\n"));
    ports("2");
    m_host->connectionFace = m_real.get();
    CAddPortDlg dlg;
    prepare(dlg);
    plat::ui::setModalHandler([&](HWND d) {
        user::click(find::control(d, IDOK));
        if (IsWindowVisible(d)) user::click(find::control(d, IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK) << (m_host->boxes.empty() ? "" : plat::toUtf8(m_host->boxes[0].text));
    EXPECT_EQ(field(dlg.m_result.szPortName), u"ABC");
    EXPECT_EQ(field(dlg.m_result.szDeviceName), u"RC-80T") << "the name the printer answered the test with";
}

TEST_F(AddPortDialog, ASearchThatFindsNothingSaysSo)
{
    ports("2");
    CAddPortDlg dlg;
    prepare(dlg);
    plat::ui::setModalHandler([&](HWND d) {
        EXPECT_FALSE(enabled(d, IDOK));
        EXPECT_FALSE(enabled(d, IDC_COMM_TEST));
        EXPECT_TRUE(m_host->boxes.empty()) << "choosing a page searches without a message";
        ASSERT_TRUE(suitetest::writePortList("[ABC]\nKind=USB\nTarget=sim://RC80T\n"));
        user::click(find::control(d, IDC_SEARCH));
        EXPECT_TRUE(m_host->boxes.empty());
        EXPECT_TRUE(enabled(d, IDOK));
        ASSERT_TRUE(suitetest::writePortList(""));
        user::click(find::control(d, IDC_SEARCH));
        user::click(find::control(d, IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(m_host->boxes.size(), 1u);
    EXPECT_EQ(m_host->boxes[0].kind, msgbox::kWarning);
    EXPECT_EQ(m_host->boxes[0].text, m_host->message(3));
}

TEST_F(AddPortDialog, ThePrinterSelectionsAddPortButtonRegistersTheTestedPort)
{
    ports("3");
    auto selection = makePrinterSelection();
    SelectionContext context;
    context.messageBox = &*m_host;
    context.appInfo = &m_host->appInfo;
    context.modelInfo = &m_host->models;
    context.broker = &*m_host;
    context.portLibrary = m_real->GetPortLibEx();
    SharedAppInfo block{};
    block.nLangId = 1033;
    const std::u16string folder = plat::toUtf16(std::string(POS_SOURCE_DIR) + "/utility/data/LANG");
    std::copy(folder.begin(), folder.end(), block.szLangFolder);
    selection->Prepare(context, block);
    std::u16string caption, selectionButton;
    plat::ui::setModalHandler([&](HWND d) {
        if (find::control(d, IDC_IF_FIRST)) {
            char16_t b[128] = {};
            GetWindowTextW(d, b, 128);
            caption = b;
            SendMessageW(find::control(d, IDC_NET_ADDRESS), IPM_SETADDRESS, 0, MAKEIPADDRESS(127, 0, 0, 9));
            user::click(find::control(d, IDOK));
            return;
        }
        selectionButton = text(d, 1003);
        user::click(find::control(d, 1003));
        user::click(find::control(d, IDCANCEL));
    });
    selection->DoModal();
    EXPECT_FALSE(caption.empty());
    EXPECT_EQ(caption, selectionButton) << "the dialog takes the button's text as its caption";
    EXPECT_TRUE(m_host->boxes.empty()) << (m_host->boxes.empty() ? "" : plat::toUtf8(m_host->boxes[0].text));
    const std::string list = plat::readFile(suitetest::portListFile()).value_or("");
    EXPECT_NE(list.find("127.0.0.9"), std::string::npos) << list;
}

}   // namespace
