/*
 * Shows a month calendar whose selected range is held by the model in plat::ui. A click on a day
 * goes through the host to user::pickDays, and syncContent copies the model's range back to the
 * widget. QCalendarWidget selects a single day, so the other days of a range are drawn with text
 * formats instead.
 */
#include <QCalendarWidget>
#include <QDate>
#include <QObject>
#include <QTextCharFormat>
#include <QWidget>

#include "platform/ui-qt/bindings/Kit.h"

namespace plat::uiqt::detail {

namespace {

// The month calendar: the first day of the selection is the widget's; a click picks that day.
class MonthCalendarBinding final : public Binding {
public:
    MonthCalendarBinding(Host& host, HWND h, QWidget* parent) : Binding(host, h, ControlKind::MonthCalendar)
    {
        auto* c = new QCalendarWidget(parent);
        c->setGridVisible(false);
        c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        QObject::connect(c, &QCalendarWidget::clicked, c, [this](QDate d) {
            // The time fields stay zero. The same day is sent as both ends, so a click yields a
            // range of one day.
            SYSTEMTIME t{};
            t.wYear = static_cast<WORD>(d.year());
            t.wMonth = static_cast<WORD>(d.month());
            t.wDay = static_cast<WORD>(d.day());
            HWND self = m_hwnd;
            m_host.later([self, t] { user::pickDays(self, t, t); });
        });
        m_widget = c;
    }
    void syncContent() override
    {
        auto* c = static_cast<QCalendarWidget*>(m_widget.data());
        if (const auto* s = plat::ui::monthCalendarState(m_hwnd)) {
            QDate first(s->first.wYear, s->first.wMonth, s->first.wDay);
            QDate last(s->last.wYear, s->last.wMonth, s->last.wDay);
            // This does not emit clicked, so the sync sends nothing back to the model.
            c->setSelectedDate(first);
            // The rest of the range is marked as the calendar marks a selection.
            QTextCharFormat plain;
            // A null date clears the formats of all dates, which removes the marks of the previous
            // range.
            c->setDateTextFormat(QDate(), plain);
            QTextCharFormat marked;
            marked.setBackground(c->palette().highlight());
            marked.setForeground(c->palette().highlightedText());
            // The first day is already shown as selected, so marking starts one day later: a range
            // from the 3rd to the 6th marks the 4th, 5th and 6th. A range of one day marks none,
            // and an invalid first date ends the loop at once.
            for (QDate d = first.addDays(1); d.isValid() && d <= last; d = d.addDays(1))
                c->setDateTextFormat(d, marked);
        }
    }
};

}   // namespace

std::unique_ptr<Binding> makeMonthCalendarBinding(Host& host, HWND h, QWidget* parent)
{
    return std::make_unique<MonthCalendarBinding>(host, h, parent);
}

}   // namespace plat::uiqt::detail
