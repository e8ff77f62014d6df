/*
 * The stock card window, where a new stock card is entered or an existing one is changed, and
 * where the main list's current card is deleted. OpenStockCard checks the user's right, loads the
 * card when changing, and fills a TFormStok with setNewCard or setCard before running it modally.
 * saveCard checks card() with CheckStockCard, and SaveStockCard stores it inside runSave. After a
 * save the window either clears itself for the next card or closes, and the main stock list and an
 * open stock picker are moved to the saved card. Typing a name narrows both lists through
 * twinSearch. The barcode box refuses a barcode another card already holds and can generate a free
 * EAN code from its drop-down. The session flag ShortcutPanelStale is raised whenever a save or
 * deletion changes what the till's shortcut buttons show.
 */
#include "stock_docs/windows/TFormStok.h"

#include "session/Session.h"
#include "session/SqlCatalogue.h"
#include "session/Users.h"
#include "stock_docs/Barcode.h"
#include "stock_docs/StockLookup.h"
#include "stock_docs/windows/StockLists.h"
#include "store/Database.h"
#include "store/Sequences.h"
#include "store/StoreError.h"
#include "ui/AmountBox.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/TFormCariStokGoster.h"
#include "ui/WindowParts.h"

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

// Handed to layOut together with the first box of the form.
constexpr int kMemoLimit = 100000;
// openStockPicker compares the picker's mode caption with this text. A picker with any other
// caption is treated as not open and is left untouched.
const QString kStockPickerCaption = QStringLiteral("STOK SEÇİM");


// Capitals the Turkish way as the text is typed or set ("ali" shows "ALİ").
class TurkishCapitals : public QValidator {
public:
    using QValidator::QValidator;
    // Accepts every input after rewriting it in place with TurkishUpper. The cursor position
    // argument is not used.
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
    // Null when no list has that name, when another tab is shown, or when the list's model is not
    // open. Callers use null to skip moving the list.
    ListTab* list = shell.list(QString::fromLatin1(StockListName));
    if (!list || !onTab(shell, Shell::TabStok) || !list->model()->isOpen())
        return nullptr;
    return list;
}

// The open picker window when it shows stock cards.
TFormCariStokGoster* openStockPicker()
{
    // FormCariStokGoster is the shared picker window pointer, and it is null when no picker
    // exists.
    if (FormCariStokGoster && FormCariStokGoster->mode().caption == kStockPickerCaption)
        return FormCariStokGoster;
    return nullptr;
}

void setSelectedText(QComboBox* box, const QString& text)
{
    // The matching item is selected only when it is found. The edit text is set in every case, so
    // an editable box also shows a value that is not among its items.
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
    box->setEditText(text);
}

} // namespace

void BarcodeComboBox::showPopup()
{
    // The signal is emitted before the list opens, so ComboBox5DropDown can refill the items that
    // are about to be shown.
    emit dropDown();
    QComboBox::showPopup();
}

// --- the window ---------------------------------------------------------------

TFormStok::TFormStok(Shell& shell, QWidget* parent) : CardWindow(shell, parent)
{
    // The session's currency, shown on both price boxes.
    const QString currency = shell.session().settings().ParaBirimi;

    Panel2 = makeFieldPanel();
    auto* form = new QFormLayout(Panel2);

    DateTimePicker1 = new DateBox(QStringLiteral("Kayıt Tarihi"), Panel2);
    DateTimePicker1->setClearsOnClick(false);
    form->addRow(QStringLiteral("Kayıt Tarihi :"), DateTimePicker1);

    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setEditable(true);
    // Kinds typed by the user are not added to the item list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(StockKind::items());
    ComboBox1->lineEdit()->setMaxLength(35);
    form->addRow(QStringLiteral("Stok Türü :"), ComboBox1);

    // One validator, owned by the window, is shared by the name box and the supplier box.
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
    // Digits only, of any count the box allows.
    Edit4->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    form->addRow(QStringLiteral("Tedarikci Tel. :"), Edit4);
    Edit5 = TextBox(100, Panel2);
    form->addRow(QStringLiteral("Ted. Web Adr. :"), Edit5);

    const QStringList vat = {VatInclusion::Dahil, VatInclusion::Haric};
    // Builds one row: an amount box, a "KDV :" label and a pick box offering Dahil or Haric. The
    // reference parameters assign the new widgets straight into the member pointers passed in.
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
    // At most four digits. Edit8Change then caps the value at 100, so typing "150" shows "100".
    Edit8->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
    connect(Edit8, &QLineEdit::textChanged, this, &TFormStok::Edit8Change);
    form->addRow(QStringLiteral("KDV Oranı :%"), Edit8);

    ComboBox5 = new BarcodeComboBox(Panel2);
    ComboBox5->setEditable(true);
    ComboBox5->setInsertPolicy(QComboBox::NoInsert);
    ComboBox5->lineEdit()->setMaxLength(50);
    // Opening the drop-down refills it with the two EAN generator items. Choosing an item runs the
    // generation.
    connect(ComboBox5, &BarcodeComboBox::dropDown, this, &TFormStok::ComboBox5DropDown);
    connect(ComboBox5, &QComboBox::activated, this, &TFormStok::ComboBox5CloseUp);
    form->addRow(QStringLiteral("Barkod :"), ComboBox5);

    Edit9 = TextBox(10, Panel2);
    // Up to ten digits. cardEvent turns an empty box into "0" on focus out, and 0 means the
    // critical count is off.
    Edit9->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), this));
    Edit9->setToolTip(QStringLiteral("( 0 = Kritik Adet Pasif )"));
    auto* criticalRow = new QHBoxLayout;
    criticalRow->addWidget(Edit9, 1);
    criticalRow->addWidget(new QLabel(QStringLiteral("( 0 = Pasif )"), Panel2));
    form->addRow(QStringLiteral("Krıtik Adet :"), criticalRow);

    // The note panel, the note and the three buttons exist only after this call, which is why they
    // are read from parts() afterwards.
    layOut(kMemoLimit, Edit1);
    Panel4 = parts().notePanel;
    Memo1 = parts().note;
    BitBtn3 = parts().save;
    BitBtn3->setToolTip(QStringLiteral("Enter - F1"));
    BitBtn2 = parts().noteButton;
    BitBtn1 = parts().exit;
    BitBtn1->setToolTip(QStringLiteral("Esc - F2"));

    // Each change of the name box's text is handed to twinSearch.
    watchNameBox(Edit1, QStringLiteral("tfse1c_"), [this](const QString& text) { twinSearch(text); });
}

void TFormStok::setNewCard(const QString& barcode)
{
    beginNewCard(NewCaption);
    {
        // Preparing the boxes is no typing: the name search stays quiet.
        QSignalBlocker block(Edit1);
        // Also re-enables the save button, which an earlier save may have left disabled.
        clearForNextEntry();
    }
    // A barcode given by the opener is placed in the box of the new card. An empty one leaves the
    // box cleared.
    if (!barcode.isEmpty())
        ComboBox5->setEditText(barcode);
}

void TFormStok::setCard(qint64 stockId, const StockCard& card)
{
    beginCard(stockId, ChangeCaption, card.SNot);
    DateTimePicker1->setDate(card.Tarih);
    setSelectedText(ComboBox1, card.StokTuru);
    {
        // Loading the name must not run twinSearch, which would narrow the lists.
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
}

StockCard TFormStok::card() const
{
    // Reads every box as it stands. The prices come from the amount boxes' values, and the barcode
    // is the untrimmed edit text.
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

void TFormStok::clearForNextEntry()
{
    // The defaults of a new card are today's date, the first kind and unit, both prices empty and
    // VAT excluded, rate 18 and critical count 0.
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

void TFormStok::saveCard()
{
    try {
        // CheckStockCard returns a refusal message or nothing. On a refusal the message is shown
        // and the save button stays enabled.
        if (const std::optional<QString> refusal = CheckStockCard(card())) {
            Information(*refusal, this);
            return;
        }
        // F1 saves only while this button is enabled. clearForNextEntry and the failure branch
        // turn it back on.
        BitBtn3->setEnabled(false);
        // The picker is looked up before the save, because SaveStockCard may close the window.
        TFormCariStokGoster* picker = openStockPicker();
        if (isNewCard()) {
            // Mode 1 inserts a new card and mode 2 updates the open one. A false result means
            // nothing further is done here.
            if (!SaveStockCard(1))
                return;
            if (picker) {
                // The picker's whole list again, on the new card (its last).
                if (picker->searchBar())
                    picker->searchBar()->reset();
                else
                    picker->openList();
                // The save succeeded, so savedId holds the new card's id.
                picker->locateId(*savedId());
            }
            // Brings back the field panel and hides the note panel, with the cursor in the name
            // box for the next card.
            Panel2->show();
            Panel4->hide();
            if (Edit1->isEnabled() && Edit1->isVisible())
                Edit1->setFocus();
        } else {
            if (!SaveStockCard(2))
                return;
            if (picker) {
                // Re-emitting textChanged with the box's current text runs the picker's filter
                // again on the reloaded list.
                picker->openList();
                // The picker's own search, run again as it stands.
                if (PickerSearchBar* bar = picker->searchBar(); bar && !bar->textBox()->text().isEmpty())
                    emit bar->textBox()->textChanged(bar->textBox()->text());
            }
        }
        // The till builds its shortcut buttons again with the new name and
        // price the next time it is shown.
        shell().session().ShortcutPanelStale = true;
    } catch (const std::exception& e) {
        // Turned back on so the user can retry after the failure is reported.
        BitBtn3->setEnabled(true);
        shell().ReportFailure(QStringLiteral("stbb3c_"), e, this);
    }
}

bool TFormStok::SaveStockCard(int mode)
{
    // The lambda returns the stored card's id: the new id for mode 1, the window's card id
    // otherwise. When runSave reports failure, SaveStockCard returns false with the window
    // unchanged.
    const bool saved = runSave(QStringLiteral("yeni_stok_ekle_"), [this, mode] {
        Session& session = shell().session();
        // Always the card the window was opened with, never a list's row.
        if (mode == 1)
            return SaveNewStockCard(*session.db(), session.catalogue(), card());
        UpdateStockCard(*session.db(), cardId(), card());
        return cardId();
    });
    if (!saved)
        return false;
    const qint64 id = *savedId();
    // On the stock tab a new card leaves the window open for the next one;
    // every other save closes it.
    if (onTab(shell(), Shell::TabStok) && mode == 1) {
        clearForNextEntry(); // the empty name shows the whole list again
        // Moves the shown list to the new card. When the list is not shown or the id is not among
        // its rows, ShowStockCard is used instead.
        ListTab* list = shownStockList(shell());
        if (!list || !list->selectId(id))
            ShowStockCard(shell(), id);
    } else {
        // Any other save closes the window. On the stock tab the saved card is shown first.
        if (onTab(shell(), Shell::TabStok))
            ShowStockCard(shell(), id);
        accept();
    }
    return true;
}

void TFormStok::twinSearch(const QString& text)
{
    // An existing card is seen before a twin is made.
    const BoundSql search = FilterStockList(QStringLiteral("Stok Adı"), TrimStockText(text), QStringLiteral("İçinde"));
    // Only the stock list, and only while it is the active list, is narrowed. An open stock picker
    // shows the same filtered list.
    if (ListTab* list = shell().list(QString::fromLatin1(StockListName)); list && shell().activeList() == list)
        list->narrow(search, true);
    if (TFormCariStokGoster* picker = openStockPicker())
        picker->showList(search);
}

void TFormStok::Edit8Change(const QString& text)
{
    // toInt gives 0 for empty text, so only values from 101 to 9999, which the validator allows,
    // are cut to "100".
    if (text.toInt() > 100)
        Edit8->setText(QStringLiteral("100"));
}

void TFormStok::ComboBox5DropDown()
{
    // clear() wipes the edit text, so the typed barcode is kept and put back. The blocker stops
    // the refill from emitting the box's signals.
    m_barcodeBeforeDropDown = ComboBox5->currentText();
    QSignalBlocker block(ComboBox5);
    ComboBox5->clear();
    ComboBox5->addItems({Ean8Item, Ean13Item});
    // Index -1 leaves neither generator item selected, so the box still shows the typed text.
    ComboBox5->setCurrentIndex(-1);
    ComboBox5->setEditText(m_barcodeBeforeDropDown);
}

void TFormStok::ComboBox5CloseUp(int index)
{
    // Index 0 is the EAN-8 item and index 1 the EAN-13 item. Picking a generated code at index 2
    // again does nothing.
    if (index != 0 && index != 1)
        return;
    try {
        Database& db = *shell().session().db();
        // The predicate tells GenerateEan whether a candidate already belongs to a card. Nothing
        // is returned when no free code was found.
        const std::optional<QString> code =
            GenerateEan(index == 0 ? EanKind::Ean8 : EanKind::Ean13,
                        [&db](const QString& candidate) { return BarcodeOwner(db, candidate).has_value(); });
        QSignalBlocker block(ComboBox5);
        if (!code) {
            ComboBox5->setCurrentIndex(-1);
            // The barcode that stood before the drop-down is restored.
            ComboBox5->setEditText(m_barcodeBeforeDropDown);
            Warning(QStringLiteral("Kullanılmayan Bir Barkod Üretilemedi."), this);
            return;
        }
        // The generated code becomes a third item and is selected, which makes it the box's text.
        ComboBox5->clear();
        ComboBox5->addItems({Ean8Item, Ean13Item, *code});
        ComboBox5->setCurrentIndex(2);
    } catch (const std::exception& e) {
        shell().ReportError(QStringLiteral("tfscb5cu__"), e);
    }
}

void TFormStok::ComboBox5Exit()
{
    // A check that is already running returns here at once, so no second check starts before the
    // first clears the flag.
    if (m_checkingBarcode)
        return;
    const QString text = TrimStockText(ComboBox5->currentText());
    // An empty barcode is not checked.
    if (text.isEmpty())
        return;
    m_checkingBarcode = true;
    try {
        // The card being changed keeps its own barcode.
        if (const std::optional<qint64> owner = BarcodeOwner(*shell().session().db(), text, cardId())) {
            // The owner's card is shown in the main list and in the picker, and the taken barcode
            // is cleared from the box.
            Information(BarcodeTakenMessage(*owner), this);
            if (ListTab* list = shownStockList(shell()))
                list->selectId(*owner);
            if (TFormCariStokGoster* picker = openStockPicker())
                picker->locateId(*owner);
            ComboBox5->setEditText(QString());
        }
    } catch (const std::exception& e) {
        shell().ReportError(QStringLiteral("tfdmi1c_"), e);
    }
    // Reset after the catch as well, so a failed lookup does not block later checks.
    m_checkingBarcode = false;
}

bool TFormStok::cardEvent(QObject* watched, QEvent* event)
{
    // Only focus-out is handled, and the event is always passed on.
    if (event->type() != QEvent::FocusOut)
        return false;
    // Leaving a box for another control of the window; not a list dropping
    // down or another window coming to the front.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus lost to a popup or to another window is ignored, as is focus lost while the window is
    // hidden.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible()) {
        // The combo box and its line edit each count as the barcode box.
        if (watched == ComboBox5 || watched == ComboBox5->lineEdit())
            ComboBox5Exit();
        else if (watched == Edit9 && Edit9->text().isEmpty())
            Edit9->setText(QStringLiteral("0"));
    }
    return false;
}

bool TFormStok::cardKeyPress(QObject* watched, QKeyEvent& key)
{
    // F1 saves as Enter does, F2 closes.
    if (key.key() == Qt::Key_F1) {
        // The key is consumed even while the save button is disabled.
        if (BitBtn3->isEnabled())
            saveCard();
        return true;
    }
    if (key.key() == Qt::Key_F2) {
        closeCard();
        return true;
    }
    const QString typed = key.text();
    // Keys without exactly one character, such as arrows or function keys, go on unchanged.
    if (typed.size() != 1)
        return false;
    const bool barcodeBox = watched == ComboBox5 || watched == ComboBox5->lineEdit();
    const bool refusesQuote = watched == Edit1 || watched == Edit2 || watched == Edit3 || watched == Edit4
                              || watched == Edit5 || barcodeBox;
    // An apostrophe or exclamation mark is swallowed in the text boxes and in the barcode box.
    if (refusesQuote && (typed == QStringLiteral("'") || typed == QStringLiteral("!")))
        return true;
    // In the name and supplier boxes, AppendTurkishCapital may insert the character itself, and
    // its result decides whether the key is consumed.
    return (watched == Edit1 || watched == Edit2) && AppendTurkishCapital(*static_cast<QLineEdit*>(watched), typed);
}

// --- openers -------------------------------------------------------------------

std::optional<qint64> OpenStockCard(Shell& shell, qint64 stockId, int mode, const QString& barcode)
{
    // Without the user's add-or-change right on stock, no window opens and nothing is returned.
    if (!MayAddOrChange(shell.session().currentUser().Stok))
        return std::nullopt;
    try {
        std::optional<StockCard> card;
        // Any mode other than 1 loads the card first. A card that cannot be found returns nothing.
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
        // Empty when the window closed without a successful save.
        return window.savedId();
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1skg__"), e);
        return std::nullopt;
    }
}

void DeleteCurrentStockCard(Shell& shell, ListTab& list)
{
    const qint64 id = list.currentId();
    // An id of 0 or below means the list has no current card.
    if (id <= 0 || !MayDelete(shell.session().currentUser().Stok))
        return;
    try {
        Database& db = *shell.session().db();
        // Checked before asking, so the user is not asked to confirm a deletion that would be
        // refused.
        if (StockCardHasMovements(db, id)) {
            Information(MsgStockCardUsed, shell.mainWidget());
            return;
        }
        if (!Confirm(MsgDeleteStockCard, shell.mainWidget()))
            return;
        const StockCardDeletion deletion = DeleteUnusedStockCard(db, id);
        // DeleteUnusedStockCard checks again and deletes nothing when the card gained a movement
        // after the check above.
        if (!deletion.deleted) {
            // A movement was made meanwhile.
            Information(MsgStockCardUsed, shell.mainWidget());
            return;
        }
        // The till builds its shortcut buttons again without the card's.
        if (deletion.shortcutsRemoved)
            shell.session().ShortcutPanelStale = true;
        // The session's current stock id is reset to 0 because the card no longer exists.
        shell.session().CurrentStockID = 0;
        // The list moves to the row that nearestEarlierId gives for the Stok table and the deleted
        // id.
        list.selectId(nearestEarlierId(db, "Stok", id));
    } catch (const std::exception& e) {
        shell.ReportFailure(QStringLiteral("1tb29c_"), e, shell.mainWidget());
    }
}

} // namespace ferlo
