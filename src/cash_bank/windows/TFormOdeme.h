#pragma once

#include "cash_bank/PaymentBooking.h"
#include "stock_docs/Documents.h"

#include <QDialog>
#include <functional>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace ferlo {

class AmountBox;
class Shell;

// The payment window: pays or collects one saved invoice or producer
// receipt in cash, by card, by transfer, by a cheque or a note, or split
// between a cash box and a bank account. It books inside the posting its
// opener has open and never commits; the opener commits or rolls back.
class TFormOdeme : public QDialog {
    Q_OBJECT
public:
    // The instalment plan of the document for the amount, on `side`
    // ("Alacak" for a purchase, "Borc" for a sale); true when a plan was
    // saved. Until it is given, "Taksitlendir - Parçalı Veresiye" is
    // disabled.
    using InstalmentPlan = std::function<bool(const DocumentPaymentRequest& request, const QString& side)>;

    TFormOdeme(Shell& shell, const DocumentPaymentRequest& request, InstalmentPlan instalmentPlan = {},
               QWidget* parent = nullptr);

    // CurrentDocumentStatus: the kind of the page shown, empty after leaving
    // without booking.
    const QString& status() const { return m_status; }
    // PaymentBookingFailed: the booking raised and the opener's posting is
    // to be rolled back.
    bool bookingFailed() const { return m_failed; }
    // The booking as the window's boxes give it now.
    PaymentBooking booking() const;

    // "Daha Sonra Tahsil Et" / "Daha Sonra Öde", Esc and the close request:
    // leaves without booking.
    void BitBtn1Click();
    // "Tahsil Et" / "Ödemeyi Yap": the checks, then the booking.
    void BitBtn2Click();
    // "Taksitlendir - Parçalı Veresiye": a saved plan makes the kind
    // "Taksit" and closes the window.
    void BitBtn3Click();
    // The cash box (bank) of every page chosen in the picker.
    void pickCashBox();
    void pickBank();

    QLabel* LabelCari = nullptr; // the account's title, its hint the whole of it
    QTabWidget* PageControl1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr; // the date of every row booked
    QTimeEdit* DateTimePicker2 = nullptr;
    QLineEdit* EditAciklama = nullptr;    // the one description
    // The cash box on "Nakit" and "Nakit-K.Kartı"; the bank on "Kredi
    // Kartı", "Havale-Eft" and "Nakit-K.Kartı".
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit12 = nullptr;
    // The cheque page and the note page: drawer, due date, day count.
    QLineEdit* EditBorcluCek = nullptr;
    QLineEdit* EditBorcluSenet = nullptr;
    QDateEdit* VadeCek = nullptr;
    QDateEdit* VadeSenet = nullptr;
    QLineEdit* GunCek = nullptr;
    QLineEdit* GunSenet = nullptr;
    // The split page.
    AmountBox* EditKasaTutar = nullptr;
    AmountBox* EditBankaTutar = nullptr;
    QLineEdit* EditFaturaTutari = nullptr;
    QPushButton* BitBtn1 = nullptr; // leave
    QPushButton* BitBtn2 = nullptr; // book
    QPushButton* BitBtn3 = nullptr; // "Taksitlendir - Parçalı Veresiye"

    // The pages, in order.
    enum Page { PageNakit, PageKKarti, PageHavale, PageCek, PageSenet, PageParcali };

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QWidget* makePage(Page page);
    QLineEdit* placeBox(QWidget* parent, bool cash);
    void pageChanged(int page);
    // Both due-date pickers and both day counts from one picked date.
    void dueDatePicked(const QDate& date);
    void showPlaces();
    // The picker of `ledger`; the place read again afterwards.
    void pickPlace(Ledger ledger, PaymentPlace& place);
    // The split's other part: the total less the typed one.
    void splitTyped(AmountBox* typed, AmountBox* other);

    Shell& m_shell;
    DocumentPaymentRequest m_request;
    InstalmentPlan m_instalmentPlan;
    QString m_status;
    bool m_failed = false;
    PaymentPlace m_cashBox, m_bank;
    std::optional<QDate> m_dueDate;
    bool m_settingDue = false;
    bool m_settingSplit = false;
};

// The payment window as the documents open it: "Form1" (the invoice list),
// "Form11" (the document window), "FormMustahsil" (the producer window).
class PaymentWindows : public DocumentPayment {
public:
    explicit PaymentWindows(Shell& shell) : m_shell(shell) {}
    DocumentPaymentResult OpenDocumentPaymentWindow(const DocumentPaymentRequest& request) override;

    // The instalment windows' plan, once they are installed.
    TFormOdeme::InstalmentPlan instalmentPlan;

private:
    Shell& m_shell;
};

} // namespace ferlo
