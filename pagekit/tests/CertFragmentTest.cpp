// The certificate fragment and its dialogs, headless: the rows and the Delete button follow the
// slots, the import dialog's controls drive the import rules (files refused at Browse or OK leave
// nothing pending), and a registered row opens its details.
#include "pagekit/CertDialogs.h"
#include "pagekit/CertFragment.h"
#include "platform/crypto/tests/TestCertFiles.h"

#include "platform/ui/Afx.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>

namespace user = plat::ui::user;
namespace find = plat::ui::find;
using namespace certui;
using pagekit::CertEntry;

namespace {

std::u16string textOf(HWND w) { return plat::win::windowText(w); }
std::string narrow(const std::u16string& s) { return pagekit::WideToUtf8(s); }

// Each test gets its own host dialog, fragment and three slots; the certificate files are made
// once and shared by the suite. The fragment works on the fixture's slots through a pointer, so a
// test can set a slot directly and later read there what the fragment or its import dialog has
// written.
class CertFragment : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_files = new certtest::TestCertFiles;
        // Readable text with no certificate in it, for the refusal table further down. The
        // temporary stream closes at the end of the statement, so the file is complete before a
        // test opens it.
        std::ofstream(s_files->path("text.pem")) << "not a certificate\n";
    }
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }
    static std::string file(const std::string& name) { return s_files->path(name); }

    // The host is a bare dialog that only serves as the fragment's parent. Recorded message boxes
    // outlive a test, so they are cleared here; otherwise a test that counts them would see those
    // of the test before it. If the host can't be created, the fatal assertion keeps the test body
    // from running.
    void SetUp() override
    {
        plat::ui::DialogTemplate t;
        t.cx = 400;
        t.cy = 100;
        t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
        m_host = std::make_unique<CDialog>(t, nullptr);
        ASSERT_TRUE(m_host->Create(0u, nullptr));
        plat::ui::clearMessageBoxes();
    }
    void TearDown() override
    {
        // The handlers capture the fixture or locals of the test body, so they are taken out
        // before those objects go away.
        plat::ui::setModalHandler(nullptr);
        plat::ui::answerFileDialogsBy(nullptr);
        plat::ui::answerMessageBoxesByDefault();
        // The fragment goes before the host, which is its parent window.
        m_fragment.reset();
        m_host.reset();
    }
    // Sets the current state and the state as read to the same value, so the slots look freshly
    // read with no change waiting. A test that needs the two to differ writes the fields itself.
    void registered(int a, int b, int c)
    {
        const int v[3] = {a, b, c};
        for (int i = 0; i < 3; ++i)
            slots[std::size_t(i)].status.status = slots[std::size_t(i)].status.statusAsRead = v[i];
    }
    // May be called repeatedly in one test: the assignment replaces the fragment opened before.
    // The caption given here is seen again as the text of the group box and as the title of the
    // import dialog.
    void open(UINT id = IDD_FRAGMENT)
    {
        m_fragment = std::make_unique<CCASignedCertificateFragment>(id);
        ASSERT_TRUE(m_fragment->InitializeFromFolder(
            m_host.get(), u"Client Certificate", plat::toUtf16(std::string(POS_BIN_DIR) + "/LANG"),
            kEnglishLangId, &slots, pagekit::CertItemNamesFor("Ipsec")));
    }
    // Column 0 holds the row's name, column 1 its state, and column 2 the chosen file or a repeat
    // of the state text.
    std::string cell(int row, int column) const
    {
        return narrow(m_fragment->m_list.GetItemText(row, column).str());
    }
    bool deleteEnabled() const
    {
        return IsWindowEnabled(find::control(m_fragment->m_hWnd, IDC_FRAGMENT_DELETE));
    }
    // Answers the file dialogs with the paths in order.
    void chooseFiles(std::deque<std::string> paths)
    {
        // The paths move into a member because the handler runs long after this function has
        // returned.
        m_files = std::move(paths);
        plat::ui::answerFileDialogsBy(
            [this](const plat::ui::FileDialogRequest&) -> std::optional<std::u16string> {
                // Once the list is used up, a further file dialog gets no path; calling front() on
                // an empty deque would be undefined.
                if (m_files.empty()) return std::nullopt;
                std::u16string p = plat::toUtf16(m_files.front());
                m_files.pop_front();
                return p;
            });
    }
    // Runs the import dialog with a driver for it, which ends it.
    void import(std::function<void(HWND)> drive)
    {
        plat::ui::setModalHandler([&](HWND dialog) {
            plat::ui::setModalHandler(nullptr);
            drive(dialog);
        });
        // The click returns only after the driver has ended the dialog, which is why the captured
        // references stay valid and the tests can check the slots right after import(). A driver
        // therefore has to finish with OK or Cancel.
        user::click(find::control(m_fragment->m_hWnd, IDC_FRAGMENT_IMPORT));
    }

    static certtest::TestCertFiles* s_files;
    std::vector<CertEntry> slots = std::vector<CertEntry>(3);
    std::unique_ptr<CDialog> m_host;
    std::unique_ptr<CCASignedCertificateFragment> m_fragment;
    std::deque<std::string> m_files;
};
certtest::TestCertFiles* CertFragment::s_files = nullptr;

TEST_F(CertFragment, RowsAndDeleteFollowTheSlots)
{
    struct Row {
        int states[3];
        const char* stateText[3];
        const char* column2[3];
        bool deleteEnabled;
        const char* source;
    };
    // Delete depends on all the slots together. In row 1 slot 0 has an unused certificate and no
    // slot is in use, so the button is enabled. In row 2 the 2 in slot 0 closes it, although both
    // CA slots are merely unused.
    const Row rows[] = {
        /* 0 */ {{0, 0, 0},
                 {"No Certificate", "No Certificate", "No Certificate"},
                 {"", "", ""},
                 false,
                 "Delete disabled when slot 0 has no certificate"},
        /* 1 */
        {{1, 1, 0},
         {"Unused", "Unused", "No Certificate"},
         {"Unused", "Unused", ""},
         true,
         "states 1 and 2 repeat the state text in column 2"},
        /* 2 */
        {{2, 1, 1},
         {"Used", "Unused", "Unused"},
         {"Used", "Unused", "Unused"},
         false,
         "a certificate in use cannot be deleted"},
    };
    for (const Row& r : rows) {
        // The row number for the failure messages, from the distance between the loop's reference
        // and the start of the array.
        const int n = int(&r - rows);
        registered(r.states[0], r.states[1], r.states[2]);
        open();
        EXPECT_EQ(narrow(textOf(find::control(m_fragment->m_hWnd, IDC_FRAGMENT_GROUP))),
                  "Client Certificate");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cell(i, 1), r.stateText[i]) << "row " << n << " slot " << i << ": " << r.source;
            EXPECT_EQ(cell(i, 2), r.column2[i]) << "row " << n << " slot " << i << ": " << r.source;
        }
        EXPECT_EQ(deleteEnabled(), r.deleteEnabled) << "row " << n << ": " << r.source;
        EXPECT_EQ(cell(1, 0), "CA Certificate 1") << "row names from the language file";
    }
}

// The page refreshes the rows after a reload or when it is shown again: Delete follows the rows
// each time, whatever it was before.
TEST_F(CertFragment, DeleteFollowsTheRowsAtEveryRefresh)
{
    // `states` goes into the current status and `printer` into the status as read. They differ
    // where a change is waiting or where only the printer reports a certificate as in use.
    struct Row {
        int states[3];
        int printer[3];
        bool deleteEnabled;
        const char* source;
    };
    // Rows 1 and 4 show the same current states {1, 1, 0}, yet only row 1 enables Delete: in row 4
    // the state as read of slot 1 is 2, so a CA certificate is in use. Row 5 has no own
    // certificate and stays closed, while row 7 has none either but is open, because the 4 in slot
    // 1 is a mark that can still be withdrawn.
    const Row rows[] = {
        /* 0 */ {{0, 0, 0}, {0, 0, 0}, false, "a reload that leaves no certificate"},
        /* 1 */ {{1, 1, 0}, {1, 1, 0}, true, "a reload that brings the own certificate"},
        /* 2 */ {{1, 0, 0}, {1, 0, 0}, true, "the own certificate no longer in use"},
        /* 3 */ {{2, 1, 0}, {2, 1, 0}, false, "a certificate in use cannot be deleted"},
        /* 4 */ {{1, 1, 0}, {1, 2, 0}, false, "a CA certificate in use"},
        /* 5 */ {{0, 1, 0}, {0, 1, 0}, false, "a CA certificate alone, as on opening"},
        /* 6 */ {{3, 0, 0}, {0, 0, 0}, true, "an own certificate waiting to be stored"},
        /* 7 */ {{0, 4, 0}, {0, 1, 0}, true, "a mark that a second Delete withdraws"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        // Opened the other way round first.
        if (r.deleteEnabled)
            registered(0, 0, 0);
        else
            registered(1, 1, 0);
        open();
        // Proves that the button starts in the opposite state. A refresh that left it untouched
        // would then fail the check below instead of passing by luck.
        ASSERT_EQ(deleteEnabled(), !r.deleteEnabled) << "row " << n;
        for (int i = 0; i < 3; ++i) {
            slots[std::size_t(i)].status.status = r.states[i];
            slots[std::size_t(i)].status.statusAsRead = r.printer[i];
        }
        m_fragment->RefreshRows();
        EXPECT_EQ(deleteEnabled(), r.deleteEnabled) << "row " << n << ": " << r.source;
        // The row shows the current status, not the one as read: in row 6 that is the text for 3,
        // although the state as read is 0.
        EXPECT_EQ(cell(0, 1), narrow(m_fragment->StateText(r.states[0]))) << "row " << n;
    }

    // A page that closed the fragment (Import off, as for a method that uses no certificate)
    // keeps Delete closed through a refresh.
    registered(1, 1, 0);
    open();
    // With slots {1, 1, 0} a refresh would normally enable Delete, as in row 1 above. The three
    // controls are disabled from outside, as a page would do it, and the refresh has to respect
    // that.
    for (int id : {IDC_FRAGMENT_LIST, IDC_FRAGMENT_IMPORT, IDC_FRAGMENT_DELETE})
        EnableWindow(find::control(m_fragment->m_hWnd, id), FALSE);
    m_fragment->RefreshRows();
    EXPECT_FALSE(deleteEnabled());
}

TEST_F(CertFragment, DeleteTwiceRestoresThePrinterStates)
{
    registered(1, 1, 0);
    // Starts from PKCS#12 so that the return to PEM on marking is visible below.
    slots[0].pageValue = pagekit::certslot::KindPkcs12;
    open();
    user::click(find::control(m_fragment->m_hWnd, IDC_FRAGMENT_DELETE));
    EXPECT_EQ(slots[0].status.status, 4);
    EXPECT_EQ(slots[1].status.status, 4);
    EXPECT_EQ(slots[2].status.status, 0) << "only registered slots are marked";
    EXPECT_EQ(slots[0].pageValue, pagekit::certslot::KindPem);
    EXPECT_EQ(cell(0, 1), "Delete pending");
    EXPECT_EQ(cell(0, 2), "") << "a slot marked for deletion shows no file";
    EXPECT_EQ(m_fragment->HasChanges(), 1);
    EXPECT_TRUE(deleteEnabled());
    // The second click takes the marks back by way of the states as read, which registered() set
    // to 1, so slot 0 reads "Unused" again and no change is left.
    user::click(find::control(m_fragment->m_hWnd, IDC_FRAGMENT_DELETE));
    EXPECT_EQ(cell(0, 1), "Unused");
    EXPECT_EQ(m_fragment->HasChanges(), 0);
}

TEST_F(CertFragment, ImportPemWithKeyAndCaMarksTheSlots)
{
    open();
    // The order has to match the Browse clicks below: certificate, key, CA 1.
    chooseFiles({file("client.pem"), file("client.key"), file("ca.pem")});
    bool okBeforeFiles = true;
    import([&](HWND d) {
        EXPECT_EQ(narrow(textOf(d)), "Client Certificate") << "the fragment's caption is the title";
    user::chooseItemText(find::control(d, IDC_IMPORT_KIND), u"PEM/DER");
    // Sampled before a file is chosen and checked after the dialog has closed. With no own
    // certificate registered, OK has to wait for a new one.
    okBeforeFiles = IsWindowEnabled(find::control(d, IDC_IMPORT_OK));
    EXPECT_FALSE(IsWindowEnabled(find::control(d, IDC_IMPORT_PASSWORD)));
    EXPECT_FALSE(IsWindowEnabled(find::control(d, IDC_IMPORT_CA2_BROWSE))) << "CA 2 needs CA 1";
    user::click(find::control(d, IDC_IMPORT_CERT_BROWSE));
    user::click(find::control(d, IDC_IMPORT_KEY_BROWSE));
    user::click(find::control(d, IDC_IMPORT_CA1_BROWSE));
    EXPECT_EQ(narrow(textOf(find::control(d, IDC_IMPORT_KEY))), file("client.key"));
    EXPECT_TRUE(IsWindowEnabled(find::control(d, IDC_IMPORT_CA2_BROWSE)));
    user::click(find::control(d, IDC_IMPORT_OK));
});
EXPECT_FALSE(okBeforeFiles) << "nothing registered, nothing chosen";
EXPECT_EQ(slots[0].status.status, 3);
EXPECT_EQ(narrow(slots[0].pageText2), file("client.key"));
EXPECT_EQ(slots[1].status.status, 3);
// CA 2 was never chosen, so its slot keeps 0 although its Browse button had become available.
EXPECT_EQ(slots[2].status.status, 0);
EXPECT_EQ(cell(0, 1), "Import pending");
EXPECT_EQ(cell(0, 2), file("client.pem")) << "a pending row shows its file";
EXPECT_TRUE(deleteEnabled());
EXPECT_TRUE(plat::ui::messageBoxes().empty());
}   // namespace

TEST_F(CertFragment, RefusedFilesLeaveNothingPending)
{
    struct Row {
        const char* kind;
        const char* file;
        const char16_t* password;   // typed before OK; null: OK is not reached
        const char* why;            // certErrorText of the refusal
    };
    // Rows 0 to 2 are refused as soon as the file is browsed. In row 3 the file itself is a good
    // PKCS#12 file, so it is taken at Browse, and the wrong password shows only when OK tries to
    // open it.
    const Row rows[] = {
        /* 0 */ {"PEM/DER", "text.pem", nullptr, "the file holds no certificate"},
        /* 1 */ {"PEM/DER", "client.key", nullptr, "the file holds no certificate"},
        /* 2 */ {"PKCS#12", "client.pem", nullptr, "the file is no PKCS#12 file"},
        /* 3 */ {"PKCS#12", "plain.p12", u"wrong", "the password does not open the PKCS#12 file"},
    };
    // One fragment serves all the rows, so anything a refused import left behind would show up in
    // the next row.
    open();
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        plat::ui::clearMessageBoxes();
        chooseFiles({file(r.file)});
        import([&](HWND d) {
            user::chooseItemText(find::control(d, IDC_IMPORT_KIND), plat::toUtf16(std::string(r.kind)));
        user::click(find::control(d, IDC_IMPORT_CERT_BROWSE));
        if (r.password) {
            user::typeText(find::control(d, IDC_IMPORT_PASSWORD), r.password);
            user::click(find::control(d, IDC_IMPORT_OK));
        } else {
            // A file refused at Browse doesn't reach the edit, so the dialog never displays a path
            // it would not import.
            EXPECT_EQ(textOf(find::control(d, IDC_IMPORT_CERT)), u"") << "row " << n;
        }
        // A refused OK leaves the dialog open, so row 3 needs Cancel as much as the others do.
        user::click(find::control(d, IDCANCEL));
    });
    // Exactly one message for each refusal: neither silence nor a second box for the same file.
    // The size is asserted because the next check reads element 0.
    ASSERT_EQ(plat::ui::messageBoxes().size(), 1u) << "row " << n;
    EXPECT_NE(narrow(plat::ui::messageBoxes()[0].text).find(r.why), std::string::npos)
        << "row " << n << ": " << narrow(plat::ui::messageBoxes()[0].text);
    for (const CertEntry& s : slots) {
        EXPECT_EQ(s.status.status, 0) << "row " << n;
        EXPECT_TRUE(s.pkcs12Password.empty()) << "row " << n;
    }
}
}

TEST_F(CertFragment, Pkcs12WithItsPasswordAndTheEditEmptiedOnClosing)
{
    open();
    chooseFiles({file("plain.p12")});
    // A value the edit never holds, so the empty text expected below has to come from reading the
    // edit.
    std::u16string left = u"?";
    import([&](HWND d) {
        user::chooseItemText(find::control(d, IDC_IMPORT_KIND), u"PKCS#12");
    user::click(find::control(d, IDC_IMPORT_CERT_BROWSE));
    EXPECT_FALSE(IsWindowEnabled(find::control(d, IDC_IMPORT_OK))) << "PKCS#12 needs a password";
    EXPECT_FALSE(IsWindowEnabled(find::control(d, IDC_IMPORT_CA1_BROWSE)));
    HWND password = find::control(d, IDC_IMPORT_PASSWORD);
    user::typeText(password, u"hello");
    EXPECT_TRUE(IsWindowEnabled(find::control(d, IDC_IMPORT_OK)));
    user::click(find::control(d, IDC_IMPORT_OK));
    // Read inside the driver right after OK, through the handle taken before, because the dialog
    // is gone once import() returns.
    left = textOf(password);
});
EXPECT_EQ(left, u"") << "the password edit is emptied before the dialog ends";
EXPECT_EQ(slots[0].status.status, 3);
EXPECT_EQ(slots[0].pageValue, pagekit::certslot::KindPkcs12);
// The password now lives in the slot, where the later upload takes it from.
EXPECT_EQ(slots[0].pkcs12Password, "hello");
}

TEST_F(CertFragment, RegisteredRowOpensItsDetails)
{
    registered(1, 0, 0);
    slots[0].status.subject = "CN=printer.test,O=Suite";
    slots[0].status.issuer = "CN=Suite Test CA";
    slots[0].status.notBefore = "2026-01-01 00:00:00";
    slots[0].status.notAfter = "2027-01-01 00:00:00";
    open();
    std::u16string title, group, subject, notAfter, label;
    int opened = 0;
    // Unlike the handler in import(), this one stays in place for both double clicks, so a dialog
    // opened for the second row would raise the count to 2.
    plat::ui::setModalHandler([&](HWND d) {
        ++opened;
        title = textOf(d);
        group = textOf(find::control(d, IDC_INFO_GROUP));
        subject = textOf(find::control(d, IDC_INFO_SUBJECT));
        notAfter = textOf(find::control(d, IDC_INFO_NOT_AFTER));
        label = textOf(find::control(d, IDC_INFO_LABEL1));
        user::click(find::control(d, IDOK));
    });
    m_fragment->OnDoubleClickRow(0);
    // Slot 1 has state 0, so there are no details to show.
    m_fragment->OnDoubleClickRow(1);
    EXPECT_EQ(opened, 1) << "a row without a certificate opens nothing";
    EXPECT_EQ(title, u"Certificate");
    // The group's caption carries the state text of the row, here the one for state 1.
    EXPECT_EQ(group, u"Certificate : Unused");
    EXPECT_EQ(subject, u"CN=printer.test,O=Suite");
    EXPECT_EQ(notAfter, u"2027-01-01 00:00:00");
    EXPECT_EQ(label, u"Subject");
}

}   // namespace
