// The IPv4 address page's view: how the printer takes its address (automatically or fixed), the
// fallback to a private address (APIPA), whether it prints its address, and the fixed address,
// subnet mask and default gateway. It reads and writes the printer's "Setting/TcpIpCfg/IpV4/"
// keys through the host's device-information manager; the host's batch save sends them. Over a
// network port the page asks before it stores a change (the printer's address, and so the
// connection, may change) and tells the host so; a printer not reached again after a write
// closes the utility.
#pragma once

#include "pages/IpAddressPage/IpAddressControls.h"

#include "pagekit/QVNetworkAuthFormView.h"

#include <string>

// The page's record: 1, 0 or -1 (not read, or a text outside the key's words).
struct IpV4Settings {
    int acquiring = -1;                   // 1 "Auto", 0 "Manual"
    int apipa = -1;                       // 1 "Enable", 0 "Disable"
    int print = -1;                       // 1, 0; -1: the printer has no such setting
    std::string address, mask, gateway;   // UTF-8, as the printer writes them
};

namespace ipaddrpage {
inline constexpr char kKeyPrefix[] = "Setting/TcpIpCfg/IpV4/";
inline constexpr char kAcquiringKey[] = "Setting/TcpIpCfg/IpV4/Acquiring_Select";
constexpr int kConfirmFirstText = 100;   // "QV_COMMON_STRING" messages, up to the first gap
constexpr int kUnreachableFirstText = 110;
constexpr int kModelNameChars = 260;
}   // namespace ipaddrpage

class CIPAddress12View : public CQVNetworkAuthFormView {
public:
    CIPAddress12View();
    ~CIPAddress12View() override = default;

    void OnInitialUpdate() override;
    // CQVJSONFormView
    void OnActivatePage() override;
    void MarkHostModified() override;
    int ReportWriteError(int result) override;
    // IQVSetting
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CheckAccess() override;
    int CommitSettings() override;
    int IsModified() override;
    bool IsValid() override;
    // IBackup
    int BackupSettings(INT_PTR ignored) override;

    // The host's question whether the page is offered for this printer: 1 or -8000.
    int CheckPage();
    // With "Automatic" chosen the two check boxes are in use, otherwise the address fields.
    void ApplyEnableRule();

    const IpV4Settings& Current() const { return m_current; }
    const IpV4Settings& Baseline() const { return m_baseline; }

private:
    bool IsNetworkPort() const;
    int RunMode() const;

    IpV4Settings m_current, m_baseline;
    CExIPCtrlOwnIp m_address;
    CExIPCtrlOwnSm m_mask;
    CExIPCtrlOwnGw m_gateway;
    bool m_bPageReady = false;
};
