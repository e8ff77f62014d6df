#pragma once

#include <QDialog>

class QPushButton;

namespace ferlo {

// TFormOdemeHesabinaGit: which row of a split cash-and-card payment to go
// to, the cash row or the bank row.
class TFormOdemeHesabinaGit : public QDialog {
    Q_OBJECT
public:
    enum class Choice { None, CashRow, BankRow };

    explicit TFormOdemeHesabinaGit(QWidget* parent = nullptr);

    Choice choice() const { return m_choice; }

    void BitBtn1Click(); // "Kasa Kaydına Git"
    void BitBtn2Click(); // "Banka Kaydına Git"

    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    // FormShortCut: Ctrl+K, Ctrl+B and Escape.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(Choice choice);

    Choice m_choice = Choice::None;
};

} // namespace ferlo
