#include "ui/DateBox.h"

#include "store/Values.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace ferlo {

DateBox::DateBox(const QString& hint, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_text = new QLineEdit(this);
    m_text->setReadOnly(true);
    m_text->setPlaceholderText(hint);
    m_text->setToolTip(hint);
    m_text->setMaximumWidth(110);
    m_text->installEventFilter(this);
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral("▾"));
    m_button->setToolTip(hint);
    layout->addWidget(m_text);
    layout->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &DateBox::pick);
}

void DateBox::setDate(const QDate& date)
{
    const QDate next = date.isValid() ? date : QDate();
    m_text->setText(next.isValid() ? values::shortDate(next) : QString());
    if (next == m_date)
        return;
    m_date = next;
    emit dateChanged(m_date);
}

bool DateBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::MouseButtonPress && m_clearsOnClick)
        clear();
    return QWidget::eventFilter(watched, event);
}

void DateBox::pick()
{
    QMenu popup(this);
    auto* calendar = new QCalendarWidget(&popup);
    calendar->setSelectedDate(m_date.isValid() ? m_date : QDate::currentDate());
    auto* action = new QWidgetAction(&popup);
    action->setDefaultWidget(calendar);
    popup.addAction(action);
    connect(calendar, &QCalendarWidget::activated, &popup, [&](const QDate& d) {
        setDate(d);
        popup.close();
    });
    connect(calendar, &QCalendarWidget::clicked, &popup, [&](const QDate& d) {
        setDate(d);
        popup.close();
    });
    popup.exec(m_text->mapToGlobal(QPoint(0, m_text->height())));
}

} // namespace ferlo
