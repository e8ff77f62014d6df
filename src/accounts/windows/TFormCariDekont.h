#pragma once

#include "accounts/AccountVoucher.h"
#include "reports/ListReport.h"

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
class QWidget;

namespace ferlo {

class AmountBox;
class GradientPanel;
class Shell;

// The account voucher window: a debit, credit, opening or transfer voucher,
// new or changed. It is prepared and shown by OpenAccountSlip.
class TFormCariDekont : public QDialog {
    Q_OBJECT
public:
    explicit TFormCariDekont(Shell& shell, QWidget* parent = nullptr);

    // --- the voucher context, set by the opener ----------------------------
    QString AccountSlipMode;   // "Yeni Kayit" or "Değiştir"
    QString AccountSlipTitle;  // the Data.Tur text of the voucher
    QString AccountSlipColumn; // "Borc" or "Alacak" (single-account page)
    qint64 SelectedCariID = 0;
    QString SelectedCariUnvan;
    qint64 TransferFromCariID = 0; // the giving side (its row gets Alacak)
    qint64 TransferToCariID = 0;   // the receiving side (its row gets Borc)
    qint64 EditedSlipID = 0;
    qint64 EditedSlipKod = 0;
    Money EditedSlipAmount;        // Borc of a debit-side row opened for change
    qint64 EditedSlipCariID = 0;   // the row's account (a transfer: receiving side) at opening
    qint64 EditedTransferFromCariID = 0;

    // --- handlers -----------------------------------------------------
    void BitBtn2Click(); // save of the single-account page
    void SaveNewSlip();
    void SaveChangedSlip();
    void BitBtn4Click(); // save of the transfer page
    // True when the amount may be posted (asks about an amount of 0).
    bool CheckAmount();
    void BitBtn19Click(); // receipt, normal layout
    void BitBtn7Click();  // receipt, thermal layout
    void CheckBox3Click();
    void EditCariClick();
    void EditCikanClick();
    void EditGirenClick();
    void BitBtn5Click();
    void BitBtn8Click();

    // The amount of the shown page's box; nothing when it is empty.
    std::optional<Money> amount() const;
    // The due date box: nothing while it shows "YOK".
    std::optional<QDate> dueDate() const;
    void setDueDate(const std::optional<QDate>& date);
    // The receipt the preview buttons show (the single-account page).
    ListReport receiptReport(bool thermal) const;

    // --- controls -------------------------------------------------------
    QStackedWidget* PageControl1 = nullptr; // tabs hidden
    QWidget* TabCari = nullptr;
    QWidget* TabVirman = nullptr;

    QWidget* PanelCari = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QTimeEdit* DateTimePicker2 = nullptr;
    QLineEdit* EditCari = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn5 = nullptr;  // "Açıklamayı Gör"
    QCheckBox* CheckBox1 = nullptr;  // "Bu Açıklamayı Şablon Olarak Kaydet"
    AmountBox* DBEdit1 = nullptr;
    QDateEdit* DateTimePicker5 = nullptr; // due date, "YOK" when empty
    QCheckBox* CheckBox3 = nullptr;  // "Vade Tarihi Ekle" / "Vade Tarini Sil"
    QPushButton* BitBtn1 = nullptr;  // "İptal"
    QPushButton* BitBtn19 = nullptr; // receipt
    QPushButton* BitBtn7 = nullptr;  // thermal receipt
    QPushButton* BitBtn2 = nullptr;  // "Kaydet"

    QWidget* PanelVirman = nullptr;
    QDateEdit* DateTimePicker3 = nullptr;
    QTimeEdit* DateTimePicker4 = nullptr;
    QLineEdit* EditCikan = nullptr;  // "Alacak (-):" the giving account
    QLineEdit* EditGiren = nullptr;  // "Borç    (+):" the receiving account
    QCheckBox* CheckBox4 = nullptr;  // "Açıklamaya Cari Ünvanlarını Ekle"
    QLineEdit* Edit4 = nullptr;
    QPushButton* BitBtn8 = nullptr;  // "Açıklamayı Gör"
    QCheckBox* CheckBox2 = nullptr;  // "Bu Açıklamayı Şablon Olarak Kaydet"
    AmountBox* DBEdit2 = nullptr;
    QPushButton* BitBtn3 = nullptr;  // "İptal"
    QPushButton* BitBtn4 = nullptr;  // "Kaydet"

    GradientPanel* Panel3 = nullptr;
    QTableWidget* DBGrid1 = nullptr; // "Kayıtlı Şablon Açıklamalar"
    QAction* MenuHepsiniSirala = nullptr; // "Hepsini Sırala"
    QPushButton* BitBtn6 = nullptr;  // "Açıklamayı Sil"

    // The template list shown in the grid: every template of Temp.
    void loadAllTemplates();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool transferPage() const;
    // "İptal" of the page in view.
    void cancel();
    // Runs the picker and takes over its selection (the previous one when
    // it was cancelled).
    void pickAccount();
    // The picker for one account box: its title shown, its ID kept in `id`.
    void pickAccountInto(QLineEdit* box, qint64* id, const QString& tag);
    void previewReceipt(QPushButton* button, bool thermal, const QString& errorTag);
    AccountSlip slipOfPage() const;
    AccountTransfer transferOfPage() const;
    void failedSave(const QString& tag, const std::exception& e);

    Shell& m_shell;
};

// What an account voucher's receipt shows.
struct SlipReceipt {
    QString heading; // the voucher's title
    std::optional<QDate> due;
    QDate date;
    QTime time;
    qint64 cariId = 0;
    QString unvan;
    QString aciklama;
    Money amount;
    bool dueRow = true; // the "Vade Tarihi" line, which an instalment settlement's receipt has not
};
// The receipt in the report preview's layout, normal or thermal.
ListReport AccountReceiptReport(Shell& shell, const SlipReceipt& receipt, bool thermal);

// Prepares the voucher window and shows it modally (OpenAccountSlip):
// `mode` "Yeni Kayit" with the kind (1..6) of a new voucher on the account
// list's current row; "Değiştir" with `dataId`, the Data row to change (its
// Tur is the title; kind and column are taken from the row). A row of any
// other kind shows nothing and is reported.
void OpenAccountSlip(Shell& shell, const QString& column, const QString& title, const QString& mode, int kind,
                     qint64 dataId = 0);

// The six new-voucher menu items: the passive-account question, then a new
// voucher of `kind` on the account list's current row.
void OpenAccountVoucher(Shell& shell, AccountSlipKind kind);

// The change of Data row `dataId` (from the statement).
void OpenAccountVoucherChange(Shell& shell, qint64 dataId);

} // namespace ferlo
