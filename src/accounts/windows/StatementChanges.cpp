/*
 * Carries out the change and delete commands of an account statement row and prints collection,
 * payment and instalment receipts. Change and delete read the row, let the statement rules decide
 * what to do, and follow that decision through the StatementLinks hooks or, for a voucher delete,
 * delete here and then refresh the statement, its neighbours' kept searches and the shell's views.
 * A receipt is made in two steps: printReceipt gathers the account, company, user and currency and
 * turns them into lines, then PrintAccountReceipt sends the lines to the replaceable output or
 * draws them on a default QPrinter. Failures in either step show a warning and report an error tag
 * instead of propagating.
 */
#include "accounts/windows/StatementChanges.h"

#include "accounts/AccountVoucher.h"
#include "accounts/windows/AccountChecks.h"
#include "accounts/windows/AccountList.h"
#include "accounts/windows/StatementOperations.h"
#include "accounts/windows/TFormCariDekont.h"
#include "session/Session.h"
#include "session/SettingsRecord.h"
#include "store/Database.h"
#include "store/Sequences.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTabWidget>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace ferlo {

namespace {

Database& companyFile(Shell& shell)
{
    return *shell.session().db();
}

// The statement's neighbours whose kept search a delete lets go, by their
// sub-tab captions.
const QStringList KeptSearchNeighbours = {QStringLiteral("Vade Takibi"), QStringLiteral("Hareketler")};

// Unticks "Aramayı Koru" of the statement and of its due and movement lists.
void releaseKeptSearches(ListTab& statement)
{
    // The statement's own kept search is released even when no tab widget is found above it.
    statement.setKeepSearch(false);
    // Walks up to the nearest QTabWidget ancestor only; its tabs are matched by caption, so
    // renaming "Vade Takibi" or "Hareketler" stops them being released. Tabs that are not ListTabs
    // are skipped.
    for (QWidget* w = statement.parentWidget(); w; w = w->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(w);
        if (!tabs)
            continue;
        for (int i = 0; i < tabs->count(); ++i)
            if (KeptSearchNeighbours.contains(tabs->tabText(i)))
                if (auto* list = qobject_cast<ListTab*>(tabs->widget(i)))
                    list->setKeepSearch(false);
        return;
    }
}

template <class Link, class... Args>
void callLink(const Link& link, Args... args)
{
    // An unassigned link is skipped, so an action whose window was never wired does nothing.
    if (link)
        link(args...);
}

// Goes where a decision leads, after its question (Cancel: nothing).
void follow(Shell& shell, const StatementDecision& d, const StatementRow& row)
{
    // An empty question means no confirmation; cancelling the question ends with nothing done.
    if (!d.question.isEmpty() && !Confirm(d.question, shell.mainWidget()))
        return;
    const StatementLinks& links = AccountStatementLinks();
    switch (d.action) {
    case StatementAction::GoToInvoice:
        callLink(links.goToInvoice, d.key);
        break;
    case StatementAction::SplitPayment:
        callLink(links.goToSplitPayment, d.key);
        break;
    case StatementAction::GoToDocumentCheque:
        callLink(links.goToDocumentCheque, d.key);
        break;
    case StatementAction::GoToCheque:
        callLink(links.goToCheque, d.key);
        break;
    case StatementAction::ChangeBankMovement:
        callLink(links.changeBankMovement, d.key);
        break;
    case StatementAction::ChangeCashMovement:
        callLink(links.changeCashMovement, d.key);
        break;
    case StatementAction::GoToBankMovement:
        // Only the first of the three optional ids is given: the movement's key, the others empty.
        callLink(links.goToBankMovement, std::optional<qint64>(d.key), std::optional<qint64>(),
                 std::optional<qint64>());
        break;
    case StatementAction::GoToCashMovement:
        callLink(links.goToCashMovement, std::optional<qint64>(d.key), std::optional<qint64>(),
                 std::optional<qint64>());
        break;
    case StatementAction::DeleteBankPayment:
        callLink(links.deleteBankPayment, d.key);
        break;
    case StatementAction::DeleteCashPayment:
        callLink(links.deleteCashPayment, d.key);
        break;
    case StatementAction::ChangeVoucher:
        // A voucher is changed in the account slip window in change mode, for this row's kind and
        // id.
        OpenAccountSlip(shell, QString(), row.tur, AccountSlipMode::Change, 0, row.id);
        break;
    case StatementAction::DeleteVoucher:
        break; // deleted by the caller
    }
}

// After a delete: the deleted row's account shown, the statement read
// again and standing on the nearest of its rows before the deleted one, the
// kept searches let go.
void afterDelete(Shell& shell, ListTab& statement, qint64 cariId, qint64 deletedId)
{
    // The deleted row's account is shown before the statement is read again.
    ShowAccount(shell, cariId);
    statement.reopenKeepingRow();
    if (statement.model()->isOpen()) {
        // Looks for the nearest row before the deleted id within the statement's own query; a
        // result of 0 or less leaves the position where reopenKeepingRow put it.
        const qint64 nearest = NearestEarlierListRow(companyFile(shell), statement.model()->query(), deletedId);
        if (nearest > 0)
            statement.selectId(nearest);
    }
    releaseKeptSearches(statement);
    shell.RefreshViews();
}

// A receipt that could not be made or printed: told and reported.
void receiptFailed(Shell& shell, const QString& tag, const std::exception& e)
{
    Warning(QStringLiteral("Makbuz Yazdırılamıyor"), shell.mainWidget());
    shell.ReportError(tag, e);
}

AccountReceiptOutput& receiptOutput()
{
    static AccountReceiptOutput output;
    return output;
}

// Prints the receipt of `kind` whose lines `makeLines` draws from what is
// read now of the account, the company and the user.
void printReceipt(Shell& shell, ReceiptKind kind, qint64 cariId, Money amount,
                  const std::function<QStringList(const AccountReceipt&)>& makeLines)
{
    // Collections get one tag and every other kind the payment tag, which is also passed on to
    // PrintAccountReceipt.
    const QString tag = kind == ReceiptKind::Collection ? QStringLiteral("fttotm_") : QStringLiteral("fttoom_");
    QStringList lines;
    try {
        Session& session = shell.session();
        // The settings record is read again first, so the currency on the receipt is the one
        // stored now.
        session.LoadSettingsRecord();
        Database& db = companyFile(shell);
        AccountReceipt receipt;
        receipt.company = ReadOwnCompanyTitle(db);
        receipt.printedAt = QDateTime::currentDateTime();
        receipt.cariId = cariId;
        receipt.account = ReadReceiptAccount(db, cariId);
        receipt.amount = amount;
        receipt.user = session.currentUser().AdSoyad;
        receipt.currency = session.settings().ParaBirimi;
        // Building the lines sits inside the try, so an error there is reported like a read error
        // and nothing is printed.
        lines = makeLines(receipt);
    } catch (const std::exception& e) {
        receiptFailed(shell, tag, e);
        return;
    }
    // Printing is outside the try because PrintAccountReceipt catches and reports its own errors.
    PrintAccountReceipt(shell, lines, tag);
}

void printAccountReceipt(Shell& shell, ReceiptKind kind, qint64 cariId, Money amount)
{
    printReceipt(shell, kind, cariId, amount,
                 [kind](const AccountReceipt& receipt) { return AccountReceiptLines(kind, receipt); });
}

void printInstalmentReceipt(Shell& shell, ReceiptKind kind, qint64 cariId, Money amount, qint64 planId, Money kalan)
{
    // Captures kind, plan id and remaining amount by value for the line builder.
    printReceipt(shell, kind, cariId, amount, [=](const AccountReceipt& receipt) {
        return InstalmentReceiptLines(kind, InstalmentReceipt{receipt, planId, kalan});
    });
}

} // namespace

void ChangeStatementRow(Shell& shell, ListTab& statement)
{
    const qint64 id = statement.currentId();
    // A current id of 0 or less means no row; the user's account permission must allow adding or
    // changing.
    if (id <= 0 || !MayAddOrChange(shell.session().currentUser().CariHesap))
        return;
    // Totals are hidden before the passive-account question, and stay hidden if the user answers
    // no.
    statement.hideTotals();
    if (!ConfirmPassiveAccount(shell))
        return;
    try {
        const std::optional<StatementRow> row = ReadStatementRow(companyFile(shell), id);
        if (row)
            follow(shell, DecideStatementChange(*row), *row);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1tb8c"), e);
    }
}

void DeleteStatementRow(Shell& shell, ListTab& statement)
{
    const qint64 id = statement.currentId();
    // Deleting needs its own permission, checked on the same user field as changing.
    if (id <= 0 || !MayDelete(shell.session().currentUser().CariHesap))
        return;
    statement.hideTotals();
    QWidget* parent = shell.mainWidget();
    try {
        Database& db = companyFile(shell);
        const std::optional<StatementRow> row = ReadStatementRow(db, id);
        if (!row) {
            Information(StatementChangeText::NothingDeleted, parent);
            return;
        }
        const StatementDecision d = DecideStatementDelete(*row);
        // Any decision other than deleting a voucher goes through follow, which asks its own
        // question and may open another window.
        if (d.action != StatementAction::DeleteVoucher) {
            follow(shell, d, *row);
            return;
        }
        if (!WarningOkCancel(d.question, parent))
            return;
        // Zero deleted rows is treated like a missing row: the user is told nothing was deleted
        // and the statement is not refreshed.
        if (DeleteStatementVoucher(db, id) == 0) {
            Information(StatementChangeText::NothingDeleted, parent);
            return;
        }
        afterDelete(shell, statement, row->cariId, id);
    } catch (const std::exception& e) {
        // Views are refreshed before the failure is reported, so they show whatever was stored
        // before the error.
        shell.RefreshViews();
        shell.ReportFailure(QStringLiteral("1ds_"), e, parent);
    }
}

void DrawAccountReceipt(QPrinter& printer, const QStringList& lines)
{
    // Positions are given for a 600-dot printer and scaled to this one.
    const double scale = printer.resolution() / 600.0;
    const QFont font(QFont(QStringLiteral("Liberation Mono"), 10), &printer);
    const QFontMetricsF metrics(font, &printer);
    const double h = std::abs(metrics.height());
    // The top margin is four rounded line-and-a-fifth heights in printer dots: a line height of 50
    // dots gives 4 × 60 = 240.
    const double top = 4 * std::round(1.2 * h);
    QPainter painter;
    // Both begin and end failures throw, so PrintAccountReceipt reports them as a failed receipt.
    if (!painter.begin(&printer))
        throw std::runtime_error("The printer could not be opened for the receipt.");
    painter.setFont(font);
    for (int k = 0; k < lines.size(); ++k) {
        // Each box is one line height wider than its text, and TextDontClip keeps long lines whole
        // even so.
        const QRectF rect(350 * scale, top + 120 * scale * k, metrics.horizontalAdvance(lines[k]) + h, h);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, lines[k]);
    }
    if (!painter.end())
        throw std::runtime_error("The receipt could not be finished on the printer.");
}

void SetAccountReceiptOutput(AccountReceiptOutput output)
{
    // The output is moved in; passing an empty function makes PrintAccountReceipt fall back to the
    // default printer again.
    receiptOutput() = std::move(output);
}

void PrintAccountReceipt(Shell& shell, const QStringList& lines, const QString& errorTag)
{
    try {
        // A non-empty output takes the lines instead of any printer.
        if (const AccountReceiptOutput& output = receiptOutput()) {
            output(lines);
        } else {
            // A default-constructed QPrinter, so the receipt goes to the default printer with no
            // print dialog.
            QPrinter printer;
            DrawAccountReceipt(printer, lines);
        }
    } catch (const std::exception& e) {
        receiptFailed(shell, errorTag, e);
    }
}

void PrintCollectionReceipt(Shell& shell, qint64 cariId, Money amount)
{
    printAccountReceipt(shell, ReceiptKind::Collection, cariId, amount);
}

void PrintPaymentReceipt(Shell& shell, qint64 cariId, Money amount)
{
    printAccountReceipt(shell, ReceiptKind::Payment, cariId, amount);
}

void PrintInstalmentCollectionReceipt(Shell& shell, qint64 cariId, Money amount, qint64 planId, Money kalan)
{
    // The instalment wrappers differ from the plain ones only in also passing the plan id and the
    // remaining amount to the receipt lines.
    printInstalmentReceipt(shell, ReceiptKind::Collection, cariId, amount, planId, kalan);
}

void PrintInstalmentPaymentReceipt(Shell& shell, qint64 cariId, Money amount, qint64 planId, Money kalan)
{
    printInstalmentReceipt(shell, ReceiptKind::Payment, cariId, amount, planId, kalan);
}

} // namespace ferlo
