// The receipt stations of the impact models N576, N613 and N613II: a full table for each family's
// B model, adjustments for the A and D models and the multilingual black-mark (MltBM) classes.
// The N613 and N613II MltBM stations switch between plain-paper and black-mark paper widths when
// the family sets the value 0x80011.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/impact/common/ImpactIds.h"
#include "printerkit/station/CPtrStCommonProperty.h"

#include <array>
#include <string>
#include <vector>

namespace posprinter {

// The common base of the three B models: keeps the characters-per-line lists of the table's
// paper records (ten entries, the first three filled by InitValues).
class CPtrImpactStReceiptProperty : public CPtrStCommonProperty {
public:
    explicit CPtrImpactStReceiptProperty(LONG station) : CPtrStCommonProperty(station) {}
    // Gives the plain-paper lists even while the records hold black-mark ones. Empty until
    // InitValues has run.
    const std::vector<std::u16string>& NormalCharsLists() const { return m_normalCharsLists; }

protected:
    // For full tables only: it saves the lists as well. The smaller layers go through ApplyValues
    // and leave the saved lists alone.
    void ApplyImpactTable(const Table& table);

private:
    // Indexed like the paper records, so entry k belongs to Paper(k).
    std::vector<std::u16string> m_normalCharsLists;
};

// Root of the N576 receipts. Derived classes call its InitValues first and then apply their own
// rows, so a change to its table reaches them all.
class CPtrN576BStReceiptProperty : public CPtrImpactStReceiptProperty {
public:
    explicit CPtrN576BStReceiptProperty(LONG station) : CPtrImpactStReceiptProperty(station) {}
    LONG InitValues() override;
};

// Differs from the B model in the Barcode value alone, 64 in place of 67.
class CPtrN576BAnkStReceiptProperty : public CPtrN576BStReceiptProperty {
public:
    explicit CPtrN576BAnkStReceiptProperty(LONG station) : CPtrN576BStReceiptProperty(station) {}
    LONG InitValues() override;
};

// Sets the mark-feed capability but is not built on CPtrMarkPaperStReceipt, so it has no handling
// of its own for the paper kind.
class CPtrN576BMltBMStReceiptProperty : public CPtrN576BStReceiptProperty {
public:
    explicit CPtrN576BMltBMStReceiptProperty(LONG station) : CPtrN576BStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrN576DStReceiptProperty : public CPtrN576BStReceiptProperty {
public:
    explicit CPtrN576DStReceiptProperty(LONG station) : CPtrN576BStReceiptProperty(station) {}
    LONG InitValues() override;
};

// Stands on the D receipt, so the cutter values stay 0; its mark-feed value is 1, where the B
// black-mark station has 2.
class CPtrN576DMltBMStReceiptProperty : public CPtrN576DStReceiptProperty {
public:
    explicit CPtrN576DMltBMStReceiptProperty(LONG station) : CPtrN576DStReceiptProperty(station) {}
    LONG InitValues() override;
};

// The paper widths of plain and black-mark paper, and the switch between them.
struct MarkPaperSet {
    // Index k is the paper record in all three arrays. An empty string leaves that record without
    // a list once black-mark paper is selected.
    std::array<std::u16string, 3> markCharsLists;
    // normalDots must agree with the widths in the model's full table, or a switch there and back
    // would not restore them.
    std::array<LONG, 3> normalDots, markDots;
};

// A template so that the same switch can stand on the B, A or D receipt of either family. Base has
// to come from CPtrImpactStReceiptProperty, whose saved lists are the plain side of the switch.
template <class Base> class CPtrMarkPaperStReceipt : public Base {
public:
    explicit CPtrMarkPaperStReceipt(LONG station) : Base(station) {}

    // Any caller may switch the paper kind; the value itself is not kept.
    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override
    {
        // Cleared before the id is looked at, so success leaves 0 behind; the pointer may be null.
        if (extended) *extended = 0;
        // Caught before Base sees the id; internal and mapMode play no part in the switch.
        if (id == impactid::PaperKind) return SelectPaperKind(value, extended);
        return Base::SetPropertyNumber(id, value, extended, internal, mapMode);
    }
    // 0 plain paper, 1 black-mark paper: the paper in use keeps its record, whose width and list
    // change.
    virtual LONG SelectPaperKind(LONG kind, LONG* extended);

    const std::vector<std::u16string>& MarkCharsLists() const { return m_markCharsLists; }
    // k must be 0 to 2; neither this nor MarkPaperDots checks it.
    LONG NormalPaperDots(int k) const { return m_normalPaperDots[k]; }
    LONG MarkPaperDots(int k) const { return m_markPaperDots[k]; }

protected:
    // Copies the set and leaves the paper records untouched. InitValues calls it after the base
    // has applied its table.
    void TakeMarkPaperSet(const MarkPaperSet& set)
    {
        m_markCharsLists.assign(set.markCharsLists.begin(), set.markCharsLists.end());
        for (int k = 0; k < 3; ++k) {
            m_normalPaperDots[k] = set.normalDots[k];
            m_markPaperDots[k] = set.markDots[k];
        }
    }

private:
    std::vector<std::u16string> m_markCharsLists;
    // Both width arrays are zero until TakeMarkPaperSet runs, so the set has to be taken before
    // the first switch.
    LONG m_normalPaperDots[3] = {};
    LONG m_markPaperDots[3] = {};
};

class CPtrN613BStReceiptProperty : public CPtrImpactStReceiptProperty {
public:
    explicit CPtrN613BStReceiptProperty(LONG station) : CPtrImpactStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrN613AStReceiptProperty : public CPtrN613BStReceiptProperty {
public:
    explicit CPtrN613AStReceiptProperty(LONG station) : CPtrN613BStReceiptProperty(station) {}
    LONG InitValues() override;
};

// Has no cutter: CapRecPapercut and Cutter become 0 and HeadToCutter goes from 86 to 100.
class CPtrN613DStReceiptProperty : public CPtrN613BStReceiptProperty {
public:
    explicit CPtrN613DStReceiptProperty(LONG station) : CPtrN613BStReceiptProperty(station) {}
    LONG InitValues() override;
};

// The template sits between this class and the B receipt, so InitValues calls the B version by
// name and then adds the mark-feed row and the paper set.
class CPtrN613BMltBMStReceiptProperty : public CPtrMarkPaperStReceipt<CPtrN613BStReceiptProperty> {
public:
    explicit CPtrN613BMltBMStReceiptProperty(LONG station) : CPtrMarkPaperStReceipt(station) {}
    LONG InitValues() override;
};

// Takes the set with values for paper 0 alone, unlike the B and D stations.
class CPtrN613AMltBMStReceiptProperty : public CPtrMarkPaperStReceipt<CPtrN613AStReceiptProperty> {
public:
    explicit CPtrN613AMltBMStReceiptProperty(LONG station) : CPtrMarkPaperStReceipt(station) {}
    LONG InitValues() override;
};

class CPtrN613DMltBMStReceiptProperty : public CPtrMarkPaperStReceipt<CPtrN613DStReceiptProperty> {
public:
    explicit CPtrN613DMltBMStReceiptProperty(LONG station) : CPtrMarkPaperStReceipt(station) {}
    LONG InitValues() override;
};

// Derived from the impact base and not from the N613 B receipt, although both apply the same
// table, so a change to one class's InitValues does not reach the other family.
class CPtrN613IIBStReceiptProperty : public CPtrImpactStReceiptProperty {
public:
    explicit CPtrN613IIBStReceiptProperty(LONG station) : CPtrImpactStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrN613IIAStReceiptProperty : public CPtrN613IIBStReceiptProperty {
public:
    explicit CPtrN613IIAStReceiptProperty(LONG station) : CPtrN613IIBStReceiptProperty(station) {}
    LONG InitValues() override;
};

// As the N613 D receipt, but with HeadToCutter 69 in place of 100.
class CPtrN613IIDStReceiptProperty : public CPtrN613IIBStReceiptProperty {
public:
    explicit CPtrN613IIDStReceiptProperty(LONG station) : CPtrN613IIBStReceiptProperty(station) {}
    LONG InitValues() override;
};

class CPtrN613IIBMltBMStReceiptProperty : public CPtrMarkPaperStReceipt<CPtrN613IIBStReceiptProperty> {
public:
    explicit CPtrN613IIBMltBMStReceiptProperty(LONG station) : CPtrMarkPaperStReceipt(station) {}
    LONG InitValues() override;
};

class CPtrN613IIAMltBMStReceiptProperty : public CPtrMarkPaperStReceipt<CPtrN613IIAStReceiptProperty> {
public:
    explicit CPtrN613IIAMltBMStReceiptProperty(LONG station) : CPtrMarkPaperStReceipt(station) {}
    LONG InitValues() override;
};

class CPtrN613IIDMltBMStReceiptProperty : public CPtrMarkPaperStReceipt<CPtrN613IIDStReceiptProperty> {
public:
    explicit CPtrN613IIDMltBMStReceiptProperty(LONG station) : CPtrMarkPaperStReceipt(station) {}
    LONG InitValues() override;
};

// Keeps each including source from instantiating these classes itself. The list must match the
// instantiations beside the definition of SelectPaperKind; a new base needs a line in both places.
extern template class CPtrMarkPaperStReceipt<CPtrN613BStReceiptProperty>;
extern template class CPtrMarkPaperStReceipt<CPtrN613AStReceiptProperty>;
extern template class CPtrMarkPaperStReceipt<CPtrN613DStReceiptProperty>;
extern template class CPtrMarkPaperStReceipt<CPtrN613IIBStReceiptProperty>;
extern template class CPtrMarkPaperStReceipt<CPtrN613IIAStReceiptProperty>;
extern template class CPtrMarkPaperStReceipt<CPtrN613IIDStReceiptProperty>;

}   // namespace posprinter
