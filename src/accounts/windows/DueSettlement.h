#pragma once

#include "accounts/DueSettlementRules.h"
#include "reports/ListReport.h"
#include "ui/GeneralWindow.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

namespace ferlo {

class AmountBox;
class GradientPanel;
class Shell;

// The due settlement window: the collection of a due debit or the payment
// of a due credit, for the settled row's amount. The row and its account
// are fixed when the window opens.
class TForm4 : public QDialog {
    Q_OBJECT
public:
    TForm4(Shell& shell, const DueRow& row, DueSettlementKind kind, const QString& unvan, QWidget* parent = nullptr);

    static constexpr int NarrowWidth = 469;
    static constexpr int WideWidth = 909;

    void BitBtn2Click();  // "Kaydet"
    void BitBtn7Click();  // receipt, normal layout
    void BitBtn8Click();  // receipt, thermal layout
    void BitBtn3Click();  // the template list opened or closed
    void BitBtn4Click();  // "Seçilen Açıklamayı Sil"
    void BitBtn5Click();  // the description editor
    void Button1Click();  // "?": the help balloon
    void ComboBox1Change();
    void MenuHepsiniGosterClick();
    void CopySelectedTemplate();
    bool CheckAmount();
    bool templateListOpen() const;

    ListReport receiptReport(bool thermal) const;

    GradientPanel* Panel1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QTimeEdit* DateTimePicker2 = nullptr;
    QLineEdit* ComboBox1 = nullptr;   // the description
    AmountBox* DBEdit1 = nullptr;     // the amount, fixed
    QCheckBox* CheckBox1 = nullptr;   // "Vade Tarihini Sil", fixed
    QDateEdit* DateTimePicker3 = nullptr; // the settled row's due date
    QPushButton* Button1 = nullptr;   // "?"
    QPushButton* BitBtn5 = nullptr;   // "Açıklamayı Gör"
    QPushButton* BitBtn3 = nullptr;   // "Kayıtlı Açıklamalar  Ctrl+ Shift"
    QCheckBox* CheckBox2 = nullptr;   // "Bu Açıklamayı Şablon Olarak Kaydet", disabled
    QPushButton* BitBtn1 = nullptr;   // "İptal"
    QPushButton* BitBtn2 = nullptr;   // "Kaydet"
    QPushButton* BitBtn7 = nullptr;   // receipt
    QPushButton* BitBtn8 = nullptr;   // thermal receipt

    GradientPanel* Panel2 = nullptr;  // the template list
    QTableWidget* DBGrid1 = nullptr;
    QAction* MenuHepsiniGoster = nullptr;
    QPushButton* BitBtn4 = nullptr;

    QFrame* PopupNotifier1 = nullptr; // the yellow help balloon
    QLabel* PopupTitle = nullptr;
    QLabel* PopupText = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void setTemplateListOpen(bool open);
    void showTemplates(const QString& text);
    void previewReceipt(QPushButton* button, bool thermal, const QString& errorTag);
    void failedSave(const std::exception& e);
    void offerReceipt();

    Shell& m_shell;
    const qint64 m_dataId;
    const qint64 m_cariId;
    const QString m_unvan;
    const DueSettlementKind m_kind;
    const DueSettlementInfo m_info;
    const Money m_amount;
};

// "Vade Farkı Hesapla": the days to a due date and the amount with its
// monthly surcharge. Posts nothing.
class SurchargeCalculator : public GeneralWindow {
    Q_OBJECT
public:
    SurchargeCalculator(Shell& shell, QWidget* parent = nullptr);

    void BitBtn13Click(); // "Hesapla"

    QLineEdit* DBEdit1 = nullptr;         // the monthly rate, %
    AmountBox* DBEdit2 = nullptr;         // the amount
    AmountBox* DBEdit3 = nullptr;         // the total, shown only
    QDateEdit* DateTimePicker1 = nullptr; // the due date
    QLabel* Label12 = nullptr;            // the days
    QPushButton* BitBtn13 = nullptr;      // "Hesapla"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void inputChanged();

    Shell& m_shell;
};

} // namespace ferlo
