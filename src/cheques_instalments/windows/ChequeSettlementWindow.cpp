/*
 * Runs the modal window that settles a cheque or note through a cash box or a bank account, or
 * changes a settlement made before, and the free functions that open it, delete a paper, and let
 * the cash and bank lists undo a settlement. Each entry point first checks the user's CekSenet
 * right and loads the paper; on an exception it refreshes the views and reports under its own tag.
 * The window's "Kaydet" builds a ChequeSettlementEntry and passes it to SettleCheque or
 * ChangeChequeSettlement, chosen by m_change. The dialog ends Accepted only when no refusal text
 * comes back. LinkChequeSettlement fills the callback held by CashBankPaperLinks, so the lists'
 * delete reaches the undo only after it has run.
 */
#include "cheques_instalments/windows/ChequeSettlementWindow.h"

#include "cash_bank/PlaceCards.h"
#include "cash_bank/windows/PlaceOperations.h"
#include "cash_bank/windows/PlacePickers.h"
#include "cheques_instalments/windows/ChequeOperations.h"
#include "session/Session.h"
#include "session/Users.h"
#include "store/Database.h"
#include "ui/AmountBox.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// Appended to the change window's title when the paper belongs to a document, that is when its
// fistKod is set.
const QString DocumentMark = QStringLiteral(" ( Faturadan Kayıt )");

// The session's open database, dereferenced with no check, so every caller relies on a company
// file being open.
Database& companyFile(Shell& shell)
{
    return *shell.session().db();
}

// The current user's CekSenet right, handed to MayAddOrChange or MayDelete before any window opens
// or any record is written.
const QString& chequeRight(Shell& shell)
{
    return shell.session().currentUser().CekSenet;
}

} // namespace

// The new settlement takes its date from the session's working day, not the clock's date, and only
// the time from the clock.
TFormCekIslemler::TFormCekIslemler(Shell& shell, const SettlementPaper& paper, Ledger ledger, QWidget* parent)
    : QDialog(parent), m_shell(shell), m_paper(paper)
{
    build(ledger);
    setWindowTitle(SettlementOperation(paper.tur));
    const QDateTime now = QDateTime::currentDateTime();
    DateTimePicker1->setDate(shell.session().today());
    DateTimePicker2->setTime(now.time());
    const auto& settings = shell.session().settings();
    // The default place follows the ledger: VarsayilanKasa for Cash, VarsayilanBanka for Bank;
    // StoredPlaceName returns nothing when that card no longer exists.
    const qint64 defaultId = ledger == Ledger::Cash ? settings.VarsayilanKasa : settings.VarsayilanBanka;
    // A default card that is gone leaves the place empty.
    if (const std::optional<QString> name = StoredPlaceName(companyFile(shell), ledger, defaultId))
        setPlace(defaultId, *name);
}

// Sets m_change, so "Kaydet" goes to ChangeChequeSettlement. With no view the window is built as
// Cash and left empty, and "Kaydet" then stops at PlaceMissing because m_placeId is still 0.
TFormCekIslemler::TFormCekIslemler(Shell& shell, const SettlementPaper& paper,
                                   const std::optional<ChequeSettlementView>& view, QWidget* parent)
    : QDialog(parent), m_shell(shell), m_paper(paper), m_change(true)
{
    // The view's ledger decides the place label and which picker Edit1Click opens.
    build(view ? view->ledger : Ledger::Cash);
    setWindowTitle(SettlementOperation(paper.tur));
    if (!view)
        return;
    DateTimePicker1->setDate(view->tarih);
    DateTimePicker2->setTime(view->saat);
    Edit2->setText(view->aciklama);
    if (!view->placeName.isEmpty())
        setPlace(view->placeId, view->placeName);
    // Replaces the title set above with the movement's kind plus " Değişim", and adds DocumentMark
    // for a document's paper.
    setWindowTitle(view->movementTur + QStringLiteral(" Değişim") + (paper.fistKod ? DocumentMark : QString()));
}

// m_ledger is set first because Edit1Click picks its place by it. The amount box shows the paper's
// amount and is read-only and disabled, so a settlement never changes the amount.
void TFormCekIslemler::build(Ledger ledger)
{
    m_ledger = ledger;
    setModal(true);
    setFixedSize(471, 206);

    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateTimePicker2 = new QTimeEdit(this);
    DateTimePicker2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    Label5 = new QLabel(ledger == Ledger::Cash ? QStringLiteral("Kasa         :") : QStringLiteral("Banka       :"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    Edit1->setCursor(Qt::PointingHandCursor);
    // The place box is read-only; this filter turns a click on it into the picker (see
    // eventFilter).
    Edit1->installEventFilter(this);
    Edit2 = TextBox(100, this);
    DBEdit1 = new AmountBox(this);
    DBEdit1->setCurrency(m_shell.session().settings().ParaBirimi);
    DBEdit1->setValue(m_paper.tutar);
    DBEdit1->setReadOnly(true);
    DBEdit1->setEnabled(false);
    BitBtn1 = PlainButton(QStringLiteral("İptal"), this);
    BitBtn3 = PlainButton(QStringLiteral("Kaydet"), this);

    auto* when = new QHBoxLayout;
    when->addWidget(DateTimePicker1);
    when->addWidget(new QLabel(QStringLiteral("Saat"), this));
    when->addWidget(DateTimePicker2);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Tarih"), when);
    form->addRow(Label5, Edit1);
    form->addRow(QStringLiteral("Açıklama"), Edit2);
    form->addRow(QStringLiteral("Tutar"), DBEdit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormCekIslemler::BitBtn3Click);
    FocusOnShow(*this, [this] { return Edit2; });
}

void TFormCekIslemler::setPlace(qint64 id, const QString& name)
{
    m_placeId = id;
    Edit1->setText(name);
}

// A cancelled picker returns nothing and leaves the place chosen before.
void TFormCekIslemler::Edit1Click()
{
    const std::optional<PaymentPlace> chosen = m_ledger == Ledger::Cash ? PickCashBox(m_shell) : PickBank(m_shell);
    if (chosen)
        setPlace(chosen->id, chosen->name);
}

// Both the name and a positive ID are needed, so a place left empty by a missing default or by a
// view with no place is refused. The button is disabled before the write so a second click cannot
// save twice. The window is hidden during the write, so a refusal is shown on the parent. The
// views are refreshed in either case, and done() reports Rejected on a refusal.
void TFormCekIslemler::BitBtn3Click()
{
    if (Edit1->text().isEmpty() || m_placeId <= 0) {
        Information(ChequeSettlementText::PlaceMissing, this);
        return;
    }
    BitBtn3->setEnabled(false);
    ChequeSettlementEntry entry;
    entry.tarih = DateTimePicker1->date();
    entry.saat = DateTimePicker2->time();
    entry.aciklama = Edit2->text();
    entry.placeId = m_placeId;
    entry.today = m_shell.session().today();
    hide();
    try {
        Database& db = companyFile(m_shell);
        const std::optional<QString> refusal = m_change ? ChangeChequeSettlement(db, m_paper.id, entry)
                                                        : SettleCheque(db, m_ledger, m_paper.id, entry);
        if (refusal)
            Information(*refusal, parentWidget());
        m_shell.RefreshViews();
        done(refusal ? QDialog::Rejected : QDialog::Accepted);
    } catch (const std::exception& e) {
        // "Kaydet" stays disabled: the window can only be cancelled.
        show();
        m_shell.ReportFailure(QStringLiteral("1cekis_"), e, this);
    }
}

bool TFormCekIslemler::eventFilter(QObject* watched, QEvent* event)
{
    // The release is consumed, so the read-only box acts as a button and gets no caret handling.
    if (watched == Edit1 && event->type() == QEvent::MouseButtonRelease) {
        Edit1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormCekIslemler::keyPressEvent(QKeyEvent* event)
{
    // Escape, on press and on release alike, goes through TakeEscapeOnRelease, which clicks
    // "İptal".
    if (!TakeEscapeOnRelease(event, [this] { BitBtn1->click(); }))
        QDialog::keyPressEvent(event);
}

void TFormCekIslemler::keyReleaseEvent(QKeyEvent* event)
{
    if (!TakeEscapeOnRelease(event, [this] { BitBtn1->click(); }))
        QDialog::keyReleaseEvent(event);
}

void OpenChequeSettlement(Shell& shell, Ledger ledger, qint64 id)
{
    // Without the right, or when the paper is not found, nothing is shown.
    if (!MayAddOrChange(chequeRight(shell)))
        return;
    try {
        const std::optional<SettlementPaper> paper = LoadChequePaper(companyFile(shell), id);
        if (!paper)
            return;
        // SettlementRefusal stops a paper that cannot be settled and shows its reason instead of
        // the window.
        if (const std::optional<QString> refusal = SettlementRefusal(*paper)) {
            Information(*refusal, shell.mainWidget());
            return;
        }
        TFormCekIslemler window(shell, *paper, ledger, shell.mainWidget());
        ExecModal(window);
    } catch (const std::exception& e) {
        shell.RefreshViews();
        shell.ReportError(QStringLiteral("1cekio_"), e);
    }
}

void OpenChequeSettlementChange(Shell& shell, qint64 id)
{
    if (!MayAddOrChange(chequeRight(shell)))
        return;
    try {
        Database& db = companyFile(shell);
        const std::optional<SettlementPaper> paper = LoadChequePaper(db, id);
        if (!paper)
            return;
        // LoadChequeSettlement may return nothing; the second constructor then opens an empty
        // window with no place.
        TFormCekIslemler window(shell, *paper, LoadChequeSettlement(db, *paper), shell.mainWidget());
        ExecModal(window);
    } catch (const std::exception& e) {
        shell.RefreshViews();
        shell.ReportError(QStringLiteral("1cekid_"), e);
    }
}

namespace {

// What an undo or a delete that wrote nothing tells.
void tellOutcome(ChequeDeleteOutcome outcome, QWidget* parent)
{
    // Only the Endorsed and NotRecognised outcomes are told; Done and any other outcome show
    // nothing.
    if (outcome == ChequeDeleteOutcome::Endorsed)
        Warning(ChequeSettlementText::EndorsedDelete, parent);
    else if (outcome == ChequeDeleteOutcome::NotRecognised)
        Information(ChequeSettlementText::NotRecognised, parent);
}

} // namespace

// The census text is asked first, and Cancel stops everything. A settled paper is asked a second
// question: OK undoes only its settlement, Cancel deletes the paper with its links. For example, a
// settled paper answered OK then Cancel is deleted whole; OK then OK keeps the paper, now
// unsettled.
void DeleteChequeWithLinks(Shell& shell, qint64 id)
{
    if (!MayDelete(chequeRight(shell)))
        return;
    QWidget* parent = shell.mainWidget();
    try {
        Database& db = companyFile(shell);
        const std::optional<SettlementPaper> paper = LoadChequePaper(db, id);
        if (!paper || !WarningOkCancel(ChequeCensusText(db, *paper), parent))
            return;
        const QDate today = shell.session().today();
        const bool undoOnly = IsSettled(*paper) && WarningOkCancel(ChequeSettlementText::UndoQuestion, parent);
        const ChequeDeleteOutcome outcome =
            undoOnly ? UndoChequeSettlement(db, id, today) : DeleteChequeAndLinks(db, id, today);
        shell.RefreshViews();
        tellOutcome(outcome, parent);
    } catch (const std::exception& e) {
        shell.RefreshViews();
        shell.ReportFailure(QStringLiteral("1tb65c_"), e, parent);
    }
}

// The callback keeps a reference to shell, so shell must outlive CashBankPaperLinks' use of it.
// The callback returns true only for Done, so the list can tell whether the settlement was undone.
void LinkChequeSettlement(Shell& shell)
{
    // The cash and bank lists' delete of a settlement's movement, asked
    // there already: the paper's settlement is undone with no question.
    CashBankPaperLinks().deleteChequeSettlement = [&shell](qint64 id) {
        if (!MayDelete(chequeRight(shell)))
            return false;
        const ChequeDeleteOutcome outcome = UndoChequeSettlement(companyFile(shell), id, shell.session().today());
        shell.RefreshViews();
        tellOutcome(outcome, shell.mainWidget());
        return outcome == ChequeDeleteOutcome::Done;
    };
}

} // namespace ferlo
