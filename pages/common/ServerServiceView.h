// The pages of the printer's server services (server-fetch printing, status notification): one
// switch for the service, whether URLs are encoded, the printer's name towards the servers,
// whether the servers ask for authentication and, in the embedded server-authentication form, the
// sealed ID and password. Each page adds its own servers (their URLs and intervals) through the
// hooks. Switches load as on exactly for "ON"; with the service off only its switch is written
// and nothing else counts as a change.
#pragma once

#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include "pagekit/ExComboBox.h"
#include "pagekit/ServerAuthenticationForm.h"

#include <span>
#include <string>

namespace serverservice {

constexpr int kNameLength = 30;

// What differs between the pages of the skeleton: the row of LaterPages.h, the key group, the
// ids of the shared controls, the authentication form's point (pixels) and size, and the
// controls enabled with the switch.
struct ServerServiceRow {
    std::string_view library;
    const char* group;
    int switchId;
    int urlEncodeId;
    int nameId;
    int useAuthenticationId;
    int formX, formY;
    serverauth::Layout formLayout;
    std::span<const int> followSwitch;
};

// 1 for exactly "ON", else 0.
int SwitchValue(const std::string& text);

}   // namespace serverservice

struct ServerServiceSettings {
    int on = 0;
    int urlEncode = 1;
    std::string name;
    int useAuthentication = 0;
    bool operator==(const ServerServiceSettings&) const = default;
};

namespace netpages {

class CServerServiceView : public CNetworkPageView {
public:
    CServerServiceView(const plat::ui::DialogTemplate& dialog, const serverservice::ServerServiceRow& row);

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;
    bool IsValid() override;

    // 1 when the service's switch can be read from the printer's data, else -8000.
    virtual int CheckPageData();
    // The page's controls enabled as its switch is set.
    virtual void EnableControls();

    const ServerServiceSettings& Current() const { return m_current; }
    const serverservice::ServerServiceRow& Row() const { return m_row; }

    CServerAuthenticationForm m_form;
    CEditSAId m_edtName;
    CExComboBox m_cmbUrlEncode, m_cmbUseAuthentication;

protected:
    std::string Key(const char* name) const;
    // A text written under a key of the request being built (kind 1) or of the data held (0).
    int Write(int kind, const std::string& key, const std::string& text);

    // The page's own part: controls made once, values read, written before the form (the first
    // result other than 1 ends the build) and after the name, shown, collected, committed, saved
    // at every showing, compared, checked and enabled.
    virtual void InitOwnControls() {}
    virtual void LoadOwn() {}
    virtual int BuildBeforeForm(int) { return 1; }
    virtual int BuildAfterName(int) { return 1; }
    virtual void ShowOwn() {}
    virtual void CollectOwn() {}
    virtual void CommitOwn() {}
    virtual void MarkOwnSaved() {}
    virtual bool OwnModified() { return false; }
    virtual bool OwnValid() { return true; }
    virtual void EnableOwn(bool) {}

private:
    const serverservice::ServerServiceRow& m_row;
    ServerServiceSettings m_current, m_saved;
    bool m_bReady = false;
};

}   // namespace netpages
