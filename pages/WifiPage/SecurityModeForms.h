// The security-mode forms of the Wi-Fi page: small child dialogs inside the page's group box, one
// per offered security type. The key forms carry the pre-shared key (sealed with the built-in pass
// phrase in the printer's data); the enterprise form only explains that its credentials are not
// set here. The page drives each form as part of its own setting model (ISecurityMode).
#pragma once

#include "pagekit/ExEdit.h"
#include "pagekit/LangResMgr.h"
#include "pagekit/QVSetting.h"

#include "platform/ui/Dialog.h"

#include <string>

class IDeviceInfoManager;

namespace wifiform {
constexpr UINT IDD_WPA = 2000;
constexpr UINT IDD_ENTERPRISE = 2100;
constexpr UINT IDD_AUTO = 2200;
constexpr int IDC_WPA_LABEL = 2001;
constexpr int IDC_WPA_KEY = 2002;
constexpr int IDC_ENTERPRISE_TEXT = 2101;
constexpr int IDC_AUTO_LABEL = 2201;
constexpr int IDC_AUTO_KEY = 2202;

constexpr int EmptyKey = -9999;   // a WPA form asked to write no key
inline constexpr char kKeyPath[] = "Setting/WifiCfg/WpaPsk/Key";
inline constexpr char kKeyLenSpecPath[] = "Setting/WifiCfg/WpaPsk/AsciiKey_LenSpec";
inline constexpr char kDefaultKeyLenSpec[] = "8,63";

// The encryption types of the page's security combo box (item data).
namespace enc {
constexpr int None = 0;
constexpr int Wep64 = 1;
constexpr int Wep128 = 2;
constexpr int WpaPskAes = 3;
constexpr int Wpa2Psk = 4;
constexpr int Wpa2Enterprise = 5;
constexpr int Wpa3Sae = 6;
constexpr int WpaWpa2Psk = 7;
constexpr int Wpa2Wpa3Enterprise = 8;
constexpr int Auto = 9;
}   // namespace enc

plat::ui::DialogTemplate WpaTemplate();
plat::ui::DialogTemplate EnterpriseTemplate();
plat::ui::DialogTemplate AutoTemplate();
}   // namespace wifiform

class ISecurityMode : public IQVSetting {
public:
    virtual void Initialize(const CLangResMgr* texts, IDeviceInfoManager* info) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void ResetBaseline() = 0;
    virtual void SetVariant(int variant) = 0;
    virtual void Show(int command) = 0;
    virtual int GetEncType() = 0;
};

// The pre-shared-key form shared by the "Auto" form and the WPA forms.
class CSecurityModeKeyForm : public CDialog, public ISecurityMode {
public:
    CSecurityModeKeyForm(const plat::ui::DialogTemplate& dialog, CWnd* parent, int keyId);
    ~CSecurityModeKeyForm() override;

    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override { return m_key != m_baseline; }

    void Initialize(const CLangResMgr* texts, IDeviceInfoManager* info) override;
    void MoveTo(int x, int y) override;
    void ResetBaseline() override { m_baseline = m_key; }
    void SetVariant(int) override {}
    void Show(int command) override;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    CExEdit& KeyEdit() { return m_edtKey; }
    const std::string& Key() const { return m_key; }
    int MinLength() const { return m_nMinLength; }
    int MaxLength() const { return m_nMaxLength; }

protected:
    int WriteKey(int kind);

    CExEdit m_edtKey;
    int m_keyId;
    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    const CLangResMgr* m_pTexts = nullptr;
    std::string m_key;
    std::string m_baseline;
    int m_nMinLength = 0;
    int m_nMaxLength = 0;
};

// Type 9 ("Auto"): an empty key is allowed and writes nothing.
class CSecurityModeAutoForm final : public CSecurityModeKeyForm {
public:
    explicit CSecurityModeAutoForm(CWnd* parent);
    int BuildRequest(int kind) override;
    bool IsValid() override;
    int GetEncType() override { return wifiform::enc::Auto; }
};

// The WPA personal types: variant 0 to 3 give types 3, 4, 6, 7. A key is required.
class CSecurityModeWPAForm final : public CSecurityModeKeyForm {
public:
    explicit CSecurityModeWPAForm(CWnd* parent);
    int BuildRequest(int kind) override;
    bool IsValid() override;
    void SetVariant(int variant) override { m_nVariant = variant; }
    int GetEncType() override;

private:
    int m_nVariant = 0;
};

// The enterprise types (variant 0 type 5, variant 1 type 8): a text, nothing read or written.
class CSecurityModeWPAEneterprise12Form final : public CDialog, public ISecurityMode {
public:
    explicit CSecurityModeWPAEneterprise12Form(CWnd* parent);

    void Initialize(const CLangResMgr* texts, IDeviceInfoManager* info) override;
    void MoveTo(int x, int y) override;
    void ResetBaseline() override {}
    void SetVariant(int variant) override { m_nVariant = variant; }
    void Show(int command) override { ShowWindow(command); }
    int GetEncType() override;

private:
    const CLangResMgr* m_pTexts = nullptr;
    int m_nVariant = 0;
};
