#include "ui/AmountBox.h"

#include "ui/WindowParts.h"

#include <QKeyEvent>

namespace ferlo {

namespace {

// The amount a typed or set text stands for; nothing for an empty text or
// one that is no amount.
std::optional<Money> parseAmount(QString text, const QString& currency)
{
    text = text.trimmed();
    if (!currency.isEmpty() && text.endsWith(currency))
        text = text.left(text.size() - currency.size());
    return ReadTypedValue<Money>(text);
}

} // namespace

bool IsAcceptableAmountText(const QString& text, const QString& currency)
{
    if (text.contains(QLatin1Char('.')))
        return true;
    // QString::contains("") is true: an empty currency text matches nothing.
    if (!currency.isEmpty() && text.contains(currency))
        return true;
    return ReadTypedValue<Money>(text).has_value();
}

void ClearInvalidAmountText(QLineEdit& box, const QString& currency)
{
    if (!box.text().isEmpty() && !IsAcceptableAmountText(box.text(), currency))
        box.setText(QString());
}

// --- number box ---------------------------------------------------------------

NumberBox::NumberBox(QWidget* parent) : QLineEdit(parent)
{
    // The shown text may be longer than what is typed ("1.234.567,00 ₺").
    setMaxLength(20);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    SelectAllOnFocus(*this);
}

void NumberBox::showValue(bool editing)
{
    const QString text = valueText(editing);
    m_shownText = text;
    setText(text);
}

void NumberBox::focusInEvent(QFocusEvent* event)
{
    showValue(true);
    QLineEdit::focusInEvent(event);
}

void NumberBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showValue(false);
}

void NumberBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    const QString typed = event->text();
    // Keys that type nothing (arrows, Home, End) and Delete edit as usual.
    if (typed.isEmpty() || event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->ignore(); // the window cancels
        return;
    }
    if (mayType(typed.at(0))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Everything else, control characters (paste, undo) included, is dropped.
    event->accept();
}

// --- amount box ---------------------------------------------------------------

AmountBox::AmountBox(QWidget* parent) : NumberBox(parent)
{
    connect(this, &QLineEdit::textChanged, this, &AmountBox::onTextChanged);
}

void AmountBox::setCurrency(const QString& currency)
{
    m_currency = currency;
    showValue(hasFocus());
}

void AmountBox::setValue(const std::optional<Money>& value)
{
    m_value = value;
    showValue(hasFocus());
}

QString AmountBox::editText(Money value)
{
    const std::int64_t hundredths = value.roundedTo2().units() / (Money::Scale / 100);
    const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    QString text = QString::number(magnitude / 100);
    if (const std::int64_t cents = magnitude % 100) {
        text += QLatin1Char(',') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return hundredths < 0 ? QLatin1Char('-') + text : text;
}

QString AmountBox::valueText(bool editing) const
{
    if (!m_value)
        return QString();
    return editing ? editText(*m_value) : m_value->toDisplay(m_currency);
}

bool AmountBox::mayType(QChar c) const
{
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const bool comma = c == QLatin1Char(',');
    // Digits stop once the text is longer than 10 characters.
    return (digit && text().size() <= 10) || (comma && !text().contains(QLatin1Char(',')));
}

void AmountBox::onTextChanged(const QString&)
{
    ClearInvalidAmountText(*this, m_currency);
    // A text the box wrote itself shows the value; anything else was typed
    // or set from outside and is the new value.
    if (!showsOwnText()) {
        forgetOwnText();
        m_value = parseAmount(text(), m_currency);
    }
}

} // namespace ferlo
