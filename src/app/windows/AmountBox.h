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

// The amount box of the voucher windows: it edits one amount (nothing when
// empty). Focused it shows "##0.##" ("1234,5"), otherwise "#,##0.00 " and
// the currency text ("1.234,50 ₺"). Only digits, one ",", Backspace and
// Escape are typed; digits stop once the text is longer than 10 characters.
// No context menu (so no paste from it) and no drops.
class AmountBox : public QLineEdit {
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
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showValue(bool editing);
    void onTextChanged(const QString& text);

    QString m_currency;
    std::optional<Money> m_value;
    QString m_shownText; // the text the box itself last wrote
};

} // namespace ferlo
