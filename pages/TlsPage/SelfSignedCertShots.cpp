// selfsignedshots: the self-signed certificate dialog with its texts from the program's language
// folder, once as the printer starts (box unchecked, the default common names) and once asking for
// a renewal, for the presentation's pictures (POSSUITE_SCREENSHOT_DIR).
#include "platform/ui-qt/UiQt.h"

#include "pages/TlsPage/SelfSignedCertDlg.h"
#include "pages/TlsPage/tests/SelfSignedCertSample.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstdio>

int main(int argc, char** argv)
{
    plat::uiqt::Attachment screen(argc, argv);
    if (screen.mode() == plat::uiqt::Mode::Headless) {
        std::fprintf(stderr,
                     "selfsignedshots: no display; set DISPLAY, or POSSUITE_SCREENSHOT_DIR for pictures\n");
        return 2;
    }
    CLangResMgr texts;
    if (texts.Open(plat::toUtf16(plat::joinPath(plat::programFolder(), "LANG")), kEnglishLangId,
                   kEnglishLangId) < 0) {
        std::fprintf(stderr, "selfsignedshots: no language file in the program's LANG folder\n");
        return 1;
    }
    texts.LoadSection(u"QVN_SSL12");
    pvtest::MapParser settings;
    tlstest::fillSamplePrinter(settings);
    tlspage::SelfSignedCertSettings record = tlstest::sampleRecord();
    CSelfSignedCertificateDlg(record, texts, &settings, nullptr, nullptr).DoModal();
    record.renewalRequested = true;
    record.keySize = 3;
    record.commonName = "printer1,10.0.0.5";
    record.validityPeriod = 3;
    CSelfSignedCertificateDlg(record, texts, &settings, nullptr, nullptr).DoModal();
    std::printf("selfsignedshots: %d pictures\n", plat::uiqt::screenshotsSaved());
    return 0;
}
