// The electronic-journal page in the real utility on the simulated printer, on the offscreen
// presentation. The printer is reached through the port connector: the port list names WVNPRT1 as
// the port of a print spooler queue, whose records the port library marks as made from a queue
// and reaches by their path. Switching the journal on (after the question) writes the printer's
// section, switches the connector and restarts the spooler and the link hub service; "No" puts
// the box back. Open hands the viewer exactly the printer's section, with the font settings
// written, and the utility has its port again afterwards. Without a viewer the page warns and
// the port stays as it was; a section name the file cannot hold writes and starts nothing.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "pages/tests/PagesOnDevsim.h"

#include "pages/JournalPage/EJView.h"

#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "platform/svc/Service.h"
#include "utility/portwrap/QVC.h"

#include <sys/stat.h>

#include <algorithm>
#include <thread>

namespace {

using namespace journalpage;
namespace user = plat::ui::user;

pagestest::Presentation* g_presentation = pagestest::Presentation::add("journalshots", "pages_JournalPageOnDevsim");

// The viewer's receipt list in its picture: the first row's top and the rows' height.
constexpr int kViewerFirstRowTop = 64;
constexpr int kViewerRow = 12;

std::string parserIni()
{
    return plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "TALVO/CommandMirror/RCMDParser.ini");
}

std::string viewerRead()
{
    return plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "TALVO/CommandMirror/viewer-read.txt");
}

std::u16string iniValue(const char16_t* section, const char16_t* key)
{
    char16_t buffer[260] = {};
    GetPrivateProfileStringW(section, key, u"<none>", buffer, 260, plat::toUtf16(parserIni()).c_str());
    return buffer;
}

void setText(WCHAR (&field)[QVC_TEXT], std::u16string_view text)
{
    std::fill(std::begin(field), std::end(field), 0);
    std::copy(text.begin(), text.end(), field);
}

class JournalPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        // The font page keeps the code table and character set the viewer is given.
        for (const char* f : {"JournalPage.so", "FontPage.so", "SelfTestEngine.so"})
            ASSERT_TRUE(m_install->copyFromBin(f, 0755));
        // The port library's own simulated printer, with the models beside the library.
        std::filesystem::copy(plat::joinPath(POS_BIN_DIR, "devsim-models"),
                              plat::joinPath(m_install->program(), "devsim-models"),
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(suitetest::writePortList(
            "[WVNPRT1]\nKind=COM\nTarget=sim://RC80T\nDeviceName=RC-80T\nSpoolerQueue=1\n"));
        std::remove(parserIni().c_str());
        std::remove(viewerRead().c_str());
        m_spooler.emplace(u"spooler", plat::svc::ServiceScript{SERVICE_RUNNING, 0, 1500, false, false});
        m_hub.emplace(u"TALVO_Link_Hub_Service", plat::svc::ServiceScript{SERVICE_RUNNING, 2000, 1000, false, false});
    }
    void TearDown() override
    {
        // The services go once the utility has ended, before the installation does.
        endUtility();
        m_frameHost = nullptr;
        m_frame = nullptr;
        m_hub.reset();
        m_spooler.reset();
        PagesOnDevsim::TearDown();
    }
    CEJView* open(const std::string& picture)
    {
        start();
        const std::vector<std::u16string> pages = listedPages();
        EXPECT_NE(std::find(pages.begin(), pages.end(), u"Electronic Journal"), pages.end());
        auto* view = dynamic_cast<CEJView*>(selectPage(u"JournalPage.dll"));
        if (!view) return nullptr;
        const std::string shot = g_presentation->latestFramePicture(picture);
        EXPECT_FALSE(shot.empty());
        EXPECT_GT(pagestest::darkPixels(shot, 220, 90, 640, 200), 100) << shot;
        return view;
    }
    void installViewer()
    {
        const std::string to = plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles),
                                              "TALVO/CommandMirror/JournalViewer");
        std::filesystem::create_directories(plat::parentPath(to));
        std::filesystem::copy_file(plat::joinPath(POS_BIN_DIR, "tests/JournalViewerDouble"), to,
                                   std::filesystem::copy_options::overwrite_existing);
        ::chmod(to.c_str(), 0755);
    }
    // The real viewer with what it loads, as an installation (build.sh) puts them.
    void installRealViewer()
    {
        const std::string folder =
            plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), "TALVO/CommandMirror");
        std::filesystem::create_directories(folder);
        const std::string list = plat::readFile(plat::joinPath(POS_BIN_DIR, "JournalViewer.files")).value_or("");
        ASSERT_FALSE(list.empty());
        for (size_t at = 0, end; at < list.size(); at = end + 1) {
            end = list.find('\n', at);
            if (end == std::string::npos) end = list.size();
            const std::string name = list.substr(at, end - at);
            if (name.empty()) continue;
            std::filesystem::copy(plat::joinPath(POS_BIN_DIR, name), plat::joinPath(folder, name),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
        ::chmod(plat::joinPath(folder, "JournalViewer").c_str(), 0755);
    }
    QVC* port() { return static_cast<QVC*>(m_host->Info().pPortLibrary); }
    bool portOpen()
    {
        DWORD status = 0;
        return port() && port()->GetStatus(&status) == QVC_SUCCESS;
    }
    bool connectorOn()
    {
        DWORD on = 0;
        return port() && port()->Call(&QVCEntryPoints::IsPortConnectorEnabled, &on) == QVC_SUCCESS && on == 1;
    }
    // Every box answered: questions with `answer`, the others by their default button.
    void answerQuestionsWith(int answer)
    {
        m_boxes.clear();
        plat::ui::answerMessageBoxesBy([this, answer](const plat::ui::MessageBoxRecord& box) {
            m_boxes.push_back(box);
            return (box.type & 0xF) == MB_YESNO ? answer : plat::ui::defaultAnswer(box.type);
        });
    }
    static bool checked(CEJView* view)
    {
        return ::SendMessageW(::GetDlgItem(view->m_hWnd, IDC_ENABLE), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    std::vector<plat::ui::MessageBoxRecord> m_boxes;
    std::optional<plat::svc::EmulatedService> m_spooler;
    std::optional<plat::svc::EmulatedService> m_hub;
};

TEST_F(JournalPageOnDevsim, SwitchingTheJournalOnWritesTheSectionAndRestartsThroughTheConnector)
{
    CEJView* view = open("journal-page.png");
    ASSERT_NE(view, nullptr);
    HWND box = ::GetDlgItem(view->m_hWnd, IDC_ENABLE);
    EXPECT_TRUE(::IsWindowEnabled(box));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(view->m_hWnd, IDC_OPEN)));
    EXPECT_FALSE(checked(view));

    // "No": the box is put back and nothing is written.
    answerQuestionsWith(IDNO);
    ASSERT_TRUE(user::click(box));
    plat::win::pumpUntilIdle();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].text.find(u"Do you want to continue?"), std::u16string::npos);
    EXPECT_FALSE(checked(view));
    EXPECT_FALSE(plat::fileExists(parserIni()));
    EXPECT_EQ(m_spooler->stopRequests(), 0);

    // "Yes": the section, the connector and both services restarted; the port is open again.
    answerQuestionsWith(IDYES);
    ASSERT_TRUE(user::click(box));
    plat::win::pumpUntilIdle();
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(checked(view));
    g_presentation->latestFramePicture("journal-on.png");
    EXPECT_EQ(iniValue(u"WVNPRT1", u"Model"), u"RC-80T");
    EXPECT_EQ(iniValue(u"WVNPRT1", u"Utility"), u"QVUTL");
    EXPECT_EQ(iniValue(u"WVNPRT1", u"Port"), u"sim://RC80T/WVNPRT1");
    EXPECT_EQ(iniValue(u"WVNPRT1", u"JournalEnable"), u"1");
    EXPECT_EQ(iniValue(u"WVNPRT1", u"CouponEnable"), u"0");
    EXPECT_EQ(iniValue(u"WVNPRT1", u"PaperWidth"), u"80");
    EXPECT_EQ(iniValue(u"WVNPRT1", u"DPI"), u"203");
    EXPECT_TRUE(connectorOn());
    EXPECT_EQ(m_spooler->stopRequests(), 1);
    EXPECT_EQ(m_spooler->startRequests(), 1);
    EXPECT_EQ(m_hub->stopRequests(), 1);
    EXPECT_EQ(m_hub->startRequests(), 1);
    EXPECT_EQ(m_spooler->state(), static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_EQ(m_hub->state(), static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_TRUE(portOpen());
}

TEST_F(JournalPageOnDevsim, OpenHandsTheViewerThePrintersSectionAndTakesThePortBackAfterIt)
{
    CEJView* view = open("journal-open.png");
    ASSERT_NE(view, nullptr);
    HWND openButton = ::GetDlgItem(view->m_hWnd, IDC_OPEN);
    ASSERT_TRUE(::IsWindowEnabled(openButton));

    // No viewer installed: the warning, nothing written, the port as it was.
    answerQuestionsWith(IDYES);
    const bool openBefore = portOpen();
    EXPECT_TRUE(openBefore);
    ASSERT_TRUE(user::click(openButton));
    plat::win::pumpUntilIdle();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, u"The electronic journal viewer could not be started.");
    EXPECT_EQ(portOpen(), openBefore);
    EXPECT_EQ(iniValue(u"WVNPRT1", u"Model"), u"<none>");

    installViewer();
    m_boxes.clear();
    ASSERT_TRUE(user::click(openButton));
    plat::win::pumpUntilIdle();
    EXPECT_TRUE(m_boxes.empty());
    auto read = plat::readFile(viewerRead());
    ASSERT_TRUE(read);
    // The viewer looks a section of this kind up in lower case.
    EXPECT_EQ(*read, "Section=wvnprt1\nModel=RC-80T\nPort=sim://RC80T/WVNPRT1\nFontType=ANK\nPaperWidth=80\n"
                     "Arguments=1\n");
    // The font page's code table and character set, and the printer's font type.
    EXPECT_EQ(iniValue(u"WVNPRT1", u"CodeTable"), u"0");
    EXPECT_EQ(iniValue(u"WVNPRT1", u"CharSet"), u"0");
    EXPECT_EQ(iniValue(u"WVNPRT1", u"FontType"), u"ANK");
    EXPECT_TRUE(portOpen());
}

// While the viewer runs the page takes no input. When the user clicks the utility's window, the
// click reaches nothing, and the running viewer's window is brought to the front.
TEST_F(JournalPageOnDevsim, ClickingTheUtilityWhileTheViewerRunsBringsTheViewerToTheFront)
{
    CEJView* view = open("journal-front.png");
    ASSERT_NE(view, nullptr);
    installViewer();
    // The stand-in waits until it is brought to the front, then says so.
    ASSERT_TRUE(WritePrivateProfileStringW(u"WVNPRT1", u"DoubleWaitsForFront", u"1",
                                           plat::toUtf16(parserIni()).c_str()));
    HWND openButton = ::GetDlgItem(view->m_hWnd, IDC_OPEN);
    QWidget* button = plat::uiqt::widgetOf(openButton);
    ASSERT_NE(button, nullptr);
    // Once the viewer has started (it writes what it read first), the user clicks the utility's
    // Open button again: the presentation delivers the click on its own thread.
    const QPointF at(5, 5);
    auto* press = new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
    auto* release = new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
    std::thread person([&] {
        for (int i = 0; i < 1000 && !plat::fileExists(viewerRead()); ++i) plat::sleepMs(20);
        QCoreApplication::postEvent(button, press);
        QCoreApplication::postEvent(button, release);
    });
    answerQuestionsWith(IDYES);
    EXPECT_TRUE(user::click(openButton));
    person.join();
    plat::win::pumpUntilIdle();
    EXPECT_TRUE(m_boxes.empty());
    auto read = plat::readFile(viewerRead());
    ASSERT_TRUE(read);
    // Had the click reached the button, a second viewer would have read anew, and waited in vain.
    EXPECT_NE(read->find("Front=Electronic Journal\n"), std::string::npos) << *read;
    EXPECT_TRUE(portOpen());
}

// The real viewer, started by Open, pictures its main form with the printer's receipt of the day
// listed, ends after its pictures, and the utility has its port again.
TEST_F(JournalPageOnDevsim, OpenStartsTheRealViewerOnThePrintersJournal)
{
    CEJView* view = open("journal-real-viewer.png");
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(installRealViewer());
    const std::string store = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                             "TALVO/CommandMirror/EJ/RC-80T/20260314");
    ASSERT_TRUE(suitetest::writeText(plat::joinPath(store, "[1]093015250.bin"), "\x1B@Receipt\n\x1DVA\x03"));
    plat::testing::TempFolder shots("viewer-shots");
    // The viewer inherits these; this process's presentation read its own at its start.
    const std::vector<std::pair<const char*, std::string>> childEnvironment = {
        {"POSSUITE_SCREENSHOT_DIR", shots.path()}, {"POSSUITE_QUIT_AFTER_SHOT", "1"},
        {"POSSUITE_NOW", "2026-03-14T12:00:00"}};
    std::vector<std::pair<const char*, std::optional<std::string>>> kept;
    for (const auto& [name, value] : childEnvironment) {
        const char* before = std::getenv(name);
        kept.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
    answerQuestionsWith(IDYES);
    ASSERT_TRUE(user::click(::GetDlgItem(view->m_hWnd, IDC_OPEN)));
    plat::win::pumpUntilIdle();
    for (const auto& [name, value] : kept) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    EXPECT_TRUE(m_boxes.empty()) << (m_boxes.empty() ? "" : plat::toUtf8(m_boxes[0].text));
    const std::string picture = plat::joinPath(shots.path(), "Electronic_Journal-001.png");
    ASSERT_TRUE(plat::fileExists(picture));
    pagestest::keepPicture(picture, "journal-viewer.png");
    // The receipt's row in the list (number, date, time), the next row empty.
    EXPECT_GT(pagestest::darkPixels(picture, 0, kViewerFirstRowTop, 260, kViewerFirstRowTop + kViewerRow), 60)
        << picture;
    EXPECT_EQ(pagestest::darkPixels(picture, 0, kViewerFirstRowTop + kViewerRow, 260, kViewerFirstRowTop + 2 * kViewerRow),
              0)
        << picture;
    EXPECT_TRUE(portOpen());
}

TEST_F(JournalPageOnDevsim, ASectionNameTheFileCannotHoldWritesAndStartsNothing)
{
    CEJView* view = open("journal-refused.png");
    ASSERT_NE(view, nullptr);
    installViewer();
    setText(m_host->Info().portEntry.szPortName, u"WVNPRT1]\n[Other");
    answerQuestionsWith(IDYES);
    ASSERT_TRUE(user::click(::GetDlgItem(view->m_hWnd, IDC_ENABLE)));
    plat::win::pumpUntilIdle();
    ASSERT_TRUE(user::click(::GetDlgItem(view->m_hWnd, IDC_OPEN)));
    plat::win::pumpUntilIdle();
    ASSERT_EQ(m_boxes.size(), 3u);
    EXPECT_EQ(m_boxes[1].text, u"The electronic journal setting could not be changed.");
    EXPECT_EQ(m_boxes[2].text, u"The electronic journal viewer could not be started.");
    EXPECT_FALSE(checked(view));
    EXPECT_FALSE(plat::fileExists(parserIni()));
    EXPECT_FALSE(plat::fileExists(viewerRead()));
    EXPECT_FALSE(connectorOn());
    EXPECT_EQ(m_spooler->stopRequests(), 0);
}

}   // namespace
