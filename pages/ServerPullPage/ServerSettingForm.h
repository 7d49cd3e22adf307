// One server of server-fetch printing as a child form (template 103): whether the printer polls
// it, its URL and its interval in seconds. The form reads and writes its two keys of the printer's
// settings itself (an unused server is written as an empty URL and no interval) and takes part in
// its page's setting model.
#pragma once

#include "pagekit/ExEdit.h"
#include "pagekit/LangResMgr.h"
#include "pagekit/NetworkEdits.h"
#include "pagekit/QVSetting.h"
#include "pagekit/ServerAuthenticationForm.h"
#include "platform/ui/Afx.h"

#include <string>

class IDeviceInfoManager;

namespace serversetting {
constexpr UINT IDD_SERVER_SETTING = 103;
enum : int {
    IDC_FRAME = 3001,
    IDC_USED = 3002,
    IDC_URL_LABEL = 3003,
    IDC_URL = 3004,
    IDC_INTERVAL_LABEL = 3005,
    IDC_INTERVAL = 3006,
    IDC_INTERVAL_SPIN = 3007,
    IDC_INTERVAL_UNIT = 3008,
};
constexpr int kMaxUrlLength = 1024;
constexpr int kMaxInterval = 86400;
constexpr int kDefaultInterval = 5;
constexpr const char16_t* kSection = u"QVI_SPP_SERVER_SETTING";
plat::ui::DialogTemplate Template();
}   // namespace serversetting

struct ServerSetting {
    bool used = false;
    std::string url;
    int interval = serversetting::kDefaultInterval;
    bool operator==(const ServerSetting&) const = default;
};

class IServerSetting : public IQVSetting {
public:
    virtual BOOL CreateForm(CWnd* parent) = 0;
    // The number of the server, and the form's captions from the store (the check box's its STR
    // text of that number).
    virtual void SetTexts(const CLangResMgr& texts, int number) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void SetSettingSource(IDeviceInfoManager* manager) = 0;
    virtual void SetKeys(const std::string& urlKey, const std::string& intervalKey) = 0;
    // The saved copy taken from the current values.
    virtual void Commit() = 0;
    // The check box by enabled; the URL and the interval by enabled and the check box.
    virtual void Enable(bool enabled) = 0;
};

class CServerSettingForm : public CDialog, public IServerSetting {
public:
    CServerSettingForm();

    BOOL CreateForm(CWnd* parent) override;
    void SetTexts(const CLangResMgr& texts, int number) override;
    void MoveTo(int x, int y) override;
    void SetSettingSource(IDeviceInfoManager* manager) override;
    void SetKeys(const std::string& urlKey, const std::string& intervalKey) override;
    void Commit() override;
    void Enable(bool enabled) override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    // The listener (an IServerFormListener*, or 0 for none) told of the validity at every change.
    void SetParameter(INT_PTR listener) override;
    int LoadSettings() override;
    // The URL, and the interval when the server is used; the first failing write is the result.
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;
    // A used server's URL must be "http://" or "https://" and more.
    bool IsValid() override;

    virtual void OnServerCheck();
    virtual void NotifyListener();

    const ServerSetting& Current() const { return m_current; }
    int Number() const { return m_number; }

    CEditUrl m_edtUrl;
    CExEdit m_edtInterval;

private:
    ServerSetting m_current, m_saved;
    std::string m_urlKey, m_intervalKey;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    IServerFormListener* m_pListener = nullptr;
    int m_number = 0;
};
