#pragma once

#include "cheques_instalments/InstalmentPlan.h"
#include "cheques_instalments/windows/InstalmentOperations.h"

#include <QDialog>
#include <exception>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimeEdit;

namespace ferlo {

class AmountBox;
class InstalmentGridModel;
class Shell;

// TFormTaksit, "TAKSİT": makes a new account or invoice plan, or changes a
// plan. "Oluştur" spreads the amount over the count month by month; the
// grid then takes a due date or an amount by hand; "Kaydet" saves.
class TFormTaksit : public QDialog {
    Q_OBJECT
public:
    // Prepares the window as `opening` says; a change reads its plan, and
    // raises when that fails.
    TFormTaksit(Shell& shell, const InstalmentPlanOpening& opening, QWidget* parent = nullptr);
    ~TFormTaksit() override;

    // This opening saved the plan (InstalmentPlanSaved).
    bool saved() const { return m_saved; }
    // The failed save of an invoice plan: its opener raises it on.
    std::exception_ptr invoiceFailure() const { return m_invoiceFailure; }

    void BitBtn1Click(); // "Oluştur"
    void BitBtn2Click(); // "Kaydet"
    void BitBtn4Click(); // "İptal"
    void BitBtn3Click(); // the interest calculator, "Vade Farkı Hesapla"
    void BitBtn5Click(); // the desktop calculator
    void BitBtn7Click(); // the description in the larger editor

    // The grid as it stands.
    const std::vector<Instalment>& instalments() const;

    QLabel* Label7 = nullptr;              // "Borç" / "Alacak"
    QDateEdit* DateTimePicker1 = nullptr;  // "Tarih"
    QTimeEdit* DateTimePicker2 = nullptr;  // "Saat"
    AmountBox* DBEdit1 = nullptr;          // "Taksitlendirilecek Tutar"
    QDateEdit* DateTimePicker3 = nullptr;  // "Taksit Başlangıç Tarihi"
    QLineEdit* Edit1 = nullptr;            // "Taksit Sayısı"
    QLineEdit* Edit2 = nullptr;            // "Açıklama"
    QPushButton* BitBtn3 = nullptr;        // interest calculator
    QPushButton* BitBtn5 = nullptr;        // desktop calculator
    QPushButton* BitBtn7 = nullptr;        // "Açıklamayı Gör"
    QPushButton* BitBtn1 = nullptr;        // "Oluştur"
    QTableView* DBGrid1 = nullptr;         // "Sıra No", "Vade Tarihi", "Taksit Tutarı"
    QLineEdit* DBEdit2 = nullptr;          // "Taksit Tutarı Toplamı"
    QPushButton* BitBtn4 = nullptr;        // "İptal"
    QPushButton* BitBtn2 = nullptr;        // "Kaydet"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void build();
    void prepareNew();
    void prepareChange();
    void connectChanges();
    // RecomputePlanTotal: the running total of the grid.
    void RecomputePlanTotal();
    // The amount, count, a date or the time changed: the instalments are to
    // be made again.
    void inputChanged();
    // The description changed: "Oluştur" and "Kaydet" both open.
    void descriptionChanged();
    void gridEdited();
    void gridFocusChanged();

    Shell& m_shell;
    InstalmentPlanOpening m_opening;
    InstalmentGridModel* m_grid = nullptr;
    qint64 m_cariId = 0;
    QString m_currency;
    bool m_amountInvalid = false; // InstalmentAmountInvalid
    bool m_saved = false;         // InstalmentPlanSaved
    std::exception_ptr m_invoiceFailure;
};

} // namespace ferlo
