/*
 * Builds the cheque and note list tab: its columns, filters, report and row colours, its toolbar,
 * menus and keys, and the go-to links other lists use to reach papers. All handlers share one
 * static ChequeTabControls; InstallChequeTab fills it, and it is cleared when the list widget is
 * destroyed. Card, settlement, change and delete work is handed to the ChequeOperations functions,
 * and the list then selects the paper again by ID. GoToCheque and WarnDueCheques narrow the tab to
 * the papers found through showPapers, which tells NotFound when the result is empty.
 */
#include "cheques_instalments/windows/ChequeTab.h"

#include "cheques_instalments/ChequeCardRules.h"

#include "accounts/windows/StatementOperations.h"
#include "cash_bank/windows/PlaceOperations.h"
#include "cheques_instalments/ChequeList.h"
#include "cheques_instalments/ChequeRecord.h"
#include "cheques_instalments/DueCheques.h"
#include "cheques_instalments/windows/BlankPromissoryNote.h"
#include "cheques_instalments/windows/ChequeOperations.h"
#include "session/Session.h"
#include "store/Sequences.h"
#include "session/SqlCatalogue.h"
#include "session/Users.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace ferlo {

namespace {

// One set of controls for the process, cleared by InstallChequeTab before use and again when its
// list is destroyed, so no handler keeps pointers to a deleted list.
ChequeTabControls& controls()
{
    static ChequeTabControls c;
    return c;
}

const QString NotFound = QStringLiteral("Bu Çek-Senet Kaydı Silinmiş.");

// The user's right on papers: new, change and the operations need any
// right, a delete 2 or more.
bool mayWork(Shell& shell)
{
    return MayAddOrChange(shell.session().currentUser().CekSenet);
}

// A null QVariant when there is no list or no current row, so callers testing isNull treat "no
// row" the same as "no record".
QVariant current(const char* field)
{
    ListTab* list = controls().list;
    const int row = list ? list->currentRow() : -1;
    return row < 0 ? QVariant() : list->model()->value(row, field);
}

// Only the Bekliyor state counts as open; Ciro and every settled state are not.
bool isOpen(const QVariant& state)
{
    return state.toString() == ChequeState::Bekliyor;
}

// Keys go through this wrapper, so a shortcut does nothing while its action is disabled, matching
// the toolbar.
std::function<void()> click(QAction* action)
{
    return [action] {
        if (action->isEnabled())
            action->trigger();
    };
}

// UpdateChequeGoToButtons: each go-to enabled, with its hint, when its
// record exists.
void updateGoTo()
{
    // Called on each row change, on each model reset and once at the end of installActions.
    ChequeTabControls& c = controls();
    const bool invoice = !current("FistKod").isNull();
    const bool payment = !current("BankaID").isNull() || !current("KasaID").isNull();
    c.goToInvoice->setEnabled(invoice);
    c.goToInvoice->setToolTip(invoice ? QStringLiteral("Fatura Kaydına Git") : QString());
    c.goToPayment->setEnabled(payment);
    c.goToPayment->setToolTip(payment ? QStringLiteral("Tahsilat/Ödeme Kaydına Git") : QString());
}

// The state of a paper's cell colour: an open paper due today or earlier,
// the number of a document's paper.
QVariant style(Shell& shell, const ListModel& model, int row, int column, int role)
{
    // Only the background role is coloured. The number cell of a document's paper is yellow
    // whatever its state; any other cell of an open paper is pink when its Vade parses as an ISO
    // date on or before the session's day. An empty or unparsable Vade gives an invalid date and
    // no colour.
    if (role != Qt::BackgroundRole)
        return QVariant();
    if (column == 0 && !model.value(row, "FistKod").isNull())
        return QColor(255, 255, 191);
    const QDate due = QDate::fromString(model.value(row, "Vade").toString(), Qt::ISODate);
    if (isOpen(model.value(row, "Durum")) && due.isValid() && due <= shell.session().today())
        return QColor(255, 132, 193);
    return QVariant();
}

ListSpec chequeSpec(Shell& shell)
{
    ListSpec definition;
    definition.name = QString::fromLatin1(ChequeListName);
    definition.gridSection = QStringLiteral("CSGrd");
    definition.columns = {{"ID", QStringLiteral("Çek-Senet No"), ColumnFormat::Integer},
                          {"Tarih", QStringLiteral("Tarih"), ColumnFormat::Date},
                          {"Saat", QStringLiteral("Saat"), ColumnFormat::Time},
                          {"Tur", QStringLiteral("İşlem Türü"), ColumnFormat::Text, 110},
                          {"Unvan", QStringLiteral("Cari Ünvan"), ColumnFormat::Text, 220},
                          {"Borclu", QStringLiteral("Borçlu"), ColumnFormat::Text, 150},
                          {"Aciklama", QStringLiteral("Açıklama"), ColumnFormat::Text, 200},
                          {"Tutar", QStringLiteral("Tutar"), ColumnFormat::Money},
                          {"Durum", QStringLiteral("Durum"), ColumnFormat::Text, 110},
                          {"Vade", QStringLiteral("Vade Tarihi"), ColumnFormat::Date},
                          {"GunSayisi", QStringLiteral("Gün Sayısı"), ColumnFormat::Text}};
    // A "1" entry for Cheques in the session's SQL catalogue replaces the list's base statement;
    // without one AllCheques is used.
    definition.base = [&shell] {
        const std::optional<QString> sql = shell.session().catalogue().lookup(SqlCatalogue::Cheques, QStringLiteral("1"));
        return sql ? BoundSql{*sql, {}} : AllCheques();
    };
    definition.filter = [](const ListFilter& f) -> std::optional<BoundSql> {
        // The three combos go in by position: kind, search field, state, with the search text, the
        // date range and the due filter.
        return FilterChequeList(f.combos.value(0), f.combos.value(1), f.text, f.combos.value(2), f.first, f.last,
                                f.due);
    };
    definition.combos = {{ChequeListFilter::kinds(), 0, QStringLiteral("İşlem Türü")},
                         {ChequeListFilter::fields(), 0, QStringLiteral("Arama Alanı")},
                         {ChequeListFilter::states(), 0, QStringLiteral("Durum")}};
    definition.dates = true;
    definition.dueDate = true;
    definition.firstLastRows = true;
    definition.popupOpens = ListTab::hasRows;
    definition.showAllOnSearchHint = QStringLiteral("Bütün Çek-Senet Kayıtlarını Görüntüle");
    ListReportSpec report;
    report.title = QStringLiteral("ÇEK / SENET");
    report.heading = QStringLiteral("ÇEK - SENET");
    report.columns = {{QStringLiteral("No"), "ID", ColumnFormat::Integer, 0.6},
                      {QStringLiteral("Tarih"), "Tarih", ColumnFormat::Date, 0.9},
                      {QStringLiteral("İşlem Türü"), "Tur", ColumnFormat::Text, 1.0},
                      {QStringLiteral("Cari Ünvan"), "Unvan", ColumnFormat::Text, 1.8},
                      {QStringLiteral("Borçlu"), "Borclu", ColumnFormat::Text, 1.3},
                      {QStringLiteral("Açıklama"), "Aciklama", ColumnFormat::Text, 1.5},
                      {QStringLiteral("Tutar"), "Tutar", ColumnFormat::Money, 1.1},
                      {QStringLiteral("Durum"), "Durum", ColumnFormat::Text, 1.0},
                      {QStringLiteral("Vade"), "Vade", ColumnFormat::Date, 0.9}};
    report.sums = {{QStringLiteral("Toplam Tutar ="), "Tutar"}};
    definition.report = report;
    definition.totals = {{QStringLiteral("Toplam Tutar ="), "Tutar"}};
    definition.style = [&shell](const ListModel& model, int row, int column, int role) {
        return style(shell, model, row, column, role);
    };
    definition.rowChanged = [](ListTab&) { updateGoTo(); };
    definition.setup = [](ListTab& list) {
        // Letters go in as capitals while the account title is searched.
        QComboBox* field = list.comboBoxes[1];
        GuardSearchKeys(list.searchBox, [field] { return field->currentIndex() == 0; });
    };
    return definition;
}

// Shows the tab on the papers of `found` (nothing: the list keeps its
// statement); false, with the message, when it shows none.
bool showPapers(Shell& shell, const std::optional<BoundSql>& found)
{
    // Without an installed list it returns false and says nothing.
    ListTab* list = controls().list;
    if (!list)
        return false;
    try {
        // Clearing keep-search before the switch lets the tab's own reload run before narrow
        // replaces its rows.
        list->setKeepSearch(false);
        // The switch loads a stale list first; the papers found replace it.
        shell.showMainTab(Shell::TabCekSenet);
        // With nothing found, the current query is reused, so the list is only reloaded.
        list->narrow(found ? *found : list->model()->query());
        list->showAllAction->setToolTip(QStringLiteral("Bütün Çek-Senet Hesaplarını Listele"));
        if (list->model()->rowCount() == 0) {
            Information(NotFound, shell.mainWidget());
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1cs_git_"), e);
        return false;
    }
}

// The paper's state chooses the window: open papers open the card in mode 2, endorsed ones only
// get a message, and settled ones open their settlement's change.
void changePaper(Shell& shell)
{
    ListTab* list = controls().list;
    const qint64 id = list->currentId();
    if (id <= 0 || !mayWork(shell))
        return;
    const QString durum = current("Durum").toString();
    if (isOpen(durum))
        OpenChequeCard(shell, 2, current("Tur").toString(), id);
    else if (durum == ChequeState::Ciro)
        Information(ChequeCardText::Endorsed, shell.mainWidget());
    else
        OpenChequeSettlementChange(shell, id); // a settled paper: its settlement
    // The handlers refresh the views, so the list is put back on the paper by its ID.
    list->selectId(id); // the list stands on the paper again
}

// "Tahsilat/Ödeme Kaydına Git": the settlement's movement, by the paper's
// code, or by its document's code for a document's paper (code 0).
void goToPayment(Shell& shell)
{
    // Kod 0 with FistKod 17 searches by document 17; any other case searches by the paper's code.
    const qint64 kod = current("Kod").toLongLong();
    const QVariant fistKod = current("FistKod");
    std::optional<qint64> byDocument, byPaper;
    if (kod <= 0 && !fistKod.isNull())
        byDocument = fistKod.toLongLong();
    else
        byPaper = kod;
    const bool bank = !current("BankaID").isNull();
    const bool cash = !current("KasaID").isNull();
    // A paper with neither a bank nor a cash ID, or with both, leads nowhere.
    if (bank && !cash)
        GoToBankMovement(shell, std::nullopt, byDocument, byPaper);
    else if (cash && !bank)
        GoToCashMovement(shell, std::nullopt, byDocument, byPaper);
}

void installActions(Shell& shell, ListTab& list)
{
    ChequeTabControls& c = controls();
    const auto ctrl = Qt::ControlModifier;
    auto showKey = [](QAction* item, Qt::Key key) {
        ShowShortcutInMenu(item, QKeySequence(QKeyCombination(Qt::ControlModifier, key)));
    };
    // A handler's failure refreshes the views and goes to the error report.
    auto guarded = [&shell](auto action, const char* tag) {
        return [&shell, action, tag] {
            try {
                action();
            } catch (const std::exception& e) {
                shell.RefreshViews();
                shell.ReportError(QString::fromLatin1(tag), e);
            }
        };
    };

    // The kinds menu: the four new cards and the blank note.
    c.kinds = new QMenu(&list);
    // kind refers to a ChequeKind constant, and it is copied into a QString per item so each
    // lambda owns its value.
    struct Kind {
        const char* caption;
        const QString& kind;
        Qt::Key key;
    };
    const Kind kinds[] = {{"&Çek Girişi", ChequeKind::CekGirisi, Qt::Key_1},
                          {"Ç&ek Çıkışı", ChequeKind::CekCikisi, Qt::Key_2},
                          {"&Senet Girişi", ChequeKind::SenetGirisi, Qt::Key_3},
                          {"Se&net Çıkışı", ChequeKind::SenetCikisi, Qt::Key_4}};
    for (const Kind& k : kinds) {
        const QString kind = k.kind;
        // Ctrl+1 to Ctrl+4 open the four cards; the list then selects the saved paper, and a
        // cancelled card selects nothing.
        QAction* item = c.kinds->addAction(QString::fromUtf8(k.caption), &list, guarded([&shell, &list, kind] {
            if (!mayWork(shell))
                return;
            // The list stands on the new paper.
            if (const std::optional<qint64> saved = OpenChequeCard(shell, 1, kind))
                list.selectId(*saved);
        }, "1cs_yeni_"));
        showKey(item, k.key);
        shell.keys().add(list.definition().name, QKeyCombination(ctrl, k.key), click(item));
    }
    c.kinds->addSeparator();
    // The two items share one caption: Ctrl+5 prints after asking whether the printer is ready,
    // and Ctrl+6 previews with no question.
    c.printNote = c.kinds->addAction(QStringLiteral("Boş Senet Yazdır"), &list, [&shell] {
        if (Confirm(QStringLiteral("Yazıcı Hazır Mı ?"), shell.mainWidget()))
            PrintBlankPromissoryNote(shell);
    });
    c.previewNote = c.kinds->addAction(QStringLiteral("Boş Senet Yazdır"), &list,
                                       [&shell] { PreviewBlankPromissoryNote(shell); });
    showKey(c.printNote, Qt::Key_5);
    showKey(c.previewNote, Qt::Key_6);

    // "Ekle" does not open a card itself; it pops the kinds menu at the cursor.
    c.add = list.addAction(QStringLiteral("Ekle"), QStringLiteral("Ekle"), [&shell, &c] {
        if (mayWork(shell))
            c.kinds->popup(QCursor::pos());
    }, true, "list-add");
    c.change = list.addAction(QStringLiteral("Değiştir"), QStringLiteral("Ctrl + D"),
                              guarded([&shell] { changePaper(shell); }, "1cs_degis_"), true, "document-edit");
    list.setEditAction(c.change);
    // The paper stays selectable when only its settlement was undone or the delete was cancelled;
    // otherwise the nearest earlier ID in CekSenet is selected.
    c.remove = list.addAction(QStringLiteral("Sil"), QStringLiteral("Ctrl + S"), guarded([&shell, &list] {
        const qint64 id = list.currentId();
        if (id <= 0 || !MayDelete(shell.session().currentUser().CekSenet))
            return;
        DeleteChequeWithLinks(shell, id);
        // The paper itself gone: the list stands on the nearest earlier one.
        if (!list.selectId(id))
            list.selectId(nearestEarlierId(*shell.session().db(), "CekSenet", id));
    }, "1cs_sil_"), true, "edit-delete");

    // The operations menu: the settlements through a cash box or a bank.
    c.operations = new QMenu(&list);
    // Builds one handler per ledger, so cash and bank differ only in what OpenChequeSettlement
    // receives.
    auto settle = [&shell, &list](Ledger ledger) {
        return [&shell, &list, ledger] {
            const qint64 id = list.currentId();
            if (id <= 0 || !mayWork(shell))
                return;
            OpenChequeSettlement(shell, ledger, id);
            list.selectId(id);
        };
    };
    c.settleCash = c.operations->addAction(QStringLiteral("&Kasadan Tahsilat / Ödeme"), &list,
                                           guarded(settle(Ledger::Cash), "1cs_kasa_"));
    c.settleBank = c.operations->addAction(QStringLiteral("&Bankadan Tahsilat / Ödeme"), &list,
                                           guarded(settle(Ledger::Bank), "1cs_banka_"));
    showKey(c.settleCash, Qt::Key_K);
    showKey(c.settleBank, Qt::Key_B);
    // The menu opens under the toolbar's left edge rather than at the cursor.
    c.operationsButton = list.addAction(QStringLiteral("İşlemler"), QStringLiteral("İşlemler   Ctrl + A"),
                                        [&shell, &c, &list] {
                                            if (mayWork(shell))
                                                c.operations->popup(
                                                    list.toolBar->mapToGlobal(QPoint(0, list.toolBar->height())));
                                        }, true, "system-run");

    c.goToInvoice = list.addAction(QStringLiteral("Fatura"), QString(), guarded([&shell] {
        const QVariant fistKod = current("FistKod");
        if (!fistKod.isNull())
            GoToInvoice(shell, fistKod.toLongLong());
    }, "1cs_fat_"), true, "go-jump");
    c.goToPayment = list.addAction(QStringLiteral("Tahsilat/Ödeme"), QString(),
                                   guarded([&shell] { goToPayment(shell); }, "1cs_tah_"), true, "go-jump");
    QAction* showAll = list.addShowAllAction(QStringLiteral("Tümü"), QStringLiteral("Bütün Çek-Senet Kayıtlarını Görüntüle"));
    // "Show all" and reload both drop the kept search so the full list comes back.
    QObject::connect(showAll, &QAction::triggered, &list, [&list] { list.setKeepSearch(false); });
    QObject::connect(list.reloadButton, &QToolButton::clicked, &list, [&list] { list.setKeepSearch(false); });
    // A reset changes the rows without a row-change call, so the go-to buttons are updated here
    // too.
    QObject::connect(list.model(), &QAbstractItemModel::modelReset, &list, [] { updateGoTo(); });

    // The list's pop-up menu.
    c.popupSettleCash = new QAction(QStringLiteral("Kasadan Tahsilat / Ödeme"), &list);
    c.popupSettleBank = new QAction(QStringLiteral("Bankadan Tahsilat / Ödeme"), &list);
    c.popupGoToPayment = new QAction(QStringLiteral("Tahsilat / Ödeme İşlemine Git"), &list);
    QObject::connect(c.popupSettleCash, &QAction::triggered, c.settleCash, &QAction::trigger);
    QObject::connect(c.popupSettleBank, &QAction::triggered, c.settleBank, &QAction::trigger);
    QObject::connect(c.popupGoToPayment, &QAction::triggered, &list, click(c.goToPayment));
    showKey(c.popupSettleCash, Qt::Key_K);
    showKey(c.popupSettleBank, Qt::Key_B);
    showKey(c.change, Qt::Key_D);
    showKey(c.remove, Qt::Key_S);
    list.totalsAction->setText(QStringLiteral("Toplam Tutar"));
    list.resetColumnsAction->setText(QStringLiteral("Kolonları Sıfrla"));
    auto* addItem = new QAction(QStringLiteral("Ekle"), &list);
    QObject::connect(addItem, &QAction::triggered, &list, [&shell, &c] {
        if (mayWork(shell))
            c.kinds->popup(QCursor::pos());
    });
    list.arrangePopup({addItem, c.change, c.remove, list.printAction, c.popupSettleCash, c.popupSettleBank,
                       c.popupGoToPayment, list.totalsAction, nullptr, list.firstRowAction, list.lastRowAction,
                       nullptr, list.resetColumnsAction});
    // For an open paper the settlements; for any other its settlement.
    QObject::connect(list.popup, &QMenu::aboutToShow, &list, [&c] {
        // With no current row current() is null, so the paper counts as not open: the settlement
        // items are disabled and "go to payment" is enabled.
        const bool open = isOpen(current("Durum"));
        c.popupSettleCash->setEnabled(open);
        c.popupSettleBank->setEnabled(open);
        c.popupGoToPayment->setEnabled(!open);
    });

    // Every key is registered in the list's context; Ctrl+1 to Ctrl+4 were added with the kinds.
    KeyDispatcher& keys = shell.keys();
    const QString context = list.definition().name;
    keys.add(context, QKeyCombination(ctrl, Qt::Key_5), click(c.printNote));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_6), click(c.previewNote));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_D), click(c.change));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_S), click(c.remove));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_A), click(c.operationsButton));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_K), click(c.settleCash));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_B), click(c.settleBank));
    updateGoTo();
}

// Where the other lists lead to the papers.
void linkCallers(Shell& shell)
{
    // Fills the go-to callbacks of the cash and bank lists and of the account statement;
    // GoToCheque's result is dropped.
    auto byCode = [&shell](qint64 kod) { GoToCheque(shell, kod); };
    auto byDocument = [&shell](qint64 fistKod) { GoToCheque(shell, std::nullopt, fistKod); };
    PaperLinks& papers = CashBankPaperLinks();
    papers.goToCheque = byCode;
    papers.goToDocumentCheque = byDocument;
    StatementLinks& statement = AccountStatementLinks();
    statement.goToCheque = byCode;
    statement.goToDocumentCheque = byDocument;
}

} // namespace

ChequeTabControls* ChequeTab()
{
    // Null until InstallChequeTab has run or after the list is destroyed.
    return controls().list ? &controls() : nullptr;
}

void InstallChequeTab(Shell& shell)
{
    // Cleared before the new list is added so no pointer from an earlier tab survives into the
    // handlers.
    controls() = ChequeTabControls{};
    ListTab* list = shell.addList(Shell::TabCekSenet, chequeSpec(shell));
    controls().list = list;
    QObject::connect(list, &QObject::destroyed, [] { controls() = ChequeTabControls{}; });
    installActions(shell, *list);
    linkCallers(shell);
    // After login the papers falling due are told, and the tab is shown on them.
    shell.setLastLoginStep([&shell] { WarnDueCheques(shell); });
}

// Kod 0 with FistKod 42 becomes ChequesByKey(nothing, 42, nothing). A kod of 0 with no FistKod is
// passed on unchanged.
bool GoToCheque(Shell& shell, std::optional<qint64> kod, std::optional<qint64> fistKod)
{
    // Every document's paper has code 0: such a paper is found by its
    // document.
    if (kod && *kod <= 0 && fistKod)
        kod.reset();
    return showPapers(shell, ChequesByKey(kod, fistKod, std::nullopt));
}

void WarnDueCheques(Shell& shell)
{
    try {
        // Nothing is told when DueChequeWarningDate returns no date; otherwise the message comes
        // first, then the tab is narrowed to the papers due up to that date.
        const std::optional<QDate> until = DueChequeWarningDate(*shell.session().db(), shell.session().today());
        if (!until)
            return;
        Information(DueChequesMessage, shell.mainWidget());
        showPapers(shell, ChequesByKey(std::nullopt, std::nullopt, until));
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1wdc_"), e);
    }
}

} // namespace ferlo
