// The control classes of the label family (CPtrV13Ctl, CPtrV13MltCtl) and its liner-free sister
// (CPtrV13LinerFreeCtl, CPtrV13LinerFreeMltCtl). The device names and the classes they get are in
// the family lists of posprinter/CPtrFamilyApps.cpp.
//
// One class serves both families: what differs is the part set (V13Parts, one per class) and the
// few steps the liner-free class changes (the open's paper-width mode, no width write, no
// positioned cut). The claim-time steps run the family's setting exchanges of V13SettingSteps.h
// on the claim road; the device core's preparation thread runs the same on its road.
//
// Label feeding on the peeler model (0x10011) with label paper (0x10012): once a feed to the
// take-up position is in an open receipt transaction, nothing more may be added to it until it is
// printed (106 with 10010); the transaction then goes out with the label-feed bit 0x20000000, so
// that the port part waits for the label to be taken.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "posprinter/models/wide/v13/V13Ids.h"

#include <string>

namespace posprinter {

// What sets one class of the two families apart.
struct V13Parts {
    bool linerFree;
    bool multilingual;
};

namespace v13parts {
extern const V13Parts kV13, kV13Mlt, kLinerFree, kLinerFreeMlt;
}   // namespace v13parts

namespace v13id {
constexpr LONG LabelFeedBit = 0x20000000;
}   // namespace v13id

class CPtrV13Ctl : public CPtrCommonCtl {
public:
    // The "InternalVersion" of the device key this service serves.
    static constexpr LONG kInternalVersion = 2000000;

    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrV13Ctl() override;

    // The parts, OptionPaperType's receipt presets, then the registry's custom values.
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;
    // The service's key and "InternalVersion" (109, 104 with 10020), the width options, the
    // paper layout and peeler options (V13) or the paper-width mode and default options
    // (liner-free).
    LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control) override;
    // The claim-time steps of the family on the claim road.
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG InitializeDevice(LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    LONG SetupDevice(LONG* ext) override;
    LONG GetRealtimeStatus(LONG* ext) override;
    // The common re-initialisation; a label waiting to be taken (100008) is no failure.
    LONG ReinitializeDevice(LONG* ext) override;
    // Everything not yet printed dropped, without the journal-sharing refusal; labelFeedPending 0.
    LONG ClearOutput(LONG* ext) override;
    // The common release; the peeler model first feeds to the current top of form (4096).
    LONG Release(LONG* ext) override;

    // 1, 2, 4, 8 and 4096 (4 sent at once, never queued).
    LONG MarkFeed(LONG type, LONG* ext) override;
    LONG CutPaper(LONG percentage, LONG* ext) override;
    // 200 to 204 the label commands, 501 the positioned cut; the others the common ones.
    LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) override;
    LONG PrintNormal(LONG station, const std::string& data, LONG* ext) override;
    LONG PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext) override;
    LONG PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width, LONG alignment,
                           LONG* ext) override;
    LONG PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                      LONG alignment, LONG textPosition, LONG* ext) override;
    // The rotated print collected so far, refused while a take-up feed is pending in the open
    // receipt transaction it would join.
    LONG FlushRotatedData(LONG stationIndex, LONG* ext) override;
    // The common slip flush; a pending take-up feed is forgotten.
    LONG FlushSlipData(LONG* ext) override;
    LONG TransactionPrint(LONG station, LONG control, LONG* ext) override;
    // The label-feed bit on the receipt's transaction while a take-up feed is pending.
    LONG TransactionExtraControl(LONG stationIndex) override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    // The builder of a symbology: the two-dimensional and stacked ones by symbology (the liner-free
    // class takes 203, 205, 206 and the composite symbols by resolution), the others by the
    // receipt's resolution, from 180 to 359 dpi the family's own while the feature flag 0x10013 is 1.
    std::unique_ptr<CPtrBaseBarcode> MakeBarcodeBuilder(LONG symbology, LONG stationIndex) override;
    // The symbols that count no text in a page: 201, 202 and 501 to 505, on V13 also 203 and 205.
    bool PageSymbolWithoutText(LONG symbology) const override;
    // ApplyMultilingualFontOption (V13, run at open when 0x1000C is 1): the font's code page, the
    // paper layout of OptionRecPaperLayoutType, the peeler option; nothing on the liner-free class.
    void OnOpenHook() override;
    // The default options at open: none on V13, the common ones on the liner-free class.
    void InitDefaultOptions() override;
    // The code page of a font name ("KANJI JAPANESE" 932, the Chinese ones 936 and 950, "THAI 3
    // PASS" 874, any other 932); the liner-free class also tells GB18030 (0x80012).
    void SelectMultilingualCodePage(const std::string& fontName) override;

    // The family's own steps.
    virtual LONG HandleLabelDirectIO(LONG command, LONG* number, BSTR* text, LONG* ext);
    virtual LONG CutAtPosition(LONG amount, LONG* ext);
    // The paper-type presets of OptionPaperType (-1 or 0 single-colour, 1 two-colour, any other
    // value nothing).
    void ApplyPaperTypePresets(LONG paperType);

    // 1 while a take-up feed waits in the open receipt transaction.
    LONG labelFeedPending = 0;

protected:
    virtual const V13Parts& Parts() const { return v13parts::kV13; }
    bool LinerFree() const { return Parts().linerFree; }
    LONG Option(LONG id) const;
    DeviceSetupParts SetupParts() const;
    // Whether an output to the receipt would be added to its open transaction while a take-up
    // feed is pending there (106 with 10010).
    bool RefusedByLabelFeed(LONG stationIndex, LONG* ext);
    // The same for a graphic: it joins the transaction unless the page or the rotation collects it.
    bool GraphicRefusedByLabelFeed(LONG station, bool barcode, LONG* ext);
    // The mark-position request of step 7a; 0 when the feed may go.
    LONG CheckMarkPosition(LONG type, LONG* ext);
    LONG SendReceipt(const CStringEx& bytes, LONG control, LONG* ext);
};

template <class Base, const V13Parts& P> class V13Leaf : public Base {
public:
    using Base::Base;

protected:
    const V13Parts& Parts() const override { return P; }
};

class CPtrV13MltCtl : public V13Leaf<CPtrV13Ctl, v13parts::kV13Mlt> {
public:
    using V13Leaf::V13Leaf;
};

class CPtrV13LinerFreeCtl : public V13Leaf<CPtrV13Ctl, v13parts::kLinerFree> {
public:
    using V13Leaf::V13Leaf;
};

class CPtrV13LinerFreeMltCtl : public V13Leaf<CPtrV13Ctl, v13parts::kLinerFreeMlt> {
public:
    using V13Leaf::V13Leaf;
};

}   // namespace posprinter
