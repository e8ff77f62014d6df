// Change and delete of the current row of a one-place movement list on a
// started main window, the split payment's chooser, the invoice list's
// payment go-to targets and the daily income table.

#include "app/MainWindowFixture.h"

#include "cash_bank/PlaceMovementChanges.h"
#include "cash_bank/windows/PlaceMovementActions.h"
#include "cash_bank/windows/PlaceOperations.h"
#include "cash_bank/windows/TFormGunlukGelir.h"
#include "cash_bank/windows/TFormOdemeHesabinaGit.h"
#include "accounts/AccountLedger.h"
#include "stock_docs/windows/DocumentLists.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "ui/DateBox.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// "-" stands for a missing value, so "kod=-" in a recorded call means no code was passed.
QString optionalText(std::optional<qint64> v)
{
    return v ? QString::number(*v) : QStringLiteral("-");
}

// Cash box 2 "KASA2" and bank 2 each shown in a list of their own; account
// 5 "ALİ VELİ". The voucher windows, go-to routines and paper windows are
// doubles that note what they were asked.
class MovementWindows : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // The routing and paper links are process-wide; they are saved here and restored in
        // TearDown so the doubles do not outlive this fixture.
        savedRoutes = PlaceMovementRouting();
        savedPapers = CashBankPaperLinks();
        PlaceMovementRouting() = PlaceMovementRoutes{
            [this](Shell&, Ledger ledger, const QString& kind, qint64 rowId) {
                // The voucher double records the ledger's name, the kind and the row ID.
                calls << QStringLiteral("voucher %1 %2 %3").arg(name(ledger), kind).arg(rowId);
            },
            [this](Shell&, Ledger ledger, std::optional<qint64> kod, std::optional<qint64> fistKod) {
                calls << QStringLiteral("goTo %1 kod=%2 fist=%3").arg(name(ledger), optionalText(kod),
                                                                      optionalText(fistKod));
                return true;
            }};
        PaperLinks papers;
        papers.goToCheque = [this](qint64 kod) { calls << QStringLiteral("cheque %1").arg(kod); };
        papers.goToDocumentCheque = [this](qint64 fistKod) { calls << QStringLiteral("document cheque %1").arg(fistKod); };
        papers.goToInstalment = [this](qint64 kod) { calls << QStringLiteral("instalment %1").arg(kod); };
        // Reports the delete as done without deleting anything; the last change-and-delete check
        // relies on this.
        papers.deleteChequeSettlement = [this](qint64 id) {
            calls << QStringLiteral("delete cheque %1").arg(id);
            return true;
        };
        CashBankPaperLinks() = papers;

        makeCompanyFile([](Database& db) {
            db.exec("insert into Kasa (ID,KasaAdi) values (2,'KASA2')");
            db.exec("insert into Cari (ID,Unvan) values (5,'ALİ VELİ')");
            // AlisFiyati 6 is the cost against which the daily income lines are reckoned.
            db.exec("insert into Stok (ID,StokAdi,AlisFiyati) values (1,'ÇAY',6)");
        });
        installLists = [this](TForm1& m) {
            // Today is fixed, so the invoice dates below and the daily income window's default
            // start line up.
            m.session().today = [] { return QDate(2026, 3, 5); };
            InstallDocumentLists(m);
            // Each list shows only place 2's rows; see placeList.
            cashList = m.addList(TForm1::TabKasa, placeList("KasaData", "KasaID"));
            bankList = m.addList(TForm1::TabBanka, placeList("BankaData", "BankaID"));
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        messages.clear();
    }

    void TearDown() override
    {
        PlaceMovementRouting() = savedRoutes;
        CashBankPaperLinks() = savedPapers;
        Startup::TearDown();
    }

    static QString name(Ledger ledger) { return ledger == Ledger::Cash ? QStringLiteral("Kasa") : QStringLiteral("Banka"); }

    static ListSpec placeList(const char* table, const char* place)
    {
        ListSpec s;
        s.name = QString::fromLatin1(table);
        s.gridSection = s.name + QStringLiteral("Grd");
        s.columns = {{"ID", QStringLiteral("No"), ColumnFormat::Integer},
                     {"Tur", QStringLiteral("Tür")},
                     {"Giren", QStringLiteral("Giren"), ColumnFormat::Money},
                     {"Cikan", QStringLiteral("Çıkan"), ColumnFormat::Money}};
        // Only rows of place 2 are listed, so a row of place 1 never sits in these lists.
        const QString sql = QStringLiteral("select * from %1 where %2=2").arg(QLatin1String(table), QLatin1String(place));
        s.base = [sql] { return BoundSql{sql, {}}; };
        return s;
    }

    Database& db() { return *main->session().db(); }

    // Rows written and every balance recomputed, in one posting.
    void write(const std::vector<const char*>& statements)
    {
        runPosting(db(), [&] {
            for (const char* sql : statements)
                db().exec(sql);
            for (qint64 id : {1, 2}) {
                RecomputeCashBoxBalance(db(), id);
                RecomputeBankBalance(db(), id);
            }
            RecomputeAccountBalance(db(), 5);
        });
    }

    ListTab* listOf(Ledger ledger) { return ledger == Ledger::Cash ? cashList : bankList; }

    // The list of the ledger shown, standing on the row `idSql` selects.
    ListTab& standOn(Ledger ledger, const char* idSql)
    {
        ListTab* list = listOf(ledger);
        main->showMainTab(ledger == Ledger::Cash ? TForm1::TabKasa : TForm1::TabBanka);
        // Reloaded so rows written since the last show are listed; a failed select is reported but
        // the list is still returned.
        list->reload();
        EXPECT_TRUE(list->selectId(db().scalarInt(idSql))) << idSql;
        return *list;
    }

    QString kalan(const char* sql)
    {
        // Turns a stored amount into display form, e.g. 150.5 into "150,50 ₺".
        return Money::fromDouble(db().scalarText(sql).toDouble()).toDisplay(main->session().settings().ParaBirimi);
    }

    // Every cash and bank row ID in order, as "cash / bank", to compare the tables before and
    // after a step.
    QString rows() { return db().scalarText("select group_concat(ID) from (select ID from KasaData order by ID)") +
                            QStringLiteral(" / ") +
                            db().scalarText("select group_concat(ID) from (select ID from BankaData order by ID)"); }

    std::unique_ptr<TForm1> main;
    ListTab* cashList = nullptr;
    ListTab* bankList = nullptr;
    QStringList calls;
    PlaceMovementRoutes savedRoutes;
    PaperLinks savedPapers;
};

} // namespace

TEST_F(MovementWindows, DeletingATransfersIncomingRowRemovesBothRowsAndRestoresBothBoxes)
{
    // "Nakit Tahsilat" of 250,50 from ALİ VELİ into KASA1, then 100 moved
    // from KASA1 to KASA2.
    write({"insert into KasaData (Kod,Tur,Giren,KasaID,CariID) values (1,'Nakit Tahsilat',250.5,1,5)",
           "insert into Data (Tur,Alacak,CariID,KasaKod) values ('Nakit Tahsilat',250.5,5,1)",
           "insert into KasaData (Kod,Tur,Cikan,KasaID,VirKasaID) values (2,'Virman Çıkışı',100,1,2)",
           "insert into KasaData (Kod,Tur,Giren,KasaID,VirKasaID) values (2,'Virman Girişi',100,2,1)"});
    // 250,50 in, minus 100 moved out, leaves 150,50 in KASA1; KASA2 holds the 100.
    EXPECT_EQ(QStringLiteral("150,50 ₺"), kalan("select Kalan from Kasa where ID=1"));
    EXPECT_EQ(QStringLiteral("100,00 ₺"), kalan("select Kalan from Kasa where ID=2"));

    // The incoming half of the transfer is the row listed in KASA2's list.
    ListTab& list = standOn(Ledger::Cash, "select ID from KasaData where Tur='Virman Girişi'");
    // Deleting it takes both rows of Kod 2 and brings both boxes back: KASA1 to 250,50 and KASA2
    // to 0; the account keeps the collection at −250,50.
    DeletePlaceMovement(*main, Ledger::Cash, list);

    EXPECT_EQ(QStringList{PlaceMovementText::DeleteQuestion}, messages);
    EXPECT_EQ(0, db().scalarInt("select count(*) from KasaData where Kod=2"));
    EXPECT_EQ(QStringLiteral("250,50 ₺"), kalan("select Kalan from Kasa where ID=1"));
    EXPECT_EQ(QStringLiteral("0,00 ₺"), kalan("select Kalan from Kasa where ID=2"));
    EXPECT_EQ(QStringLiteral("-250,50 ₺"), kalan("select Bakiye from Cari where ID=5"));
    EXPECT_EQ(0, list.model()->rowCount());
    EXPECT_FALSE(db().transaction().isActive());
    // No routing double was reached: the transfer is deleted in place.
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(MovementWindows, CancelRightsAndUnknownLinksWriteNothing)
{
    write({"insert into KasaData (ID,Tur,Giren,KasaID) values (10,'Giriş',5,2)",
           "insert into KasaData (ID,Tur,Giren,KasaID,BankaKod) values (11,'Bankadan Çekilen',50,2,14)"});
    const QString before = rows();

    // Cancel at the question.
    confirmAnswer = false;
    // Asked and cancelled: no transaction remains and no row changes.
    DeletePlaceMovement(*main, Ledger::Cash, standOn(Ledger::Cash, "select 10"));
    EXPECT_EQ(QStringList{PlaceMovementText::DeleteQuestion}, messages);
    EXPECT_FALSE(db().transaction().isActive());
    EXPECT_EQ(before, rows());

    // A counter-row without the other side's ID: told, never asked.
    messages.clear();
    confirmAnswer = true;
    // Row 11 is a bank withdrawal with a BankaKod but no BankaID; it is reported as not recognised
    // without the question.
    DeletePlaceMovement(*main, Ledger::Cash, standOn(Ledger::Cash, "select 11"));
    EXPECT_EQ(QStringList{PlaceMovementText::NotRecognised}, messages);
    EXPECT_EQ(before, rows());

    // Right 1 changes but does not delete; right 0 does neither.
    messages.clear();
    // With right "1", the delete does nothing and shows nothing, while the change reaches the
    // voucher double.
    main->session().currentUser().KasaHesap = QStringLiteral("1");
    DeletePlaceMovement(*main, Ledger::Cash, standOn(Ledger::Cash, "select 10"));
    ChangePlaceMovement(*main, Ledger::Cash, standOn(Ledger::Cash, "select 10"));
    EXPECT_EQ(QStringList{QStringLiteral("voucher Kasa Giriş 10")}, calls);
    // Right "0" blocks the change too; the call count stays 1, and no message came from any of the
    // three rights steps.
    main->session().currentUser().KasaHesap = QStringLiteral("0");
    ChangePlaceMovement(*main, Ledger::Cash, standOn(Ledger::Cash, "select 10"));
    EXPECT_EQ(1, calls.size());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(before, rows());
}

TEST_F(MovementWindows, AfterADeleteTheListStandsOnTheNearestEarlierRowOfItsPlace)
{
    // Rows 19, 20, 22 and 23 are bank 2's; 21 is bank 1's and not in bank 2's list.
    write({"insert into BankaData (ID,Tur,Giren,BankaID) values (19,'Giriş',1,2)",
           "insert into BankaData (ID,Tur,Giren,BankaID) values (20,'Giriş',5,2)",
           "insert into BankaData (ID,Tur,Giren,BankaID) values (21,'Giriş',5,1)",
           "insert into BankaData (ID,Tur,Cikan,BankaID) values (22,'Çıkış',5,2)",
           "insert into BankaData (ID,Tur,Cikan,BankaID) values (23,'Çıkış',1,2)"});
    ListTab& list = standOn(Ledger::Bank, "select 22");
    // After row 22 goes, the list stands on 20, the nearest earlier row of bank 2, not on the
    // later 23.
    DeletePlaceMovement(*main, Ledger::Bank, list);
    EXPECT_EQ(0, db().scalarInt("select count(*) from BankaData where ID=22"));
    EXPECT_EQ(20, list.currentId()) << "row 21 is another bank's";
    // Bank 2 was 1 + 5 − 5 − 1 = 0; without row 22 it is 1 + 5 − 1 = 5.
    EXPECT_EQ(QStringLiteral("5,00 ₺"), kalan("select Kalan from Banka where ID=2"));
}

TEST_F(MovementWindows, ChangeAndDeleteReferToTheRecordThatMadeTheRow)
{
    // Row 1 holds cheque code 0 with document code 70, row 2 cheque code 7, row 3 a bank code, row
    // 4 an instalment code and row 5 nothing; row 6, in the bank list, holds a cash code.
    write({"insert into Taksitler (Kod,TaksitID) values (31,4)",
           "insert into CekSenet (ID,Kod,FistKod) values (3,0,70)",
           "insert into CekSenet (ID,Kod) values (4,7)",
           "insert into KasaData (ID,Tur,Giren,KasaID,CariID,CekSenKod,FistKod) values (1,'Çek Tahsilat',10,2,5,0,70)",
           "insert into KasaData (ID,Tur,Giren,KasaID,CariID,CekSenKod) values (2,'Senet Tahsilat',10,2,5,7)",
           "insert into KasaData (ID,Tur,Giren,KasaID,BankaID,BankaKod) values (3,'Bankadan Çekilen',50,2,1,14)",
           "insert into KasaData (ID,Tur,Giren,KasaID,CariID,TaksitlerKod) values (4,'Nakit Tahsilat',30,2,5,31)",
           "insert into KasaData (ID,Tur,Giren,KasaID) values (5,'Giriş',5,2)",
           "insert into BankaData (ID,Tur,Giren,BankaID,KasaID,KasaKod) values (6,'Bankaya Yatırılan',50,2,1,16)"});
    struct Row {
        Ledger ledger;
        qint64 id;
        QString question; // empty: none asked
        QString call;
    } changes[] = {
        {Ledger::Cash, 1, PlaceMovementText::ChequeMade, QStringLiteral("document cheque 70")},
        {Ledger::Cash, 2, PlaceMovementText::ChequeMade, QStringLiteral("cheque 7")},
        {Ledger::Cash, 3, PlaceMovementText::BankMade, QStringLiteral("goTo Banka kod=14 fist=-")},
        {Ledger::Cash, 4, PlaceMovementText::InstalmentMade, QStringLiteral("instalment 31")},
        {Ledger::Cash, 5, QString(), QStringLiteral("voucher Kasa Giriş 5")},
        {Ledger::Bank, 6, PlaceMovementText::CashMade, QStringLiteral("goTo Kasa kod=16 fist=-")},
    };
    for (const Row& r : changes) {
        SCOPED_TRACE(r.call.toStdString());
        // Each row is tried with the question refused, then accepted; a row asked nothing makes
        // its call both times.
        for (bool ok : {false, true}) {
            messages.clear();
            calls.clear();
            confirmAnswer = ok;
            // "select N" lets standOn select the row by its ID directly.
            const QByteArray sql = "select " + QByteArray::number(r.id);
            ChangePlaceMovement(*main, r.ledger, standOn(r.ledger, sql.constData()));
            EXPECT_EQ(r.question.isEmpty() ? QStringList() : QStringList{r.question}, messages);
            // The call happens when the answer is OK or no question was asked.
            EXPECT_EQ(ok || r.question.isEmpty() ? QStringList{r.call} : QStringList(), calls) << "OK " << ok;
        }
    }

    // Deletes: the instalment is referred to unasked for a delete; the
    // cheque rows go to the cheque list's delete of their paper (the
    // document's by its code, not by its Kod 0).
    const QString before = rows();
    struct Delete {
        qint64 id;
        QStringList questions;
        QString call;
    } deletes[] = {
        {4, {PlaceMovementText::InstalmentDelete}, QStringLiteral("instalment 31")},
        {1, {PlaceMovementText::DeleteQuestion}, QStringLiteral("delete cheque 3")},
        {2, {PlaceMovementText::DeleteQuestion}, QStringLiteral("delete cheque 4")},
    };
    confirmAnswer = true;
    for (const Delete& d : deletes) {
        SCOPED_TRACE(d.call.toStdString());
        messages.clear();
        calls.clear();
        const QByteArray sql = "select " + QByteArray::number(d.id);
        DeletePlaceMovement(*main, Ledger::Cash, standOn(Ledger::Cash, sql.constData()));
        EXPECT_EQ(d.questions, messages);
        EXPECT_EQ(QStringList{d.call}, calls);
    }
    // The delete double wrote nothing, so both tables are as before.
    EXPECT_EQ(before, rows()) << "the doubles deleted nothing";
    EXPECT_FALSE(db().transaction().isActive());
}

TEST_F(MovementWindows, TheSplitPaymentChooserGoesToTheRowItsButtonOrKeyNames)
{
    struct Case {
        const char* how;
        std::function<void(TFormOdemeHesabinaGit&)> act;
        QStringList calls;
    } cases[] = {
        {"cash button", [](TFormOdemeHesabinaGit& w) { click(w.BitBtn1); }, {"goTo Kasa kod=- fist=70"}},
        {"bank button", [](TFormOdemeHesabinaGit& w) { click(w.BitBtn2); }, {"goTo Banka kod=- fist=70"}},
        {"Ctrl+K", [](TFormOdemeHesabinaGit& w) { QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier); },
         {"goTo Kasa kod=- fist=70"}},
        {"Ctrl+B", [](TFormOdemeHesabinaGit& w) { QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier); },
         {"goTo Banka kod=- fist=70"}},
        {"Escape", [](TFormOdemeHesabinaGit& w) { QTest::keyClick(&w, Qt::Key_Escape); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        calls.clear();
        // The chooser is driven while it is the active window; after each action it must be
        // hidden.
        whenShownActive<TFormOdemeHesabinaGit>([&](TFormOdemeHesabinaGit& w) {
            EXPECT_EQ(QStringLiteral("Parçalı Tahsilat / Ödeme Kaydına Git"), w.windowTitle());
            EXPECT_EQ(QStringLiteral("Kasa Kaydına Git"), w.BitBtn1->text());
            EXPECT_EQ(QStringLiteral("Ctrl + K"), w.BitBtn1->toolTip());
            EXPECT_EQ(QStringLiteral("Banka Kaydına Git"), w.BitBtn2->text());
            EXPECT_EQ(QStringLiteral("Ctrl + B"), w.BitBtn2->toolTip());
            c.act(w);
            EXPECT_FALSE(w.isVisible());
        });
        // The split payment's document code 70 reaches the go-to double as its fistKod, with no
        // kod.
        GoToSplitPayment(*main, 70);
        // Escape closes the chooser with no call at all.
        EXPECT_EQ(c.calls, calls);
    }
}

TEST_F(MovementWindows, TheInvoiceListsPaymentKindsLeadToTheirRows)
{
    InvoiceListLinks unlinked;
    // Empty paper links: the links made now have no cheque, note or instalment target.
    CashBankPaperLinks() = PaperLinks{};
    LinkCashBankToInvoices(*main, unlinked);
    // goToPayment is indexed by the kind's numeric value.
    auto link = [](InvoiceListLinks& l, InvoicePaymentKind kind) -> auto& { return l.goToPayment[std::size_t(kind)]; };
    for (InvoicePaymentKind paper : {InvoicePaymentKind::Cheque, InvoicePaymentKind::Note, InvoicePaymentKind::Instalments})
        EXPECT_FALSE(link(unlinked, paper)) << "no paper windows yet";
    // An invoice's instalment plan is found by the invoice's Kod, not by a
    // settlement code: the instalment windows link that kind themselves.
    CashBankPaperLinks().goToInstalment = [this](qint64 k) { calls << QStringLiteral("instalment %1").arg(k); };
    // Setting goToInstalment before relinking still leaves the Instalments kind empty.
    LinkCashBankToInvoices(*main, unlinked);
    EXPECT_FALSE(link(unlinked, InvoicePaymentKind::Instalments));
    EXPECT_TRUE(unlinked.openDailyIncome);

    // Paper windows installed before the links are made.
    CashBankPaperLinks().goToDocumentCheque = [this](qint64 k) { calls << QStringLiteral("document cheque %1").arg(k); };
    // A fresh links value, made after the document-cheque link is set.
    InvoiceListLinks links;
    LinkCashBankToInvoices(*main, links);
    const std::pair<InvoicePaymentKind, const char*> cases[] = {
        {InvoicePaymentKind::Cash, "goTo Kasa kod=- fist=70"},
        {InvoicePaymentKind::CreditCard, "goTo Banka kod=- fist=70"},
        {InvoicePaymentKind::Transfer, "goTo Banka kod=- fist=70"},
        {InvoicePaymentKind::Cheque, "document cheque 70"},
        {InvoicePaymentKind::Note, "document cheque 70"},
    };
    for (const auto& [kind, call] : cases) {
        calls.clear();
        ASSERT_TRUE(link(links, kind));
        // The first argument, 70, arrives as the go-to's fistKod or the document cheque's code.
        link(links, kind)(70, 5);
        EXPECT_EQ(QStringList{QString::fromUtf8(call)}, calls);
    }
    calls.clear();
    // The cash-and-card kind opens the chooser; its bank button leads to the bank row.
    whenShown<TFormOdemeHesabinaGit>([](TFormOdemeHesabinaGit& w) { w.BitBtn2Click(); });
    link(links, InvoicePaymentKind::CashAndCard)(70, 5);
    EXPECT_EQ(QStringList{QStringLiteral("goTo Banka kod=- fist=70")}, calls);
}

TEST_F(MovementWindows, TheDailyIncomeTableShowsTheLinesOfTheSalesOfItsRange)
{
    // Invoice 40 of FistID 3 sells 2 at 10 less 10%: 18 − 2 × 6 = 6. Invoice 41 of FistID 2 sells
    // 1 at 5: 5 − 6 = −1. Invoice 42, of FistID 1, is never among the lines.
    write({"insert into Fatura (ID,Kod,FistID,Tarih,CariID) values (40,1,3,'2026-03-05',5)",
           "insert into AnaData (Kod,StokID,Miktar,BirimFiyat,Indirim) values (1,1,2,10,10)",
           "insert into Fatura (ID,Kod,FistID,Tarih,CariID) values (41,2,2,'2026-03-09',5)",
           "insert into AnaData (Kod,StokID,Miktar,BirimFiyat) values (2,1,1,5)",
           "insert into Fatura (ID,Kod,FistID,Tarih,CariID) values (42,3,1,'2026-03-05',5)",
           "insert into AnaData (Kod,StokID,Miktar,BirimFiyat) values (3,1,1,50)"});
    main->showMainTab(TForm1::TabFatura);
    ListTab* invoices = DocumentList(*main, DocumentTable::Fatura);
    invoices->reload();
    ASSERT_TRUE(invoices->selectId(42));

    whenShownActive<TFormGunlukGelir>([&](TFormGunlukGelir& w) {
        EXPECT_EQ(QStringLiteral("Günlük Gelir Tablosu"), w.windowTitle());
        EXPECT_EQ(QSize(810, 400), w.minimumSize());
        EXPECT_EQ(QDate(2026, 3, 5), w.IlkTarih->date());
        // An invalid end date means no upper bound, so invoice 41's later date is included.
        EXPECT_FALSE(w.SonTarih->date().isValid());
        // From today on, no upper bound: 6,00 and the loss of -1,00.
        ASSERT_EQ(2, w.model()->rowCount());
        // Column 7 is Gelir; a loss shows red and a gain has no foreground colour.
        EXPECT_EQ(QStringLiteral("6,00 ₺"), w.model()->index(0, 7).data().toString());
        EXPECT_EQ(QStringLiteral("-1,00 ₺"), w.model()->index(1, 7).data().toString());
        EXPECT_EQ(QColor(Qt::red), w.model()->index(1, 7).data(Qt::ForegroundRole).value<QColor>());
        EXPECT_FALSE(w.model()->index(0, 7).data(Qt::ForegroundRole).isValid());
        // The total is 6 − 1 = 5, shown without a style sheet since it is not negative.
        EXPECT_EQ(QStringLiteral("5,00 ₺"), w.ToplamKZ->text());
        EXPECT_TRUE(w.ToplamKZ->styleSheet().isEmpty());

        // The report: its columns, lines, total and range.
        const ListReport report = w.buildReport();
        EXPECT_EQ(QStringLiteral("Günlük Gelir Tablosu"), report.title);
        QStringList heads;
        for (const ReportColumn& c : report.columns)
            heads << c.caption;
        EXPECT_EQ((QStringList{"Fatura No", "Stok No", "Stok Adı", "Alış Fiyatı", "Miktar", "Satış Fiyatı", "İnd.%",
                               "Gelir"}),
                  heads);
        EXPECT_EQ((QStringList{"40", "1", "ÇAY", "6,00 ₺", "2,00", "10,00 ₺", "10,00", "6,00 ₺"}), report.rows[0]);
        // The footer holds the total, the start date and the empty end date.
        ASSERT_EQ(3u, report.footer.size());
        EXPECT_EQ(QStringLiteral("5,00 ₺"), report.footer[0].text);
        EXPECT_EQ(QStringLiteral("05.03.2026"), report.footer[1].text);
        EXPECT_EQ(QString(), report.footer[2].text);

        // The selected line's invoice in the invoice list.
        w.DBGrid1->selectRow(0);
        // findInvoice moves the invoice list to the selected line's invoice.
        w.findInvoice();
        EXPECT_EQ(40, invoices->currentId());

        // A range with a loss only: the total turns red.
        w.IlkTarih->setDate(QDate(2026, 3, 6));
        EXPECT_EQ(1, w.model()->rowCount());
        EXPECT_EQ(QStringLiteral("-1,00 ₺"), w.ToplamKZ->text());
        EXPECT_FALSE(w.ToplamKZ->styleSheet().isEmpty());

        // A failed computation: an empty table and a total of 0.
        db().exec("alter table AnaData rename to AnaDataEski");
        w.SonTarih->setDate(QDate(2026, 3, 31));
        EXPECT_EQ(0, w.model()->rowCount());
        EXPECT_EQ(QStringLiteral("0,00 ₺"), w.ToplamKZ->text());
        db().exec("alter table AnaDataEski rename to AnaData");

        // Ctrl+Space: the number of lines.
        messages.clear();
        // An earlier start brings back both lines, and Ctrl+Space reports their count as a
        // message.
        w.IlkTarih->setDate(QDate(2026, 3, 1));
        QTest::keyClick(w.DBGrid1, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(QStringList{QStringLiteral("2")}, messages);
        QTest::keyClick(w.DBGrid1, Qt::Key_Escape);
    });
    OpenDailyIncome(*main);
    // The driver was consumed, which only happens when the window is shown.
    EXPECT_TRUE(drivers[typeid(TFormGunlukGelir).name()].empty()) << "the window was shown";

    // Only the administrator sees it: no window for another user.
    main->session().currentUser().ID = QStringLiteral("2");
    // A user with ID "2" gets no window; no driver is registered for this call.
    OpenDailyIncome(*main);
}
