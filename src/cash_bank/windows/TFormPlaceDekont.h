#pragma once

#include "cash_bank/PlaceVoucher.h"
#include "reports/ListReport.h"
#include "ui/WindowParts.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimeEdit;

namespace ferlo {

class AmountBox;
class Shell;

// The controls of one page of the voucher window.
struct VoucherPageControls {
    QWidget* page = nullptr;
    QWidget* panel = nullptr; // disabled unless its page is the one shown
    QDateEdit* date = nullptr;
    QTimeEdit* time = nullptr;
    QLineEdit* place = nullptr;   // the own place; a transfer's source
    QLineEdit* partner = nullptr; // the account, the other place or the transfer's target; none on the own-place page
    QLineEdit* description = nullptr; // at most 100 characters
    QPushButton* editorButton = nullptr; // "Açıklamayı Gör"
    QCheckBox* saveTemplate = nullptr;   // "Bu Açıklamayı Şablon Olarak Kaydet"
    QCheckBox* appendNames = nullptr;    // ticked at start; none on the own-place page
    AmountBox* amount = nullptr;
    QPushButton* cancel = nullptr; // "İptal"
    QPushButton* save = nullptr;   // "Kaydet"
};

// TFormKasaDekont and TFormBankaDekont: the cash and the bank voucher
// window, one class for both ledgers. It enters a voucher or changes a
// stored row on one of four pages, of which only the one the opener shows is
// usable. Prepared and shown by OpenCashSlip / OpenBankSlip.
class TFormPlaceDekont : public QDialog {
    Q_OBJECT
public:
    TFormPlaceDekont(Shell& shell, Ledger ledger, QWidget* parent = nullptr);

    Ledger ledger() const { return m_ledger; }

    // --- the voucher, set by the opener ------------------------------------
    QString Mode; // "Yeni Kayit" or "Değiştir"
    QString Kind; // the own row's kind: the caption, the receipt's title
    CashDirection Direction = CashDirection::Giren;
    std::optional<OpenedVoucher> Edited; // the row opened for a change
    // The places and the account the boxes show.
    PaymentPlace Place, Other, Target, Account;

    // Shows `page` (the only one enabled) at `when`, its boxes filled from
    // the places above.
    void showPage(VoucherPage page, const QDate& date, const QTime& time);
    VoucherPage shownPage() const { return m_shown; }
    VoucherPageControls& page(VoucherPage page) { return m_pages[size_t(page)]; }
    const VoucherPageControls& page(VoucherPage page) const { return m_pages[size_t(page)]; }
    // The shown page's controls.
    const VoucherPageControls& current() const { return page(m_shown); }

    // A document's row: the account and the amount cannot be changed.
    void lockDocumentFields();

    // The voucher as the shown page holds it (amount 0 while empty).
    PlaceVoucher voucherOfPage() const;

    // --- handlers -------------------------------------------------------
    void SaveClick(); // "Kaydet" of the shown page
    void PickInto(QLineEdit* box); // the picker of a place or account box
    void CopySelectedTemplate();   // Enter in a description, double click on a template
    void DeleteTemplateClick();    // "Açıklamayı Sil"
    void loadAllTemplates();

    // The receipt the account page's "Makbuz" buttons preview.
    ListReport receiptReport(bool thermal) const;

    // --- controls -------------------------------------------------------
    QStackedWidget* PageControl1 = nullptr; // tab headers hidden
    QPushButton* ReceiptButton = nullptr;        // "Makbuz"
    QPushButton* ThermalReceiptButton = nullptr; // "Makbuz (Termal)"
    TemplatePanel Templates;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage(VoucherPage which, const QString& name);
    void showPlaces();
    void cancel();
    void previewReceipt(QPushButton* button, bool thermal);
    // After a new account-page voucher: the receipt, when one is printed.
    void printReceipt(const PlaceVoucher& saved);
    // The saved voucher's row in the place's list when that list is in view.
    void showSavedRow();

    Shell& m_shell;
    Ledger m_ledger;
    VoucherPage m_shown = VoucherPage::OwnPlace;
    std::array<VoucherPageControls, 4> m_pages;
};

} // namespace ferlo
