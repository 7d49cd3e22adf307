// The interactive check-health dialog (7005): Start runs the owner's test display and keeps its
// result, the dialog staying open; Close ends it. Modal without an owner on the caller's thread.
#pragma once

#include "outside/IoCoreB/include/SoBase.h"
#include "platform/ui/Afx.h"

namespace graphicdisplay {

class CSoLCDispGCtl;

enum : UINT { IDD_DISP_CHECKHEALTH = 7005 };

class CDispCH3 : public CDialog {
public:
    explicit CDispCH3(CSoLCDispGCtl* owner);
    BOOL Create(CWnd* parent = nullptr);
    void OnOK() override;   // the Start button

    // The last test's result and extended code (0 until a test ran), and whether none ran.
    LONG Result() const { return m_result; }
    LONG Extended() const { return m_extended; }
    bool Cancelled() const { return m_cancelled; }

private:
    void OnStart();

    CSoLCDispGCtl* m_owner;
    LONG m_result = 0;
    LONG m_extended = 0;
    bool m_cancelled = true;
};

}   // namespace graphicdisplay
