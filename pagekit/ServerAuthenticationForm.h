// The server-authentication form: a child form (template 102) with an ID and a password for a
// server the printer logs in to (a proxy, a service). It reads and writes its two keys of the
// printer's settings itself, sealed with the built-in pass phrase, and takes part in its page's
// setting model (IQVSetting). The texts are wiped when the form goes; neither is ever traced.
#pragma once

#include "pagekit/ExEdit.h"
#include "pagekit/LangResMgr.h"
#include "pagekit/QVSetting.h"
#include "platform/ui/Afx.h"

#include <string>

class IDeviceInfoManager;

namespace serverauth {
constexpr UINT IDD_SERVER_AUTHENTICATION = 102;
constexpr int IDC_SA_FRAME = 10000;
constexpr int IDC_SA_ID_LABEL = 10002;
constexpr int IDC_SA_ID = 10003;
constexpr int IDC_SA_PASSWORD_LABEL = 10004;
constexpr int IDC_SA_PASSWORD = 10005;
constexpr int kMaxLength = 30;
constexpr const char16_t* kSection = u"QVI_COMMON_SERVER_AUTHENTICATION";
// The form's two sizes: 342 x 27 dialog units with edits 99 units wide, and the wider 360 x 27
// with edits of 111 units (the server-fetch printing page).
enum class Layout { Standard, Wide };
plat::ui::DialogTemplate Template(Layout layout = Layout::Standard);
}   // namespace serverauth

// Told whether the form's texts are valid whenever one of them changes.
class IServerFormListener {
public:
    virtual ~IServerFormListener() = default;
    virtual void OnValidityChanged(bool valid) = 0;
};

class IServerAuthentication {
public:
    virtual ~IServerAuthentication() = default;
    // Loads the texts of that language (English when it has no file), applies them and shows the
    // form; keeps the manager for reading and writing.
    virtual void Init(const std::u16string& langFolder, int langId, IDeviceInfoManager* manager) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void SetKeys(const std::string& idKey, const std::string& passwordKey) = 0;
    virtual void Enable(bool enabled) = 0;
};

// ASCII letters, digits, "-", "." and "_"; 0 to 30 characters.
class CEditSAText : public CExEdit {
public:
    CEditSAText();
    BOOL IsCharRejected(UINT ch, UINT repeat, UINT flags) override;
};
class CEditSAId : public CEditSAText {};
class CEditSAPassword : public CEditSAText {};

class CServerAuthenticationForm : public CDialog, public IServerAuthentication, public IQVSetting {
public:
    CServerAuthenticationForm();
    ~CServerAuthenticationForm() override;

    // Creates the form hidden as a child of parent, in the layout's size.
    BOOL CreateForm(CWnd* parent, serverauth::Layout layout = serverauth::Layout::Standard);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void Init(const std::u16string& langFolder, int langId, IDeviceInfoManager* manager) override;
    void MoveTo(int x, int y) override;
    void SetKeys(const std::string& idKey, const std::string& passwordKey) override;
    void Enable(bool enabled) override;

    // The listener (an IServerFormListener*, or 0 for none) told of every change of the texts.
    void SetParameter(INT_PTR listener) override;
    int LoadSettings() override;
    int BuildRequest(int parserKind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;
    bool IsValid() override;

    void MarkSaved();
    // The listener told whether the texts in the edits are valid.
    virtual void NotifyListener();
    // The texts as the form holds them (UTF-8), for the page's own checks.
    const std::string& GetId() const { return m_id; }
    const std::string& GetPassword() const { return m_password; }
    void SetTexts(const std::string& id, const std::string& password);

    CEditSAId m_edtId;
    CEditSAPassword m_edtPassword;
    CLangResMgr m_lang;

private:
    static bool LengthOk(const std::string& text);
    static bool ValidTexts(const std::string& id, const std::string& password);
    int ReadSealed(const std::string& key, std::string& out) const;

    IDeviceInfoManager* m_pDeviceInfo = nullptr;
    IServerFormListener* m_pListener = nullptr;
    std::string m_idKey;
    std::string m_passwordKey;
    std::string m_id, m_password;
    std::string m_savedId, m_savedPassword;
};
