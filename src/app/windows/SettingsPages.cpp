/*
 * Builds three settings windows opened from the main window: the working settings, the company
 * record and the appearance. The working settings window is a column of buttons beside a stack of
 * seven form pages. Clicking a button loads that page's stored values into its lists, then shows
 * it. Loaders only set lists; a save runs only when a person activates an entry. Depending on the
 * control, a save writes a field through the session's database or a key in the session's
 * settings.ini, and any failure reloads the page so it shows what is stored. The company record
 * and appearance windows read their values once on opening and write on each button or choice.
 */
#include "app/windows/SettingsPages.h"

#include "app/windows/MainWindow.h"
#include "app/windows/ShellPages.h"
#include "store/Database.h"
#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/WindowParts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// The report tag of a failed settings.ini write whose control has no tag of
// its own.
const QString OptionTag = QStringLiteral("Tfgini_");

// Builds the port names COM1 to COM15 without COM10: 14 entries, so the list goes COM9 then COM11.
// Because of that gap, a port's index does not match its number, and ports are stored by text.
QStringList portEntries()
{
    QStringList ports;
    for (int n = 1; n <= 15; ++n)
        if (n != 10)
            ports << QStringLiteral("COM%1").arg(n);
    return ports;
}

// Precondition: the page's layout must be a QFormLayout. The constructor gives each sub-page one,
// and the cast does not check it.
QFormLayout* formOf(QWidget* page)
{
    return static_cast<QFormLayout*>(page->layout());
}

// The default backup folder is the "Yedek" folder inside the program folder. It is used when
// settings.ini holds no folder, or when an empty folder is chosen.
QString backupFolderDefault(const TForm1& main)
{
    return QDir(main.programFolder()).filePath(QStringLiteral("Yedek"));
}

} // namespace

// --- the working settings ---------------------------------------------------

WorkingSettingsWindow::WorkingSettingsWindow(TForm1& main)
    : GeneralWindow(QStringLiteral("Çalışma Ayarları"), &main.session().ini(), &main), m_main(main)
{
    // The button column sits at the left and the page stack takes all the remaining width (stretch
    // 1).
    auto* row = new QHBoxLayout(page());
    auto* buttons = new QVBoxLayout;
    row->addLayout(buttons);
    pages = new QStackedWidget(page());
    row->addWidget(pages, 1);

    // The order of these captions must follow the Page enum. Button p, stack index p and Page(p)
    // all name the same page, and showPage relies on that.
    const char* captions[PageCount] = {"Genel Ayarlar",   "Kıymet Birimleri", "Fatura Ayarları", "Çek/Senet Ayarları",
                                       "Terazi Ayarları", "Tahsilat/Ödeme",   "Hızlı Satış"};
    std::array<QWidget*, PageCount> sub{};
    for (int p = 0; p < PageCount; ++p) {
        QPushButton* button = PlainButton(QString::fromUtf8(captions[p]), page());
        // The button in focus stands out by a wider left spacing.
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 8px 6px 21px; }"
                                             "QPushButton:focus { padding-left: 38px; font-weight: bold; }"));
        // p is captured by value, so each button opens its own page.
        connect(button, &QPushButton::clicked, this, [this, p] { showPage(Page(p)); });
        buttons->addWidget(button);
        pageButtons[p] = button;
        sub[p] = new QWidget(pages);
        new QFormLayout(sub[p]);
        pages->addWidget(sub[p]);
    }
    buttons->addStretch();

    buildGeneral(sub[General]);

    // The first entry is an empty text. Picking it stores an empty currency text, because the save
    // writes the entry's text, not its index.
    currency = addList(sub[Currency], QStringLiteral("Kıymet Birimi :"),
                       {QString(), QStringLiteral("₺"), QStringLiteral("$"), QStringLiteral("€"), QStringLiteral("₼"),
                        QStringLiteral("kg"), QStringLiteral("L"), QStringLiteral("gr")});
    onPick(currency, Currency, QStringLiteral("Tfgcb1c_"), [this](int i) {
        WriteSettingsField(*m_main.session().db(), SettingsField::ParaBirimi, currency->itemText(i));
    });
    subUnit = addList(sub[Currency], QStringLiteral("Kuruş Birimi   :"), {QStringLiteral("kr"), QStringLiteral("c")});
    onPick(subUnit, Currency, QStringLiteral("Tfgcb2c_"), [this](int i) {
        WriteSettingsField(*m_main.session().db(), SettingsField::KurusBirimi, subUnit->itemText(i));
    });

    paymentAfterInvoice = addList(sub[Invoice], QStringLiteral("Fatura İşlemi Sonunda Tahsilat / Ödeme"),
                                  {QStringLiteral("İşlem Yapma"), QStringLiteral("Otomatik Olarak Aç")});
    onPick(paymentAfterInvoice, Invoice, QStringLiteral("Tfgcb6c_"), [this](int i) {
        // The stored value is 1 for "Otomatik Olarak Aç" (index 1) and 0 for "İşlem Yapma".
        WriteSettingsField(*m_main.session().db(), SettingsField::OdemeOto, qint64(i == 1));
    });

    // The entries end up as: 0 "Vade Günü Uyar", 1 to 8 for 1, 2, 3, 4, 5, 10, 15 and 20 days, and
    // 9 "UYARMA". The index is stored, not the day count; for example, "10 Gün Önce Uyar" stores
    // 6.
    QStringList warnings{QStringLiteral("Vade Günü Uyar")};
    for (int days : {1, 2, 3, 4, 5, 10, 15, 20})
        warnings << QStringLiteral("%1 Gün Önce Uyar").arg(days);
    warnings << QStringLiteral("UYARMA");
    dueWarning = addList(sub[Cheques], QStringLiteral("Çek - Senet Kalan Gün Uyarısı"), warnings);
    onPick(dueWarning, Cheques, QStringLiteral("Tfcb7c_"), [this](int i) {
        WriteSettingsField(*m_main.session().db(), SettingsField::UyariKalanGun, i);
    });

    // The three scales: a prefix and the meaning of its field on one row.
    const SettingsField prefixFields[3] = {SettingsField::BirinciTeraziBayrakKod, SettingsField::ikinciTeraziBayrakKod,
                                           SettingsField::UcuncuTeraziBayrakKod};
    const SettingsField meaningFields[3] = {SettingsField::BirinciKarsilik, SettingsField::ikinciKarsilik,
                                            SettingsField::UcuncuKarsilik};
    // Each scale gets its own tag pair: scale 1 uses Tfcb8c_/Tfcb9c_, scale 2 uses
    // Tfcb10c_/Tfcb11c_ and scale 3 uses Tfcb12c_/Tfcb13c_. Both fields store the index; for
    // example, prefix "27" stores 1 and "Fiyat" stores 1.
    for (int k = 0; k < 3; ++k) {
        auto* pair = new QWidget(sub[Scales]);
        auto* pairRow = new QHBoxLayout(pair);
        pairRow->setContentsMargins(0, 0, 0, 0);
        scalePrefix[k] = new QComboBox(pair);
        scalePrefix[k]->addItems({QStringLiteral("21"), QStringLiteral("27"), QStringLiteral("28"), QStringLiteral("29")});
        scaleMeaning[k] = new QComboBox(pair);
        scaleMeaning[k]->addItems({QStringLiteral("Ağırlık"), QStringLiteral("Fiyat")});
        pairRow->addWidget(scalePrefix[k]);
        pairRow->addWidget(scaleMeaning[k]);
        formOf(sub[Scales])->addRow(QStringLiteral("%1. Terazi Bayrak Kod/Hesap").arg(k + 1), pair);
        // The till takes the new prefixes and meanings at its next set-up.
        auto tillFollows = [this] { m_main.session().ShortcutPanelStale = true; };
        // The fields are copied out of the local arrays so each lambda holds its own value. The
        // arrays are gone once the constructor returns.
        const SettingsField prefixField = prefixFields[k];
        const SettingsField meaningField = meaningFields[k];
        onPick(scalePrefix[k], Scales, QStringLiteral("Tfcb%1c_").arg(8 + 2 * k),
               [this, prefixField](int i) { WriteSettingsField(*m_main.session().db(), prefixField, i); }, tillFollows);
        onPick(scaleMeaning[k], Scales, QStringLiteral("Tfcb%1c_").arg(9 + 2 * k),
               [this, meaningField](int i) { WriteSettingsField(*m_main.session().db(), meaningField, i); }, tillFollows);
    }

    voucherReceipt = addList(sub[Receipts], QStringLiteral("Tahsilat / Ödeme  Makbuz"),
                             {QStringLiteral("Evet Yazdırılsın"), QStringLiteral("Hayır Yazdırılmasın")});
    onPick(voucherReceipt, Receipts, QStringLiteral("Tfcb14c_"), [this](int i) {
        WriteSettingsField(*m_main.session().db(), SettingsField::MakbuzYaz, i);
    });

    buildQuickSale(sub[QuickSale]);
}

QComboBox* WorkingSettingsWindow::addList(QWidget* page, const QString& caption, const QStringList& entries)
{
    auto* list = new QComboBox(page);
    list->addItems(entries);
    list->setCurrentIndex(-1); // until loaded: a stored value outside the entries shows none
    formOf(page)->addRow(caption, list);
    return list;
}

void WorkingSettingsWindow::buildGeneral(QWidget* sub)
{
    startField = addList(sub, QStringLiteral("Fatura, İrsaliye, Sipariş, Teklif İşlemlerinde \nVarsayılan İmleç Konumu"),
                         {QStringLiteral("Tarih Alanında"), QStringLiteral("Stok Seçim Alanında"),
                          QStringLiteral("Stok No Alanında"), QStringLiteral("Barkod No Alanında")});
    onPick(startField, General, QStringLiteral("Tfgcb3c_"), [this](int i) {
        WriteSettingsField(*m_main.session().db(), SettingsField::FistImlecKonum, i);
    });
    // This list starts empty. loadGeneral fills it with each cash box's name and its id as item
    // data, and the save writes that id.
    defaultCashBox = addList(sub, QStringLiteral("Varsayılan Kasa Hesabı"), {});
    onPick(defaultCashBox, General, QStringLiteral("Tfgcb4c_"), [this](int i) {
        WriteSettingsField(*m_main.session().db(), SettingsField::VarsayilanKasa, defaultCashBox->itemData(i).toLongLong());
    });
    // Like the cash box list, this is filled by loadGeneral and stores the picked bank's id.
    defaultBank = addList(sub, QStringLiteral("Varsayılan Banka Hesabı"), {});
    onPick(defaultBank, General, QStringLiteral("Tfgcb5c_"), [this](int i) {
        WriteSettingsField(*m_main.session().db(), SettingsField::VarsayilanBanka, defaultBank->itemData(i).toLongLong());
    });

    autoBackup = addList(sub, QStringLiteral("Otomatik Yedekleme"),
                         {QStringLiteral("Evet Yapılsın"), QStringLiteral("Hayır Yapılmasın")});
    // Writes the index to [YDK] y: 0 means backups are made, 1 means they are not. The loader's
    // default is 1.
    onPickOption(autoBackup, General, "YDK", "y", OptionTag);

    auto* folderRow = new QWidget(sub);
    auto* folderLayout = new QHBoxLayout(folderRow);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    backupFolder = new QLineEdit(folderRow);
    // Read-only, so the folder changes only through the "..." button and chooseBackupFolder.
    backupFolder->setReadOnly(true);
    backupFolder->setMinimumWidth(260);
    backupFolderButton = PlainButton(QStringLiteral("..."), folderRow);
    backupFolderButton->setToolTip(QStringLiteral("Başka Bir Yere Yedekle"));
    folderLayout->addWidget(backupFolder, 1);
    folderLayout->addWidget(backupFolderButton);
    formOf(sub)->addRow(QStringLiteral("Otomatik Yedekleme Yolu"), folderRow);
    connect(backupFolderButton, &QPushButton::clicked, this, &WorkingSettingsWindow::chooseBackupFolder);

    closeQuestion = new QCheckBox(QStringLiteral("Kapanış Sorgusu"), sub);
    formOf(sub)->addRow(QString(), closeQuestion);
    // This uses clicked rather than toggled, because clicked comes only from the person.
    // loadGeneral's setChecked therefore writes nothing back. [KSR] S stores 1 for ticked and 0
    // for not.
    connect(closeQuestion, &QCheckBox::clicked, this, [this](bool ticked) {
        saveOption(General, OptionTag,
                   [this, ticked] { m_main.session().ini().WriteSettingInt("KSR", "S", ticked ? 1 : 0); });
    });

    // There are 13 entries: 0 "Kapalı", 1 to 11 for 5 to 55 minutes, and 12 "1 Saat". The index is
    // stored; for example, "15 Dakika" stores 3.
    QStringList locks{QStringLiteral("Kapalı")};
    for (int minutes = 5; minutes < 60; minutes += 5)
        locks << QStringLiteral("%1 Dakika").arg(minutes);
    locks << QStringLiteral("1 Saat");
    screenLock = addList(sub, QStringLiteral("Otomatik Ekran Kilidi"), locks);
    // After a successful save, the idle counter and its timer are brought in line with the stored
    // value.
    onPick(
        screenLock, General, QStringLiteral("Tfcbkltc_"),
        [this](int i) { WriteSettingsField(*m_main.session().db(), SettingsField::EKilidi, i); },
        [this] { idleLockFollowsSettings(); });
}

void WorkingSettingsWindow::buildQuickSale(QWidget* sub)
{
    customerDisplay = addList(sub, QString(),
                              {QStringLiteral("Başlangıçta Müşteri Ekranı Açılsın"),
                               QStringLiteral("Başlangıçta Müşteri Ekranı Açılmasın")});
    // [HS] MEk stores 0 to open the customer screen at start and 1 not to. The loader's default is
    // 0.
    onPickOption(customerDisplay, QuickSale, "HS", "MEk", OptionTag);
    scaleWindow = addList(sub, QString(),
                          {QStringLiteral("Terazi Ekranı Otomatik Açılsın"),
                           QStringLiteral("Terazi Ekranı Otomatik Açılmasın")});
    // This list, the seconds box and the auto-confirm list are created disabled. They still show
    // what loadQuickSale reads.
    scaleWindow->setEnabled(false);
    onPickOption(scaleWindow, QuickSale, "HSTE", "0", QStringLiteral("Tfcb16c_"));

    scaleSeconds = new QLineEdit(sub);
    // Two characters at most; the validator below also lets spaces in, and they count toward this
    // limit.
    scaleSeconds->setMaxLength(2);
    scaleSeconds->setToolTip(QStringLiteral("1 ile 50 Arası"));
    // Digits only: the exponent letters of a number box go nowhere.
    scaleSeconds->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\s*\\d*\\s*")), scaleSeconds));
    scaleSeconds->setEnabled(false);
    formOf(sub)->addRow(QStringLiteral("Terazi Otomatik Onay Süresi (sn) ="), scaleSeconds);
    // Every accepted edit saves at once through scaleSecondsEdited. loadQuickSale blocks this
    // signal while it sets the text.
    connect(scaleSeconds, &QLineEdit::textChanged, this, &WorkingSettingsWindow::scaleSecondsEdited);

    autoConfirm = addList(sub, QString(),
                          {QStringLiteral("Terazi Otomatik Onay Açık"), QStringLiteral("Terazi Otomatik Onay Kapalı")});
    autoConfirm->setEnabled(false);
    onPickOption(autoConfirm, QuickSale, "HS", "TOO", OptionTag);
    receiptAfterSale = addList(sub, QString(),
                               {QStringLiteral("Satış Sonrası Fiş Yazdırılsın"),
                                QStringLiteral("Satış Sonrası Fiş Yazdırılmasın"), QStringLiteral("Satış Sonrası Sor")});
    onPickOption(receiptAfterSale, QuickSale, "HS", "F", OptionTag);
    receiptPrinterPort = addList(sub, QStringLiteral("Termal Yazıcı Portu :"), portEntries());
    // storeText is true, so the port's text (for example "COM3") is written, because indexes do
    // not follow the port numbers. The same holds for the scale port below.
    onPickOption(receiptPrinterPort, QuickSale, "HS", "YP", OptionTag, true);
    warningSound = addList(sub, QString(), {QStringLiteral("İkaz Sesi Açık"), QStringLiteral("İkaz Sesi Kapalı")});
    onPickOption(warningSound, QuickSale, "HS", "i", OptionTag);
    // The till takes the sound flag at its next set-up.
    connect(warningSound, &QComboBox::activated, this, [this] { m_main.session().ShortcutPanelStale = true; });
    scalePort = addList(sub, QStringLiteral("Terazi Portu              :"), portEntries());
    onPickOption(scalePort, QuickSale, "HS", "TP", OptionTag, true);
    receiptType = addList(sub, QString(),
                          {QStringLiteral("1. Fiş Türü ( Sade )"), QStringLiteral("2. Fiş Türü ( Detaylı )"),
                           QStringLiteral("3. Fiş Türü ( Normal )")});
    onPickOption(receiptType, QuickSale, "HS", "FT", OptionTag);
}

// The page is loaded before it is shown, so it never appears with stale values. Focusing its
// button applies the :focus style that marks the current page.
void WorkingSettingsWindow::showPage(Page p)
{
    loadPage(p);
    pages->setCurrentIndex(p);
    pageButtons[p]->setFocus();
}

// Any exception from a loader is reported under one tag. Lists already set before the throw keep
// their new values, and the rest keep their old ones.
void WorkingSettingsWindow::loadPage(Page p)
{
    try {
        switch (p) {
        case General: loadGeneral(); break;
        case Currency: loadCurrency(); break;
        case Invoice: loadInvoice(); break;
        case Cheques: loadCheques(); break;
        case Scales: loadScales(); break;
        case Receipts: loadReceipts(); break;
        case QuickSale: loadQuickSale(); break;
        // PageCount is not a real page; it only completes the switch.
        case PageCount: break;
        }
    } catch (const std::exception& e) {
        m_main.ReportError(QStringLiteral("5bb12c_"), e);
    }
}

void WorkingSettingsWindow::loadGeneral()
{
    Session& session = m_main.session();
    Database& db = *session.db();
    const TProgramSettings& settings = session.settings();
    startField->setCurrentIndex(settings.FistImlecKonum);

    // Clears the list and refills it with names and ids, selecting the entry whose id is the
    // stored one. With no match, the list shows the first entry that QComboBox selects on the
    // first insertion. Filling emits no activated signal, so nothing is written.
    auto fillPlaces = [](QComboBox* list, const std::vector<PlaceChoice>& choices, qint64 selected) {
        list->clear();
        for (const PlaceChoice& c : choices) {
            list->addItem(c.name, c.id);
            if (c.id == selected)
                list->setCurrentIndex(list->count() - 1);
        }
    };
    fillPlaces(defaultCashBox, CashBoxChoices(db), settings.VarsayilanKasa);
    fillPlaces(defaultBank, BankChoices(db), settings.VarsayilanBanka);

    const SettingsIni& ini = session.ini();
    // Values missing from settings.ini fall back as follows: automatic backup 1 ("Hayır
    // Yapılmasın"), folder the default "Yedek" folder, and close question 1 (ticked).
    autoBackup->setCurrentIndex(ini.ReadSettingInt("YDK", "y", 1));
    const QString folder = ini.ReadSettingStr("YDK", "o", backupFolderDefault(m_main));
    backupFolder->setText(folder);
    backupFolder->setToolTip(folder);
    closeQuestion->setChecked(ini.ReadSettingInt("KSR", "S", 1) == 1);
    // The screen lock comes from the database, not settings.ini. idleLockFollowsSettings reads it
    // the same way.
    screenLock->setCurrentIndex(ReadScreenLockSetting(db));
}

void WorkingSettingsWindow::loadCurrency()
{
    // A stored text outside the lists' entries leaves them as they are.
    const TProgramSettings& settings = m_main.session().settings();
    if (const std::optional<QString> entry = CurrencyEntryOf(settings.ParaBirimi))
        currency->setCurrentIndex(currency->findText(*entry));
    if (const std::optional<QString> entry = SubUnitEntryOf(settings.KurusBirimi))
        subUnit->setCurrentIndex(subUnit->findText(*entry));
}

void WorkingSettingsWindow::loadInvoice()
{
    // Any non-zero stored value shows "Otomatik Olarak Aç".
    paymentAfterInvoice->setCurrentIndex(m_main.session().settings().OdemeOto ? 1 : 0);
}

void WorkingSettingsWindow::loadCheques()
{
    // With no stored value, the list keeps what it showed before. Otherwise the stored index is
    // shown as it is.
    if (const std::optional<qint64> stored = ReadSettingsField(*m_main.session().db(), SettingsField::UyariKalanGun))
        dueWarning->setCurrentIndex(int(*stored));
}

void WorkingSettingsWindow::loadScales()
{
    Database& db = *m_main.session().db();
    const SettingsField fields[6] = {SettingsField::BirinciTeraziBayrakKod, SettingsField::BirinciKarsilik,
                                     SettingsField::ikinciTeraziBayrakKod,  SettingsField::ikinciKarsilik,
                                     SettingsField::UcuncuTeraziBayrakKod,  SettingsField::UcuncuKarsilik};
    for (int k = 0; k < 3; ++k) {
        // fields holds each scale's prefix then its meaning, so scale k reads entries 2k and 2k+1.
        // For example, scale 2 reads entries 2 and 3.
        if (const std::optional<qint64> prefix = ReadSettingsField(db, fields[2 * k]))
            scalePrefix[k]->setCurrentIndex(int(*prefix));
        if (const std::optional<qint64> meaning = ReadSettingsField(db, fields[2 * k + 1]))
            scaleMeaning[k]->setCurrentIndex(int(*meaning));
    }
}

void WorkingSettingsWindow::loadReceipts()
{
    voucherReceipt->setCurrentIndex(m_main.session().settings().MakbuzYaz);
}

void WorkingSettingsWindow::loadQuickSale()
{
    const SettingsIni& ini = m_main.session().ini();
    customerDisplay->setCurrentIndex(ini.ReadSettingInt("HS", "MEk", 0));
    scaleWindow->setCurrentIndex(ini.ReadSettingInt("HSTE", "0", 1));
    {
        // Blocks textChanged so that showing the stored seconds does not call scaleSecondsEdited
        // and write the value back.
        const QSignalBlocker quiet(scaleSeconds);
        scaleSeconds->setText(QString::number(ini.ReadSettingInt("HSTE", "1", 1)));
    }
    autoConfirm->setCurrentIndex(ini.ReadSettingInt("HS", "TOO", 1));
    receiptAfterSale->setCurrentIndex(ini.ReadSettingInt("HS", "F", 1));
    // Looks the stored port text up among the entries, with defaults COM1 for the printer and COM2
    // for the scale. A text that is not in the list, such as COM10, gives -1 and the list shows
    // none.
    receiptPrinterPort->setCurrentIndex(receiptPrinterPort->findText(ini.ReadSettingStr("HS", "YP", QStringLiteral("COM1"))));
    warningSound->setCurrentIndex(ini.ReadSettingInt("HS", "i", 0));
    scalePort->setCurrentIndex(scalePort->findText(ini.ReadSettingStr("HS", "TP", QStringLiteral("COM2"))));
    receiptType->setCurrentIndex(ini.ReadSettingInt("HS", "FT", 0));
}

// save receives the activated index. after runs only when save did not throw, so the till flag or
// the idle counter follows only a stored change.
void WorkingSettingsWindow::onPick(QComboBox* list, Page p, const QString& tag, std::function<void(int)> save,
                                   std::function<void()> after)
{
    // Only a person's choice saves; the loaders set the lists quietly.
    connect(list, &QComboBox::activated, this, [this, p, tag, save, after](int index) {
        try {
            save(index);
            if (after)
                after();
        } catch (const std::exception& e) {
            // On failure the main views are refreshed before the report. Then the page is reloaded
            // so the list drops the choice that was not stored.
            m_main.RefreshViews();
            m_main.ReportFailure(tag, e, this);
            loadPage(p); // the list shows what is stored
        }
    });
}

void WorkingSettingsWindow::onPickOption(QComboBox* list, Page p, const char* section, const char* key,
                                         const QString& tag, bool storeText)
{
    // The section and key are converted once here and captured by value, because the write runs
    // later on each activation.
    const QString s = QString::fromLatin1(section);
    const QString k = QString::fromLatin1(key);
    connect(list, &QComboBox::activated, this, [this, list, p, s, k, tag, storeText](int index) {
        saveOption(p, tag, [this, list, s, k, index, storeText] {
            if (storeText)
                m_main.session().ini().WriteSettingStr(s, k, list->itemText(index));
            else
                m_main.session().ini().WriteSettingInt(s, k, index);
        });
    });
}

// The shared catch for writes to settings.ini: on a throw it reports with tag and reloads page p.
// Unlike onPick, it does not refresh the main views.
void WorkingSettingsWindow::saveOption(Page p, const QString& tag, const std::function<void()>& write)
{
    try {
        write();
    } catch (const std::exception& e) {
        m_main.ReportFailure(tag, e, this);
        loadPage(p);
    }
}

void WorkingSettingsWindow::chooseBackupFolder()
{
    try {
        // The dialog opens at the folder currently shown. It uses Qt's own dialog and lists
        // folders only.
        QFileDialog dialog(this, QStringLiteral("Başka Bir Yere Yedekle"), backupFolder->text());
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Cancelling leaves both the box and settings.ini unchanged.
        if (ExecModal(dialog) != QDialog::Accepted)
            return;
        const QString chosen = dialog.selectedFiles().value(0);
        backupFolder->setText(chosen);
        backupFolder->setToolTip(chosen);
        // An empty selection stores the default "Yedek" folder under the program folder instead of
        // an empty path.
        m_main.session().ini().WriteSettingStr("YDK", "o", chosen.isEmpty() ? backupFolderDefault(m_main) : chosen);
    } catch (const std::exception& e) {
        m_main.ReportError(QStringLiteral("5bb21c"), e);
    }
}

void WorkingSettingsWindow::scaleSecondsEdited(const QString& text)
{
    // ScaleConfirmSeconds decides what counts as a number here; without one, nothing is written
    // and the box keeps its text.
    const std::optional<int> seconds = ScaleConfirmSeconds(text);
    if (!seconds)
        return; // an empty box stores nothing
    const QString shown = QString::number(*seconds);
    // When the number prints differently from the trimmed text (for example "07" read as 7), the
    // box is rewritten to the printed form. Signals are blocked so this slot does not run again
    // for its own change.
    if (text.trimmed() != shown) {
        const QSignalBlocker quiet(scaleSeconds);
        scaleSeconds->setText(shown);
    }
    saveOption(QuickSale, OptionTag, [this, seconds] { m_main.session().ini().WriteSettingInt("HSTE", "1", *seconds); });
}

void WorkingSettingsWindow::idleLockFollowsSettings()
{
    // The value is read back from the database rather than taken from the list's index, so the
    // counter follows what was actually stored.
    m_main.idleLock().setSetting(ReadScreenLockSetting(*m_main.session().db()));
    // The timer runs only while the counter reports the lock as enabled, so "Kapalı" stops the
    // ticks.
    if (m_main.idleLock().enabled())
        m_main.TEkran->start();
    else
        m_main.TEkran->stop();
}

void OpenWorkingSettings(TForm1& main)
{
    try {
        // A refused or cancelled password ends here, before any window is built.
        if (!main.AskAdministratorPassword())
            return;
        WorkingSettingsWindow window(main);
        // Opening on the General page loads it. The other pages load only when their buttons are
        // clicked.
        window.showPage(WorkingSettingsWindow::General);
        window.run();
    } catch (const std::exception& e) {
        main.ReportError(QStringLiteral("1mi23_"), e);
    }
}

// --- the company's own record ---------------------------------------------------

TFormSirketKayit::TFormSirketKayit(TForm1& main)
    : GeneralWindow(QStringLiteral("İşyeri Bilgileri"), &main.session().ini(), &main), m_main(main)
{
    auto* column = new QVBoxLayout(page());
    auto* form = new QFormLayout;
    column->addLayout(form);
    // Each box is limited to limit characters. Boxes over 50 characters are drawn wider (360
    // against 200).
    auto box = [&](const QString& caption, int limit) {
        QLineEdit* edit = TextBox(limit, page());
        edit->setMinimumWidth(limit > 50 ? 360 : 200);
        form->addRow(caption, edit);
        return edit;
    };
    Unvan = box(QStringLiteral("Ünvan             :"), 100);
    Yetkili = box(QStringLiteral("Yetkili              :"), 100);
    Gsm = box(QStringLiteral("GSM                :"), 20);
    Tel = box(QStringLiteral("Telefon              :"), 20);
    Adres = box(QStringLiteral("Adres              :"), 250);
    il = box(QStringLiteral("İl                      :"), 20);
    ilce = box(QStringLiteral("İlçe                     :"), 20);
    VergiDaire = box(QStringLiteral("Vergi Dairesi   :"), 25);
    VergiNo = box(QStringLiteral("Vergi Numarası :"), 25);
    EPosta = box(QStringLiteral("E-Posta           :"), 50);
    Web = box(QStringLiteral("Web                   :"), 100);
    // The title and the person in charge get capitals while typing; eventFilter below handles
    // their key presses.
    for (QLineEdit* capitals : {Unvan, Yetkili})
        CapitalsWhileTyping(capitals);

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    BitBtn2 = PlainButton(QStringLiteral("Kaydet"), page());
    exitButton = PlainButton(QStringLiteral("Çıkış"), page());
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(exitButton);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormSirketKayit::BitBtn2Click);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    FocusOnShow(*this, [this] { return Unvan; });
}

void TFormSirketKayit::fill(const CompanyRecord& r)
{
    Unvan->setText(r.Unvan);
    Yetkili->setText(r.Yetkili);
    Gsm->setText(r.Gsm);
    Tel->setText(r.Tel);
    Adres->setText(r.Adres);
    il->setText(r.il);
    ilce->setText(r.ilce);
    VergiDaire->setText(r.VergiDaire);
    VergiNo->setText(r.VergiNo);
    EPosta->setText(r.EPosta);
    Web->setText(r.Web);
}

CompanyRecord TFormSirketKayit::typed() const
{
    // Aggregate order: the values must follow CompanyRecord's field order, the same order that
    // fill reads them in.
    return {Unvan->text(), Yetkili->text(), Gsm->text(),     Tel->text(),     Adres->text(), il->text(),
            ilce->text(),  VergiDaire->text(), VergiNo->text(), EPosta->text(), Web->text()};
}

void TFormSirketKayit::BitBtn2Click()
{
    // The button stays disabled while the save runs, so a second click cannot save twice. Each
    // path that keeps the window open enables it again.
    BitBtn2->setEnabled(false);
    try {
        // The commit refreshes the views.
        if (!SaveCompanyRecord(*m_main.session().db(), typed())) {
            BitBtn2->setEnabled(true);
            Information(CompanyTitleRefusal(), this);
            return;
        }
        Information(QStringLiteral("Kayıt Başarılı."), this);
        // Only a successful save closes the window as accepted.
        accept();
    } catch (const std::exception& e) {
        m_main.ReportFailure(QStringLiteral("Fskbb2c_"), e, this);
        BitBtn2->setEnabled(true); // what was typed can be saved again
    }
}

bool TFormSirketKayit::eventFilter(QObject* watched, QEvent* event)
{
    // A key press in either capitals box that AppendTurkishCapital handles is consumed (true).
    // Every other event goes on to GeneralWindow.
    if ((watched == Unvan || watched == Yetkili) && event->type() == QEvent::KeyPress
        && AppendTurkishCapital(*static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event)->text()))
        return true;
    return GeneralWindow::eventFilter(watched, event);
}

void OpenCompanyRecord(TForm1& main)
{
    try {
        if (!main.AskAdministratorPassword())
            return;
        Database& db = *main.session().db();
        // The record is read and written in the Sirket table, which older company files lack.
        if (!db.tableExists(QStringLiteral("Sirket"))) {
            // An older file: the table is made now, the record is edited at
            // the next opening.
            main.EnsureCompanyTable();
            main.ReportError(QStringLiteral("1mi12c_no such table: Sirket"));
            return;
        }
        TFormSirketKayit window(main);
        // The boxes are filled from the stored record before the window runs.
        window.fill(ReadCompanyRecord(db));
        window.run();
    } catch (const std::exception& e) {
        main.ReportError(QStringLiteral("1mi12c_"), e);
    }
}

// --- the appearance window ----------------------------------------------------

namespace {

// Two colours as stored in settings.ini under [GRS], plus the tag used to report a failed write of
// this preset.
struct Preset {
    int upper; // [GRS] RU
    int lower; // [GRS] RA
    const char* tag;
};
constexpr Preset kPresets[4] = {
    {65535, 255, "tfg_im1c_"},             // yellow over red
    {8388736, 16711680, "tfg_im2c_"},      // purple over blue
    {0, 16777215, "tfg_im3c_"},            // black over white
    {65535, 8388608, "tfg_im2c_"},         // yellow over navy
};
constexpr int White = 16777215;

// The picture of a preset: its two colours as the panels show them.
QIcon presetPicture(const Preset& preset)
{
    // The picture is 48 by 32, the icon size the preset buttons are given. fillRect covers the
    // whole pixmap, so no uninitialised pixels remain.
    QPixmap picture(48, 32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, fromWindowsColor(preset.upper));
    // The gradient runs from the upper colour through a fixed grey at 40% of the height to the
    // lower colour.
    gradient.setColorAt(0.4, QColor(192, 192, 192));
    gradient.setColorAt(1, fromWindowsColor(preset.lower));
    painter.fillRect(picture.rect(), gradient);
    return QIcon(picture);
}

} // namespace

TFormGorsel::TFormGorsel(TForm1& main)
    : GeneralWindow(QStringLiteral("Görsel Ayarlar"), &main.session().ini(), &main), m_main(main)
{
    auto* column = new QVBoxLayout(page());
    CheckBox1 = new QCheckBox(QStringLiteral("Renk Aktif ?"), page());
    column->addWidget(CheckBox1);

    auto* swatches = new QFormLayout;
    column->addLayout(swatches);
    upperSwatch = PlainButton(QStringLiteral("Seç"), page());
    lowerSwatch = PlainButton(QStringLiteral("Seç"), page());
    swatches->addRow(QStringLiteral("Üst Renk"), upperSwatch);
    swatches->addRow(QStringLiteral("Alt Renk"), lowerSwatch);
    connect(upperSwatch, &QPushButton::clicked, this, &TFormGorsel::chooseUpper);
    connect(lowerSwatch, &QPushButton::clicked, this, &TFormGorsel::chooseLower);

    auto* pictures = new QHBoxLayout;
    column->addLayout(pictures);
    // Button p applies kPresets[p]. The tooltip numbers presets from 1.
    for (int p = 0; p < 4; ++p) {
        presets[p] = new QToolButton(page());
        presets[p]->setIcon(presetPicture(kPresets[p]));
        presets[p]->setIconSize(QSize(48, 32));
        presets[p]->setToolTip(QStringLiteral("Hazır Renkler %1").arg(p + 1));
        connect(presets[p], &QToolButton::clicked, this, [this, p] { choosePreset(p); });
        pictures->addWidget(presets[p]);
    }

    try {
        // If the read throws, the failure is reported and the window still opens with the box as
        // created. With no stored value, the box starts ticked.
        CheckBox1->setChecked(m_main.session().ini().ReadSettingBool("GRS", "R", true));
    } catch (const std::exception& e) {
        m_main.ReportError(QStringLiteral("tfg_fc_"), e);
    }
    // As with the close question, clicked is used so the setChecked above writes nothing.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool ticked) {
        try {
            m_main.session().ini().WriteSettingBool("GRS", "R", ticked);
            update();
        } catch (const std::exception& e) {
            m_main.ReportError(QStringLiteral("tfg_cb1ch_"), e);
        }
    });
    showSwatches();
}

void TFormGorsel::showSwatches()
{
    const SettingsIni& ini = m_main.session().ini();
    // Upper maps to key RU and lower to RA. A colour missing from settings.ini shows as White.
    const std::pair<QPushButton*, const char*> swatches[2] = {{upperSwatch, "RU"}, {lowerSwatch, "RA"}};
    for (const auto& [swatch, key] : swatches) {
        const QColor colour = fromWindowsColor(ini.ReadSettingInt("GRS", key, White));
        // Each button is painted in its stored colour, with white text on dark colours (lightness
        // under 128) and black text otherwise.
        swatch->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; min-width: 80px; }")
                                  .arg(colour.name(), colour.lightness() < 128 ? QStringLiteral("white")
                                                                               : QStringLiteral("black")));
    }
    update(); // the panel paints with the new colours
}

void TFormGorsel::choosePreset(int preset)
{
    try {
        const Preset& p = kPresets[preset];
        // Both colours of the preset are written, then the swatches are re-read from settings.ini.
        m_main.session().ini().WriteSettingInt("GRS", "RU", p.upper);
        m_main.session().ini().WriteSettingInt("GRS", "RA", p.lower);
        showSwatches();
    } catch (const std::exception& e) {
        m_main.ReportError(QString::fromLatin1(kPresets[preset].tag), e);
    }
}

void TFormGorsel::chooseUpper()
{
    chooseColour("RU", QStringLiteral("tfg_p3c_"));
}

void TFormGorsel::chooseLower()
{
    chooseColour("RA", QStringLiteral("tfg_p2c_"));
}

void TFormGorsel::chooseColour(const char* key, const QString& tag)
{
    try {
        SettingsIni& ini = m_main.session().ini();
        // The dialog starts at the colour stored under key, or White when there is none.
        QColorDialog dialog(fromWindowsColor(ini.ReadSettingInt("GRS", key, White)), this);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (ExecModal(dialog) != QDialog::Accepted)
            return; // the colour stays
        // Converts the chosen colour back into the integer form the other colour values in
        // settings.ini use, then repaints the swatches from it.
        ini.WriteSettingInt("GRS", key, toWindowsColor(dialog.selectedColor()));
        showSwatches();
    } catch (const std::exception& e) {
        m_main.ReportError(tag, e);
    }
}

// Unlike the two openers above, this one asks no administrator password. Each opening builds a new
// window, whose constructor reads settings.ini.
void OpenAppearance(TForm1& main)
{
    try {
        TFormGorsel window(main);
        window.run();
    } catch (const std::exception& e) {
        main.ReportError(QStringLiteral("1mi44c"), e);
    }
}

} // namespace ferlo
