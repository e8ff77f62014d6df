/*
 * Cash or bank voucher dialog. Four stacked pages (account, other place, own place, transfer) each
 * hold their own date, place boxes, description, amount and buttons, beside one shared
 * description-template panel. The opener sets Kind, Direction, Edited and the four PaymentPlace
 * fields, then calls showPage, which enables only that page and writes the place names into its
 * boxes. A click on a place box, or F6, runs a picker that updates the matching PaymentPlace and
 * redraws the boxes. Kaydet turns the shown page into a PlaceVoucher, checks it, stores it as new
 * or changed, then shows the row, may print a receipt and closes.
 */
#include "cash_bank/windows/TFormPlaceDekont.h"

#include "cash_bank/windows/PlaceTabs.h"

#include "accounts/AccountVoucher.h"
#include "accounts/windows/AccountChecks.h"
#include "accounts/windows/AccountPicker.h"
#include "cash_bank/windows/PlaceOperations.h"
#include "cash_bank/windows/PlacePickers.h"
#include "cash_bank/windows/PlaceTabs.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/DescriptionTemplates.h"
#include "store/Values.h"
#include "ui/AmountBox.h"
#include "ui/DescriptionEditor.h"
#include "ui/Gradient.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// Applied as setMaxLength on every page's description box, so text longer than this is cut,
// whether it is typed or copied from a template.
constexpr int DescriptionLimit = 100;

// Only Cash maps to "Kasa"; any other ledger value is named as a bank.
QString placeNoun(Ledger ledger)
{
    return ledger == Ledger::Cash ? QStringLiteral("Kasa") : QStringLiteral("Banka");
}

// Place boxes are read-only: their text changes only through showPlaces after a picker, which the
// event filter opens on a mouse press.
QLineEdit* pickBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// The caption of each page's names box; none on the own-place page.
QString namesCaption(Ledger ledger, VoucherPage page)
{
    // Example: the account page of a bank window reads "Açıklamaya Cari ve Banka İsimlerini Ekle".
    // The other-place caption is the same for both ledgers.
    switch (page) {
    case VoucherPage::Account:
        return QStringLiteral("Açıklamaya Cari ve %1 İsimlerini Ekle").arg(placeNoun(ledger));
    case VoucherPage::OtherPlace:
        return QStringLiteral("Açıklamaya Kasa ve Banka İsimlerini Ekle");
    case VoucherPage::Transfer:
        return QStringLiteral("Açıklamaya %1 İsimlerini Ekle").arg(placeNoun(ledger));
    case VoucherPage::OwnPlace:
        break;
    }
    return QString();
}

} // namespace

TFormPlaceDekont::TFormPlaceDekont(Shell& shell, Ledger ledger, QWidget* parent)
    : QDialog(parent), m_shell(shell), m_ledger(ledger)
{
    setFixedSize(910, 340);
    auto* outer = new QHBoxLayout(this);
    PageControl1 = new QStackedWidget(this);
    outer->addWidget(PageControl1, 1);

    // Object names follow the ledger. In a cash window the other-place page is TabSheetBanka and
    // the own page is TabSheetKasa; a bank window has the reverse.
    const bool cash = ledger == Ledger::Cash;
    buildPage(VoucherPage::Account, QStringLiteral("TabSheetCari"));
    buildPage(VoucherPage::OtherPlace, cash ? QStringLiteral("TabSheetBanka") : QStringLiteral("TabSheetKasa"));
    buildPage(VoucherPage::OwnPlace, cash ? QStringLiteral("TabSheetKasa") : QStringLiteral("TabSheetBanka"));
    buildPage(VoucherPage::Transfer, QStringLiteral("TabSheetVirman"));

    // One template list serves all four pages. CopySelectedTemplate and the search handlers always
    // act on the page that is shown or on this ledger's template table.
    Templates = AddTemplatePanel(*outer, this, shell);
    connect(Templates.list.grid, &QTableWidget::cellDoubleClicked, this, &TFormPlaceDekont::CopySelectedTemplate);
    // The sortAll action reruns the template search with an empty filter instead of the
    // description's text.
    connect(Templates.list.sortAll, &QAction::triggered, this, [this] {
        ShowTemplateSearch(*Templates.list.grid, m_shell.session(), VoucherTemplateTable(m_ledger), QString());
    });
    connect(Templates.deleteButton, &QPushButton::clicked, this, &TFormPlaceDekont::DeleteTemplateClick);

    // Every control: the place boxes' clicks, the description and date
    // keys, and Escape, whose release does not travel up from a box.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The amount of the page in view is what a person types first.
    FocusOnShow(*this, [this]() -> QWidget* { return current().amount; });
}

// Fills page(which) with its controls. The panel starts disabled and only showPage enables it, so
// after construction no page accepts input until the opener picks one.
void TFormPlaceDekont::buildPage(VoucherPage which, const QString& name)
{
    VoucherPageControls& c = page(which);
    c.page = new QWidget;
    c.page->setObjectName(name);
    PageControl1->addWidget(c.page);
    auto* layout = new QVBoxLayout(c.page);
    c.panel = new QWidget(c.page);
    c.panel->setEnabled(false);
    layout->addWidget(c.panel);
    auto* grid = new QGridLayout(c.panel);

    const DateTimeRow when = AddDateTimeRow(*grid, 0, c.panel, QStringLiteral("Tarih :"), QStringLiteral("Saat :"));
    c.date = when.date;
    c.time = when.time;

    // The place boxes, each under its caption; a cash box before a bank.
    const QString own = placeNoun(m_ledger);
    // row counts grid rows below the date/time row at 0. Example for the account page: boxes at
    // 1–2, the checkbox at 3, the description block at 4–5, the amount at 6 and the buttons at 7.
    // The own-place page ends its buttons at row 5.
    int row = 1;
    auto addBox = [&](QLineEdit*& box, const QString& caption) {
        box = pickBox(c.panel);
        grid->addWidget(new QLabel(caption, c.panel), row, 0);
        grid->addWidget(box, row, 1, 1, 3);
        ++row;
    };
    // On the other-place page the cash box always sits above the bank box. In a bank window that
    // puts the partner box (Kasa) first.
    switch (which) {
    case VoucherPage::Account:
        addBox(c.partner, QStringLiteral("Cari :"));
        c.partner->setToolTip(QStringLiteral("F6"));
        addBox(c.place, own + QStringLiteral(" :"));
        break;
    case VoucherPage::OtherPlace:
        if (m_ledger == Ledger::Cash) {
            addBox(c.place, QStringLiteral("Kasa :"));
            addBox(c.partner, QStringLiteral("Banka :"));
        } else {
            addBox(c.partner, QStringLiteral("Kasa :"));
            addBox(c.place, QStringLiteral("Banka :"));
        }
        break;
    case VoucherPage::OwnPlace:
        addBox(c.place, own + QStringLiteral(" :"));
        break;
    case VoucherPage::Transfer:
        addBox(c.place, own + QStringLiteral(" ( - ):"));
        addBox(c.partner, own + QStringLiteral(" ( + ):"));
        break;
    }
    // The own-place page has no partner box and no names checkbox, so any code reading c.partner
    // or c.appendNames must allow null.
    if (which != VoucherPage::OwnPlace) {
        c.appendNames = new QCheckBox(namesCaption(m_ledger, which), c.panel);
        c.appendNames->setChecked(true);
        grid->addWidget(c.appendNames, row++, 1, 1, 3);
    }

    const DescriptionRows description = AddDescriptionRows(*grid, row, c.panel);
    // Moves row past the two rows the description block is given.
    row += 2;
    c.description = description.box;
    c.description->setMaxLength(DescriptionLimit);
    c.editorButton = description.editorButton;
    c.saveTemplate = description.saveAsTemplate;

    c.amount = new AmountBox(c.panel);
    c.amount->setCurrency(m_shell.session().settings().ParaBirimi);
    grid->addWidget(new QLabel(QStringLiteral("Tutar ="), c.panel), row, 0);
    grid->addWidget(c.amount, row++, 1);

    auto* buttons = new QHBoxLayout;
    c.cancel = PlainButton(QStringLiteral("İptal"), c.panel);
    c.save = PlainButton(QStringLiteral("Kaydet"), c.panel);
    buttons->addWidget(c.cancel);
    buttons->addStretch();
    // Only the account page gets receipt buttons. Their previews read the account page's controls
    // through receiptReport.
    if (which == VoucherPage::Account) {
        ReceiptButton = PlainButton(QStringLiteral("Makbuz"), c.panel);
        ThermalReceiptButton = PlainButton(QStringLiteral("Makbuz (Termal)"), c.panel);
        buttons->addWidget(ReceiptButton);
        buttons->addWidget(ThermalReceiptButton);
        buttons->addStretch();
        connect(ReceiptButton, &QPushButton::clicked, this, [this] { previewReceipt(ReceiptButton, false); });
        connect(ThermalReceiptButton, &QPushButton::clicked, this,
                [this] { previewReceipt(ThermalReceiptButton, true); });
    }
    buttons->addWidget(c.save);
    grid->addLayout(buttons, row, 0, 1, 5);

    // Cancel rejects the dialog. Escape reaches it through cancel(), which clicks the shown page's
    // button.
    connect(c.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(c.save, &QPushButton::clicked, this, &TFormPlaceDekont::SaveClick);
    // The box is captured by value, so each page's editor button and search handler act on that
    // page's own description.
    QLineEdit* box = c.description;
    connect(c.editorButton, &QPushButton::clicked, this, [this, box] { EditDescriptionOf(*box, this); });
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
        ShowTemplateSearch(*Templates.list.grid, m_shell.session(), VoucherTemplateTable(m_ledger), text.trimmed());
    });
    // Enter in the description replaces the typed text with the selected template, if one is
    // selected.
    connect(box, &QLineEdit::returnPressed, this, &TFormPlaceDekont::CopySelectedTemplate);
}

// Every panel is disabled first so that only one page takes input. m_shown is set before
// showPlaces, because showPlaces and current() read it.
void TFormPlaceDekont::showPage(VoucherPage which, const QDate& date, const QTime& time)
{
    for (VoucherPageControls& c : m_pages)
        c.panel->setEnabled(false);
    m_shown = which;
    VoucherPageControls& c = page(which);
    c.date->setDate(date);
    c.time->setTime(time);
    c.panel->setEnabled(true);
    PageControl1->setCurrentWidget(c.page);
    showPlaces();
}

// The own place is written on every page. The partner box shows Account, Other or Target by page;
// the own-place page has no partner box and returns early.
void TFormPlaceDekont::showPlaces()
{
    const VoucherPageControls& c = current();
    c.place->setText(Place.name);
    if (!c.partner)
        return;
    switch (m_shown) {
    case VoucherPage::Account:
        c.partner->setText(Account.name);
        break;
    case VoucherPage::OtherPlace:
        c.partner->setText(Other.name);
        break;
    case VoucherPage::Transfer:
        c.partner->setText(Target.name);
        break;
    case VoucherPage::OwnPlace:
        break;
    }
}

// Because PickInto ignores disabled boxes, the account can no longer be picked by click or F6 once
// this runs.
void TFormPlaceDekont::lockDocumentFields()
{
    page(VoucherPage::Account).partner->setEnabled(false);
    page(VoucherPage::Account).amount->setEnabled(false);
}

// Reads only the shown page. The partner's PaymentPlace goes into account, other or target by
// page, and the other two stay default.
PlaceVoucher TFormPlaceDekont::voucherOfPage() const
{
    const VoucherPageControls& c = current();
    PlaceVoucher v;
    v.ledger = m_ledger;
    v.page = m_shown;
    v.kind = Kind;
    v.direction = Direction;
    v.tarih = c.date->date();
    v.saat = c.time->time();
    v.aciklama = c.description->text();
    v.appendNames = c.appendNames && c.appendNames->isChecked();
    v.amount = c.amount->value().value_or(Money());
    v.saveTemplate = c.saveTemplate->isChecked();
    // A place counts as chosen by what its box shows.
    auto shown = [](const PaymentPlace& p, const QLineEdit* box) {
        // Example: if Place holds an id but its box is empty, the voucher gets a default
        // PaymentPlace, and the refusal check sees no place.
        return box && !box->text().isEmpty() ? p : PaymentPlace{};
    };
    v.place = shown(Place, c.place);
    if (m_shown == VoucherPage::Account)
        v.account = shown(Account, c.partner);
    else if (m_shown == VoucherPage::OtherPlace)
        v.other = shown(Other, c.partner);
    else if (m_shown == VoucherPage::Transfer)
        v.target = shown(Target, c.partner);
    return v;
}

// --- save ------------------------------------------------------------------

void TFormPlaceDekont::SaveClick()
{
    // The refusal message comes first, then the amount confirmation. Save is then disabled against
    // a second click while writing and is re-enabled only on failure, with the dialog kept open.
    const VoucherPageControls& c = current();
    PlaceVoucher v = voucherOfPage();
    if (const std::optional<QString> refusal = PlaceVoucherRefusal(v)) {
        Information(*refusal, this);
        return;
    }
    if (!ConfirmSlipAmount(c.amount->value(), this))
        return;
    c.save->setEnabled(false);
    Database& db = *m_shell.session().db();
    try {
        // Edited means the opener loaded a stored row, so it is changed in place. Otherwise a new
        // voucher is written.
        if (Edited)
            SaveChangedPlaceVoucher(db, *Edited, v);
        else
            SaveNewPlaceVoucher(db, v);
    } catch (const std::exception& e) {
        // Rolled back already; the window stays open with what was typed.
        c.save->setEnabled(true);
        m_shell.ReportFailure(m_ledger == Ledger::Cash ? QStringLiteral("tfkdk_") : QStringLiteral("tfbdk_"), e, this);
        return;
    }
    // Runs only after a successful write. A receipt is offered only for a new voucher on the
    // account page.
    showSavedRow();
    if (!Edited && m_shown == VoucherPage::Account)
        printReceipt(v);
    accept();
}

void TFormPlaceDekont::showSavedRow()
{
    // The place's list, when it is the one in view, stands on the voucher:
    // a new one is its last row, a changed one its own.
    PlaceTabs* tabs = CashBankTabs(m_shell);
    // Does nothing unless the cash/bank tabs exist and this ledger's place list is the active
    // list.
    ListTab* list = tabs ? tabs->tab(m_ledger).place : nullptr;
    if (!list || m_shell.activeList() != list)
        return;
    // A changed row is found by its id. A new one is taken to be the list's last row.
    if (Edited)
        list->selectId(Edited->rowId);
    else
        list->toLastRow();
}

void TFormPlaceDekont::printReceipt(const PlaceVoucher& saved)
{
    VoucherReceipts* receipts = InstalledVoucherReceipts();
    // Returns without printing unless MakbuzYaz is 0, the user confirms the printer, and a receipt
    // service is installed. Giren prints a collection receipt; any other direction prints a
    // payment receipt.
    if (m_shell.session().settings().MakbuzYaz != 0 || !Confirm(PlaceVoucherText::PrinterReady, this) || !receipts)
        return;
    try {
        if (saved.direction == CashDirection::Giren)
            receipts->PrintCollectionReceipt(m_shell, saved.account.id, saved.amount);
        else
            receipts->PrintPaymentReceipt(m_shell, saved.account.id, saved.amount);
    } catch (const std::exception& e) {
        // A print failure is only reported. The voucher stays saved and SaveClick still accepts
        // the dialog.
        m_shell.ReportError(QStringLiteral("tfkdmak_"), e);
    }
}

// --- receipt ---------------------------------------------------------------

ListReport TFormPlaceDekont::receiptReport(bool thermal) const
{
    // Reads the account page whichever page is shown, since the receipt buttons exist only there.
    const VoucherPageControls& c = page(VoucherPage::Account);
    const QString currency = m_shell.session().settings().ParaBirimi;
    ListReport r;
    r.title = QStringLiteral("Makbuz");
    r.heading = Kind;
    // The thermal layout pads the Açıklama label and drops the space after its colon. An empty
    // amount prints as zero with the session currency.
    r.infoLines = {
        {QString(), ReadCompanyRecordUnvan(*m_shell.session().db())},
        {QStringLiteral("Tarih "), QStringLiteral(": ") + values::shortDate(c.date->date())},
        {QStringLiteral("Saat"), QStringLiteral(": ") + c.time->time().toString(QStringLiteral("HH:mm:ss"))},
        {QStringLiteral("Cari No"), QStringLiteral(": ") + QString::number(Account.id)},
        {QStringLiteral("Cari Ünvan"), QStringLiteral(": ") + Account.name},
        thermal ? ReportInfoLine{QStringLiteral("Açıklama    "), QStringLiteral(":") + c.description->text()}
                : ReportInfoLine{QStringLiteral("Açıklama"), QStringLiteral(": ") + c.description->text()},
        {QStringLiteral("Tutar"),
         QStringLiteral(": ") + c.amount->value().value_or(Money()).toGroupedText() + QLatin1Char(' ') + currency},
        {QStringLiteral("Düzenleyen"), QStringLiteral(": ") + m_shell.session().currentUser().AdSoyad},
    };
    return r;
}

void TFormPlaceDekont::previewReceipt(QPushButton* button, bool thermal)
{
    // Passes the account page's amount confirmation and a report builder. thermal is captured, so
    // each button builds its own layout.
    PreviewVoucherReceipt(
        m_shell, button, this,
        [this] { return ConfirmSlipAmount(page(VoucherPage::Account).amount->value(), this); },
        [this, thermal] { return receiptReport(thermal); }, QStringLiteral("tfkdbb19c_"));
}

// --- places and templates ----------------------------------------------------

void TFormPlaceDekont::PickInto(QLineEdit* box)
{
    const VoucherPageControls& c = current();
    // Disabled boxes, and boxes that are not on the shown page, are ignored.
    if (!box->isEnabled() || (box != c.place && box != c.partner))
        return;
    try {
        // A picker closed without a choice leaves the box as it was.
        const auto pickPlace = [this](Ledger side) {
            return side == Ledger::Cash ? PickCashBox(m_shell) : PickBank(m_shell);
        };
        // The place box sets Place. The partner box sets Account, Other (from the opposite ledger)
        // or Target (from the own ledger), depending on the page.
        if (box == c.place) {
            if (const std::optional<PaymentPlace> p = pickPlace(m_ledger))
                Place = *p;
        } else if (m_shown == VoucherPage::Account) {
            if (const std::optional<PickedAccount> a = PickAccount(m_shell))
                Account = PaymentPlace{a->id, a->unvan};
        } else if (m_shown == VoucherPage::OtherPlace) {
            if (const std::optional<PaymentPlace> p = pickPlace(otherLedger(m_ledger)))
                Other = *p;
        } else if (const std::optional<PaymentPlace> p = pickPlace(m_ledger)) {
            Target = *p;
        }
        // Runs after a cancelled picker too, rewriting the boxes from the unchanged places.
        showPlaces();
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("tfkdpick_"), e);
    }
}

void TFormPlaceDekont::loadAllTemplates()
{
    // Unfiltered reload of this ledger's templates, used after a delete.
    ShowTemplates(*Templates.list.grid,
                  AllDescriptionTemplates(*m_shell.session().db(), VoucherTemplateTable(m_ledger)));
}

void TFormPlaceDekont::CopySelectedTemplate()
{
    // With no current item the description is left alone. Copied text is still cut by the box's
    // length limit.
    if (const QTableWidgetItem* item = Templates.list.grid->currentItem())
        current().description->setText(item->text());
}

void TFormPlaceDekont::DeleteTemplateClick()
{
    // The template's id is in the item's UserRole data. The button stays disabled during the
    // delete and is re-enabled on success or failure; the list reloads only on success.
    const QTableWidgetItem* item = Templates.list.grid->currentItem();
    if (!item || Templates.list.grid->rowCount() == 0)
        return;
    Templates.deleteButton->setEnabled(false);
    try {
        DeleteDescriptionTemplate(*m_shell.session().db(), VoucherTemplateTable(m_ledger),
                                  item->data(Qt::UserRole).toLongLong());
        loadAllTemplates();
    } catch (const std::exception& e) {
        m_shell.ReportFailure(QStringLiteral("tfkdbb6c_"), e, this);
    }
    Templates.deleteButton->setEnabled(true);
}

// --- keys and clicks ---------------------------------------------------------

void TFormPlaceDekont::keyPressEvent(QKeyEvent* event)
{
    // Escape goes to TakeEscapeOnRelease on press and on release. F6 picks an account only on the
    // account page, and PickInto still ignores a locked box.
    if (TakeEscapeOnRelease(event, [this] { cancel(); }))
        return;
    if (event->key() == Qt::Key_F6 && m_shown == VoucherPage::Account) {
        PickInto(current().partner);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormPlaceDekont::keyReleaseEvent(QKeyEvent* event)
{
    if (TakeEscapeOnRelease(event, [this] { cancel(); }))
        return;
    QDialog::keyReleaseEvent(event);
}

void TFormPlaceDekont::cancel()
{
    // Clicks the shown page's İptal, so Escape ends the dialog the same way the button does.
    current().cancel->click();
}

bool TFormPlaceDekont::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the shown page's place or partner box opens its picker and is consumed. Boxes on
    // hidden pages fall through.
    if (event->type() == QEvent::MouseButtonPress) {
        const VoucherPageControls& c = current();
        if (watched == c.place || (c.partner && watched == c.partner)) {
            PickInto(static_cast<QLineEdit*>(watched));
            return true;
        }
    }
    // Escape cancels once the key is released.
    if (TakeEscapeOnRelease(event, [this] { cancel(); }))
        return true;
    // Keys refused by RefusedVoucherKey are consumed before the watched control or the dialog sees
    // them.
    if (RefusedVoucherKey(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace ferlo
