// Bit images, graphics, bar codes and two-dimensional symbols. Their rules belong to the graphics
// share of the builder; until it arrives these build nothing, which callers take as "the printer
// cannot".
#include "posprinter/parts/CPtrCommonRcmd.h"

namespace posprinter {

// Each builder in this group empties the caller's buffer, so bytes of an earlier command cannot be
// sent by mistake. Commands collected so far must therefore be kept in another buffer, to which
// the result is added. The numbers are unnamed because they are not read: out-of-range values give
// the same empty result as valid ones.
void CPtrCommonRcmd::MakeBarcodeType(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeBarcodeHeight(CStringEx& out, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeBarcodeWidth(CStringEx& out, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeHriPosition(CStringEx& out, LONG, LONG, LONG) { out.clear(); }
// Storing and printing a symbol are separate calls, and each result has to be tested for itself.
void CPtrCommonRcmd::MakeSymbolStore(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeSymbolPrint(CStringEx& out, LONG, LONG, LONG) { out.clear(); }
// An empty request puts no bytes on the line, so a caller has no answer to wait for.
void CPtrCommonRcmd::MakeSymbolSizeRequest(CStringEx& out, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeSymbolErrorCorrection(CStringEx& out, LONG, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeSymbolModuleSize(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
// The settings for one symbology also come back empty, with no sign of which number was given.
void CPtrCommonRcmd::MakePdf417ModuleHeight(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakePdf417Columns(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakePdf417Rows(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakePdf417Options(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeSymbolModel(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeSymbolTypeH(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeDataBarStore(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeDataBarPrint(CStringEx& out, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeCompositeStore(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeCompositePrint(CStringEx& out, LONG, LONG) { out.clear(); }
// No image data is passed to these builders, only numbers and the output buffer.
void CPtrCommonRcmd::MakeBitImage(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeDefineDownloadedBitImage(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakePrintDownloadedBitImage(CStringEx& out, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeRasterBitImage(CStringEx& out, LONG, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeVariableBitImage(CStringEx& out, LONG, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakePrintNvBitImage(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeStoreGraphics(CStringEx& out, LONG, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakePrintBufferedGraphics(CStringEx& out, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeDefineDownloadGraphics(CStringEx& out, LONG, LONG, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakePrintDownloadGraphics(CStringEx& out, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeDeleteDownloadGraphics(CStringEx& out, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeGraphicsDensity(CStringEx& out, LONG, LONG, LONG) { out.clear(); }
// As with the other requests, an empty result means that nothing was asked of the printer.
void CPtrCommonRcmd::MakeNvGraphicsKeyListRequest(CStringEx& out, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakePrintNvGraphicsKey(CStringEx& out, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeDownloadGraphicsFreeRequest(CStringEx& out, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeNvGraphicsFreeRequest(CStringEx& out, LONG, LONG) { out.clear(); }
// Defining, deleting and printing stored graphics change no record here; the only effect is on the
// buffer.
void CPtrCommonRcmd::MakeDefineNvGraphics(CStringEx& out, LONG, LONG, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeDeleteNvGraphics(CStringEx& out, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakePrintNvGraphics(CStringEx& out, LONG, LONG, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeAztecOption(CStringEx& out, LONG, LONG) { out.clear(); }
void CPtrCommonRcmd::MakeDataMatrixType(CStringEx& out, LONG, LONG, LONG) { out.clear(); }

} // namespace posprinter
