// The service switch pages: one check box switches one network service of the printer on or off
// (one key, "ON" or "OFF"; any other text, an empty one or an unreadable key loads as off). The
// members differ by their row: the print web-service page lists the services that use it and then
// locks its switch, and answers the other pages' questions (code 4: its menu name appended to a
// caller's buffer while it is on; code 5: switch it on); the device web-service page is switched
// on while device-data notification runs, asks before it depends on the print web service, and
// switches that one on with it; the cloud page is the plain switch.
#pragma once

#include "pages/common/NetworkPageView.h"
#include "pages/common/OneViewPageCtrl.h"

#include <span>
#include <string>

namespace switchpage {

enum : int {
    IDC_FRAME = 1000,
    IDC_SWITCH = 2001,
    IDC_SECOND = 2002,   // print: the second switch (never shown); device: the notice
    IDC_NOTICE = 2017,   // print: the notice
    IDC_RSA_NOTE = 3000,
};

// The functions the print web-service page answers for the others, and its plug-in number.
constexpr int kServiceOnCode = 4;
constexpr int kSwitchOnCode = 5;
constexpr unsigned kPrintPageNumber = 108;
// Capacity of a code 4 buffer in characters, its terminating zero included.
constexpr size_t kNameBufferSize = 260;
// Texts of "QV_COMMON_STRING": the question before a page depends on the print web service.
constexpr int kDependQuestionFirst = 1000;
constexpr int kDependQuestionLast = 1001;

enum class Member { Print, Device, Cloud };

// A service that uses the page's: while its key reads as in use, the menu name of page `menuName`
// is one line of the notice.
struct Dependent {
    const char* key;
    int menuName;
    bool anyOnText;   // "ON w/cut" and "ON w/o cut" count as in use, else only "ON"
};

struct SwitchPageRow {
    Member member;
    std::string_view library;
    unsigned pluginNumber;   // plug-in id 0x10000 + the number; the menu name's text number
    const char* key;
    std::span<const Dependent> dependents;
    bool answersServiceCodes;   // codes 4 and 5
};

inline constexpr Dependent kPrintDependents[] = {
    {"Setting/ServerPullPrint/Active", 102, false},
    {"Setting/PrintForwarding/PrintForwarding", 101, true},
    {"Setting/Vexa-Device/Active", 110, false},
};
inline constexpr Dependent kDeviceDependents[] = {
    {"Setting/DeviceDataNotification/Active", 113, false},
};

inline constexpr SwitchPageRow kVexaPrint{Member::Print, "VexaPrintPage", 108, "Setting/Vexa-Print/Active",
                                          kPrintDependents, true};
inline constexpr SwitchPageRow kVexaDevice{Member::Device, "VexaDevicePage", 110, "Setting/Vexa-Device/Active",
                                           kDeviceDependents, true};
inline constexpr SwitchPageRow kCloud{Member::Cloud, "CloudPage", 114, "Setting/Cloud/Active", {}, false};

// 1 for exactly "ON", else 0; and back.
int SwitchTextToState(const std::string& text);
const char* SwitchStateToText(int state);
// Appends text to the zero-terminated buffer of `capacity` characters as far as it fits with the
// terminator; a full buffer stays as it is.
void AppendWithin(char16_t* buffer, size_t capacity, std::u16string_view text);

plat::ui::DialogTemplate Template(const SwitchPageRow& row);

// The pages that depend on the print web service call it through the host: a function of the
// print page (-5002 when it is not loaded or there is no host), and the Yes/No question before a
// page comes to depend on it ("QV_COMMON_STRING" 1000, the names the print page gives to code 4,
// 1001), empty when the print page names nothing.
LRESULT CallPrintPage(HWND host, int code, LPARAM data);
std::u16string PrintPageQuestion(HWND host, const CLangResMgr& commonTexts);

}   // namespace switchpage

namespace netpages {

class CServiceSwitchView : public CNetworkPageView {
public:
    explicit CServiceSwitchView(const switchpage::SwitchPageRow& row);

    void OnInitialUpdate() override;
    void OnActivatePage() override;
    int LoadSettings() override;
    int BuildRequest(int kind) override;
    void ShowSettings() override;
    void CollectSettings() override;
    int CommitSettings() override;
    int IsModified() override;
    int CheckAccess() override;

    virtual int CheckPageData();
    // Code 4: the page's menu name and a line end appended to the buffer of 260 characters while
    // its service is on (the device page asks the print page first); the read's result, -5000 for
    // a null buffer.
    virtual int AppendNameWhenOn(char16_t* buffer);
    // Code 5: the service switched on in the page's record and stored as held.
    virtual int SwitchOn();
    // The print page's switch clicked: the second switch follows it.
    virtual void OnClickSwitch();

    const switchpage::SwitchPageRow& Row() const { return m_row; }
    int Current() const { return m_current; }

protected:
    // The menu name of page n in the host's language (English when it has none).
    std::u16string MenuName(int n) const;
    // The lines of the dependent services in use, each ending in a line end.
    std::u16string DependentsInUse() const;

private:
    const switchpage::SwitchPageRow& m_row;
    int m_current = 0;
    int m_saved = 0;
    int m_second = 0;   // the print page's second switch, never read nor written
    int m_secondSaved = 0;
    bool m_bReady = false;
};

// The controller of a switch page: the one-view controller, and codes 4 and 5 for the members
// that answer them.
template <typename View> class CServiceSwitchCtrl : public COneViewPageCtrl<View> {
public:
    explicit CServiceSwitchCtrl(const pagekit::LaterPage& page) : COneViewPageCtrl<View>(page) {}
    int CallFunction(int code, INT_PTR data) override
    {
        View* v = this->GetView();
        if (v && v->Row().answersServiceCodes) {
            if (code == switchpage::kServiceOnCode) return v->AppendNameWhenOn(reinterpret_cast<char16_t*>(data));
            if (code == switchpage::kSwitchOnCode) return v->SwitchOn();
        }
        return COneViewPageCtrl<View>::CallFunction(code, data);
    }
};

}   // namespace netpages
