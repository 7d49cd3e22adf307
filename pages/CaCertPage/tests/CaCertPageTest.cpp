// The CA certificate page against a host double: its rows from the printer's list, the details of
// a clicked row (every row, the eleventh of sixteen too), Import taking certificates only, Delete,
// and the host's function codes.
#include "pages/CaCertPage/Certificate12View.h"

#include "pages/common/testing/PageHost.h"
#include "platform/crypto/tests/TestCertFiles.h"

using namespace cacertpage;

namespace {

namespace user = plat::ui::user;

std::map<std::string, std::string> printer(int slots)
{
    std::map<std::string, std::string> keys = {
        {"Setting/CertSts/ServerCertIndex_IntSpec", "1," + std::to_string(slots)},
        {"Setting/NwDevInfo/PasswordAuth", "Disable"},
    };
    for (int n = 1; n <= slots; ++n) {
        const std::string p = "Setting/CertSts/ServerCert_" + std::to_string(n) + "/";
        keys[p + "Status"] = n % 4 == 3 ? "Used" : "No Certificate";
        keys[p + "Subject"] = "CN=CA " + std::to_string(n);
        keys[p + "Issuer"] = "CN=Root";
        keys[p + "NotBefore"] = "2026-01-01 00:00:00";
        keys[p + "NotAfter"] = "2036-01-01 00:00:00";
    }
    return keys;
}

class CaCertPage : public pagehost::PageTest<CCertificate12ViewCtrl, CCertificate12View> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        held() = printer(5);
    }
    std::u16string cell(int row, int column) { return m_view->m_rows.GetItemText(row, column).str(); }
};

TEST_F(CaCertPage, RowsAndDetailsOfEveryRow)
{
    held() = printer(16);
    start();
    ASSERT_EQ(m_view->m_rows.GetItemCount(), 16);
    EXPECT_EQ(cell(0, 0), u"CA Certificate 1");
    EXPECT_EQ(cell(0, 1), u"No Certificate");
    EXPECT_EQ(cell(0, 2), u"");
    EXPECT_EQ(cell(2, 1), u"Used");
    EXPECT_EQ(cell(2, 2), u"Used") << "a registered slot shows its state again";
    EXPECT_EQ(cell(15, 0), u"CA Certificate 16");
    EXPECT_FALSE(enabled(IDC_IMPORT));
    EXPECT_FALSE(enabled(IDC_DELETE));
    EXPECT_FALSE(visible(IDC_DETAILS));

    // Row 11 (slot 11, used): details shown like every other row's.
    user::clickListItem(item(IDC_LIST), 10);
    EXPECT_EQ(m_view->SelectedRow(), 10);
    EXPECT_TRUE(enabled(IDC_IMPORT));
    EXPECT_TRUE(enabled(IDC_DELETE));
    EXPECT_TRUE(visible(IDC_DETAILS));
    EXPECT_EQ(text(IDC_DETAILS), u"CA Certificate 11");
    EXPECT_EQ(text(IDC_SUBJECT), u"CN=CA 11");
    EXPECT_EQ(text(IDC_ISSUER), u"CN=Root");
    EXPECT_EQ(text(IDC_FROM), u"2026-01-01 00:00:00");
    EXPECT_EQ(text(IDC_TO), u"2036-01-01 00:00:00");
    EXPECT_EQ(text(IDC_SUBJECT_LABEL), u"Subject");
    // An empty slot: Import only, no details.
    user::clickListItem(item(IDC_LIST), 0);
    EXPECT_TRUE(enabled(IDC_IMPORT));
    EXPECT_FALSE(enabled(IDC_DELETE));
    EXPECT_FALSE(visible(IDC_SUBJECT));
    EXPECT_EQ(text(IDC_SUBJECT), u"");
}

TEST_F(CaCertPage, ImportTakesCertificatesOnlyAndDeleteMarks)
{
    certtest::TestCertFiles files;
    start();
    std::string chosen = files.path("ca.key");
    m_view->chooseFile = [&]() -> std::optional<std::u16string> { return plat::toUtf16(chosen); };
    user::clickListItem(item(IDC_LIST), 0);
    user::click(item(IDC_IMPORT));
    ASSERT_EQ(m_host.box.calls.size(), 1u) << "a key is refused with a warning";
    EXPECT_EQ(m_host.box.calls[0].kind, msgbox::kWarning);
    EXPECT_NE(m_host.box.calls[0].text.find(u"The file was not taken"), std::u16string::npos);
    EXPECT_EQ(cell(0, 1), u"No Certificate");
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::SaveIfChanged, 0), 1);
    EXPECT_TRUE(m_host.modified.empty()) << "nothing changed";

    chosen = files.path("ca.pem");
    user::click(item(IDC_IMPORT));
    EXPECT_EQ(cell(0, 1), u"Import pending");
    EXPECT_EQ(cell(0, 2), plat::toUtf16(chosen));
    EXPECT_TRUE(enabled(IDC_DELETE));
    user::clickListItem(item(IDC_LIST), 2);
    user::click(item(IDC_DELETE));
    EXPECT_EQ(cell(2, 1), u"Delete pending");
    EXPECT_EQ(cell(2, 2), u"");
    EXPECT_EQ(m_view->IsModified(), 1);
    EXPECT_EQ(store(), 1);
    EXPECT_FALSE(m_host.modified.empty()) << "the batch-save band is marked";

    // Shown again: the marks survive the re-read; the end of the save makes them the printer's.
    m_ctrl->CallFunction(pagefn::Activate, 0);
    EXPECT_EQ(cell(0, 1), u"Import pending");
    EXPECT_EQ(cell(2, 1), u"Delete pending");
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchRefresh, 1), 1);
    EXPECT_EQ(cell(0, 1), u"Used");
    EXPECT_EQ(cell(2, 1), u"No Certificate");
    EXPECT_EQ(m_view->IsModified(), 0);
}

TEST_F(CaCertPage, FunctionCodes)
{
    struct Row {
        int mode;
        int slots;   // 0: no list in the printer's data
        int code;
        bool withBuffer;
        int expected;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {runmode::Normal, 0, pagefn::ListCheck, false, pageresult::NotListed, "no list, run mode 0"},
        /* 1 */ {runmode::Reserved4, 0, pagefn::ListCheck, false, 1, "run mode 4 needs no list"},
        /* 2 */ {runmode::FileCert, 0, pagefn::ListCheck, false, 1, "run mode 7 needs no list"},
        /* 3 */ {runmode::Normal, 5, pagefn::ListCheck, false, 1, "the list is there"},
        /* 4 */
        {runmode::Normal, 5, pagefn::TakeCertCommands, false, pageresult::InvalidInput, "18 without data"},
        /* 5 */
        {runmode::Normal, 5, pagefn::TakeCertCommands, true, pagekit::certslot::NothingLeft,
         "18 with nothing built: -6000, as the certificate component"},
        /* 6 */ {runmode::Normal, 5, pagefn::ResetCertSteps, false, 1, "19"},
        /* 7 */ {runmode::Normal, 5, pagefn::CertNoOp, false, 1, "27"},
        /* 8 */ {runmode::Normal, 5, pagefn::TakesPartInBatch, false, 1, "35"},
        /* 9 */ {runmode::Normal, 5, pagefn::BatchStep36, false, 1, "36 with nothing pending"},
        /* 10 */ {runmode::Normal, 5, pagefn::BatchStep37, false, 1, "37 with nothing marked"},
        /* 11 */
        {runmode::Normal, 5, pagefn::NextCertImportCommand, false, pagekit::certslot::NothingLeft,
         "25 with nothing pending"},
        /* 12 */
        {runmode::Normal, 5, pagefn::BatchStep33, false, pageresult::NoFunction, "codes the page lacks"},
        /* 13 */
        {runmode::Normal, 5, pagefn::CertRenew, false, pageresult::NoFunction, "38 is the renewal page's"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        held() = r.slots ? printer(r.slots) : std::map<std::string, std::string>{};
        m_host.commandLine.mode = r.mode;
        start();
        char bytes[8];
        CertCommandBuffer buffer{bytes, sizeof bytes};
        EXPECT_EQ(m_ctrl->CallFunction(r.code, r.withBuffer ? reinterpret_cast<INT_PTR>(&buffer) : 0),
                  r.expected)
            << "row " << n << ": " << r.source;
        m_ctrl.reset();
    }
    held() = printer(5);
    start();
    EXPECT_EQ(m_view->m_rows.GetItemCount(), 5) << "\"1,5\": five slots";
    request().clear();
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), 1);
    EXPECT_TRUE(built().empty()) << "the page writes no settings keys";
}

}   // namespace
