#pragma once

#include "store/Money.h"

#include <QLineEdit>
#include <QString>
#include <optional>

namespace ferlo {

// Whether `text` may stand in an amount box: a text with a full stop (a
// formatted amount with thousands separators), a text containing the
// currency text (an amount shown with its currency; an empty currency text
// is contained in nothing), or a number with a decimal comma. An empty text
// is no number.
bool IsAcceptableAmountText(const QString& text, const QString& currency);

// The guard of the amount boxes' change events: empties `box` when its text
// cannot be an amount.
void ClearInvalidAmountText(QLineEdit& box, const QString& currency);

// The value a typed or shown text stands for (Money, Quantity), read
// exactly with the Turkish decimal comma and grouping dots whatever the
// machine's locale (T::parseTyped); nothing for a text that is empty, no
// number, or beyond what T holds.
template <class T>
std::optional<T> ReadTypedValue(const QString& text)
{
    T value;
    if (!T::parseTyped(text, &value))
        return std::nullopt;
    return value;
}

// What the number boxes of the voucher windows share: a box edits one
// value, shown in its edit form while the box has the focus and in its
// display form otherwise. No context menu (so no paste from it) and no
// drops. Keys that type nothing (arrows, Home, End), Delete and Backspace
// edit as usual; Escape is left to the window; a typed character goes in
// only when mayType lets it, everything else, control characters (paste,
// undo) included, is dropped.
class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberBox(QWidget* parent = nullptr);

protected:
    // The value's text in its edit form (`editing`) or its display form;
    // empty without a value.
    virtual QString valueText(bool editing) const = 0;
    // Whether typed character `c` goes in, given the box's text.
    virtual bool mayType(QChar c) const = 0;

    // Shows the value in the form of `editing`.
    void showValue(bool editing);
    // Whether the box shows the text it wrote itself (the value); any
    // other text was typed or set from outside.
    bool showsOwnText() const { return m_shownText && text() == *m_shownText; }
    // After this, no text counts as the box's own, the empty one included.
    void forgetOwnText() { m_shownText.reset(); }

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::optional<QString> m_shownText; // the text the box itself last wrote
};

// The amount box of the voucher windows: it edits one amount (nothing when
// empty). Focused it shows "##0.##" ("1234,5"), otherwise "#,##0.00 " and
// the currency text ("1.234,50 ₺"). Only digits, one ",", Backspace and
// Escape are typed; digits stop once the text is longer than 10 characters.
class AmountBox : public NumberBox {
    Q_OBJECT
public:
    explicit AmountBox(QWidget* parent = nullptr);

    void setCurrency(const QString& currency);
    const QString& currency() const { return m_currency; }

    std::optional<Money> value() const { return m_value; }
    void setValue(const std::optional<Money>& value);

    // "##0.##" of an amount: no grouping, at most two decimals, no trailing
    // zeros ("1234,5", "12").
    static QString editText(Money value);

protected:
    QString valueText(bool editing) const override;
    bool mayType(QChar c) const override;

private:
    void onTextChanged(const QString& text);

    QString m_currency;
    std::optional<Money> m_value;
};

} // namespace ferlo
