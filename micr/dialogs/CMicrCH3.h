// The interactive check-health dialog (7002): Read runs one check through the model object (the
// insertion, the read, the removal) and the line the receive side hands over shows in the raw-data
// box; Close ends it. Modal, without a parent, on the caller's thread; SetRawData may come from the
// port's receive thread while it runs.
#pragma once

#include "micr/dialogs/DialogTemplates.h"
#include "platform/ui/Afx.h"

#include <atomic>
#include <mutex>
#include <string>

namespace micr {

namespace base {
class IServiceBase;
}
class CProcCommon;

class CMicrCH3 : public CDialog {
public:
    // The message that shows the kept line in the raw-data box.
    static constexpr UINT kShowDataMessage = 0x610;

    CMicrCH3();
    // Takes each pointer only when none is held yet (neither is owned); the codes and the read flag
    // become 0.
    void Init(CProcCommon* model, base::IServiceBase* properties);
    // The last result code, with the last extended code and the read flag (1 once Read was pressed).
    LONG ReturnValue(LONG& extended, LONG& readFlag) const;
    // A read's MICR line: kept as shown ("d" as "-", lower case, "   NoData." for none) and posted to
    // the dialog's window. Any thread.
    void SetRawData(const std::string& line);
    // What the raw-data box shows once the posted message is handled.
    std::u16string shownText() const;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnRead();
    // The Close button; the close box ends the dialog the same way.
    void OnClose() override;
    void OnShowData();
    // Step 2 of a read: the model waits for a check until it has one (true) or the read ends.
    bool waitForCheck();
    void warnSetup();

    CEdit m_rawDataBox;
    CProcCommon* m_pModel = nullptr;
    base::IServiceBase* m_pProperties = nullptr;
    LONG m_result = 0, m_extended = 0, m_readFlag = 0;
    mutable std::mutex m_textLock;
    std::u16string m_text;
    // The window SetRawData posts to, while it exists.
    std::atomic<HWND> m_window{nullptr};
};

}   // namespace micr
