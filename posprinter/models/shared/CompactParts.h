// What sets one compact family and one of its controls apart. A control class names its part set
// (property class, device-preparation parts, receipt rotation form); its family names the family's
// builder, port part and rotation classes and the few rules in which the families' claim-time
// steps differ. The compact control's part factory builds from both.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/text/CPtrRotate.h"

#include <new>

namespace posprinter {

enum class CompactRotation { Normal, Mode42C };

// What the claim's settings step adjusts: the power-on notification, the paper width and the paper
// type (with the Thai pass mode on the multilingual controls), or the notification alone.
enum class CompactSettings { NotifyWidthAndType, NotifyOnly };

struct CompactPartClasses {
    CPtrBaseProperty* (*makeProperty)(CSoProperty* base);
    CPtrDevicePreparationParts* (*makePreparationParts)();
    CompactRotation rotation;
    // The control's own command builder; null: the family's.
    CPtrCommonRcmd* (*makeRcmd)(CPtrBaseProperty** property) = nullptr;
    // The control's own port part, information part, printer state and bitmap factory; null: the
    // family's port part and the common others.
    CPtrIO* (*makeIO)(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                      CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store) = nullptr;
    CPtrCommonInfo* (*makeInfo)(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) = nullptr;
    CPtrBaseState* (*makeState)(CPtrBaseProperty** property, ::COposEvent* events,
                                CPtrStateOwner* control) = nullptr;
    CPtrBitmapCreator* (*makeBitmapCreator)(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                            CPtrOptions* options) = nullptr;
};

struct CompactFamily {
    CPtrCommonRcmd* (*makeRcmd)(CPtrBaseProperty** property);
    CPtrIO* (*makeIO)(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                      CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store);
    // The receipt's rotation part of the given form.
    CPtrRotate* (*makeRotate)(CompactRotation form, LONG station, CPtrBaseProperty** property,
                              CPtrCommonRcmd** rcmd, CPtrText** text);
    // Whether the claim-time initialisation sends the registered download bitmaps again.
    bool resendDownloadImages;
    // The extended code of a paper-type read that the printer does not answer (0: the read's own).
    LONG paperTypeNoReplyExt;
    CompactSettings settings = CompactSettings::NotifyWidthAndType;
    // Whether a multilingual control whose stations use an extended font (0x103FB) takes the
    // font's character set again after the identity check.
    bool reappliesFontCharacterSet = true;
};

// Makers for the tables of part classes.
namespace compactmake {

template <class P> CPtrBaseProperty* property(CSoProperty* base)
{
    return base ? new (std::nothrow) P(base) : nullptr;
}

template <class P> CPtrDevicePreparationParts* parts() { return new (std::nothrow) P; }

template <class R> CPtrCommonRcmd* rcmd(CPtrBaseProperty** property)
{
    return property && *property ? new (std::nothrow) R(property) : nullptr;
}

template <class IO>
CPtrIO* io(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd, CPtrOptions* options,
           COposEvent* events, IEJPtrStoreAccessPtr** store)
{
    if (!property || !*property || !state || !*state || !rcmd || !*rcmd || !options || !events || !store ||
        !*store)
        return nullptr;
    return new (std::nothrow) IO(property, state, rcmd, options, events, store);
}

template <class Normal, class Mode42C>
CPtrRotate* rotate(CompactRotation form, LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                   CPtrText** text)
{
    if (!property || !*property || !rcmd || !*rcmd || !text || !*text) return nullptr;
    if (form == CompactRotation::Mode42C) return new (std::nothrow) Mode42C(station, property, rcmd, text);
    return new (std::nothrow) Normal(station, property, rcmd, text);
}

}   // namespace compactmake

}   // namespace posprinter
