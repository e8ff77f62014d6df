/*
 * Builds and runs the stock voucher dialog: a quantity box that keeps one typed quantity, a window
 * that books a new stock-in or stock-out or changes a manual movement, and the free functions that
 * check, open and delete these vouchers. Each opener checks the user's StokHesap right, builds the
 * window on the stack, sets CurrentSlipOperation, StockID or EditedMovementID and the boxes, then
 * runs it modally; BitBtn4Click picks the save by CurrentSlipOperation, so that field must be set
 * before the window is shown. After a save or delete the "Stok Hesabı" list from StockVoucherLinks
 * is reopened on the movement concerned. Movements made by a document are neither opened nor
 * deleted here; the user is offered that document instead.
 */
#include "stock_docs/windows/TFormStokDekont.h"

#include "session/Session.h"
#include "stock_docs/StockLookup.h"
#include "stock_docs/windows/StockLists.h"
#include "store/Database.h"
#include "store/DescriptionTemplates.h"
#include "store/Sequences.h"
#include "ui/AmountBox.h"
#include "ui/DescriptionEditor.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ferlo {

namespace {


// Opens the "Stok Hesabı" list again on movement `id` (when it is loaded).
void showMovement(const StockVoucherLinks& links, qint64 id)
{
    if (!links.movements || links.movements->stale)
        return;
    // Reloaded before selectId so that a movement just saved is among the rows searched; with an
    // id of 0 or less only the reload happens.
    links.movements->reopenKeepingRow();
    if (id > 0)
        links.movements->selectId(id);
}

// A movement made by a document: asks whether to go to that document and
// goes there on OK. True when the movement was such a one.
bool referToDocument(Shell& shell, const StockMovementRow& row, bool forDelete, const StockVoucherLinks& links)
{
    // No question means no document made the movement, and the caller goes on to open or delete it
    // itself.
    const std::optional<QString> question = DocumentReferralQuestion(row, forDelete);
    if (!question)
        return false;
    // Missing fistKod or fistId are passed as 0. The result is true even on Cancel or with
    // goToDocument unset, so the caller stops in every such case.
    if (Confirm(*question, shell.mainWidget()) && links.goToDocument)
        links.goToDocument(row.fistKod.value_or(0), row.fistId.value_or(0));
    return true;
}

} // namespace

// --- quantity box -------------------------------------------------------------

StockSlipQuantityBox::StockSlipQuantityBox(QWidget* parent) : NumberBox(parent)
{
    // Every change of text, typed or written by the box, goes through onTextChanged, which tells
    // the two apart.
    connect(this, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
}

void StockSlipQuantityBox::setValue(const std::optional<Quantity>& value)
{
    m_value = value;
    // The focus picks the form: focused shows editText ("1234,50"), unfocused the display text
    // ("1.234,50").
    showValue(hasFocus());
}

QString StockSlipQuantityBox::editText(Quantity value)
{
    // Only the grouping dots go; the decimal comma stays, so "1.234,50" becomes "1234,50".
    return value.toDisplay().remove(QLatin1Char('.'));
}

QString StockSlipQuantityBox::valueText(bool editing) const
{
    if (!m_value)
        return QString();
    return editing ? editText(*m_value) : m_value->toDisplay();
}

bool StockSlipQuantityBox::mayType(QChar c) const
{
    if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char(','))
        return false;
    // The text as the key would leave it, typed over the selection.
    QString after = text();
    // Example: on "12,5" with the cursor at the end, "7" gives "12,57" (one comma, two decimals)
    // and is let through, while "," gives "12,,5"-like text with two commas and is refused.
    after.replace(hasSelectedText() ? selectionStart() : cursorPosition(), selectedText().size(), c);
    const qsizetype comma = after.indexOf(QLatin1Char(','));
    // Ten characters at most, one comma at most, and at most three digits after it: "1,2345" has 6
    // - 1 - 1 = 4 decimals and is refused.
    return after.size() <= 10 && after.count(QLatin1Char(',')) <= 1 && (comma < 0 || after.size() - comma - 1 <= 3);
}

void StockSlipQuantityBox::onTextChanged()
{
    // A text the box wrote itself shows the value; anything else was typed.
    if (showsOwnText())
        return;
    // The amount guard runs with the currency set by setCurrency; forgetOwnText then marks the
    // text as the user's, and the value is read from whatever text remains.
    ClearInvalidAmountText(*this, m_currency);
    forgetOwnText();
    m_value = ReadTypedValue<Quantity>(text());
}

// --- window -------------------------------------------------------------------

TFormStokDekont::TFormStokDekont(Shell& shell, StockVoucherLinks links, QWidget* parent)
    : QDialog(parent), m_shell(shell), m_links(std::move(links))
{
    setFixedSize(912, 300);

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);
    // The card the voucher books, above everything typed.
    StockLabel = new QLabel(this);
    QFont bold = StockLabel->font();
    bold.setBold(true);
    StockLabel->setFont(bold);
    left->addWidget(StockLabel);
    auto* slip = new QGridLayout;
    left->addLayout(slip, 1);

    const DateTimeRow when = AddDateTimeRow(*slip, 0, this, QStringLiteral("Tarih        :"), QStringLiteral("Saat  :"));
    DateTimePicker1 = when.date;
    DateTimePicker2 = when.time;

    const DescriptionRows description = AddDescriptionRows(*slip, 1, this);
    Edit1 = description.box;
    Edit1->setMaxLength(100);
    BitBtn5 = description.editorButton;
    CheckBox2 = description.saveAsTemplate;

    DBEdit1 = new StockSlipQuantityBox(this);
    // Set before any typing, since every typed change hands this currency to the amount guard.
    DBEdit1->setCurrency(shell.session().settings().ParaBirimi);
    slip->addWidget(new QLabel(QStringLiteral("Miktar     ="), this), 3, 0);
    slip->addWidget(DBEdit1, 3, 1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = PlainButton(QStringLiteral("İptal"), this);
    BitBtn4 = PlainButton(QStringLiteral("Kaydet"), this);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    slip->addLayout(buttons, 4, 0, 1, 5);
    slip->setRowStretch(5, 1);

    auto* templates = new QVBoxLayout;
    outer->addLayout(templates);
    const TemplateList templateList = MakeTemplateList(this);
    DBGrid1 = templateList.grid;
    DBGrid1->setFixedWidth(290);
    MenuHepsiniSirala = templateList.sortAll;
    templates->addWidget(DBGrid1);
    BitBtn6 = PlainButton(QStringLiteral("Açıklamayı Sil"), this);
    templates->addWidget(BitBtn6);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormStokDekont::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormStokDekont::BitBtn5Click);
    // A deleted template: the stock card and its movement stay in view.
    ConnectTemplateList(shell, templateList, BitBtn6, this,
                        {StockTemplateTable, {Edit1}, true, QStringLiteral("tfsdbb6c_"),
                         StockSlipText::TemplateDeleteFailed, [this] {
                             // Read before the card is shown again so the list can be put back on
                             // the same movement afterwards; 0 without a list.
                             const qint64 movement = m_links.movements ? m_links.movements->currentId() : 0;
                             ShowStockCard(m_shell, StockID);
                             showMovement(m_links, movement);
                         }});
    // Every control: the description and date keys, and Escape, whose
    // release does not travel up from a box.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The quantity is what a person types first.
    FocusOnShow(*this, [this] { return DBEdit1; });
}

void TFormStokDekont::setStock(qint64 stockId)
{
    StockID = stockId;
    // A failing caption query raises to the caller; the openers catch it.
    StockLabel->setText(StockCardCaption(*m_shell.session().db(), stockId));
}

// --- saves ----------------------------------------------------------------------

StockSlip TFormStokDekont::slipOfWindow() const
{
    StockSlip s;
    s.tarih = DateTimePicker1->date();
    s.saat = DateTimePicker2->time();
    s.aciklama = Edit1->text();
    s.miktar = DBEdit1->value();
    s.saveTemplate = CheckBox2->isChecked();
    return s;
}

void TFormStokDekont::BitBtn4Click()
{
    // StokGiris and StokCikis both go to SaveNewSlip, which turns the operation into the stock
    // direction.
    if (CurrentSlipOperation == StockSlipOperation::Degistir)
        SaveChangedSlip();
    else
        SaveNewSlip();
}

void TFormStokDekont::SaveNewSlip()
{
    // An empty quantity is refused before the button is disabled, so the window stays usable.
    if (!DBEdit1->value()) {
        Information(StockSlipText::QuantityEmpty, this);
        return;
    }
    // Disabled so a second click cannot post twice; it is enabled again only on failure, since
    // success closes the window.
    BitBtn4->setEnabled(false);
    try {
        // Any operation other than StokCikis books as Giren.
        const TStockDirection direction = CurrentSlipOperation == StockSlipOperation::StokCikis
                                              ? TStockDirection::Cikan
                                              : TStockDirection::Giren;
        const qint64 id = SaveNewStockSlip(*m_shell.session().db(), StockID, direction, slipOfWindow());
        showMovement(m_links, id);
        accept();
    } catch (const std::exception& e) {
        // The posting has rolled back; the window stays open with what was
        // typed, for another try.
        BitBtn4->setEnabled(true);
        m_shell.ReportFailure(QStringLiteral("tfsdk_"), e, this);
    }
}

void TFormStokDekont::SaveChangedSlip()
{
    if (!DBEdit1->value()) {
        Information(StockSlipText::QuantityEmpty, this);
        return;
    }
    BitBtn4->setEnabled(false);
    try {
        // Returns the card of the changed movement, which is shown again before the list is
        // reopened on the same movement.
        const qint64 stock = SaveChangedStockSlip(*m_shell.session().db(), EditedMovementID, slipOfWindow());
        ShowStockCard(m_shell, stock);
        showMovement(m_links, EditedMovementID);
        accept();
    } catch (const std::exception& e) {
        BitBtn4->setEnabled(true);
        m_shell.ReportFailure(QStringLiteral("tfsdd_"), e, this);
    }
}

// --- descriptions ---------------------------------------------------------------

void TFormStokDekont::loadAllTemplates()
{
    // Triggering the list's "Hepsini Sırala" action fills the grid with every template, as
    // choosing that item would.
    MenuHepsiniSirala->trigger();
}

void TFormStokDekont::BitBtn5Click()
{
    EditDescriptionOf(*Edit1, this);
}

// --- keys -------------------------------------------------------------------------

void TFormStokDekont::keyPressEvent(QKeyEvent* event)
{
    // Cancelled when the key is released.
    if (TakeEscapeOnRelease(event, [this] { BitBtn1->click(); }))
        return;
    QDialog::keyPressEvent(event);
}

void TFormStokDekont::keyReleaseEvent(QKeyEvent* event)
{
    if (TakeEscapeOnRelease(event, [this] { BitBtn1->click(); }))
        return;
    QDialog::keyReleaseEvent(event);
}

bool TFormStokDekont::eventFilter(QObject* watched, QEvent* event)
{
    // Escape cancels once the key is released.
    if (TakeEscapeOnRelease(event, [this] { BitBtn1->click(); }))
        return true;
    if (event->type() == QEvent::KeyPress) {
        // Non-printing keys such as arrows and Tab give an empty or unprintable text and still
        // reach the date and time pickers.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // The description turns an apostrophe or "!" into a double quote.
        if (watched == Edit1 && TypeQuoteAsDoubleQuote(*Edit1, typed))
            return true;
        // Date and time are picked, never typed.
        if ((watched == DateTimePicker1 || watched == DateTimePicker2) && !typed.isEmpty() && typed.at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- openers ----------------------------------------------------------------------

bool CheckStockVoucherAdd(Shell& shell, qint64 stockId)
{
    // A stock id of 0 or less, or a user without the add-or-change right, is refused without a
    // message.
    if (stockId <= 0 || !MayAddOrChange(shell.session().currentUser().StokHesap))
        return false;
    if (IsCampaignStock(*shell.session().db(), stockId)) {
        Information(StockSlipText::Campaign, shell.mainWidget());
        return false;
    }
    return true;
}

void OpenStockVoucher(Shell& shell, qint64 stockId, bool stockIn, const StockVoucherLinks& links)
{
    if (stockId <= 0 || !MayAddOrChange(shell.session().currentUser().StokHesap))
        return;
    try {
        // Only a stock-out is checked; the message is informative and the voucher opens all the
        // same.
        if (!stockIn && IsAtCriticalQuantity(*shell.session().db(), stockId))
            Information(StockSlipText::CriticalQuantity, shell.mainWidget());
        // Built on the stack: it lives only while ExecModal runs.
        TFormStokDekont w(shell, links, shell.mainWidget());
        if (stockIn) {
            w.CurrentSlipOperation = StockSlipOperation::StokGiris;
            w.setWindowTitle(QStringLiteral("STOK GİRİŞ DEKONTU"));
        } else {
            w.CurrentSlipOperation = StockSlipOperation::StokCikis;
            w.setWindowTitle(QStringLiteral("STOK ÇIKIŞ DEKONTU"));
        }
        w.setStock(stockId);
        w.DateTimePicker1->setDate(QDate::currentDate());
        w.DateTimePicker2->setTime(QTime::currentTime());
        // The quantity starts empty, so Kaydet refuses until one is typed.
        w.DBEdit1->setValue(std::nullopt);
        w.loadAllTemplates();
        ExecModal(w);
    } catch (const std::exception& e) {
        // Any failure while preparing or running the window is reported here, with a code that
        // depends on the direction.
        shell.ReportError(stockIn ? QStringLiteral("1misgec_") : QStringLiteral("1miscec_"), e);
    }
}

void OpenStockVoucherChange(Shell& shell, qint64 movementId, const StockVoucherLinks& links)
{
    if (movementId <= 0 || !MayAddOrChange(shell.session().currentUser().StokHesap))
        return;
    try {
        const StockMovementRow row = RequireStockMovement(*shell.session().db(), movementId);
        if (referToDocument(shell, row, false, links))
            return;
        TFormStokDekont w(shell, links, shell.mainWidget());
        w.CurrentSlipOperation = StockSlipOperation::Degistir;
        w.setWindowTitle(QStringLiteral("DEKONT DEĞİŞTİR"));
        w.setStock(row.stokId);
        w.EditedMovementID = row.id;
        w.DateTimePicker1->setDate(row.tarih);
        w.DateTimePicker2->setTime(row.saat);
        w.Edit1->setText(row.aciklama);
        // The box shows giren when it holds a value, otherwise cikan.
        w.DBEdit1->setValue(row.giren ? row.giren : row.cikan);
        w.loadAllTemplates();
        ExecModal(w);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1tb51c_"), e);
    }
}

void DeleteStockMovement(Shell& shell, qint64 movementId, const StockVoucherLinks& links)
{
    if (movementId <= 0 || !MayDelete(shell.session().currentUser().StokHesap))
        return;
    try {
        const StockMovementRow row = RequireStockMovement(*shell.session().db(), movementId);
        if (referToDocument(shell, row, true, links))
            return;
        if (!WarningOkCancel(StockSlipText::DeleteQuestion, shell.mainWidget()))
            return;
        const qint64 stock = DeleteManualStockMovement(*shell.session().db(), movementId);
        ShowStockCard(shell, stock);
        // Looked up after the delete, so the list stands on the StokData movement just before the
        // deleted one.
        showMovement(links, nearestEarlierId(*shell.session().db(), "StokData", movementId));
    } catch (const std::exception& e) {
        shell.ReportFailure(QStringLiteral("1tb53c_"), e, shell.mainWidget());
    }
}

} // namespace ferlo
