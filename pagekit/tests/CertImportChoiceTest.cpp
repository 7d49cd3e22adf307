// The import dialog's rules without its window: enabled controls, files taken or refused at
// Browse, and what OK marks in the slots.
#include "pagekit/CertImportChoice.h"
#include "platform/crypto/tests/TestCertFiles.h"

#include <gtest/gtest.h>


namespace {

using namespace pagekit;
using plat::crypto::CertError;

// Each test starts with three empty slots and works on CCertImportChoice directly, with no window.
// The choice reads the slots when it is constructed and writes them in Commit, so a test has to
// prepare the slots before it creates the choice.
class ImportChoice : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_files = new certtest::TestCertFiles;
        // The refusal table needs broken and oversized files beside the good ones. No test here
        // writes them itself, so they are made once for the suite.
        s_files->addUnfitFiles("client.pem");
    }
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }
    static std::string path(const std::string& name) { return s_files->path(name); }
    // Gives current state and state as read the same value, as if the slots had just been read and
    // nothing were pending.
    void registered(int a, int b, int c)
    {
        const int v[3] = {a, b, c};
        for (int i = 0; i < 3; ++i)
            slots[std::size_t(i)].status.status = slots[std::size_t(i)].status.statusAsRead = v[i];
    }
    std::vector<int> states() const
    {
        return {slots[0].status.status, slots[1].status.status, slots[2].status.status};
    }

    static certtest::TestCertFiles* s_files;
    std::vector<CertEntry> slots = std::vector<CertEntry>(3);
};
certtest::TestCertFiles* ImportChoice::s_files = nullptr;

TEST_F(ImportChoice, BadFilesAreRefusedAtBrowseOrOk)
{
    // `browse` is what Choose returns and `ok` what Commit returns. Where Browse already refuses
    // the file, Commit isn't called and `ok` is left at its default.
    struct Row {
        int kind;
        CertField field;   // the file of the row goes here; the others are good
        const char* file;
        const char* password;
        CertError browse;   // None: taken, then refused at OK with `ok`
        CertError ok;
        const char* why;
    };
    // Browse checks a file by itself, while checks that need a second input wait for OK. In row 6
    // foreign.key is a readable key, so Choose takes it although client.pem is already chosen, and
    // Commit finds the mismatch. Row 7 works the same way with the password. Row 9 shows that a
    // missing file is reported like an empty one.
    const Row rows[] = {
        /* 0 */ {
            certslot::KindPem, CertField::Certificate, "text.pem", "", CertError::NotCertificate, {}, "text"},
        /* 1 */
        {certslot::KindPem,
         CertField::Certificate,
         "truncated.der",
         "",
         CertError::NotCertificate,
         {},
         "truncated DER"},
        /* 2 */
        {certslot::KindPem,
         CertField::Ca1,
         "trailing.pem",
         "",
         CertError::TrailingBytes,
         {},
         "PEM with trailing garbage"},
        /* 3 */ {certslot::KindPem, CertField::Certificate, "empty.pem", "", CertError::Empty, {}, "empty"},
        /* 4 */
        {certslot::KindPem, CertField::Certificate, "huge.pem", "", CertError::TooLarge, {}, "over 1 MiB"},
        /* 5 */
        {certslot::KindPem, CertField::Key, "enc.key", "", CertError::EncryptedKey, {}, "encrypted key"},
        /* 6 */
        {certslot::KindPem, CertField::Key, "foreign.key", "", CertError::None, CertError::KeyMismatch,
         "foreign key"},
        /* 7 */
        {certslot::KindPkcs12, CertField::Certificate, "plain.p12", "wrong", CertError::None,
         CertError::WrongPassword, "wrong PKCS#12 password"},
        /* 8 */
        {certslot::KindPkcs12,
         CertField::Certificate,
         "client.pem",
         "hello",
         CertError::NotPkcs12,
         {},
         "PEM as PKCS#12"},
        /* 9 */
        {certslot::KindPem, CertField::Certificate, "missing.pem", "", CertError::Empty, {}, "no such file"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Has to come before the choice is constructed, because the choice starts from what the
        // slots hold.
        slots.assign(3, CertEntry{});
        CCertImportChoice choice(slots);
        choice.SetKind(rows[i].kind);
        // A row for a key or CA file first gets a good own certificate, so that the refusal can
        // only come from the row's file.
        if (rows[i].field != CertField::Certificate) {
            ASSERT_EQ(choice.Choose(CertField::Certificate, path("client.pem")), CertError::None);
        }
        EXPECT_EQ(choice.Choose(rows[i].field, path(rows[i].file)), rows[i].browse)
            << "row " << i << " " << rows[i].why;
        choice.SetPassword(rows[i].password);
        if (rows[i].browse != CertError::None) {
            // A refused file leaves no path behind, so a later OK can't pick it up.
            EXPECT_EQ(choice.Path(rows[i].field), "") << "row " << i;
        } else {
            EXPECT_EQ(choice.Commit(slots), rows[i].ok) << "row " << i << " " << rows[i].why;
        }
        // Checked in both cases: Commit has to find the error before it marks even one slot.
        EXPECT_EQ(states(), (std::vector<int>{0, 0, 0})) << "row " << i << ": nothing pending";
    }
}

TEST_F(ImportChoice, PemWithKeyAndCaCertificates)
{
    CCertImportChoice choice(slots);
    EXPECT_FALSE(choice.Controls().ok) << "nothing chosen, nothing registered";
    EXPECT_FALSE(choice.Controls().ca2) << "CA 2 waits for CA 1";
    ASSERT_EQ(choice.Choose(CertField::Certificate, path("client.pem")), CertError::None);
    ASSERT_EQ(choice.Choose(CertField::Key, path("client.key")), CertError::None);
    ASSERT_EQ(choice.Choose(CertField::Ca1, path("ca.pem")), CertError::None);
    EXPECT_TRUE(choice.Controls().ca2);
    // The same file may serve as CA 1 and CA 2; Choose doesn't object to the duplicate.
    ASSERT_EQ(choice.Choose(CertField::Ca2, path("ca.pem")), CertError::None);
    const CertImportControls c = choice.Controls();
    EXPECT_TRUE(c.ok && c.keyClear && c.ca1Clear && c.ca2Clear && !c.password);
    choice.Clear(CertField::Ca1);
    EXPECT_EQ(choice.Path(CertField::Ca2), "") << "clearing CA 1 clears CA 2";
    // Only CA 1 is chosen again. CA 2 was cleared along with it, which is why the third state
    // below stays 0.
    ASSERT_EQ(choice.Choose(CertField::Ca1, path("ca.pem")), CertError::None);
    ASSERT_EQ(choice.Commit(slots), CertError::None);
    EXPECT_EQ(states(), (std::vector<int>{3, 3, 0}));
    EXPECT_EQ(WideToUtf8(slots[0].pageText2), path("client.key"));

    // Opening again shows the choice.
    CCertImportChoice again(slots);
    // A second choice finds the pending files in the slots alone; the first object passes nothing
    // to it.
    EXPECT_EQ(again.Path(CertField::Certificate), path("client.pem"));
    EXPECT_EQ(again.Path(CertField::Key), path("client.key"));
    EXPECT_EQ(again.Path(CertField::Ca1), path("ca.pem"));
}

TEST_F(ImportChoice, Pkcs12NeedsItsPassword)
{
    CCertImportChoice choice(slots);
    choice.SetKind(certslot::KindPkcs12);
    ASSERT_EQ(choice.Choose(CertField::Certificate, path("legacy.p12")), CertError::None);
    const CertImportControls c = choice.Controls();
    EXPECT_TRUE(c.password && !c.key && !c.ca1 && !c.ca2);
    EXPECT_FALSE(c.ok) << "empty password";
    // 33 bytes are one over the limit. The limit matches the 32-byte password field that the
    // upload puts in front of a PKCS#12 file.
    EXPECT_FALSE(choice.SetPassword(std::string(33, 'p'))) << "more than 32 bytes";
    EXPECT_TRUE(choice.SetPassword("h"));
    EXPECT_TRUE(choice.Controls().ok) << "one character enables OK";
    // Controls() only asks for a password that isn't empty; whether it opens the file is decided
    // here. The refusal keeps the chosen file, so the retry below changes nothing but the
    // password.
    EXPECT_EQ(choice.Commit(slots), CertError::WrongPassword);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0}));
    ASSERT_TRUE(choice.SetPassword("hello"));
    ASSERT_EQ(choice.Commit(slots), CertError::None);
    EXPECT_EQ(states(), (std::vector<int>{3, 0, 0}));
    EXPECT_EQ(slots[0].pageValue, certslot::KindPkcs12);
    EXPECT_EQ(slots[0].pkcs12Password, "hello");
}

TEST_F(ImportChoice, CaCertificatesAloneWithARegisteredOwnCertificate)
{
    registered(2, 0, 0);
    {
        CCertImportChoice choice(slots);
        EXPECT_TRUE(choice.Controls().ok) << "a registered own certificate needs no new file";
        EXPECT_FALSE(choice.Controls().ca2);
        ASSERT_EQ(choice.Choose(CertField::Ca1, path("ca.pem")), CertError::None);
        ASSERT_EQ(choice.Commit(slots), CertError::None);
        // Slot 0 keeps its 2. Marking it as pending would announce an upload of an own certificate
        // for which there is no file.
        EXPECT_EQ(states(), (std::vector<int>{2, 3, 0})) << "only CA 1 pending";
    }
    slots.assign(3, CertEntry{});
    registered(1, 2, 0);
    CCertImportChoice choice(slots);
    // A CA 1 that is registered, here in use, counts as much as one chosen in the dialog. Above,
    // with slots {2, 0, 0}, CA 2 was still closed.
    EXPECT_TRUE(choice.Controls().ca2) << "CA 1 registered: CA 2 alone";
    ASSERT_EQ(choice.Choose(CertField::Ca2, path("ca.pem")), CertError::None);
    ASSERT_EQ(choice.Commit(slots), CertError::None);
    EXPECT_EQ(states(), (std::vector<int>{1, 2, 3}));
}

}   // namespace
