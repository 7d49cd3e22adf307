// Names of the parts, for the holders (the control's members that hold a part) that parts keep.
#pragma once

namespace printerkit {

class CPtrOptions;
class CPtrCommonRcmd;
class CPtrRegisteredBmpList;
class CPtrText;
class CPtrIO;

}   // namespace printerkit
