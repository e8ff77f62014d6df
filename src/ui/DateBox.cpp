/*
 * A date box made of a line edit that takes only digits and dots and a button that opens a
 * calendar in a pop-up menu. Typing keeps the last valid date in m_date; when editing ends, the
 * box shows that date again. setDate is where the date changes and emits dateChanged.
 */
#include "ui/DateBox.h"

#include "store/Values.h"
#include "ui/WindowParts.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QWidgetAction>

namespace ferlo {

DateBox::DateBox(const QString& hint, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_text = new QLineEdit(this);
    m_text->setPlaceholderText(hint);
    m_text->setToolTip(hint);
    m_text->setMaxLength(10);
    m_text->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,10}")), m_text));
    m_text->setMaximumWidth(110);
    m_text->installEventFilter(this);
    SelectAllOnFocus(*m_text);
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral("▾"));
    m_button->setToolTip(hint);
    // The box is the one stop of Tab; the calendar opens by the mouse or
    // by Alt+Down in the box.
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_text);
    layout->addWidget(m_button);
    setFocusProxy(m_text);
    connect(m_button, &QToolButton::clicked, this, &DateBox::pick);
    connect(m_text, &QLineEdit::textEdited, this, &DateBox::typed);
    // Editing that ends on a partial or impossible text puts back the kept date, or empties the
    // box when there is none.
    connect(m_text, &QLineEdit::editingFinished, this, &DateBox::showDate);
}

void DateBox::typed(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    if (digits.isEmpty()) {
        setDate(QDate());
        return;
    }
    // Fewer than eight digits are still being typed: the kept date stays as it was.
    if (digits.size() < 8)
        return;
    // Dots are removed first, so "dd.MM.yyyy" and "ddMMyyyy" give the same eight digits; an
    // impossible day or month leaves the date unchanged.
    const QDate date = QDate::fromString(digits.left(8), QStringLiteral("ddMMyyyy"));
    if (date.isValid())
        setDate(date);
}

void DateBox::showDate()
{
    const QString shown = m_date.isValid() ? values::shortDate(m_date) : QString();
    if (m_text->text() != shown)
        m_text->setText(shown);
}

void DateBox::setDate(const QDate& date)
{
    const QDate next = date.isValid() ? date : QDate();
    // The text is rewritten even when the date is the same, so eight typed digits take their dots
    // at once; setText does not emit textEdited, so typed is not called again.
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
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) {
            pick();
            return true;
        }
    }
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
    // The lambdas capture the local popup by reference, which holds because exec does not return
    // until the menu closes.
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
