/*
 * Sets up the common rotated layout for the F17 printers and adds the pending top feed to a block.
 * The pending flag lives in the property store, so whoever sets it needs no access to this object.
 */
#include "posprinter/models/mobile/common/CPtrF17Rotate.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

CPtrF17Rotate::CPtrF17Rotate(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                             CPtrText** textHolder)
    : CPtrRotate(station, propertyHolder, rcmdHolder, textHolder)
{
    m_mergesRuledLines = false;
    m_fourByteCharacters = false;
}

CPtrF17Rotate::~CPtrF17Rotate() = default;
CPtrF17Mode42CRotate::~CPtrF17Mode42CRotate() = default;
CPtrF17LabelRotate::~CPtrF17LabelRotate() = default;

void CPtrF17Rotate::LayoutText(ByteSpan run, PtrTextAttributes& attr)
{
    if (run.empty()) return;
    PlaceCharacters(run, attr, false);
}

void CPtrF17Rotate::OnLineStart(LONG vscale)
{
    CPtrBaseProperty* store = m_propertyHolder ? *m_propertyHolder : nullptr;
    if (!store || store->GetPropertyNumber(f17id::TopFeedPending, -1, 1) == 0) return;
    // Cleared before the feed is built, so later lines get none. With vscale 2 and a base line of
    // 21 the feed is 42 dots.
    store->SetPropertyNumber(f17id::TopFeedPending, 0, -1, 1);
    Append(m_block, Command(cmd::FeedDots, vscale * P(stid::BaseLine), 0));
}

}   // namespace posprinter
