/*
 * Records a collection or payment against one instalment plan, on either a bank page or a cash
 * page of a single fixed-size dialog. OpenInstalmentSettlement reads the plan and the optional
 * instalment line, rejects a column and direction that do not agree, sets the session's selected
 * account, fills the page in use, runs the window modally and returns its SavedLineID. Both pages
 * come from buildPage with the same parts, and page() hands back the set on the current tab, so
 * the shared handlers act on whichever page is shown. save checks the place and the amount, writes
 * through ChangeInstalmentSettlement or SaveNewInstalmentSettlement, refreshes the views and, for
 * a new entry, may print a text receipt. setPlace keeps the session's PlaceSelection and m_placeId
 * in step with the place box.
 */
#include "cheques_instalments/windows/InstalmentSettlementWindow.h"

#include "accounts/windows/AccountChecks.h"
#include "accounts/windows/StatementChanges.h"
#include "accounts/windows/TFormCariDekont.h"
#include "cash_bank/PlaceCards.h"
#include "cash_bank/windows/PlacePickers.h"
#include "cheques_instalments/windows/InstalmentOperations.h"
#include "session/ErrorReport.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/DescriptionTemplates.h"
#include "ui/AmountBox.h"
#include "ui/DescriptionEditor.h"
#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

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

// The mode word goes in brackets after the title, e.g. "Title ( Değiştir )" when a line is
// changed.
const QString NewMode = QStringLiteral("Yeni Kayıt");
const QString ChangeMode = QStringLiteral("Değiştir");
// The longest description a page takes, and a receipt shows.
constexpr int DescriptionLength = 150;
// receiptReport cuts the description to this many characters with QString::left before the receipt
// gets it.
constexpr int ReceiptDescriptionLength = 255;

// Dereferences the session's database pointer without a check, so every caller needs an open
// company file.
Database& companyFile(Shell& shell)
{
    return *shell.session().db();
}

// What one page is built of, in the order the page shows them.
struct PageParts {
    // The tab is the stacked page itself; panel holds every control, so showPage can enable or
    // disable them all at once.
    QWidget* tab = nullptr;
    QWidget* panel = nullptr;
    QDateEdit* date = nullptr;
    QTimeEdit* time = nullptr;
    QLineEdit* place = nullptr;
    QLineEdit* description = nullptr;
    QPushButton* editorButton = nullptr;
    AmountBox* amount = nullptr;
    QCheckBox* names = nullptr;
    QCheckBox* saveTemplate = nullptr;
    QPushButton *cancel = nullptr, *normalReceipt = nullptr, *thermalReceipt = nullptr, *save = nullptr;
};

// One page: its panel disabled until the opener enables the page in use.
PageParts buildPage(QStackedWidget& pages, const QString& name, const QString& dateCaption,
                    const QString& placeCaption, const QString& namesCaption, const QString& currency)
{
    // The tab is appended to the stack, so the call order fixes the order of the pages. The
    // constructor builds the bank page first and the cash page second.
    PageParts p;
    p.tab = new QWidget;
    p.tab->setObjectName(name);
    pages.addWidget(p.tab);
    auto* outer = new QVBoxLayout(p.tab);
    p.panel = new QWidget(p.tab);
    // Starts disabled so that only the page showPage enables can take input.
    p.panel->setEnabled(false);
    outer->addWidget(p.panel);
    auto* grid = new QGridLayout(p.panel);

    const DateTimeRow when = AddDateTimeRow(*grid, 0, p.panel, dateCaption, QStringLiteral("Saat :"));
    p.date = when.date;
    p.time = when.time;

    p.place = new QLineEdit(p.panel);
    // Read-only with a pointing cursor: the place is set only by the picker, which eventFilter
    // opens on a mouse press.
    p.place->setReadOnly(true);
    p.place->setCursor(Qt::PointingHandCursor);
    grid->addWidget(new QLabel(placeCaption, p.panel), 1, 0);
    grid->addWidget(p.place, 1, 1, 1, 3);

    // The description rows start at grid row 2; the amount row is placed at row 4 below them.
    const DescriptionRows description = AddDescriptionRows(*grid, 2, p.panel);
    p.description = description.box;
    // setMaxLength also cuts text set from code, so a longer stored description is shortened to
    // this many characters.
    p.description->setMaxLength(DescriptionLength);
    p.editorButton = description.editorButton;
    p.saveTemplate = description.saveAsTemplate;

    p.amount = new AmountBox(p.panel);
    p.amount->setCurrency(currency);
    p.amount->setMaxLength(20);
    p.names = new QCheckBox(namesCaption, p.panel);
    // Checked by default; entryOfPage copies it into withNames.
    p.names->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("Tutar       ="), p.panel), 4, 0);
    grid->addWidget(p.amount, 4, 1);
    grid->addWidget(p.names, 4, 2, 1, 2);

    // In order: cancel, which the constructor connects to reject, the normal and thermal receipt
    // previews, then save.
    p.cancel = PlainButton(QStringLiteral("İptal"), p.panel);
    p.normalReceipt = PlainButton(QString(), p.panel);
    SetButtonIcon(p.normalReceipt, "document-print-preview", QStringLiteral("Makbuz"));
    p.normalReceipt->setToolTip(QStringLiteral("Makbuz"));
    p.thermalReceipt = PlainButton(QString(), p.panel);
    SetButtonIcon(p.thermalReceipt, "document-print", QStringLiteral("Makbuz (Termal)"));
    p.thermalReceipt->setToolTip(QStringLiteral("Makbuz (Termal)"));
    p.save = PlainButton(QStringLiteral("Kaydet"), p.panel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(p.cancel);
    buttons->addStretch();
    buttons->addWidget(p.normalReceipt);
    buttons->addWidget(p.thermalReceipt);
    buttons->addStretch();
    buttons->addWidget(p.save);
    grid->addLayout(buttons, 5, 0, 1, 5);
    return p;
}

} // namespace

// Builds both pages and the template panel, then wires the buttons. Which page is in use is
// settled later by the opener through showPage.
TFormTaksit_Ta_Od::TFormTaksit_Ta_Od(Shell& shell, QWidget* parent) : QDialog(parent), m_shell(shell)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The size is fixed at 910 by 300, and the window flags keep it a fixed-size dialog.
    setFixedSize(910, 300);
    // The currency from the settings is given to both amount boxes.
    const QString currency = shell.session().settings().ParaBirimi;

    auto* outer = new QHBoxLayout(this);
    PageControl1 = new QStackedWidget(this);
    outer->addWidget(PageControl1, 1);

    // Each page's parts are copied into the named members. page() regroups them for whichever tab
    // is current.
    const PageParts bank = buildPage(*PageControl1, QStringLiteral("TabBanka"), QStringLiteral("Tarih        :"),
                                     QStringLiteral("Banka       :"), QStringLiteral("Açıklamaya Banka İsmini Ekle"),
                                     currency);
    TabBanka = bank.tab;
    PanelBanka = bank.panel;
    DateTimePicker1 = bank.date;
    DateTimePicker2 = bank.time;
    EditBanka = bank.place;
    Edit2 = bank.description;
    BitBtn5 = bank.editorButton;
    DBEdit1 = bank.amount;
    CheckBox1 = bank.names;
    CheckBox3 = bank.saveTemplate;
    BitBtn1 = bank.cancel;
    BitBtn10 = bank.normalReceipt;
    BitBtn7 = bank.thermalReceipt;
    BitBtn2 = bank.save;

    const PageParts cash = buildPage(*PageControl1, QStringLiteral("TabKasa"), QStringLiteral("Tarih        :"),
                                     QStringLiteral("Kasa         :"), QStringLiteral("Açıklamaya Kasa İsmini Ekle"),
                                     currency);
    TabKasa = cash.tab;
    PanelKasa = cash.panel;
    DateTimePicker3 = cash.date;
    DateTimePicker4 = cash.time;
    EditKasa = cash.place;
    Edit4 = cash.description;
    BitBtn8 = cash.editorButton;
    DBEdit2 = cash.amount;
    CheckBox2 = cash.names;
    CheckBox4 = cash.saveTemplate;
    BitBtn3 = cash.cancel;
    BitBtn11 = cash.normalReceipt;
    BitBtn9 = cash.thermalReceipt;
    BitBtn4 = cash.save;

    const TemplatePanel templatePanel = AddTemplatePanel(*outer, this, shell);
    Panel2 = templatePanel.panel;
    DBGrid1 = templatePanel.list.grid;
    MenuItem1 = templatePanel.list.sortAll;
    BitBtn6 = templatePanel.deleteButton;

    // Both cancel buttons reject. The two save buttons below both end in save(), which reads the
    // current page.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormTaksit_Ta_Od::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormTaksit_Ta_Od::BitBtn4Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TFormTaksit_Ta_Od::BitBtn10Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormTaksit_Ta_Od::BitBtn7Click);
    connect(BitBtn11, &QPushButton::clicked, this, &TFormTaksit_Ta_Od::BitBtn11Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TFormTaksit_Ta_Od::BitBtn9Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormTaksit_Ta_Od::BitBtn5Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TFormTaksit_Ta_Od::BitBtn8Click);
    // The template list is wired with both pages' description boxes, under its own error tag.
    ConnectTemplateList(shell, templatePanel.list, BitBtn6, this,
                        {AccountTemplateTable, {Edit2, Edit4}, true, QStringLiteral("fttobb6c_")});
    // Every control: the place boxes' clicks, the description and date
    // keys, and Escape, whose release does not travel up from a box.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The lambda is called when the window shows, so the focus goes to the amount of the page
    // showPage made current, not the page current at construction.
    FocusOnShow(*this, [this] { return page().amount; });
}

// --- pages ------------------------------------------------------------------

Ledger TFormTaksit_Ta_Od::ledger() const
{
    // Decided only by the current tab: any tab other than TabKasa counts as Bank.
    return PageControl1->currentWidget() == TabKasa ? Ledger::Cash : Ledger::Bank;
}

TFormTaksit_Ta_Od::Page TFormTaksit_Ta_Od::page() const
{
    // Bundles the current page's controls in the order Page declares them, with that page's own
    // cancel and save buttons.
    if (ledger() == Ledger::Cash)
        return {Ledger::Cash, PanelKasa, DateTimePicker3, DateTimePicker4, EditKasa, Edit4, DBEdit2, CheckBox2,
                CheckBox4, BitBtn3, BitBtn4};
    return {Ledger::Bank, PanelBanka, DateTimePicker1, DateTimePicker2, EditBanka, Edit2, DBEdit1, CheckBox1,
            CheckBox3, BitBtn1, BitBtn2};
}

void TFormTaksit_Ta_Od::showPage(Ledger which)
{
    // Only the matching panel is enabled, so the other page's controls cannot be edited.
    PageControl1->setCurrentWidget(which == Ledger::Cash ? TabKasa : TabBanka);
    PanelBanka->setEnabled(which == Ledger::Bank);
    PanelKasa->setEnabled(which == Ledger::Cash);
}

// Sets the place for the current page only. A single m_placeId serves both pages and holds the
// value set last.
void TFormTaksit_Ta_Od::setPlace(qint64 placeId, const QString& name)
{
    // The program-wide selection follows the place shown.
    PlaceSelection& places = m_shell.session().places;
    // The session's selection for the ledger in use follows the shown place: SelectedCashBoxID and
    // Name on the cash page, SelectedBankID and Name on the bank page.
    if (ledger() == Ledger::Cash) {
        places.SelectedCashBoxID = placeId;
        places.SelectedCashBoxName = name;
    } else {
        places.SelectedBankID = placeId;
        places.SelectedBankName = name;
    }
    m_placeId = placeId;
    // An empty name leaves the box empty, and save then refuses with the CashBoxEmpty or BankEmpty
    // message.
    page().place->setText(name);
}

std::optional<Money> TFormTaksit_Ta_Od::amount() const
{
    // An empty optional is passed as is to ConfirmSlipAmount. entryOfPage and receiptReport fall
    // back to a default Money instead.
    return page().amount->value();
}

// --- saves --------------------------------------------------------------------

bool TFormTaksit_Ta_Od::CheckAmount()
{
    // Shared by save and the receipt previews, so each asks ConfirmSlipAmount about the same
    // value.
    return ConfirmSlipAmount(amount(), this);
}

InstalmentSettlementEntry TFormTaksit_Ta_Od::entryOfPage(const Page& p) const
{
    // Takes a snapshot of the page, plus Column and Title set by the opener and the session's
    // today, so the stored entry does not depend on the widgets after this call.
    InstalmentSettlementEntry e;
    e.ledger = p.ledger;
    e.column = Column;
    e.title = Title;
    e.tarih = p.date->date();
    e.saat = p.time->time();
    e.aciklama = p.description->text();
    e.withNames = p.names->isChecked();
    e.placeName = p.place->text();
    e.placeId = m_placeId;
    e.amount = amount().value_or(Money());
    e.saveTemplate = p.saveTemplate->isChecked();
    e.today = m_shell.session().today();
    return e;
}

void TFormTaksit_Ta_Od::BitBtn2Click()
{
    save();
}

void TFormTaksit_Ta_Od::BitBtn4Click()
{
    save();
}

void TFormTaksit_Ta_Od::save()
{
    // The order matters: place first, then amount, then the snapshot. The save button is disabled
    // only after both checks pass, so every early return below must enable it again.
    const Page p = page();
    if (p.place->text().isEmpty()) {
        Information(p.ledger == Ledger::Cash ? InstalmentSettlementText::CashBoxEmpty
                                             : InstalmentSettlementText::BankEmpty,
                    this);
        return;
    }
    if (!CheckAmount())
        return;
    const InstalmentSettlementEntry entry = entryOfPage(p);
    p.save->setEnabled(false);
    try {
        Database& db = companyFile(m_shell);
        // Starts as LineID, so a change hands back the same line; a new save writes the new line's
        // id through the pointer.
        qint64 saved = LineID;
        const std::optional<QString> refusal = Change ? ChangeInstalmentSettlement(db, LineID, entry)
                                                      : SaveNewInstalmentSettlement(db, PlanID, entry, &saved);
        // A refusal text means nothing was written. A change shows it as information and a new
        // entry as a warning, and the button opens again for a corrected amount.
        if (refusal) {
            // Nothing was written: the person may correct the amount.
            if (Change)
                Information(*refusal, this);
            else
                Warning(*refusal, this);
            p.save->setEnabled(true);
            return;
        }
        SavedLineID = saved;
        // SavedLineID is set before the views refresh; it becomes the opener's return value.
        m_shell.RefreshViews();
    } catch (const std::exception& e) {
        // Rolled back already: the entry stays as typed for another try.
        m_shell.ReportFailure(p.ledger == Ledger::Cash ? QStringLiteral("fttobb4c_") : QStringLiteral("fttobb2c_"),
                              e, this);
        p.save->setEnabled(true);
        return;
    }
    // Only a new entry prints a receipt, for the amount rounded to two decimals; a change just
    // closes.
    if (!Change)
        printTextReceipt(entry.amount.roundedTo2());
    accept();
}

void TFormTaksit_Ta_Od::printTextReceipt(Money paid)
{
    // Prints only when MakbuzYaz is 0 and the person confirms that the printer is ready.
    if (m_shell.session().settings().MakbuzYaz != 0 || !Confirm(InstalmentSettlementText::PrinterReady, this))
        return;
    // A Giren direction picks the collection receipt and any other direction the payment receipt.
    const bool in = settlementDirection(Column) == CashDirection::Giren;
    if (ledger() == Ledger::Cash) {
        (in ? PrintCollectionReceipt : PrintPaymentReceipt)(m_shell, SelectedCariID, paid);
        return;
    }
    // The bank page prints an instalment receipt that includes the plan's remaining amount, read
    // again after the save. If that read fails, the error is reported and nothing is printed. The
    // cash page prints a plain receipt without the plan.
    Money kalan;
    try {
        kalan = SumInstalmentPlan(companyFile(m_shell), PlanID).kalan();
    } catch (const std::exception& e) {
        m_shell.ReportError(in ? QStringLiteral("fttotm_") : QStringLiteral("fttoom_"), e);
        return;
    }
    (in ? PrintInstalmentCollectionReceipt : PrintInstalmentPaymentReceipt)(m_shell, SelectedCariID, paid, PlanID,
                                                                           kalan);
}

// --- receipt report -------------------------------------------------------------

ListReport TFormTaksit_Ta_Od::receiptReport(bool thermal) const
{
    // Built from the screen, not from stored data, so a receipt can be previewed before or without
    // saving.
    const Page p = page();
    SlipReceipt receipt;
    receipt.heading = Title;
    receipt.date = p.date->date();
    receipt.time = p.time->time();
    receipt.cariId = SelectedCariID;
    receipt.unvan = SelectedCariUnvan;
    receipt.aciklama = p.description->text().left(ReceiptDescriptionLength);
    receipt.amount = amount().value_or(Money());
    receipt.dueRow = false;
    return AccountReceiptReport(m_shell, receipt, thermal);
}

void TFormTaksit_Ta_Od::previewReceipt(QPushButton* button, bool thermal, const QString& errorTag)
{
    // CheckAmount runs as the preview's check, and the report is built only through the second
    // lambda, so the thermal flag and the error tag decide the layout and the reporting.
    PreviewVoucherReceipt(
        m_shell, button, this, [this] { return CheckAmount(); }, [this, thermal] { return receiptReport(thermal); },
        errorTag);
}

void TFormTaksit_Ta_Od::BitBtn10Click()
{
    // Bank page receipt buttons: 10 is the normal receipt and 7 the thermal one.
    previewReceipt(BitBtn10, false, QStringLiteral("fttobb10c_"));
}

void TFormTaksit_Ta_Od::BitBtn7Click()
{
    previewReceipt(BitBtn7, true, QStringLiteral("fttobb7c_"));
}

void TFormTaksit_Ta_Od::BitBtn11Click()
{
    // Cash page receipt buttons: 11 is the normal receipt and 9 the thermal one.
    previewReceipt(BitBtn11, false, QStringLiteral("fttobb11c_"));
}

void TFormTaksit_Ta_Od::BitBtn9Click()
{
    previewReceipt(BitBtn9, true, QStringLiteral("fttobb9c_"));
}

// --- places and descriptions ----------------------------------------------------

void TFormTaksit_Ta_Od::pickPlace()
{
    // The picker matches the current page. If nothing is chosen, the place stays as it was. A
    // failure is reported and also leaves the place unchanged.
    const bool cash = ledger() == Ledger::Cash;
    try {
        if (const std::optional<PaymentPlace> chosen = cash ? PickCashBox(m_shell) : PickBank(m_shell))
            setPlace(chosen->id, chosen->name);
    } catch (const std::exception& e) {
        m_shell.ReportError(cash ? QStringLiteral("fttoekc_") : QStringLiteral("fttoebc_"), e);
    }
}

void TFormTaksit_Ta_Od::EditBankaClick()
{
    pickPlace();
}

void TFormTaksit_Ta_Od::EditKasaClick()
{
    pickPlace();
}

void TFormTaksit_Ta_Od::loadAllTemplates()
{
    // Triggers the template list's sort-all action; the opener calls this just before the window
    // runs.
    MenuItem1->trigger();
}

void TFormTaksit_Ta_Od::BitBtn5Click()
{
    // Each page's editor button opens only its own description box, Edit2 for bank and Edit4 for
    // cash.
    EditDescriptionOf(*Edit2, this);
}

void TFormTaksit_Ta_Od::BitBtn8Click()
{
    EditDescriptionOf(*Edit4, this);
}

// --- keys and clicks --------------------------------------------------------------

void TFormTaksit_Ta_Od::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through TakeEscapeOnRelease on both press and release and ends in the current
    // page's cancel click; other keys go to QDialog.
    if (!TakeEscapeOnRelease(event, [this] { page().cancel->click(); }))
        QDialog::keyPressEvent(event);
}

void TFormTaksit_Ta_Od::keyReleaseEvent(QKeyEvent* event)
{
    if (!TakeEscapeOnRelease(event, [this] { page().cancel->click(); }))
        QDialog::keyReleaseEvent(event);
}

bool TFormTaksit_Ta_Od::eventFilter(QObject* watched, QEvent* event)
{
    // A press on a place box opens the picker and is consumed, so the read-only box never handles
    // it.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == EditBanka) {
            EditBankaClick();
            return true;
        }
        if (watched == EditKasa) {
            EditKasaClick();
            return true;
        }
    }
    // Escape is caught here too, because the filter is on every child widget and its release does
    // not travel up from a box.
    if (TakeEscapeOnRelease(event, [this] { page().cancel->click(); }))
        return true;
    // A typed "'" or "!" goes into a description as a double quote; dates
    // and times are picked, never typed.
    if (event->type() == QEvent::KeyPress && (watched == Edit2 || watched == Edit4)
        && TypeQuoteAsDoubleQuote(*static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event)->text()))
        return true;
    // Any further key that RefusedVoucherKey refuses for the watched control is consumed here.
    if (RefusedVoucherKey(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// --- opener ---------------------------------------------------------------------

std::optional<qint64> OpenInstalmentSettlement(Shell& shell, const InstalmentSettlementOpening& opening)
{
    // Every failure, including a missing plan or line and a column mismatch, is reported under one
    // tag and returns an empty optional.
    try {
        Database& db = companyFile(shell);
        const std::optional<InstalmentPlanRecord> plan = ReadInstalmentPlan(db, opening.planId);
        if (!plan)
            throw StoreError(QStringLiteral("Taksit bulunamadı (ID %1).").arg(opening.planId));
        // A line is read only for an id above zero. A new entry may still carry one, and its
        // amount is then proposed.
        const std::optional<InstalmentLineRecord> line =
            opening.lineId > 0 ? ReadInstalmentLine(db, opening.lineId) : std::nullopt;
        // A change needs its line, so the change branch below can dereference it.
        if (opening.change && !line)
            throw StoreError(QStringLiteral("Taksit hareketi bulunamadı (ID %1).").arg(opening.lineId));
        // "Borc" maps to Borc and anything else to Alacak. The check below then rejects any value
        // other than those two.
        const PlanSide column = opening.column == QLatin1String("Borc") ? PlanSide::Borc : PlanSide::Alacak;
        // The direction text must equal the column derived from this side's settlement direction.
        // For example, a "Borc" column passes only if opening.direction ==
        // directionColumn(settlementDirection(PlanSide::Borc)).
        if ((opening.column != QLatin1String("Borc") && opening.column != QLatin1String("Alacak"))
            || opening.direction != directionColumn(settlementDirection(column)))
            throw StoreError(QStringLiteral("Taksit tahsilatının/ödemesinin sütunları uyuşmuyor: %1, %2")
                                 .arg(opening.column, opening.direction));

        // The plan's own account, for the rows and the receipts.
        Session& session = shell.session();
        // The session's account is set before the window exists, and the window copies it for its
        // receipts.
        session.SelectedCariID = plan->cariId;
        session.SelectedCariUnvan = ReadAccountUnvan(db, plan->cariId).value_or(QString());

        // Lives on the stack with the main widget as parent; ExecModal blocks until it closes, and
        // SavedLineID is read afterwards.
        TFormTaksit_Ta_Od w(shell, shell.mainWidget());
        w.Change = opening.change;
        w.Column = column;
        w.Title = opening.title;
        w.PlanID = plan->id;
        w.LineID = opening.lineId;
        w.SelectedCariID = session.SelectedCariID;
        w.SelectedCariUnvan = session.SelectedCariUnvan;
        w.setWindowTitle(opening.title + QStringLiteral(" ( ") + (opening.change ? ChangeMode : NewMode)
                         + QStringLiteral(" )"));
        const Ledger ledger = opening.bank ? Ledger::Bank : Ledger::Cash;
        w.showPage(ledger);

        if (!opening.change) {
            // A new entry gets today's date and the current time on both pages, though only the
            // page in use is enabled.
            const QDate today = session.today();
            const QTime now = QTime::currentTime();
            for (QDateEdit* date : {w.DateTimePicker1, w.DateTimePicker3})
                date->setDate(today);
            for (QTimeEdit* time : {w.DateTimePicker2, w.DateTimePicker4})
                time->setTime(now);
            // The settings' default place, while it exists.
            const qint64 defaultId = opening.bank ? session.settings().VarsayilanBanka : session.settings().VarsayilanKasa;
            // The default id is kept only if StoredPlaceName finds a stored name for it. Otherwise
            // the id becomes 0 and the name empty, and save refuses until a place is picked.
            const std::optional<QString> name = StoredPlaceName(db, ledger, defaultId);
            w.setPlace(name ? defaultId : 0, name.value_or(QString()));
            // The instalment selected is proposed.
            if (line)
                for (AmountBox* box : {w.DBEdit1, w.DBEdit2})
                    box->setValue(line->amount());
        } else {
            // A change fills only the shown page from the line, whose presence was checked above.
            QDateEdit* date = opening.bank ? w.DateTimePicker1 : w.DateTimePicker3;
            QTimeEdit* time = opening.bank ? w.DateTimePicker2 : w.DateTimePicker4;
            date->setDate(line->tarih);
            time->setTime(line->saat);
            // The place comes from the line's kod through SettlementPlace. With no kod or no
            // stored place, the id is 0 and the name is empty.
            const std::optional<qint64> place = line->kod ? SettlementPlace(db, ledger, *line->kod) : std::nullopt;
            const std::optional<QString> name = place ? StoredPlaceName(db, ledger, *place) : std::nullopt;
            w.setPlace(place.value_or(0), name.value_or(QString()));
            (opening.bank ? w.Edit2 : w.Edit4)->setText(TextBeforeChar(QLatin1Char('('), line->aciklama));
            (opening.bank ? w.DBEdit1 : w.DBEdit2)->setValue(line->amount());
        }
        w.loadAllTemplates();
        ExecModal(w);
        // Returns SavedLineID whether or not the window was saved.
        return w.SavedLineID;
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1taksitto_"), e);
        return std::nullopt;
    }
}

} // namespace ferlo
