// certdlgshots: the certificate fragment in both sizes, its detail dialog and its import dialog
// with their texts from the program's language folder, for the presentation's pictures
// (POSSUITE_SCREENSHOT_DIR).
#include "platform/ui-qt/UiQt.h"

#include "pagekit/CertDialogs.h"
#include "pagekit/CertFragment.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstdio>

namespace {

// A window holding one fragment, as a page holds it.
class FragmentHost : public CDialog {
public:
    // The slots are held by reference and handed on by pointer, so the caller's vector must
    // outlive the window. The folder is the host's own copy.
    FragmentHost(UINT fragmentId, std::vector<pagekit::CertEntry>& slots, std::u16string folder)
        : CDialog(hostTemplate(fragmentId), nullptr), m_fragment(fragmentId), m_slots(slots),
          m_folder(std::move(folder))
    {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The fragment must exist before it can be measured and moved, so this comes first.
        m_fragment.InitializeFromFolder(this, u"Client Certificate", m_folder, kEnglishLangId, &m_slots,
                                        pagekit::CertItemNamesFor("Ipsec"));
        RECT r{};
        // Only the width and height of this rectangle are used: it is in screen coordinates, while
        // MoveWindow places a child relative to its parent.
        m_fragment.GetWindowRect(&r);
        m_fragment.MoveWindow(8, 8, r.right - r.left, r.bottom - r.top, TRUE);
        m_fragment.ShowWindow(SW_SHOW);
        return TRUE;
    }

private:
    // Static because it runs while the base class is being constructed, before any member exists.
    static plat::ui::DialogTemplate hostTemplate(UINT id)
    {
        plat::ui::DialogTemplate t;
        t.caption = id == certui::IDD_FRAGMENT ? u"Certificate fragment 7000" : u"Certificate fragment 7001";
        t.cx = 392;
        t.cy = 96;
        return t;
    }
    CCASignedCertificateFragment m_fragment;
    std::vector<pagekit::CertEntry>& m_slots;
    std::u16string m_folder;
};

}   // namespace

// Exit code 2 means no display, 1 no language file and 0 success. The windows are modal and come
// one after another, so each is closed before the next opens.
int main(int argc, char** argv)
{
    plat::uiqt::Attachment screen(argc, argv);
    if (screen.mode() == plat::uiqt::Mode::Headless) {
        std::fprintf(stderr,
                     "certdlgshots: no display; set DISPLAY, or POSSUITE_SCREENSHOT_DIR for pictures\n");
        return 2;
    }
    const std::u16string folder = plat::toUtf16(plat::joinPath(plat::programFolder(), "LANG"));
    std::vector<pagekit::CertEntry> slots(3);
    const int states[3] = {2, 1, 0};
    // Status 2 is a used certificate, 1 an unused one and 0 none, so the three slots show each
    // case once. Setting both fields alike makes the slots look unchanged since they were read.
    for (int i = 0; i < 3; ++i)
        slots[std::size_t(i)].status.status = slots[std::size_t(i)].status.statusAsRead = states[i];
    slots[0].status.subject = "CN=printer.test,O=Suite";
    slots[0].status.issuer = "CN=Suite Test CA";
    slots[0].status.notBefore = "2026-01-01 00:00:00";
    slots[0].status.notAfter = "2027-01-01 00:00:00";
    // Both sizes show the same slots, so the two pictures can be compared directly.
    for (UINT id : {certui::IDD_FRAGMENT, certui::IDD_FRAGMENT_SMALL}) {
        FragmentHost host(id, slots, folder);
        host.DoModal();
    }
    CLangResMgr texts;
    if (texts.Open(folder, kEnglishLangId, kEnglishLangId) < 0) {
        std::fprintf(stderr, "certdlgshots: no language file in the program's LANG folder\n");
        return 1;
    }
    texts.LoadSection(certui::kFragmentSection);
    CertInfoTexts info;
    info.title = u"Certificate";
    info.group = u"Certificate : Used";
    const char16_t* labels[4] = {u"Subject", u"Issuer", u"Valid from", u"Valid to"};
    // The label ids follow one another from kDetailLabelText. A text missing in the language file
    // falls back to the English word at the same index.
    for (int i = 0; i < 4; ++i) {
        std::u16string t;
        info.labels[i] =
            LookupLangText(texts.m_mapStr, certui::kDetailLabelText + i, &t) == 0 ? t : labels[i];
    }
    info.values[0] = slots[0].status.subject;
    info.values[1] = slots[0].status.issuer;
    info.values[2] = slots[0].status.notBefore;
    info.values[3] = slots[0].status.notAfter;
    CCertInfoDlg(info, nullptr).DoModal();
    // Takes the language texts opened above, so it has to come after the section is loaded.
    CImportCASignedCertDlg(slots, u"Client Certificate", folder, kEnglishLangId, texts, nullptr).DoModal();
    std::printf("certdlgshots: %d pictures\n", plat::uiqt::screenshotsSaved());
    return 0;
}
