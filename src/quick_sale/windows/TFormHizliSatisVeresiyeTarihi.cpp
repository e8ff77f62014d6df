/*
 * Asks for a credit sale's due date through three lists, year, month and day, each starting with a
 * caption entry that stands for no choice. Choosing a year or a month refills the day list with
 * that month's days. TAMAM builds the date from whatever the three lists show and closes only when
 * that date is valid, while the today button closes with the current date. İPTAL sets the
 * cancelled flag before rejecting, and Esc, Enter and F6 reach the same three actions.
 */
#include "quick_sale/windows/TFormHizliSatisVeresiyeTarihi.h"

#include "ui/Messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// The year list offers 2022 through 2050 inclusive, 29 entries after its caption.
constexpr int FirstYear = 2022;
constexpr int LastYear = 2050;
const QString NoDueDate = QStringLiteral("Vade Tarihi Belirlenmemiş.");

// The number a list shows, or 0 while it shows its caption entry.
int chosen(const QComboBox* list)
{
    // Index 0 is the caption, so it gives 0; the month entry "02" at index 2 gives 2.
    return list->currentIndex() > 0 ? list->currentText().toInt() : 0;
}

} // namespace

TFormHizliSatisVeresiyeTarihi::TFormHizliSatisVeresiyeTarihi(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Veresiye Tarihi"));
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    ComboBox_Yil = new QComboBox(this);
    ComboBox_Yil->addItem(QStringLiteral("Yıl"));
    for (int y = FirstYear; y <= LastYear; ++y)
        ComboBox_Yil->addItem(QString::number(y));
    ComboBox_Ay = new QComboBox(this);
    ComboBox_Ay->addItem(QStringLiteral("Ay"));
    for (int m = 1; m <= 12; ++m)
        ComboBox_Ay->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    ComboBox_Gun = new QComboBox(this);
    ComboBox_Gun->addItem(QStringLiteral("Gün"));
    for (QComboBox* list : {ComboBox_Yil, ComboBox_Ay, ComboBox_Gun})
        lists->addWidget(list);
    layout->addLayout(lists);
    auto* buttons = new QHBoxLayout;
    BitBtnTamam = new QPushButton(QStringLiteral("TAMAM"), this);
    BitBtnTamam->setToolTip(QStringLiteral("Enter"));
    BitBtnIptal = new QPushButton(QStringLiteral("İPTAL"), this);
    BitBtnIptal->setToolTip(QStringLiteral("Esc"));
    BitBtnBugun = new QPushButton(QStringLiteral("BUGÜNÜN TARİHİNİ AT [F6]"), this);
    for (QPushButton* b : {BitBtnTamam, BitBtnIptal, BitBtnBugun}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(ComboBox_Yil, &QComboBox::currentIndexChanged, this, &TFormHizliSatisVeresiyeTarihi::rebuildDays);
    connect(ComboBox_Ay, &QComboBox::currentIndexChanged, this, &TFormHizliSatisVeresiyeTarihi::rebuildDays);
    connect(BitBtnTamam, &QPushButton::clicked, this, &TFormHizliSatisVeresiyeTarihi::BitBtnTamamClick);
    connect(BitBtnIptal, &QPushButton::clicked, this, &TFormHizliSatisVeresiyeTarihi::BitBtnIptalClick);
    connect(BitBtnBugun, &QPushButton::clicked, this, &TFormHizliSatisVeresiyeTarihi::BitBtnBugunClick);
}

void TFormHizliSatisVeresiyeTarihi::rebuildDays()
{
    const int year = chosen(ComboBox_Yil);
    const int month = chosen(ComboBox_Ay);
    // Until both are chosen the day list keeps what it had; before any rebuild it holds only
    // "Gün".
    if (year == 0 || month == 0)
        return;
    ComboBox_Gun->clear();
    ComboBox_Gun->addItem(QStringLiteral("Gün"));
    // Counted from the first of the chosen month, so February 2024 gives 29 days and the list then
    // holds "Gün" and "1" to "29".
    for (int d = 1; d <= QDate(year, month, 1).daysInMonth(); ++d)
        ComboBox_Gun->addItem(QString::number(d));
    ComboBox_Gun->setCurrentIndex(0);
}

void TFormHizliSatisVeresiyeTarihi::BitBtnTamamClick()
{
    // A list still on its caption gives 0, which makes no valid QDate, so the message shows and
    // the window stays open; a day left on "Gün" does the same.
    const QDate date(chosen(ComboBox_Yil), chosen(ComboBox_Ay), chosen(ComboBox_Gun));
    if (!date.isValid()) {
        Information(NoDueDate, this);
        return;
    }
    m_dueDate = date;
    accept();
}

void TFormHizliSatisVeresiyeTarihi::BitBtnIptalClick()
{
    m_cancelled = true;
    reject();
}

void TFormHizliSatisVeresiyeTarihi::BitBtnBugunClick()
{
    m_dueDate = QDate::currentDate();
    accept();
}

void TFormHizliSatisVeresiyeTarihi::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        BitBtnIptalClick();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BitBtnTamamClick();
        break;
    case Qt::Key_F6:
        BitBtnBugunClick();
        break;
    default:
        // Other keys keep the dialog's own handling; the three handled ones are accepted so they
        // go no further.
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace ferlo
