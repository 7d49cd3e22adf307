// The date picker.
#include <QDate>
#include <QDateEdit>
#include <QObject>
#include <QSignalBlocker>
#include <QString>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// Shows a date picker of the model as a QDateEdit with a calendar. A changed date is queued for
// the model as a SYSTEMTIME whose time of day is zero. syncContent sets the limits first and the
// date after them, with signals blocked so that its own changes are not sent back as picks.
class DateBinding final : public Binding {
public:
    DateBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::DatePicker)
    {
        auto* d = new QDateEdit(parent);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        QObject::connect(d, &QDateEdit::dateChanged, d, [&host, h](QDate date) {
            SYSTEMTIME t{};
            t.wYear = static_cast<WORD>(date.year());
            t.wMonth = static_cast<WORD>(date.month());
            // Qt counts Monday as 1 to Sunday as 7, SYSTEMTIME counts Sunday as 0: 7 % 7 gives 0,
            // the other days keep their number.
            t.wDayOfWeek = static_cast<WORD>(date.dayOfWeek() % 7);
            t.wDay = static_cast<WORD>(date.day());
            host.later([h, t] { user::pickDate(h, t); });
        });
        forwardDialogKeys(host, h, d);
        m_widget = d;
    }
    void syncContent() override
    {
        auto* d = static_cast<QDateEdit*>(m_widget.data());
        const auto* s = plat::ui::dateTimeState(m_hwnd);
        if (!s) return;
        QSignalBlocker block(d);
        auto qdate = [](const SYSTEMTIME& t) { return QDate(t.wYear, t.wMonth, t.wDay); };
        // Both limits are written each time, so one the model has dropped does not linger in the
        // widget.
        d->setMinimumDate(s->hasMin && qdate(s->min).isValid() ? qdate(s->min) : QDate(1752, 9, 14));
        d->setMaximumDate(s->hasMax && qdate(s->max).isValid() ? qdate(s->max) : QDate(9999, 12, 31));
        QDate shown = qdate(s->time);
        if (s->none || !shown.isValid()) {
            // QDateEdit has no empty value, but shows this text in place of its minimum date. A
            // blank there stands for no date.
            d->setSpecialValueText(QStringLiteral(" "));
            d->setDate(d->minimumDate());
        } else {
            // An empty text turns that off, so a real date equal to the minimum is shown as a
            // date.
            d->setSpecialValueText(QString());
            d->setDate(shown);
        }
    }
};

}   // namespace

std::unique_ptr<Binding> makeDateBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<DateBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
