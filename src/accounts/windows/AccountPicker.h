#pragma once

#include "ui/TFormCariStokGoster.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QValidator;

namespace ferlo {

class Shell;

// The search bar of the account mode: field, position, status and balance
// boxes, the text box and "Yeniden Yükle".
class AccountPickerSearch : public PickerSearchBar {
    Q_OBJECT
public:
    explicit AccountPickerSearch(TFormCariStokGoster& window);

    QLineEdit* textBox() const override { return Edit2; }
    void reset() override { Button3Click(); }

    // The search of the boxes' state, run on every change of a box; a typed
    // text (`typed`) is searched after a short delay.
    void Edit2Change(bool typed = false);
    // The field box: adjusts the other boxes, then searches.
    void ComboBox2Change();
    void Button3Click();

    QComboBox* ComboBox2 = nullptr; // field
    QComboBox* ComboBox3 = nullptr; // position
    QComboBox* ComboBox4 = nullptr; // status
    QComboBox* ComboBox5 = nullptr; // balance
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button3 = nullptr; // "Yeniden Yükle"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Empties the text box without a search.
    void clearQuietly();

    TFormCariStokGoster& m_window;
    QValidator* m_digits = nullptr; // the text box of number searches
    bool m_adjusting = false;
};

// The account mode: caption "CARİ SEÇİM ", the accounts with their search
// bar, the passive question, the account card for new and changed cards.
PickerMode AccountPickerMode();

// An account chosen in the picker.
struct PickedAccount {
    qint64 id = 0;
    QString unvan;
};

// Lets the user choose an account; nothing when no choice was made. A
// choice is also kept as the session's SelectedCariID and SelectedCariUnvan.
std::optional<PickedAccount> PickAccount(Shell& shell);

} // namespace ferlo
