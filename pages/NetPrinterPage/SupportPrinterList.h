// The models that the network-printer page offers: read from the connected printer's block
// "SupportPrinterInfo" of the group "Intelligent" (sealed with the built-in pass phrase; a JSON
// text with the array "SupportPrinterList" of {"Area", "ModelName"}), picked by the printer's
// area, or the built-in list when the block gives none.
#pragma once

#include "pagekit/FrameworkUtil.h"

#include <string>
#include <vector>

class IDeviceInfoManager;

namespace netprinter {

inline constexpr char kBlockGroup[] = "Intelligent";
inline constexpr char kBlockName[] = "SupportPrinterInfo";
// The largest buffer the block is read into; a larger block gives the built-in list.
constexpr unsigned kMaxBlockBuffer = 1u << 20;

// The built-in models, in their order.
const std::vector<std::string>& BuiltInModels();

// The area code of a "PrinterSpec/Spec/Language" text ("WW" for any other).
std::string AreaCodeOf(const std::string& language);
// The connected printer's area code; "WW" when its language cannot be read.
std::string GetAreaCode(IDeviceInfoManager* manager);

// Fills the block from the printer when the maximum is not 1 and the block is empty: mode in (up
// to ten tries), the block information, the block read and deciphered, mode out whatever
// happened. The block stays as it was when any step fails.
// True when it left the printer's setting mode, which restarts the printer.
bool ReadSupportPrinterInfo(IDeviceInfoManager* manager, int maximum, pagekit::Bytes& block);

// The models of the area in array order, each once, never a customer display ("KD-Q"); an
// element without "Area" or "ModelName", or with either empty, ends the list. False when the block
// is empty or not such a JSON text.
bool ParseSupportPrinterList(const pagekit::Bytes& block, const std::string& area,
                             std::vector<std::string>& models);

// The models the dialog offers: the parsed ones, or the built-in list when there are none.
std::vector<std::string> OfferedModels(const pagekit::Bytes& block, const std::string& area);

}   // namespace netprinter
