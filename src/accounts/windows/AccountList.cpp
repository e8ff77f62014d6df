/*
 * Installs the account (Cari) list tab and the helpers that act on it. Four combo boxes and the
 * search text feed BuildAccountListQuery, and the field combo also decides what the search box
 * accepts. Each row change copies the row's ID, Unvan and Hesap into the session, where
 * ConfirmPassiveAccount and voucher windows read them. Actions for cards, delete, vouchers and
 * layout are registered on the list, and Ctrl shortcuts in the list's key context trigger those
 * same actions, so every permission check runs either way.
 */
#include "accounts/windows/AccountList.h"

#include "accounts/AccountDeletion.h"
#include "accounts/AccountSearch.h"
#include "accounts/windows/AccountTotalsWindow.h"
#include "accounts/windows/TForm2.h"
#include "accounts/windows/TFormCariDekont.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/Sequences.h"
#include "ui/KeyDispatcher.h"
#include "ui/ListCommands.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/WindowParts.h"
#include "ui/Shell.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QRegularExpressionValidator>

namespace ferlo {

namespace {

// The order must match accountColumns, because these values are used as grid column indexes for
// hiding, widths and styling.
enum Column {
    ColID, ColTarih, ColUnvan, ColYetkili, ColGsm, ColTel, ColFax, ColAdres, Colil, Colilce, ColVergiDaire,
    ColVergiNo, ColEPosta, ColWeb, ColCLimit, ColHesap, ColSTarih, ColBorc, ColAlacak, ColBakiye
};

// The order matches definition.combos and indexes both list.comboBoxes and ListFilter::combos.
enum Combo { ComboField, ComboPosition, ComboStatus, ComboBalance };

std::vector<ListColumn> accountColumns()
{
    return {{"ID", "Cari No", ColumnFormat::Integer},
            {"Tarih", "Kayıt Tarihi", ColumnFormat::Date},
            {"Unvan", "Ünvan", ColumnFormat::Text, 250},
            {"Yetkili", "Yetkili", ColumnFormat::Text},
            {"Gsm", "GSM", ColumnFormat::Text},
            {"Tel", "Tel", ColumnFormat::Text},
            {"Fax", "GSM2", ColumnFormat::Text},
            {"Adres", "Adres", ColumnFormat::Text, 200},
            {"il", "il", ColumnFormat::Text},
            {"ilce", "ilçe", ColumnFormat::Text},
            {"VergiDaire", "Vergi Dairesi", ColumnFormat::Text},
            {"VergiNo", "Vergi No", ColumnFormat::Text},
            {"EPosta", "E-Posta", ColumnFormat::Text},
            {"Web", "Web", ColumnFormat::Text},
            {"CLimit", "Cari Risk Limiti", ColumnFormat::Money},
            {"Hesap", "Aktif-Pasif", ColumnFormat::Text},
            {"STarih", "Son İşlem Tarihi", ColumnFormat::Date},
            {"Borc", "Borç", ColumnFormat::Money},
            {"Alacak", "Alacak", ColumnFormat::Money},
            {"Bakiye", "Bakiye", ColumnFormat::Money}};
}

std::vector<ListSpec::Sort> accountSorts()
{
    // Builds both sort messages of a column from its caption, while Unvan gets its own A-to-Z
    // wording.
    auto numeric = [](int column, const char* field, const char* caption) {
        const QString c = QString::fromUtf8(caption);
        return ListSpec::Sort{column, QByteArray(field),
                              c + QStringLiteral(" KÜÇÜKTEN -> BÜYÜĞE sıralandı."),
                              c + QStringLiteral(" BÜYÜKTEN -> KÜÇÜĞE sıralandı.")};
    };
    return {numeric(ColID, "ID", "Cari No"),
            numeric(ColTarih, "Tarih", "Kayıt Tarihi"),
            {ColUnvan, QByteArrayLiteral("Unvan"), QStringLiteral("Ünvan A dan Z ye sıralandı."),
             QStringLiteral("Ünvan Z den A ya sıralandı.")},
            numeric(ColSTarih, "STarih", "Son İşlem Tarihi"),
            numeric(ColBorc, "Borc", "Borç"),
            numeric(ColAlacak, "Alacak", "Alacak"),
            numeric(ColBakiye, "Bakiye", "Bakiye")};
}

// The search field decides what the text box takes and which boxes apply.
void fieldChanged(ListTab& list)
{
    const QString field = list.comboBoxes[ComboField]->currentText();
    // Cari NO and GSM searches take digits only, and the position, status and balance boxes apply
    // only to fields other than these two, "İle Göre" and "İlçeye Göre".
    const bool digits = field == QStringLiteral("Cari NO ya Göre") || field == QStringLiteral("GSM ye Göre");
    const bool narrowing = !digits && field != QStringLiteral("İle Göre") && field != QStringLiteral("İlçeye Göre");
    for (int c : {ComboPosition, ComboStatus, ComboBalance})
        list.comboBoxes[size_t(c)]->setEnabled(narrowing);
    // The expression is built once and shared by every validator made here.
    static const QRegularExpression onlyDigits(QStringLiteral("[0-9]*"));
    if (digits) {
        // The box is cleared first so it does not keep text the digit validator would not allow;
        // the validator is parented to the box, and setting nullptr removes it for text fields.
        list.searchBox->clear();
        list.searchBox->setValidator(new QRegularExpressionValidator(onlyDigits, list.searchBox));
    } else {
        list.searchBox->setValidator(nullptr);
    }
}

} // namespace

void ShowAccount(Shell& shell, qint64 cariId)
{
    // Without an installed account list nothing happens.
    ListTab* list = shell.list(QString::fromLatin1(AccountListName));
    if (!list)
        return;
    try {
        // Narrows the list to the one account through the same query a user gets by typing its
        // number with "Cari NO ya Göre"; the other three boxes are passed empty.
        list->narrow(BuildAccountListQuery(QStringLiteral("Cari NO ya Göre"), QString(), QString(), QString(),
                                           QString::number(cariId)));
    } catch (const std::exception& e) {
        // The failure is reported, and the list stays as it was.
        shell.ReportError(QStringLiteral("1gca_"), e);
    }
}

ListTab* VisibleAccountList(Shell& shell)
{
    ListTab* list = shell.list(QString::fromLatin1(AccountListName));
    // Returns a list only when it exists, is the active list and the Cari tab is shown.
    if (!list || shell.activeList() != list || shell.currentTab() != Shell::TabCari)
        return nullptr;
    return list;
}

void DeleteCurrentAccount(Shell& shell, ListTab& list)
{
    const qint64 id = list.currentId();
    // An ID of 0 or less means there is no current row, and the user's Cari right must allow
    // deleting.
    if (id <= 0 || !MayDelete(shell.session().currentUser().Cari))
        return;
    try {
        const std::vector<CensusLine> census = AccountCensus(*shell.session().db(), id);
        // An account with any linked records is refused with two messages, the second listing the
        // census.
        if (AnyLinked(census)) {
            Information(QStringLiteral("Bu Cari Hareket Görmüş Silinemez."), shell.mainWidget());
            Information(CensusMessage(census), shell.mainWidget());
            return;
        }
        if (!WarningOkCancel(QStringLiteral("Cari Silinecek ?"), shell.mainWidget()))
            return;
        // When the delete reports false, the list is neither reloaded nor moved.
        if (!DeleteUnusedAccount(*shell.session().db(), id))
            return;
        list.reload();
        // The deleted ID is gone, so the row with the nearest earlier ID in Cari becomes current.
        list.selectId(nearestEarlierId(*shell.session().db(), "Cari", id));
    } catch (const std::exception& e) {
        shell.ReportFailure(QStringLiteral("1tb4c_"), e, shell.mainWidget());
    }
}

ListTab* InstallAccountList(Shell& shell, AccountListLinks links)
{
    ListSpec definition;
    definition.name = QString::fromLatin1(AccountListName);
    definition.gridSection = QStringLiteral("CAGrd");
    definition.columns = accountColumns();
    definition.base = [] { return BoundSql{QStringLiteral("Select * from Cari"), {}}; };
    // The search field box starts on its second item, the others on their first.
    definition.combos = {{AccountSearch::fields(), 1, QString()},
                   {AccountSearch::positions(), 0, QString()},
                   {AccountSearch::states(), 0, QString()},
                   {AccountSearch::balances(), 0, QString()}};
    definition.filter = [](const ListFilter& f) -> std::optional<BoundSql> {
        return BuildAccountListQuery(f.combos.value(ComboField), f.combos.value(ComboPosition),
                                     f.combos.value(ComboStatus), f.combos.value(ComboBalance), f.text);
    };
    definition.upperCaseSearch = true;
    definition.keepSearch = false;
    definition.openAtStart = true; // its row is the current account of the program
    definition.firstLastRows = true;
    definition.reloadHint = QStringLiteral("Bütün Cari Listesini Yeniden Yükle.  Ctrl + L");
    definition.sorts = accountSorts();
    // The title and the balances without scrolling.
    definition.readFirst = {"ID", "Unvan", "Borc", "Alacak", "Bakiye"};
    // Passive rows get a grey background in every column. Bakiye text turns red when the balance
    // is below zero and blue when it is exactly zero; positive and NULL balances keep the default.
    definition.style = [](const ListModel& model, int row, int column, int role) -> QVariant {
        if (role == Qt::BackgroundRole && model.value(row, "Hesap").toString() == QLatin1String("Pasif"))
            return QColor(0xC0, 0xC0, 0xC0);
        if (role == Qt::ForegroundRole && column == ColBakiye) {
            const QVariant v = model.value(row, "Bakiye");
            if (v.isNull())
                return QVariant();
            const Money balance = Money::fromDouble(v.toDouble());
            if (balance < Money())
                return QColor(Qt::red);
            if (balance.isZero())
                return QColor(Qt::blue);
        }
        return QVariant();
    };
    ListReportSpec report;
    report.title = QStringLiteral("KAYITLI CARİLER");
    report.heading = QStringLiteral("CARİ LİSTESİ");
    report.columns = {{QStringLiteral("Cari NO"), "ID", ColumnFormat::Integer, 0.6},
                      {QStringLiteral("Ünvan"), "Unvan", ColumnFormat::Text, 2.5},
                      {QStringLiteral("GSM"), "Gsm", ColumnFormat::Text, 1},
                      {QStringLiteral("Adres"), "Adres", ColumnFormat::Text, 2.2},
                      {QStringLiteral("Bakiye"), "Bakiye", ColumnFormat::Money, 1.2}};
    report.sums = {{QStringLiteral("Toplam Bakiye ="), "Bakiye"}};
    report.rowCount = true;
    definition.report = report;
    // A row below zero leaves the session's previous account untouched; otherwise the caption is
    // refreshed with the new account.
    definition.rowChanged = [&shell](ListTab& list) {
        const int row = list.currentRow();
        if (row < 0)
            return;
        shell.session().CurrentAccountID = list.model()->idAt(row);
        shell.session().CurrentAccountUnvan = list.model()->value(row, "Unvan").toString();
        shell.session().CurrentAccountHesap = list.model()->value(row, "Hesap").toString();
        shell.UpdateCaption();
    };
    definition.setup = [](ListTab& list) {
        QObject::connect(list.comboBoxes[ComboField], &QComboBox::currentIndexChanged, &list,
                         [&list] { fieldChanged(list); });
        list.searchBox->setPlaceholderText(QStringLiteral("ARA"));
        list.searchBox->setMaxLength(MaxSearchText);
    };

    ListTab* list = shell.addList(Shell::TabCari, std::move(definition), QStringLiteral("Kayıtlı Cariler"));
    ListTab& l = *list;

    // The right is read at click time, so a change of user takes effect without reinstalling the
    // list.
    auto allowed = [&shell] { return MayAddOrChange(shell.session().currentUser().Cari); };
    // After a card window the whole list stands on the account saved last
    // (the title typed into a new card narrows it only while it is typed).
    auto standOnSaved = [&l](std::optional<qint64> id) {
        if (!id)
            return;
        // A narrowed list may not hold the saved row, so it is reloaded before the saved ID is
        // selected; a card closed without saving returns nothing and leaves the list as it is.
        if (l.narrowed())
            l.reload();
        l.selectId(*id);
    };
    QAction* add = l.addAction(
        QStringLiteral("Yeni Cari Ekle"), QStringLiteral("Müşteri , Ürün Tedarikcisi , Eleman Vb. Ekle.  Ctrl + E"),
        [&shell, allowed, standOnSaved] {
            if (allowed())
                standOnSaved(OpenAccountCard(shell, 0, 1));
        },
        true, "document-new");
    QAction* edit = l.addAction(
        QStringLiteral("Değiştir"),
        QStringLiteral("Müşteri , Ürün Tedarikcisi , Eleman Vb. İletişim Bilgilerini Değiştir.  Ctrl + D"),
        [&shell, &l, allowed, standOnSaved] {
            // Change and note need a current row as well as the right.
            if (allowed() && l.currentId() > 0)
                standOnSaved(OpenAccountCard(shell, l.currentId(), 2));
        },
        true, "document-edit");
    l.setEditAction(edit);
    QAction* note = l.addAction(
        QStringLiteral("Not"), QStringLiteral("Not   Ctrl+N"),
        [&shell, &l, allowed, standOnSaved] {
            if (allowed() && l.currentId() > 0)
                standOnSaved(OpenAccountCard(shell, l.currentId(), 3));
        },
        true, "document-properties");
    QAction* remove = l.addAction(
        QStringLiteral("Sil"),
        QStringLiteral("Cari'nin Bütün İletişim Bilgileri Ve Yaptığı Parasal İşlemlerini Sil.  Ctrl + S"),
        [&shell, &l] { DeleteCurrentAccount(shell, l); }, true, "edit-delete");
    QAction* showAll =
        l.addShowAllAction(QStringLiteral("Tümü"), QStringLiteral("Bütün Cari Listesini Yeniden Yükle.  Ctrl + L"));
    QAction* yearly = l.addAction(
        QStringLiteral("Senelik &Hareketleri"), QStringLiteral("Senelik Hareketleri   Ctrl + G"),
        [&l, open = links.openYearlyMovements] {
            if (open && l.currentId() > 0)
                open(l.currentId());
        },
        true, "view-calendar");
    // Only the menu text shows Ctrl+G; the key itself is handled through the dispatcher below.
    ShowShortcutInMenu(yearly, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_G)));
    QAction* rates = l.addAction(QStringLiteral("Döviz Kuru"),
                                 QStringLiteral("Türkiye Cumhuriyet Merkez Bankası Döviz Kurları"),
                                 [open = links.openExchangeRates] {
                                     if (open)
                                         open();
                                 },
                                 true, "accessories-dictionary");
    // The exchange-rate action is kept off the popup menu.
    l.popup->removeAction(rates);
    l.addAction(QStringLiteral("Listeyi Topla"), QStringLiteral("Listeyi Topla"), [&shell] { MenuItem40Click(shell); },
                false);
    l.addAction(QStringLiteral("Standart Kolon Ayarları"), QStringLiteral("Standart Kolon Ayarları  Ctrl + K"),
                [&shell, &l] {
                    // The columns a shop reads most, the rest hidden.
                    const int wide = (shell.mainWidget()->width() - 720) / 2;
                    for (int c = 0; c < l.model()->columnCount(); ++c) {
                        int width = 0;
                        // Columns not named here get width 0 and so drop out of view.
                        if (c == ColID || c == ColTarih)
                            width = 80;
                        else if (c == ColUnvan || c == ColAdres)
                            width = wide;
                        else if (c == ColGsm)
                            width = 90;
                        else if (c == ColBorc || c == ColAlacak || c == ColBakiye)
                            width = 140;
                        l.grid()->setColumnWidth(c, width);
                    }
                    QFont font = l.grid()->font();
                    font.setPointSize(9);
                    l.grid()->setFont(font);
                    // Flags the layout as changed after the widths and font were set by code.
                    l.layoutState().changed = true;
                },
                false);
    // The account's money operations: the six vouchers.
    QMenu* money = l.popup->addMenu(QStringLiteral("Cari İşlemleri"));
    // Each voucher entry opens the account voucher window of its kind for the session's current
    // account.
    const std::pair<const char*, AccountSlipKind> vouchers[] = {
        {"Borç Dekontu", AccountSlipKind::Borc},          {"Alacak Dekontu", AccountSlipKind::Alacak},
        {"Virman Borç", AccountSlipKind::VirmanBorc},      {"Virman Alacak", AccountSlipKind::VirmanAlacak},
        {"Açılış Borç", AccountSlipKind::AcilisBorc},      {"Açılış Alacak", AccountSlipKind::AcilisAlacak}};
    for (const auto& [caption, kind] : vouchers) {
        // The structured binding is copied by an init-capture, since the lambda cannot capture the
        // binding name itself. Each click needs a current row and the user's CariHesap right.
        money->addAction(QString::fromUtf8(caption), &l, [&shell, &l, kind = kind] {
            if (l.currentId() > 0 && MayAddOrChange(shell.session().currentUser().CariHesap))
                OpenAccountVoucher(shell, kind);
        });
    }
    money->addSeparator();
    AddReceiptSwitches(shell, money);
    l.firstRowAction->setText(QStringLiteral("&İlk Satıra Git"));
    l.lastRowAction->setText(QStringLiteral("S&on Satıra Git"));
    GuardColumnReset(shell, l, QStringLiteral("1mi52c__"));
    QAction* exit = l.addAction(QStringLiteral("&Çıkış"), QStringLiteral("Çıkış   Ctrl + Q"),
                                [&shell] { shell.mainWidget()->close(); }, false);
    ShowShortcutInMenu(exit, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_Q)));
    // A disabled entry that only shows the font-size hint in the popup.
    auto* reminder = new QAction(QStringLiteral("Yazı Büyüklüğü İçin   Ctrl + Fare Tekerlek"), &l);
    reminder->setEnabled(false);
    l.popup->addAction(reminder);
    // Son İşlem Tarihi starts hidden while staying in the model and its sort.
    l.grid()->setColumnHidden(ColSTarih, true);

    // A reload leaves the narrowed state.
    QObject::connect(l.reloadButton, &QAbstractButton::clicked, &l, [&shell] {
        // Every click of the reload button also shows this notification for 4000.
        shell.ShowTimedNotification(4000, QStringLiteral("KAYITLI CARİLER"),
                                   QStringLiteral("Bütün Kayıtlı Carilerin(Müşteri,Ürün Tedarikcisi,Eleman Vb.) "
                                                  "Bilgileri İle Birlikte Gösterildiği Ekran."));
    });

    const QString context = l.definition().name;
    KeyDispatcher& keys = shell.keys();
    const auto ctrl = Qt::ControlModifier;
    // The shortcuts apply only in this list's key context, and each one triggers the action so its
    // own checks run.
    keys.add(context, QKeyCombination(ctrl, Qt::Key_E), [add] { add->trigger(); });
    keys.add(context, QKeyCombination(ctrl, Qt::Key_D), [edit] { edit->trigger(); });
    keys.add(context, QKeyCombination(ctrl, Qt::Key_N), [note] { note->trigger(); });
    keys.add(context, QKeyCombination(ctrl, Qt::Key_S), [remove] { remove->trigger(); });
    keys.add(context, QKeyCombination(ctrl, Qt::Key_G), [yearly] { yearly->trigger(); });
    keys.add(context, QKeyCombination(ctrl, Qt::Key_L), [showAll] {
        // Ctrl+L does nothing while the show-all action is disabled.
        if (showAll->isEnabled())
            showAll->trigger();
    });
    return list;
}

} // namespace ferlo
