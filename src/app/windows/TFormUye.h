#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ferlo {

class TForm1;

// TFormUye: the first run, shown when there is no company file. The user
// restores a backup copy or creates a new, empty company file and then its
// first password.
class TFormUye : public QDialog {
    Q_OBJECT
public:
    explicit TFormUye(TForm1& main, QWidget* parent = nullptr);

    void BitBtn12Click(); // "Tamam" of the choice
    void BitBtn2Click();  // "Gözat"
    void BitBtn7Click();  // "Yükle"
    void CancelClick();   // "İptal": the program ends
    void BackClick();     // "Geri": from the restore panel back to the choice
    void CreateFirstPassword();

    QWidget* Panel13 = nullptr; // the choice
    QWidget* Panel10 = nullptr; // the restore panel
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QPushButton* BitBtn12 = nullptr;
    QPushButton* BitBtn11 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BackButton = nullptr; // "Geri"

public slots:
    void reject() override;

private:
    void createCompanyFile();

    TForm1& m_main;
    bool m_done = false;
};

} // namespace ferlo
