// A small picture of a printed receipt: blank space above and below, two text lines, a barcode and
// the cut lines, spaced as the paper-reduction parameters say. The page sets the parameters and
// invalidates the control; the control only paints. Its four images are made with the control and
// kept for its life; when one cannot be made the control paints none of them.
#pragma once

#include "pages/PaperSavePage/PaperSaveLogic.h"

#include "platform/ui/Afx.h"

#include <array>

namespace papersave {
// The images' resource ids and sizes.
constexpr int IDB_SAMPLE_PAPER = 12006;
constexpr int IDB_SAMPLE_BARCODE = 12007;
constexpr int IDB_SAMPLE_CUTLINE = 12008;
constexpr int IDB_SAMPLE_TEXTLINE = 12010;
constexpr SampleSize kPaperSize{121, 267};
constexpr SampleSize kCutLineSize{105, 1};
constexpr SampleSize kTextLineSize{103, 21};
constexpr SampleSize kBarcodeSize{105, 58};
// The image of a resource id, drawn by this module (null for other ids); the caller deletes it.
HBITMAP LoadSampleImage(int resourceId);
}   // namespace papersave

class CPaperReduceSampleCtrl : public CStatic {
public:
    CPaperReduceSampleCtrl();
    ~CPaperReduceSampleCtrl() override;
    CPaperReduceSampleCtrl(const CPaperReduceSampleCtrl&) = delete;
    CPaperReduceSampleCtrl& operator=(const CPaperReduceSampleCtrl&) = delete;

    papersave::SampleParameters m_params;

    bool HasImages() const { return m_images[0] != nullptr; }
    // The images' sizes as read from them (zero without images).
    papersave::SampleImageSizes ImageSizes() const;
    void OnPaint() override;

private:
    enum Image { Paper, CutLine, TextLine, Barcode };
    void Draw(CDC& dc, Image image, int x, int y, int cx, int cy) const;
    void FreeImages();
    std::array<HBITMAP, 4> m_images{};
};
