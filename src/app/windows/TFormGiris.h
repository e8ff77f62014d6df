#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ferlo {

class TForm1;

// TFormGiris: the login window. Shown before anything else is loaded; it
// closes itself (accepted) after a successful login.
class TFormGiris : public QDialog {
    Q_OBJECT
public:
    explicit TFormGiris(TForm1& main, QWidget* parent = nullptr);

    void BitBtn4Click(); // "Giriş"
    bool loggedIn() const { return m_loggedIn; }

    QComboBox* ComboBox1 = nullptr; // the users, "Kullanıcı Adı" first
    QLineEdit* Edit1 = nullptr;     // the password
    QPushButton* BitBtn4 = nullptr;
    QLabel* LabelTitle = nullptr;

private:
    void FormCreate();
    bool loadUsers();

    TForm1& m_main;
    bool m_loggedIn = false;
};

} // namespace ferlo
