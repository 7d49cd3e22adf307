// The text part of the OCR-B models (QV-G9666, QV-G9888): printerkit's OCR-B text over this
// service's text part, the typeface in the station's g9kid::OcrbWanted (committed by the port part). The
// typeface escape sends its font command, and for the normal font the attribute restore, on every
// call, also for the typeface in force (only a change ends the pending line); a colour other than
// the primary one sends nothing while OCR-B is on.
#pragma once

#include "posprinterlegacy/models/inkjet/g9k/G9kIds.h"
#include "posprinterlegacy/output/CPtrText.h"
#include "printerkit/text/OcrbText.h"

#include <utility>

namespace posprinterlegacy {

class CPtrG9666Text : public printerkit::OcrbText<CPtrText> {
public:
    static constexpr printerkit::OcrbTextForm kForm{g9kid::OcrbWanted, true, true};
    template <class... Args> explicit CPtrG9666Text(Args&&... args) : OcrbText(kForm, std::forward<Args>(args)...) {}
    ~CPtrG9666Text() override;
};

}   // namespace posprinterlegacy
