// The timeout page: the printer's connection timeouts in seconds for LPR, RAW on port 9100 and,
// on models with "Support/FW12", RAW on the custom port 19100. A timeout of 0 is off; each
// protocol has a check box and a number edit with an up-down control. A timeout the printer did
// not report stays unknown: its box is clear, its edit empty, and it is left out of every request
// until the user sets it.
#pragma once

#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include "pagekit/ExEdit.h"

#include <array>

namespace timeoutpage {
constexpr UINT IDD_TIMEOUT = 101;
enum : int {
    IDC_LPR = 2001,
    IDC_LPR_LABEL = 2002,
    IDC_LPR_EDIT = 2003,
    IDC_LPR_SPIN = 2004,
    IDC_LPR_UNIT = 2005,
    IDC_RAW = 2006,
    IDC_RAW_LABEL = 2007,
    IDC_RAW_EDIT = 2008,
    IDC_RAW_SPIN = 2009,
    IDC_RAW_UNIT = 2010,
    IDC_CUSTOM = 2011,
    IDC_CUSTOM_LABEL = 2012,
    IDC_CUSTOM_EDIT = 2013,
    IDC_CUSTOM_SPIN = 2014,
    IDC_CUSTOM_UNIT = 2015,
    IDC_CUSTOM_FRAME = 2016,
};
inline constexpr char kLprKey[] = "Setting/LprCfg/Timeout";
inline constexpr char kPort9100Key[] = "Setting/Port9100Cfg/Timeout";
inline constexpr char kCustomRawKey[] = "Setting/CustomRawPortCfg/Timeout";
inline constexpr char kDefaultRange[] = "0,3600,1";
plat::ui::DialogTemplate Template();
}   // namespace timeoutpage

// Seconds; 0 off; -1 not known.
struct TimeoutSettings {
    int lpr = -1;
    int port9100 = -1;
    int customRaw = -1;
};

class CTimeoutView : public netpages::CNetworkPageView {
public:
    // The protocols in the order of the record.
    enum Protocol : int { Lpr = 0, Port9100 = 1, CustomRaw = 2 };

    CTimeoutView();

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;

    virtual int CheckPageData();
    virtual void OnClickLpr();
    virtual void OnClickPort9100();
    virtual void OnClickCustomRaw();

    bool HasCustomPort() const { return m_bCustomPort; }
    const TimeoutSettings& Current() const { return m_current; }
    const TimeoutSettings& Saved() const { return m_saved; }
    CExEdit m_edits[3];

private:
    struct Row {
        int box, label, edit, spin, unit;
        const char* key;
    };
    static const Row kRows[3];
    int& ValueOf(TimeoutSettings& s, int protocol) const;
    void ApplyRow(int protocol);
    void ShowRow(int protocol);
    void CollectRow(int protocol);

    TimeoutSettings m_current, m_saved;
    bool m_bCustomPort = false;
    bool m_bReady = false;
    bool m_bShowing = false;
    std::array<bool, 3> m_touched{};
};

class CTimeoutViewCtrl : public netpages::COneViewPageCtrl<CTimeoutView> {
public:
    CTimeoutViewCtrl() : COneViewPageCtrl(pagekit::laterPage("TimeoutPage")) {}
};
