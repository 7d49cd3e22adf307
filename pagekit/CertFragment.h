// The certificate fragment of the network security pages: a child dialog (7000, or the smaller
// 7001) listing the own certificate and CA certificates 1 and 2 with their state, with Import
// (the import dialog, 6000) and Delete; a double click on a registered row shows its details
// (2049). Choices only mark slots; the host's function codes reach CCertSlotSet through the
// fragment, which stores, deletes and builds commands.
#pragma once

#include "pagekit/CertSlots.h"
#include "pagekit/LangResMgr.h"
#include "platform/ui/Afx.h"

#include <string>
#include <vector>

class IRequestApp;

namespace certui {
constexpr UINT IDD_FRAGMENT = 7000;
constexpr UINT IDD_FRAGMENT_SMALL = 7001;
enum : int {
    IDC_FRAGMENT_GROUP = 7000,
    IDC_FRAGMENT_LIST = 7001,
    IDC_FRAGMENT_IMPORT = 7002,
    IDC_FRAGMENT_DELETE = 7003,
};
inline constexpr char16_t kFragmentSection[] = u"CA_SIGNED_CERT_FRAGMENT";
constexpr int kRowNameText = 1000;       // + slot
constexpr int kStateText = 2000;         // + state
constexpr int kRefusedFileText = 3000;   // "%s": why the file was not taken
constexpr int kDetailLabelText = 8001;   // 8001 to 8004
plat::ui::DialogTemplate FragmentTemplate(UINT id);
}   // namespace certui

// Told after the import dialog closed (with its result) and after Delete.
class ICASignedCertificateFragment {
public:
    virtual ~ICASignedCertificateFragment() = default;
    virtual void OnImported(INT_PTR result) = 0;
    virtual void OnDeleted() = 0;
};

class CCASignedCertificateFragment : public CDialog {
public:
    explicit CCASignedCertificateFragment(UINT dialogId = certui::IDD_FRAGMENT);
    ~CCASignedCertificateFragment() override;

    // Opens the section's texts in the program's language folder (the language of the host's
    // localize manager, English as fallback) and creates the window as a child of parent.
    BOOL Initialize(CWnd* parent, const std::u16string& caption, IRequestApp* request,
                    std::vector<pagekit::CertEntry>* slots, const pagekit::CertItemNames& names);
    // The same with the texts of a language folder given directly.
    BOOL InitializeFromFolder(CWnd* parent, const std::u16string& caption, const std::u16string& langFolder,
                              int langId, std::vector<pagekit::CertEntry>* slots,
                              const pagekit::CertItemNames& names);
    void SetListener(ICASignedCertificateFragment* listener) { m_listener = listener; }

    int HasChanges() const { return m_set && m_set->HasChanges() ? 1 : 0; }
    int UploadPending(IDeviceInfoManager* manager);
    int DeletePending(IDeviceInfoManager* manager);
    void ResetSteps();
    int BuildNextImportCommand(IDeviceInfoManager* manager, DWORD* size);
    int BuildNextExportCommand(IDeviceInfoManager* manager, DWORD* size);
    int TakeCommandBytes(void* buffer, DWORD capacity);
    void RefreshRows();

    BOOL OnInitDialog() override;
    void OnClickedImport();
    void OnClickedDelete();
    void OnDoubleClickRow(int row);

    const CLangResMgr& Texts() const { return m_texts; }
    const std::u16string& Caption() const { return m_caption; }
    std::u16string RowName(int slot) const;
    std::u16string StateText(int state) const;
    CListCtrl m_list;

private:
    BOOL CreateWindowIn(CWnd* parent, const std::u16string& caption, std::vector<pagekit::CertEntry>* slots,
                        const pagekit::CertItemNames& names);
    void UpdateDeleteButton();

    UINT m_dialogId;
    std::u16string m_caption;
    std::vector<pagekit::CertEntry>* m_slots = nullptr;
    std::unique_ptr<pagekit::CCertSlotSet> m_set;
    ICASignedCertificateFragment* m_listener = nullptr;
    CLangResMgr m_texts;
};
