#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QPushButton;

namespace ferlo {

// "Veresiye Tarihi": the due date of a credit sale, from a year, a month and
// a day list, or today's date.
class TFormHizliSatisVeresiyeTarihi : public QDialog {
    Q_OBJECT
public:
    explicit TFormHizliSatisVeresiyeTarihi(QWidget* parent = nullptr);

    // True after İPTAL (CreditDateCancelled).
    bool cancelled() const { return m_cancelled; }
    // The chosen date; valid once the window closed with TAMAM or today.
    QDate dueDate() const { return m_dueDate; }

    // TAMAM: closes when a year, a month and a day are chosen, the date
    // taken from the three lists as they show now.
    void BitBtnTamamClick();
    void BitBtnIptalClick();
    // Today's date, and closes.
    void BitBtnBugunClick();

    QComboBox* ComboBox_Yil = nullptr;
    QComboBox* ComboBox_Ay = nullptr;
    QComboBox* ComboBox_Gun = nullptr;
    QPushButton* BitBtnTamam = nullptr;
    QPushButton* BitBtnIptal = nullptr;
    QPushButton* BitBtnBugun = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // With a year and a month chosen, the day list offers that month's days
    // and shows "Gün" again.
    void rebuildDays();

    bool m_cancelled = false;
    QDate m_dueDate;
};

} // namespace ferlo
