// The self-signed certificate dialog through its controls, headless, with the English texts of
// the build: what it shows on opening, the renewal box and its notice, typing common names, and
// what OK and Cancel leave in the record.
#include "pages/TlsPage/SelfSignedCertDlg.h"
#include "pages/TlsPage/tests/SelfSignedCertSample.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace tlspage;
namespace user = plat::ui::user;
using pvtest::MapParser;

// Stands in for the real message box: it notes the call and answers IDOK at once, so a notice
// cannot halt a test by waiting for a user.
class RecordingBox : public IMessageBox {
public:
    int Show(HWND, unsigned kind, const std::u16string& text, const std::u16string*) override
    {
        shown.emplace_back(kind, text);
        return IDOK;
    }
    // Kind and text in the order of the calls. Opening the dialog again does not empty it, so
    // counts run over the whole test.
    std::vector<std::pair<unsigned, std::u16string>> shown;
};

// Each test calls open() itself, so that it can change m_record first; the dialog fills its
// controls from the record when it is created and writes back to it on OK.
class SelfSignedCertDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the common control classes, such as the date picker and the up-down control,
        // which must exist before the dialog creates them.
        InitCommonControls();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, u"page", WS_OVERLAPPED, RECT{0, 0, 600, 400}, nullptr, 0));
        ASSERT_GE(m_texts.Open(plat::toUtf16(plat::joinPath(POS_BIN_DIR, "LANG")), 0x409, 0x409), 0);
        m_texts.LoadSection(u"QVN_SSL12");
        tlstest::fillSamplePrinter(m_printer);
        m_record = tlstest::sampleRecord();
    }
    void TearDown() override
    {
        // The window may be missing when a test stopped early. The dialog goes before its parent,
        // and its window before the object that handles its messages.
        if (m_dlg && m_dlg->m_hWnd) m_dlg->DestroyWindow();
        m_dlg.reset();
        m_parent.DestroyWindow();
    }
    // The assertion here ends only this helper, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. A second call replaces the dialog object, so its
    // window has to be destroyed first.
    void open()
    {
        m_dlg = std::make_unique<CSelfSignedCertificateDlg>(m_record, m_texts, &m_printer, &m_box, &m_parent);
        // A fixed day, set before the controls are created, keeps the tests independent of the
        // clock.
        m_dlg->today = {2026, 12, 19};
        ASSERT_TRUE(m_dlg->Create(0u, &m_parent));
    }
    HWND item(int id) const { return ::GetDlgItem(m_dlg->m_hWnd, id); }
    std::u16string text(int id) const { return plat::win::windowText(item(id)); }
    bool enabled(int id) const { return ::IsWindowEnabled(item(id)) != FALSE; }
    SYSTEMTIME picked() const
    {
        SYSTEMTIME t{};
        m_dlg->m_notBefore.GetTime(&t);
        return t;
    }

    CWnd m_parent;
    CLangResMgr m_texts;
    MapParser m_printer;
    RecordingBox m_box;
    SelfSignedCertSettings m_record;
    // Declared after the texts, printer, box and record handed to it, so it is destroyed before
    // them.
    std::unique_ptr<CSelfSignedCertificateDlg> m_dlg;
};

TEST_F(SelfSignedCertDlg, OpensOnTheRecordWithTheDefaultNamesAndTheBoxUnchecked)
{
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(plat::win::windowText(m_dlg->m_hWnd), u"Self-signed Certificate");
    EXPECT_EQ(text(IDC_SSC_UPDATE), u"Update self-signed certificate");
    // One entry for each key size from 0 to 6.
    EXPECT_EQ(m_dlg->m_keySize.GetCount(), 7);
    EXPECT_EQ(m_dlg->m_keySize.GetComboSelectedText(), CString(u"RSA 2048bit - SHA-256"))
        << "an unknown key size preselects RSA 2048, not the first entry";
    // Default names: 123456 is the last three octets of the sample's MAC address, used in both
    // names, and the printer's own address comes last.
    EXPECT_EQ(text(IDC_SSC_NAME), u"RUKNA123456,TALVO123456.local,10.0.0.5");
    EXPECT_EQ(text(IDC_SSC_ORG), u"TALVO");
    // Today is 2026-12-19 and lies within the range checked below, so this date can only come from
    // the record.
    EXPECT_EQ(text(IDC_SSC_DATE), u"2026/01/01");
    EXPECT_EQ(text(IDC_SSC_VALIDITY), u"10");
    for (int id : {IDC_SSC_KEY, IDC_SSC_NAME, IDC_SSC_DATE, IDC_SSC_VALIDITY, IDC_SSC_VALIDITY_SPIN})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(IDOK));
    EXPECT_TRUE(m_box.shown.empty());
    SYSTEMTIME range[2]{};
    // The message returns a flag for each limit that is set; both flags mean that neither side of
    // the range is open.
    EXPECT_EQ(::SendMessageW(item(IDC_SSC_DATE), DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)),
              GDTR_MIN | GDTR_MAX);
    EXPECT_EQ(range[0].wYear, 2000);
    EXPECT_EQ(range[1].wYear, 2037);

    // A stored name is shown as it is, a stored key size selected.
    m_dlg->DestroyWindow();
    m_record.commonName = "printer1";
    m_record.keySize = 0;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(text(IDC_SSC_NAME), u"printer1");
    // The list shows the language file's text, which differs here from "RSA 1024bit - SHA-1", the
    // text exchanged with the printer.
    EXPECT_EQ(m_dlg->m_keySize.GetComboSelectedText(), CString(u"RSA 1024bit - SHA-1 (not recommended)"));
}

TEST_F(SelfSignedCertDlg, RenewalThroughTheControls)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(user::click(item(IDC_SSC_UPDATE)));
    ASSERT_EQ(m_box.shown.size(), 1u) << "checking the box tells what it does";
    EXPECT_EQ(m_box.shown[0].first, msgbox::kInformation2);
    EXPECT_NE(m_box.shown[0].second.find(u"new self-signed certificate"), std::u16string::npos);
    for (int id : {IDC_SSC_KEY, IDC_SSC_NAME, IDC_SSC_DATE, IDC_SSC_VALIDITY, IDC_SSC_VALIDITY_SPIN})
        EXPECT_TRUE(enabled(id)) << id;

    // Names: OK follows their validity; spaces and a fifth comma do not arrive.
    const struct {
        const char16_t* text;
        bool ok;
    } names[] = {
        /* 0 */ {u"printer1,", false},
        /* 1 */ {u"1printer", false},
        /* 2 */ {u"300.1.1.1", false},
        /* 3 */ {u"printer1,10.0.0.5", true},
    };
    // Row 0 has an empty second name, row 1 starts with a digit, and row 2 has an octet above 255
    // and cannot pass as a host name either, as it starts with a digit.
    for (std::size_t i = 0; i < std::size(names); ++i) {
        ASSERT_TRUE(user::replaceText(item(IDC_SSC_NAME), names[i].text));
        EXPECT_EQ(enabled(IDOK), names[i].ok) << "row " << i;
    }
    ASSERT_TRUE(user::replaceText(item(IDC_SSC_NAME), u""));
    user::typeText(item(IDC_SSC_NAME), u"a,b c,d,e,f,g");
    // The blank is dropped, which joins b and c; the commas after a, c, d and e are the four
    // allowed, so the one after f is dropped and g follows directly.
    EXPECT_EQ(text(IDC_SSC_NAME), u"a,bc,d,e,fg");
    // Puts a valid text back, as OK takes what the edit holds.
    ASSERT_TRUE(user::replaceText(item(IDC_SSC_NAME), u"printer1,10.0.0.5"));

    ASSERT_TRUE(user::chooseItemText(item(IDC_SSC_KEY), u"EC 256bit - SHA-256"));
    SYSTEMTIME day{};
    day.wYear = 2026, day.wMonth = 12, day.wDay = 24;
    ASSERT_TRUE(user::pickDate(item(IDC_SSC_DATE), day));
    ASSERT_TRUE(user::replaceText(item(IDC_SSC_VALIDITY), u"3"));
    m_dlg->OnOK();
    EXPECT_TRUE(m_record.renewalRequested);
    EXPECT_TRUE(m_dlg->RenewalRequested());
    EXPECT_EQ(m_record.keySize, 3);
    EXPECT_EQ(m_record.commonName, "printer1,10.0.0.5");
    // The time is midnight because only the picked day goes into the text.
    EXPECT_EQ(m_record.notBefore, "2026-12-24 00:00:00");
    EXPECT_EQ(m_record.validityPeriod, 3);
    // The organisation is not among the dialog's choices, so a renewal leaves it as it was.
    EXPECT_EQ(m_record.organization, "TALVO");
}

TEST_F(SelfSignedCertDlg, ValidityStopsAtOneAndTen)
{
    ASSERT_NO_FATAL_FAILURE(open());
    user::click(item(IDC_SSC_UPDATE));
    EXPECT_EQ(m_dlg->m_validity.GetLimitText(), 2u) << "1 to 10 limits typing to two digits";
    // The sample opens at 10, so one step up has nowhere to go.
    user::spin(item(IDC_SSC_VALIDITY_SPIN), 1);
    EXPECT_EQ(text(IDC_SSC_VALIDITY), u"10");
    // 11 has two digits and passes the typing limit; it takes the clamp to bring it back to 10.
    ASSERT_TRUE(user::replaceText(item(IDC_SSC_VALIDITY), u"11"));
    m_dlg->m_validity.ClampToRange();
    EXPECT_EQ(text(IDC_SSC_VALIDITY), u"10");
    m_dlg->m_validitySpin.SetPos32(1);
    user::spin(item(IDC_SSC_VALIDITY_SPIN), -1);
    EXPECT_EQ(text(IDC_SSC_VALIDITY), u"1");
}

TEST_F(SelfSignedCertDlg, UncheckedOkLeavesTheRecordAndACheckedBoxSaysNothingUntilUnchecked)
{
    // Set before opening, so the box starts checked and the first click turns it off.
    m_record.renewalRequested = true;
    m_record.keySize = 3;
    m_record.commonName = "printer1";
    const SelfSignedCertSettings before = m_record;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(enabled(IDC_SSC_NAME));
    user::click(item(IDC_SSC_UPDATE));   // off: no notice
    EXPECT_TRUE(m_box.shown.empty());
    EXPECT_FALSE(enabled(IDC_SSC_NAME));
    EXPECT_TRUE(enabled(IDC_SSC_ORG)) << "the organisation's edit keeps its state";
    ::SetWindowTextW(item(IDC_SSC_NAME), u"other");   // not taken while the box is off
    m_dlg->OnOK();
    EXPECT_FALSE(m_record.renewalRequested);
    SelfSignedCertSettings expected = before;
    expected.renewalRequested = false;
    // Compares the whole record, so a name taken from the edit, "other", would show up here.
    EXPECT_EQ(m_record, expected) << "nothing but the request changes";

    m_dlg->DestroyWindow();
    // The OK above cleared the request; it is set again so that the box opens checked once more.
    m_record.renewalRequested = true;
    ASSERT_NO_FATAL_FAILURE(open());
    user::click(item(IDC_SSC_UPDATE));
    user::click(item(IDC_SSC_UPDATE));   // on again: now the notice
    // The first opening added no notice, so the single one comes from the second click here.
    EXPECT_EQ(m_box.shown.size(), 1u);
}

}   // namespace
