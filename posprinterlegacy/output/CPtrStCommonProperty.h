// The station store of this service (receipt 0, slip 1, journal 2): the kit's station store with
// this service's initialisation order. Initialise starts the font list with one default font,
// loads the device key's custom values, runs ModelHook and then works out the line values
// (characters per line from LineCharsList at the current font, line height, lines to the cutter,
// the sideways limits, the slip's lines). A model's station class fills its values in ModelHook.
#pragma once

#include "printerkit/station/CPtrStCommonProperty.h"

namespace posprinterlegacy {

class CPtrStCommonProperty : public printerkit::CPtrStCommonProperty {
public:
    explicit CPtrStCommonProperty(LONG station);

    // Appends a font of metrics 0 (width, height) with character type 1; 1.
    LONG AddDefaultFont();

protected:
    // A model's values, after the custom values and before the line values are worked out.
    virtual void ModelHook();
    // Adds a font of the given cell, selecting the given printer font, for a model's ModelHook.
    void AddFont(LONG width, LONG height, LONG kind);

private:
    void InitExtraValues() final;
};

}   // namespace posprinterlegacy
