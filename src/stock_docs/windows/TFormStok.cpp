#include "stock_docs/windows/TFormStok.h"

#include "stock_docs/windows/StockLists.h"
#include "ui/TFormCariStokGoster.h"
#include "session/SqlCatalogue.h"
#include "session/Users.h"
#include "ui/AmountBox.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/ListTab.h"
#include "session/Session.h"
#include "ui/Shell.h"
#include "ui/Messages.h"
#include "ui/WindowParts.h"
#include "stock_docs/Barcode.h"
#include "stock_docs/StockLookup.h"
#include "store/Database.h"
#include "store/Sequences.h"
#include "store/StoreError.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace ferlo {

namespace {

constexpr int kMemoLimit = 100000;
const QString kStockPickerCaption = QStringLiteral("STOK SEÇİM");


// Capitals the Turkish way as the text is typed or set ("ali" shows "ALİ").
class TurkishCapitals : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = TurkishUpper(input);
        return Acceptable;
    }
};

bool onTab(Shell& shell, Shell::MainTab tab)
{
    return shell.currentTab() == tab;
}

// The stock list of the main window, when the stock tab is shown and the
// list is loaded.
ListTab* shownStockList(Shell& shell)
{
    ListTab* list = shell.list(QString::fromLatin1(StockListName));
    if (!list || !onTab(shell, Shell::TabStok) || !list->model()->isOpen())
        return nullptr;
    return list;
}

// The open picker window when it shows stock cards.
TFormCariStokGoster* openStockPicker()
{
    if (FormCariStokGoster && FormCariStokGoster->mode().caption == kStockPickerCaption)
        return FormCariStokGoster;
    return nullptr;
}

void setSelectedText(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
    box->setEditText(text);
}

} // namespace

void BarcodeComboBox::showPopup()
{
    emit dropDown();
    QComboBox::showPopup();
}

// --- the window ---------------------------------------------------------------

TFormStok::TFormStok(Shell& shell, QWidget* parent) : QDialog(parent ? parent : shell.mainWidget()), m_shell(shell)
{
    const QString currency = shell.session().settings().ParaBirimi;

    Panel2 = new GradientPanel(this);
    Panel2->setSettings(&shell.session().ini(), [&shell](const QString& text) { shell.ReportError(text); });
    auto* form = new QFormLayout(Panel2);

    DateTimePicker1 = new DateBox(QStringLiteral("Kayıt Tarihi"), Panel2);
    DateTimePicker1->setClearsOnClick(false);
    form->addRow(QStringLiteral("Kayıt Tarihi :"), DateTimePicker1);

    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(StockKind::items());
    ComboBox1->lineEdit()->setMaxLength(35);
    form->addRow(QStringLiteral("Stok Türü :"), ComboBox1);

    auto* capitals = new TurkishCapitals(this);
    Edit1 = TextBox(100, Panel2);
    Edit1->setValidator(capitals);
    form->addRow(QStringLiteral("Stok Adı :"), Edit1);
    Edit2 = TextBox(100, Panel2);
    Edit2->setValidator(capitals);
    form->addRow(QStringLiteral("Tedarikçi :"), Edit2);
    Edit3 = TextBox(100, Panel2);
    form->addRow(QStringLiteral("Tedarikci Adr. :"), Edit3);
    Edit4 = TextBox(20, Panel2);
    Edit4->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    form->addRow(QStringLiteral("Tedarikci Tel. :"), Edit4);
    Edit5 = TextBox(100, Panel2);
    form->addRow(QStringLiteral("Ted. Web Adr. :"), Edit5);

    const QStringList vat = {VatInclusion::Dahil, VatInclusion::Haric};
    auto priceRow = [&](AmountBox*& price, QComboBox*& inclusion, const QString& caption) {
        price = new AmountBox(Panel2);
        price->setCurrency(currency);
        price->setAlignment(Qt::AlignRight);
        inclusion = PickOnlyBox(vat, Panel2);
        auto* row = new QHBoxLayout;
        row->addWidget(price, 1);
        row->addWidget(new QLabel(QStringLiteral("KDV :"), Panel2));
        row->addWidget(inclusion);
        form->addRow(caption, row);
    };
    priceRow(DBEdit1, ComboBox2, QStringLiteral("Alış Fiyatı ="));
    priceRow(DBEdit2, ComboBox3, QStringLiteral("Satış Fiyatı = "));

    ComboBox4 = PickOnlyBox(StockUnit::items(), Panel2);
    form->addRow(QStringLiteral("Birim : "), ComboBox4);

    Edit8 = TextBox(4, Panel2);
    Edit8->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
    connect(Edit8, &QLineEdit::textChanged, this, &TFormStok::Edit8Change);
    form->addRow(QStringLiteral("KDV Oranı :%"), Edit8);

    ComboBox5 = new BarcodeComboBox(Panel2);
    ComboBox5->setEditable(true);
    ComboBox5->setInsertPolicy(QComboBox::NoInsert);
    ComboBox5->lineEdit()->setMaxLength(50);
    connect(ComboBox5, &BarcodeComboBox::dropDown, this, &TFormStok::ComboBox5DropDown);
    connect(ComboBox5, &QComboBox::activated, this, &TFormStok::ComboBox5CloseUp);
    form->addRow(QStringLiteral("Barkod :"), ComboBox5);

    Edit9 = TextBox(10, Panel2);
    Edit9->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), this));
    Edit9->setToolTip(QStringLiteral("( 0 = Kritik Adet Pasif )"));
    auto* criticalRow = new QHBoxLayout;
    criticalRow->addWidget(Edit9, 1);
    criticalRow->addWidget(new QLabel(QStringLiteral("( 0 = Pasif )"), Panel2));
    form->addRow(QStringLiteral("Krıtik Adet :"), criticalRow);

    const CardWindowParts parts = BuildCardWindow(*this, Panel2, kMemoLimit);
    Panel4 = parts.notePanel;
    Memo1 = parts.note;
    BitBtn3 = parts.save;
    BitBtn3->setToolTip(QStringLiteral("Enter - F1"));
    BitBtn2 = parts.noteButton;
    BitBtn1 = parts.exit;
    BitBtn1->setToolTip(QStringLiteral("Esc - F2"));
    setNoteMark(false);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormStok::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormStok::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormStok::BitBtn1Click);

    connect(Edit1, &QLineEdit::textChanged, this, &TFormStok::Edit1Change);

    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TFormStok::setNewCard(const QString& barcode)
{
    m_stockId = 0;
    setWindowTitle(NewCaption);
    setNoteMark(false);
    {
        // Preparing the boxes is no typing: the name search stays quiet.
        QSignalBlocker block(Edit1);
        clearForNextEntry();
    }
    if (!barcode.isEmpty())
        ComboBox5->setEditText(barcode);
}

void TFormStok::setCard(qint64 stockId, const StockCard& card)
{
    m_stockId = stockId;
    setWindowTitle(ChangeCaption);
    setNoteMark(!card.SNot.isEmpty());
    DateTimePicker1->setDate(card.Tarih);
    setSelectedText(ComboBox1, card.StokTuru);
    {
        QSignalBlocker block(Edit1);
        Edit1->setText(card.StokAdi);
    }
    Edit2->setText(card.Tedarikci);
    Edit3->setText(card.TedarikciAdr);
    Edit4->setText(card.TedarikciTel);
    Edit5->setText(card.TedarikciWeb);
    DBEdit1->setValue(card.AlisFiyati);
    setSelectedText(ComboBox2, card.AlisKDV);
    DBEdit2->setValue(card.SatisFiyati);
    setSelectedText(ComboBox3, card.SatisKDV);
    setSelectedText(ComboBox4, card.Birim);
    Edit8->setText(card.KdvOrani);
    ComboBox5->setEditText(card.Barkod);
    Edit9->setText(card.KritikAdet);
    Memo1->setPlainText(card.SNot);
}

StockCard TFormStok::card() const
{
    StockCard c;
    c.Tarih = DateTimePicker1->date();
    c.StokTuru = ComboBox1->currentText();
    c.StokAdi = Edit1->text();
    c.Tedarikci = Edit2->text();
    c.TedarikciAdr = Edit3->text();
    c.TedarikciTel = Edit4->text();
    c.TedarikciWeb = Edit5->text();
    c.AlisFiyati = DBEdit1->value();
    c.AlisKDV = ComboBox2->currentText();
    c.SatisFiyati = DBEdit2->value();
    c.SatisKDV = ComboBox3->currentText();
    c.Birim = ComboBox4->currentText();
    c.KdvOrani = Edit8->text();
    c.Barkod = ComboBox5->currentText();
    c.KritikAdet = Edit9->text();
    c.SNot = Memo1->toPlainText();
    return c;
}

void TFormStok::setNoteMark(bool hasNote)
{
    ShowNoteMark(BitBtn2, hasNote);
}

void TFormStok::clearForNextEntry()
{
    DateTimePicker1->setDate(QDate::currentDate());
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setEditText(ComboBox1->itemText(0));
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5})
        edit->clear();
    DBEdit1->setValue(std::nullopt);
    DBEdit2->setValue(std::nullopt);
    setSelectedText(ComboBox2, VatInclusion::Haric);
    setSelectedText(ComboBox3, VatInclusion::Haric);
    ComboBox4->setCurrentIndex(0);
    ComboBox4->setEditText(ComboBox4->itemText(0));
    Edit8->setText(QStringLiteral("18"));
    ComboBox5->setEditText(QString());
    Edit9->setText(QStringLiteral("0"));
    Memo1->clear();
    BitBtn3->setEnabled(true);
}

void TFormStok::BitBtn1Click()
{
    reject();
}

void TFormStok::BitBtn2Click()
{
    ToggleNotePanel(Panel2, Panel4);
}

void TFormStok::BitBtn3Click()
{
    try {
        if (const std::optional<QString> refusal = CheckStockCard(card())) {
            Information(*refusal, this);
            return;
        }
        BitBtn3->setEnabled(false);
        TFormCariStokGoster* picker = openStockPicker();
        if (isNewCard()) {
            if (!SaveStockCard(1))
                return;
            if (picker) {
                // The picker's whole list again, on the new card (its last).
                if (picker->searchBar())
                    picker->searchBar()->reset();
                else
                    picker->openList();
                picker->locateId(*m_savedId);
            }
            Panel2->show();
            Panel4->hide();
            if (Edit1->isEnabled() && Edit1->isVisible())
                Edit1->setFocus();
        } else {
            if (!SaveStockCard(2))
                return;
            if (picker) {
                picker->openList();
                // The picker's own search, run again as it stands.
                if (PickerSearchBar* bar = picker->searchBar(); bar && !bar->textBox()->text().isEmpty())
                    emit bar->textBox()->textChanged(bar->textBox()->text());
            }
        }
        // The till builds its shortcut buttons again with the new name and
        // price the next time it is shown.
        m_shell.session().ShortcutPanelStale = true;
    } catch (const std::exception& e) {
        BitBtn3->setEnabled(true);
        m_shell.ReportError(QStringLiteral("stbb3c_"), e);
    }
}

bool TFormStok::SaveStockCard(int mode)
{
    BitBtn3->setEnabled(false);
    try {
        Database& db = *m_shell.session().db();
        const StockCard c = card();
        qint64 id = m_stockId;
        // Always the card the window was opened with, never a list's row.
        if (mode == 1) {
            const std::optional<QString> insert = m_shell.session().catalogue().lookup(SqlCatalogue::Stock, QStringLiteral("2"));
            if (!insert)
                throw StoreError(QStringLiteral("Stok kaydının SQL metni bulunamadı."));
            id = SaveNewStockCard(db, *insert, c);
        } else {
            UpdateStockCard(db, m_stockId, c);
        }
        m_savedId = id;

        // On the stock tab a new card leaves the window open for the next
        // one; every other save closes it.
        if (onTab(m_shell, Shell::TabStok) && mode == 1) {
            clearForNextEntry(); // the empty name shows the whole list again
            ListTab* list = shownStockList(m_shell);
            if (!list || !list->selectId(id))
                ShowStockCard(m_shell, id);
        } else {
            if (onTab(m_shell, Shell::TabStok))
                ShowStockCard(m_shell, id);
            accept();
        }
        return true;
    } catch (const StockCardRefused& refused) {
        BitBtn3->setEnabled(true);
        Information(refused.message(), this);
    } catch (const std::exception& e) {
        // The posting has rolled everything back.
        BitBtn3->setEnabled(true);
        show();
        m_shell.ReportError(QStringLiteral("yeni_stok_ekle_"), e);
    }
    return false;
}

void TFormStok::Edit1Change(const QString& text)
{
    if (RejectQuoteInSearchText(text, m_shell.mainWidget())) {
        Edit1->clear();
        return;
    }
    if (!isNewCard())
        return;
    try {
        // An existing card is seen before a twin is made.
        const BoundSql search = FilterStockList(QStringLiteral("Stok Adı"), TrimStockText(text), QStringLiteral("İçinde"));
        if (ListTab* list = m_shell.list(QString::fromLatin1(StockListName)); list && m_shell.activeList() == list)
            list->narrow(search, true);
        if (TFormCariStokGoster* picker = openStockPicker())
            picker->showList(search);
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("tfse1c_"), e);
    }
}

void TFormStok::Edit8Change(const QString& text)
{
    if (text.toInt() > 100)
        Edit8->setText(QStringLiteral("100"));
}

void TFormStok::ComboBox5DropDown()
{
    m_barcodeBeforeDropDown = ComboBox5->currentText();
    QSignalBlocker block(ComboBox5);
    ComboBox5->clear();
    ComboBox5->addItems({Ean8Item, Ean13Item});
    ComboBox5->setCurrentIndex(-1);
    ComboBox5->setEditText(m_barcodeBeforeDropDown);
}

void TFormStok::ComboBox5CloseUp(int index)
{
    if (index != 0 && index != 1)
        return;
    try {
        Database& db = *m_shell.session().db();
        const std::optional<QString> code =
            GenerateEan(index == 0 ? EanKind::Ean8 : EanKind::Ean13,
                        [&db](const QString& candidate) { return BarcodeOwner(db, candidate).has_value(); });
        QSignalBlocker block(ComboBox5);
        if (!code) {
            ComboBox5->setCurrentIndex(-1);
            ComboBox5->setEditText(m_barcodeBeforeDropDown);
            Warning(QStringLiteral("Kullanılmayan Bir Barkod Üretilemedi."), this);
            return;
        }
        ComboBox5->clear();
        ComboBox5->addItems({Ean8Item, Ean13Item, *code});
        ComboBox5->setCurrentIndex(2);
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("tfscb5cu__"), e);
    }
}

void TFormStok::ComboBox5Exit()
{
    if (m_checkingBarcode)
        return;
    const QString text = TrimStockText(ComboBox5->currentText());
    if (text.isEmpty())
        return;
    m_checkingBarcode = true;
    try {
        // The card being changed keeps its own barcode.
        if (const std::optional<qint64> owner = BarcodeOwner(*m_shell.session().db(), text, m_stockId)) {
            Information(BarcodeTakenMessage(*owner), this);
            if (ListTab* list = shownStockList(m_shell))
                list->selectId(*owner);
            if (TFormCariStokGoster* picker = openStockPicker())
                picker->locateId(*owner);
            ComboBox5->setEditText(QString());
        }
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("tfdmi1c_"), e);
    }
    m_checkingBarcode = false;
}

bool TFormStok::eventFilter(QObject* watched, QEvent* event)
{
    // Pop-ups (the drop-down lists, the calendar) keep their own keys.
    if (auto* widget = qobject_cast<QWidget*>(watched); !widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);

    const bool barcodeBox = watched == ComboBox5 || watched == ComboBox5->lineEdit();
    if (event->type() == QEvent::FocusOut) {
        // Leaving the box for another control of the window; not a list
        // dropping down or another window coming to the front.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible()) {
            if (barcodeBox)
                ComboBox5Exit();
            else if (watched == Edit9 && Edit9->text().isEmpty())
                Edit9->setText(QStringLiteral("0"));
        }
        return QDialog::eventFilter(watched, event);
    }
    // Escape closes once the key is let go.
    if (TakeEscapeOnRelease(event, [this] { BitBtn1Click(); }))
        return true;
    if (event->type() == QEvent::KeyRelease)
        return false;
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    // F1 and Enter save, F2 closes.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F1) {
        if (BitBtn3->isEnabled())
            BitBtn3Click();
        return true;
    }
    if (key->key() == Qt::Key_F2) {
        BitBtn1Click();
        return true;
    }

    const QString typed = key->text();
    if (typed.size() != 1)
        return QDialog::eventFilter(watched, event);
    const bool refusesQuote = watched == Edit1 || watched == Edit2 || watched == Edit3 || watched == Edit4
                              || watched == Edit5 || barcodeBox;
    if (refusesQuote && (typed == QStringLiteral("'") || typed == QStringLiteral("!")))
        return true;
    if ((watched == Edit1 || watched == Edit2) && AppendTurkishCapital(*static_cast<QLineEdit*>(watched), typed))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TFormStok::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // On the till the card takes the till's dark colours; elsewhere the
    // field panel shows the gradient.
    if (onTab(m_shell, Shell::TabHizliSatis)) {
        Panel2->setSettings(nullptr);
        ApplyTillColours(*this, *Panel2);
    }
}

// --- openers -------------------------------------------------------------------

std::optional<qint64> OpenStockCard(Shell& shell, qint64 stockId, int mode, const QString& barcode)
{
    if (!MayAddOrChange(shell.session().currentUser().Stok))
        return std::nullopt;
    try {
        std::optional<StockCard> card;
        if (mode != 1) {
            card = LoadStockCard(*shell.session().db(), stockId);
            if (!card)
                return std::nullopt;
        }
        TFormStok window(shell);
        if (mode == 1)
            window.setNewCard(barcode);
        else
            window.setCard(stockId, *card);
        ExecModal(window);
        return window.savedId();
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1skg__"), e);
        return std::nullopt;
    }
}

void DeleteCurrentStockCard(Shell& shell, ListTab& list)
{
    const qint64 id = list.currentId();
    if (id <= 0 || !MayDelete(shell.session().currentUser().Stok))
        return;
    try {
        Database& db = *shell.session().db();
        if (StockCardHasMovements(db, id)) {
            Information(MsgStockCardUsed, shell.mainWidget());
            return;
        }
        if (!Confirm(MsgDeleteStockCard, shell.mainWidget()))
            return;
        const StockCardDeletion deletion = DeleteUnusedStockCard(db, id);
        if (!deletion.deleted) {
            // A movement was made meanwhile.
            Information(MsgStockCardUsed, shell.mainWidget());
            return;
        }
        // The till builds its shortcut buttons again without the card's.
        if (deletion.shortcutsRemoved)
            shell.session().ShortcutPanelStale = true;
        shell.session().CurrentStockID = 0;
        list.selectId(nearestEarlierId(db, "Stok", id));
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1tb29c_"), e);
    }
}

} // namespace ferlo
