// selfsignedshots: the self-signed certificate dialog with its texts from the program's language
// folder, once as the printer starts (box unchecked, the default common names) and once asking for
// a renewal, for the presentation's pictures (POSSUITE_SCREENSHOT_DIR).
#include "platform/ui-qt/UiQt.h"

#include "pages/TlsPage/SelfSignedCertDlg.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace {

class FixedSettings : public IDeviceJsonParser {
public:
    int Reserved1() override { return 0; }
    int Reserved2() override { return 0; }
    int Reserved3() override { return 0; }
    int ReadKey(const char* key, DWORD n, char* buffer, DWORD size, DWORD* needed) override
    {
        auto it = m_values.find(std::string(key, n));
        if (it == m_values.end()) return -5003;
        *needed = DWORD(it->second.size() + 1);
        if (!buffer || size < *needed) return -5001;
        std::memcpy(buffer, it->second.c_str(), *needed);
        return 1;
    }
    int Reserved5() override { return 0; }
    int Reserved6() override { return 0; }
    int WriteKey(const char*, DWORD, const char*, DWORD) override { return -5000; }
    int AddKey(const char*, DWORD, const char*, DWORD) override { return -5000; }

private:
    std::map<std::string, std::string> m_values = {{"Setting/EthSts/MACAddress", "00:26:AB:12:34:56"},
                                                   {"Setting/TcpIpCfg/IpV4/Ip", "10.0.0.5"}};
};

}   // namespace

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
    FixedSettings settings;
    tlspage::SelfSignedCertSettings record;
    record.organization = "TALVO";
    record.notBefore = "2026-01-01 00:00:00";
    record.notBeforeRange = "2000-01-01 00:00:00,2037-12-31 23:59:59";
    record.validityPeriod = 10;
    record.commonNameMaxLength = 255;
    CSelfSignedCertificateDlg(record, texts, &settings, nullptr, nullptr).DoModal();
    record.renewalRequested = true;
    record.keySize = 3;
    record.commonName = "printer1,10.0.0.5";
    record.validityPeriod = 3;
    CSelfSignedCertificateDlg(record, texts, &settings, nullptr, nullptr).DoModal();
    std::printf("selfsignedshots: %d pictures\n", plat::uiqt::screenshotsSaved());
    return 0;
}
