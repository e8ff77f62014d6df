#pragma once

#include "cash_bank/CashBankLedger.h"
#include "cheques_instalments/InstalmentSettlement.h"
#include "reports/ListReport.h"
#include "store/Money.h"

#include <QDialog>
#include <QString>
#include <optional>

class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimeEdit;

namespace ferlo {

class AmountBox;
class GradientPanel;
class Shell;

// TFormTaksit_Ta_Od: the collection or payment of an instalment plan
// through a bank account (first page) or a cash box (second page), and the
// change of such a settlement. Only the page in use is enabled; the tab
// headers are hidden. Prepared and shown by OpenInstalmentSettlement.
class TFormTaksit_Ta_Od : public QDialog {
    Q_OBJECT
public:
    explicit TFormTaksit_Ta_Od(Shell& shell, QWidget* parent = nullptr);

    // --- set by the opener -----------------------------------------------
    bool Change = false;                 // "Değiştir"; otherwise "Yeni Kayıt"
    PlanSide Column = PlanSide::Alacak;  // the settlement row's amount column
    QString Title;                       // both rows' Tur, the receipts' heading
    qint64 PlanID = 0;
    qint64 LineID = 0;                   // the row changed (or the instalment proposed)
    qint64 SelectedCariID = 0;           // the plan's own account
    QString SelectedCariUnvan;
    // After a save: the settlement row written.
    std::optional<qint64> SavedLineID;

    // Shows the page of `ledger`, enabled, with `placeId` and `name` as its
    // place (0 and empty: none).
    void showPage(Ledger ledger);
    void setPlace(qint64 placeId, const QString& name);

    // --- handlers ---------------------------------------------------------
    void BitBtn2Click(); // "Kaydet" of the bank page
    void BitBtn4Click(); // "Kaydet" of the cash page
    bool CheckAmount();
    void BitBtn10Click(); // bank page, receipt
    void BitBtn7Click();  // bank page, thermal receipt
    void BitBtn11Click(); // cash page, receipt
    void BitBtn9Click();  // cash page, thermal receipt
    void EditBankaClick();
    void EditKasaClick();
    void BitBtn5Click();
    void BitBtn8Click();

    // The page's amount; nothing when its box is empty.
    std::optional<Money> amount() const;
    // The receipt the page's print buttons show.
    ListReport receiptReport(bool thermal) const;
    // Every template into the grid.
    void loadAllTemplates();

    // --- controls -----------------------------------------------------------
    QStackedWidget* PageControl1 = nullptr;
    QWidget* TabBanka = nullptr;
    QWidget* TabKasa = nullptr;

    QWidget* PanelBanka = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QTimeEdit* DateTimePicker2 = nullptr;
    QLineEdit* EditBanka = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* BitBtn5 = nullptr;  // "Açıklamayı Gör"
    AmountBox* DBEdit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Açıklamaya Banka İsmini Ekle"
    QCheckBox* CheckBox3 = nullptr;  // "Bu Açıklamayı Şablon Olarak Kaydet"
    QPushButton* BitBtn1 = nullptr;  // "İptal"
    QPushButton* BitBtn10 = nullptr; // receipt
    QPushButton* BitBtn7 = nullptr;  // thermal receipt
    QPushButton* BitBtn2 = nullptr;  // "Kaydet"

    QWidget* PanelKasa = nullptr;
    QDateEdit* DateTimePicker3 = nullptr;
    QTimeEdit* DateTimePicker4 = nullptr;
    QLineEdit* EditKasa = nullptr;
    QLineEdit* Edit4 = nullptr;
    QPushButton* BitBtn8 = nullptr;  // "Açıklamayı Gör"
    AmountBox* DBEdit2 = nullptr;
    QCheckBox* CheckBox2 = nullptr;  // "Açıklamaya Kasa İsmini Ekle"
    QCheckBox* CheckBox4 = nullptr;  // "Bu Açıklamayı Şablon Olarak Kaydet"
    QPushButton* BitBtn3 = nullptr;  // "İptal"
    QPushButton* BitBtn11 = nullptr; // receipt
    QPushButton* BitBtn9 = nullptr;  // thermal receipt
    QPushButton* BitBtn4 = nullptr;  // "Kaydet"

    GradientPanel* Panel2 = nullptr;
    QTableWidget* DBGrid1 = nullptr; // "Kayıtlı Şablon Açıklamalar"
    QAction* MenuItem1 = nullptr;    // "Hepsini Sırala"
    QPushButton* BitBtn6 = nullptr;  // "Açıklamayı Sil"

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls of one page.
    struct Page {
        Ledger ledger;
        QWidget* panel;
        QDateEdit* date;
        QTimeEdit* time;
        QLineEdit* place;
        QLineEdit* description;
        AmountBox* amount;
        QCheckBox* names;
        QCheckBox* saveTemplate;
        QPushButton* cancel;
        QPushButton* save;
    };
    Page page() const;
    Ledger ledger() const;
    void save();
    InstalmentSettlementEntry entryOfPage(const Page& p) const;
    void printTextReceipt(Money amount);
    void previewReceipt(QPushButton* button, bool thermal, const QString& errorTag);
    void pickPlace();

    Shell& m_shell;
    qint64 m_placeId = 0;
};

} // namespace ferlo
