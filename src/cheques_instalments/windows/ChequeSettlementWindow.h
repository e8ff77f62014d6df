#pragma once

#include "cash_bank/CashBankLedger.h"
#include "cheques_instalments/ChequeSettlement.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace ferlo {

class AmountBox;
class Shell;

// TFormCekIslemler: a paper's collection or payment through a cash box or
// a bank account, and the change of a settlement made before.
class TFormCekIslemler : public QDialog {
    Q_OBJECT
public:
    // A new settlement of `paper` through `ledger`, the settings' default
    // place preselected while it exists.
    TFormCekIslemler(Shell& shell, const SettlementPaper& paper, Ledger ledger, QWidget* parent = nullptr);
    // The change of the paper's settlement `view` (nothing: a paper without
    // one, shown with no place).
    TFormCekIslemler(Shell& shell, const SettlementPaper& paper, const std::optional<ChequeSettlementView>& view,
                     QWidget* parent = nullptr);

    void Edit1Click();  // the place picker, of the settlement's place kind
    void BitBtn3Click(); // "Kaydet"

    QDateEdit* DateTimePicker1 = nullptr; // "Tarih"
    QTimeEdit* DateTimePicker2 = nullptr; // "Saat"
    QLabel* Label5 = nullptr;             // "Kasa" / "Banka"
    QLineEdit* Edit1 = nullptr;           // the place's name
    QLineEdit* Edit2 = nullptr;           // "Açıklama"
    AmountBox* DBEdit1 = nullptr;         // "Tutar", the paper's amount
    QPushButton* BitBtn1 = nullptr;       // "İptal"
    QPushButton* BitBtn3 = nullptr;       // "Kaydet"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void build(Ledger ledger);
    void setPlace(qint64 id, const QString& name);

    Shell& m_shell;
    SettlementPaper m_paper;
    Ledger m_ledger = Ledger::Cash;
    bool m_change = false;
    qint64 m_placeId = 0; // none until chosen: nothing is left from an earlier window
};

} // namespace ferlo
