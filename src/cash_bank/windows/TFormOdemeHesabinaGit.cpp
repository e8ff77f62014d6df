/*
 * Asks which row of a split cash-and-card payment to open: the cash row or the bank row. A button
 * click, Ctrl+K or Ctrl+B stores the choice and accepts the dialog, and the opener reads choice()
 * afterwards. Escape closes through QDialog and leaves the choice at None.
 */
#include "cash_bank/windows/TFormOdemeHesabinaGit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace ferlo {

TFormOdemeHesabinaGit::TFormOdemeHesabinaGit(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Parçalı Tahsilat / Ödeme Kaydına Git"));
    auto* layout = new QHBoxLayout(this);
    // Every button is built the same way. Auto-default is off, so a focused button does not become
    // the default that Enter presses.
    auto button = [this, layout](const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        b->setMinimumHeight(40);
        layout->addWidget(b);
        return b;
    };
    BitBtn1 = button(QStringLiteral("Kasa Kaydına Git"), QStringLiteral("Ctrl + K"));
    BitBtn2 = button(QStringLiteral("Banka Kaydına Git"), QStringLiteral("Ctrl + B"));
    connect(BitBtn1, &QPushButton::clicked, this, &TFormOdemeHesabinaGit::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormOdemeHesabinaGit::BitBtn2Click);
    // A small window of a fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormOdemeHesabinaGit::BitBtn1Click()
{
    choose(Choice::CashRow);
}

void TFormOdemeHesabinaGit::BitBtn2Click()
{
    choose(Choice::BankRow);
}

void TFormOdemeHesabinaGit::choose(Choice choice)
{
    // The choice is stored before accept(), so it is already set when the dialog's result comes
    // back.
    m_choice = choice;
    hide();
    accept();
}

void TFormOdemeHesabinaGit::keyPressEvent(QKeyEvent* event)
{
    // The modifiers must equal Ctrl exactly, so Ctrl+Shift+K falls through to QDialog.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_K) {
        BitBtn1Click();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_B) {
        BitBtn2Click();
        return;
    }
    // Escape closes without a choice (QDialog's own).
    QDialog::keyPressEvent(event);
}

} // namespace ferlo
