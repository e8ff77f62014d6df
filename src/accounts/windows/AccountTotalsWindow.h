#pragma once

#include "accounts/AccountLedger.h"

#include "ui/GeneralWindow.h"

class QLineEdit;

namespace ferlo {

class SettingsIni;
class Shell;

// "Genel Toplam": the debit and credit sums of active, passive and all
// account cards and the balance of all, red when the company owes.
class AccountTotalsWindow : public GeneralWindow {
    Q_OBJECT
public:
    explicit AccountTotalsWindow(const AccountGroupTotals& totals, const SettingsIni* ini = nullptr,
                                 QWidget* parent = nullptr);

    QLineEdit* Edit6 = nullptr;  // active debit
    QLineEdit* Edit7 = nullptr;  // active credit
    QLineEdit* Edit16 = nullptr; // passive debit
    QLineEdit* Edit17 = nullptr; // passive credit
    QLineEdit* Edit18 = nullptr; // all debit
    QLineEdit* Edit19 = nullptr; // all credit
    QLineEdit* Edit20 = nullptr; // balance
};

// "Listeyi Topla" of the account list: reads the sums and shows the window.
void MenuItem40Click(Shell& shell);

} // namespace ferlo
