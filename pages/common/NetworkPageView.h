// What the one-view network pages share beside the framework's network view: their dialog's frame,
// the host's run mode, the model's capability keys, single keys and the parsers of the printer's
// data, the enabling and showing of groups of controls, and up-down controls over number edits.
#pragma once

#include "pages/common/ControlStyles.h"

#include "pagekit/ExEdit.h"
#include "pagekit/QVNetworkAuthFormView.h"

#include "platform/ui/Resources.h"

#include <initializer_list>
#include <string>

class IDeviceJsonParser;

namespace netpages {

// The dialog of a one-view network page, its controls to be added: a child of the page pane, 300
// dialog units wide and `height` high, in the dialog font.
inline plat::ui::DialogTemplate pageTemplate(UINT id, int height)
{
    plat::ui::DialogTemplate t;
    t.id = id;
    t.cx = 300;
    t.cy = height;
    t.style = WS_CHILD | DS_SETFONT;
    return t;
}

class CNetworkPageView : public CQVNetworkAuthFormView {
public:
    using CQVNetworkAuthFormView::CQVNetworkAuthFormView;

    // Re-acquires the engine managers and writes the request (kind 1), as code 16 asks.
    virtual int BackupSettings(INT_PTR ignored);

protected:
    int RunMode() const;
    // Whether the model database of the current model holds the key ("Support/FW12").
    bool ModelHas(const char* key) const;
    // The text of a key of the printer's data as held (kind 0); false when it cannot be read.
    bool ReadHeld(const std::string& key, std::string& text) const;
    // The printer's data of a kind (0 as held, 1 the request being built); null when it cannot be had.
    IDeviceJsonParser* SettingsParser(int kind) const;
    // 1 when the key can be read from the printer's data (or in run mode 4), else -8000.
    int CheckKeyReadable(const char* key) const;
    void EnableItems(std::initializer_list<int> ids, bool enabled);
    void ShowItems(std::initializer_list<int> ids, bool shown);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    // The edit takes numbers from minimum to maximum, and the up-down control spinId steps it
    // within them.
    void BindUpDown(int spinId, CExEdit& edit, int minimum, int maximum);
    void SetUpDownPosition(int spinId, int position);
    // The up-down control's position; otherwise when the page lacks the control.
    int UpDownPosition(int spinId, int otherwise) const;
};

}   // namespace netpages
