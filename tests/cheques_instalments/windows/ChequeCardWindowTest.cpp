// The cheque and note card on a started main window: a new paper from the
// account list's items, a document's paper, the refusals and a failed save.

#include "app/MainWindowFixture.h"

#include "accounts/windows/AccountList.h"
#include "cheques_instalments/ChequeCardRules.h"
#include "cheques_instalments/ChequeRecord.h"
#include "cheques_instalments/windows/ChequeCard.h"
#include "cheques_instalments/windows/ChequeOperations.h"
#include "reports/ListReport.h"
#include "ui/AmountBox.h"
#include "ui/Gradient.h"
#include "ui/ListTab.h"
#include "ui/Shell.h"
#include "ui/TFormCariStokGoster.h"

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QTimeEdit>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Today is fixed at 12.12.2026 and handed to the session's today hook, so day counts are reckoned
// from it: Today.addDays(10) is 22.12.2026 and gives a day count of 10.
const QDate Today(2026, 12, 12);
// Matches the Cari row with ID 1 made in SetUp, the row the picker must locate.
constexpr qint64 AliVeli = 1;

// Each test starts on a fresh company file with two accounts and three papers, the account list
// and the cheque card items installed, and an admin login.
class ChequeCardWindow : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // Papers 1 and 2 share Kod 0 and carry FistKod 11 and 12; paper 3 has Kod 4, and the
        // counter is set to 4. A new paper is therefore expected to get Kod 5, and after a failed
        // save the counter must still be 4.
        makeCompanyFile([](Database& db) {
            db.exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values "
                    "(1,'ALİ VELİ','Aktif',0,0,0),(2,'BURAK','Aktif',0,0,0)");
            // Two papers of documents (Kod 0) and an open hand paper.
            db.exec("insert into CekSenet (ID,Kod,Tarih,Saat,Tur,Unvan,Borclu,Aciklama,Tutar,Durum,Vade,GunSayisi,"
                    "FistKod,CariID) values "
                    "(1,0,'2026-12-01','09:00:00','Çek Girişi','BURAK','BURAK','',100,'Bekliyor','2026-12-06','5',11,2),"
                    "(2,0,'2026-12-01','09:00:00','Çek Girişi','BURAK','BURAK','',200,'Bekliyor','2026-12-06','5',12,2),"
                    "(3,4,'2026-12-01','09:00:00','Senet Çıkışı','BURAK','Kendi Senedimiz','',300,'Bekliyor',"
                    "'2026-12-31','30',NULL,2)");
            db.exec("update Kontrol set SonEklenenCekSenetKod=4");
        });
        // Runs on the window being started: the session reports the fixed date as today, then the
        // account list and the cheque card items are installed on it.
        installLists = [this](TForm1& m) {
            m.session().today = [] { return Today; };
            InstallAccountList(m);
            InstallChequeCardItems(m);
        };
        logIn("admin", "admin");
        main = start();
        // When start fails, the messages gathered during startup are joined into the failure text.
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->session().reporter().ReportShowFlag = true; // error reports come as messages
        messages.clear();
    }

    // A reference into the started window's session, valid only while main is alive.
    Database& db() { return *main->session().db(); }

    // What the person does in the card, shown and active as on the screen.
    void inCard(std::function<void(TFormCekSenet&)> act)
    {
        // The handler marks the card as shown and runs the act on it. If the act left the card
        // visible, as after a refused or failed save, BitBtn1 is then clicked on it. A card the
        // act already closed is left alone.
        whenShownActive<TFormCekSenet>([this, act](TFormCekSenet& w) {
            shown = true;
            act(w);
            if (w.isVisible())
                w.BitBtn1->click();
        });
    }

    void pickerChooses(qint64 id)
    {
        // The handler must find the row with the given id in the TFormCariStokGoster list, or it
        // fails at once; BitBtn3Click then takes that row. It is registered before the card asks
        // for the picker, for example by F6.
        whenShown<TFormCariStokGoster>([id](TFormCariStokGoster& w) {
            ASSERT_TRUE(w.locateId(id));
            w.BitBtn3Click();
        });
    }

    // "Kod|Tur|Unvan|Borclu|Tutar|Durum|Vade|GunSayisi|CariID" of the paper.
    QString paper(qint64 id)
    {
        // Yields "none" when no paper has that ID and "NULL" for a missing amount. Any other
        // amount is in grouped form, so 1500 reads "1.500,00".
        const std::optional<ChequePaper> p = ReadChequePaper(db(), id);
        if (!p)
            return QStringLiteral("none");
        return QStringList{QString::number(p->kod), p->tur, p->unvan, p->borclu,
                           p->tutar ? p->tutar->toGroupedText() : QStringLiteral("NULL"), p->durum,
                           p->vade.toString(Qt::ISODate), p->gunSayisi, QString::number(p->cariId)}
            .join(u'|');
    }

    qint64 moneyRows()
    {
        // Sums the rows of the Data, KasaData and BankaData tables; the tests expect 0 to show
        // that a paper's save moved no money.
        return db().scalarInt("select (select count(*) from Data)+(select count(*) from KasaData)"
                              "+(select count(*) from BankaData)");
    }

    QAction* accountItem(const QString& caption)
    {
        // Searches the account list's pop-up for the "Çek - Senet İşlemleri" submenu and returns
        // the item in it with the given caption, or nullptr when either is missing.
        ListTab* accounts = main->list(QString::fromLatin1(AccountListName));
        for (QAction* a : accounts->popup->actions())
            if (a->menu() && a->text() == QStringLiteral("Çek - Senet İşlemleri"))
                for (QAction* item : a->menu()->actions())
                    if (item->text() == caption)
                        return item;
        return nullptr;
    }

    std::unique_ptr<TForm1> main;
    bool shown = false;
};

} // namespace

TEST_F(ChequeCardWindow, AReceivedChequeForAnAccountWaitsAndMovesNoMoney)
{
    for (const char* caption : {"Alınan Çek", "Verilen Çek", "Alınan Senet", "Verilen Senet"})
        EXPECT_TRUE(accountItem(QString::fromUtf8(caption))) << caption;

    // Without the cheque right the item does nothing, silently.
    main->session().currentUser().CekSenet = QStringLiteral("0");
    // With CekSenet set to "0" the trigger opens no card, so inCard never sets shown.
    accountItem(QStringLiteral("Alınan Çek"))->trigger();
    EXPECT_FALSE(shown);
    main->session().currentUser().CekSenet = QStringLiteral("2");

    // The picker handler is registered before the card opens because F6 inside the card brings up
    // the picker, which fills both Edit1 and Edit2 with "ALİ VELİ".
    pickerChooses(AliVeli);
    inCard([&](TFormCekSenet& w) {
        EXPECT_EQ("Çek Girişi", w.windowTitle());
        EXPECT_EQ("Müşteri Çeki", w.Label7->text());
        EXPECT_EQ("Müşteri Çeki", w.Edit2->text());
        EXPECT_TRUE(w.Edit9->text().isEmpty());
        QTest::keyClick(&w, Qt::Key_F6);
        EXPECT_EQ("ALİ VELİ", w.Edit1->text());
        EXPECT_EQ("ALİ VELİ", w.Edit2->text()) << "a received paper's drawer is the account";
        typeNumber(w.DBEdit1, "1500");

        // The due picker shows today, yet no due date was chosen.
        click(w.BitBtn2);
        EXPECT_EQ(QStringList{ChequeCardText::NoDueDate}, messages);
        messages.clear();

        // Ten days after Today is 22.12.2026, and Edit9 follows the picker with the day count 10.
        w.DateTimePicker9->setDate(Today.addDays(10));
        EXPECT_EQ("10", w.Edit9->text());

        bool previewed = false;
        // The preview from BitBtn19 is rejected as soon as it shows; the receipt report it was
        // built from stays on the card and is read back afterwards.
        whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            previewed = true;
            d.reject();
        });
        click(w.BitBtn19);
        EXPECT_TRUE(previewed);
        QStringList lines;
        for (const ReportInfoLine& l : w.receiptReport().infoLines)
            lines << l.label + l.value;
        EXPECT_EQ("Çek Girişi", w.receiptReport().heading);
        // The amount line ends in the session's currency setting, after the grouped amount
        // "1.500,00".
        for (const QString& line : {QStringLiteral("Cari No: 1"), QStringLiteral("Borçlu: ALİ VELİ"),
                                    QStringLiteral("Vade: 22.12.2026"), QStringLiteral("Düzenleyen: Yönetici"),
                                    "Tutar: 1.500,00 " + main->session().settings().ParaBirimi})
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " in " << lines.join(" | ").toStdString();

        // With a due date chosen the same button now saves and closes the card.
        click(w.BitBtn2);
        EXPECT_FALSE(w.isVisible());
    });
    // The card and picker handlers registered above both fire during this trigger.
    accountItem(QStringLiteral("Alınan Çek"))->trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // Expected fields: Kod 5 (the counter 4 plus one), drawer equal to the account, amount
    // 1.500,00, due 2026-12-22 with 10 days, CariID 1. Kontrol is expected to hold 5 and no money
    // rows are written.
    const qint64 id = db().scalarInt("select max(ID) from CekSenet");
    EXPECT_EQ("5|Çek Girişi|ALİ VELİ|ALİ VELİ|1.500,00|Bekliyor|2026-12-22|10|1", paper(id));
    EXPECT_EQ(5, db().scalarInt("select SonEklenenCekSenetKod from Kontrol"));
    EXPECT_EQ(0, moneyRows());
}

TEST_F(ChequeCardWindow, ADocumentsPaperKeepsItsDateAccountAndAmount)
{
    inCard([&](TFormCekSenet& w) {
        EXPECT_EQ("Çek Girişi Değiştir ( Faturadan Kayıt )", w.windowTitle());
        EXPECT_EQ("Müşteri Çeki", w.Label7->text());
        EXPECT_EQ("5", w.Edit9->text()) << "the stored day count until the due date changes";
        for (QWidget* locked : std::initializer_list<QWidget*>{w.DateTimePicker1, w.DateTimePicker2, w.Edit1, w.DBEdit1})
            EXPECT_FALSE(locked->isEnabled());
        // F6 and a click open no picker: an unexpected window would fail.
        QTest::keyClick(&w, Qt::Key_F6);
        w.Edit1Click();
        w.Edit2->setText(QStringLiteral("YENİ BORÇLU"));
        click(w.BitBtn2);
    });
    // Opening paper 2 for change returns 2 after the save, with no message.
    EXPECT_EQ(2, OpenChequeCard(*main, 2, QString(), 2));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_EQ("0|Çek Girişi|BURAK|YENİ BORÇLU|200,00|Bekliyor|2026-12-06|5|2", paper(2));
    // The save goes by ID: paper 1 shares Kod 0 with paper 2, yet it keeps its drawer BURAK.
    EXPECT_EQ("0|Çek Girişi|BURAK|BURAK|100,00|Bekliyor|2026-12-06|5|2", paper(1)) << "the other Kod 0 paper";
}

TEST_F(ChequeCardWindow, APaperSettledOrEndorsedMeanwhileIsNotChanged)
{
    const std::pair<const char*, QString> cases[] = {{"Ödeme Yapıldı", ChequeCardText::Settled},
                                                     {"Ciro", ChequeCardText::Endorsed}};
    for (const auto& [state, refusal] : cases) {
        SCOPED_TRACE(state);
        // Each case first resets paper 3 to Bekliyor, because the case before left it settled or
        // endorsed.
        db().exec("update CekSenet set Durum='Bekliyor' where ID=3");
        messages.clear();
        inCard([&](TFormCekSenet& w) {
            EXPECT_EQ("Senet Çıkışı Değiştir", w.windowTitle());
            EXPECT_TRUE(w.Edit1->isEnabled());
            typeNumber(w.DBEdit1, "999");
            // Another window settles the paper while its card is open.
            Query q = db().query("update CekSenet set Durum=:Durum where ID=3");
            q.bind(":Durum", state);
            q.exec();
            click(w.BitBtn2);
            EXPECT_TRUE(w.isVisible());
        });
        // Nothing was saved, so the open call returns no value. The refusal is the only message,
        // and the stored amount is still 300,00, not 999.
        EXPECT_EQ(std::nullopt, OpenChequeCard(*main, 2, QString(), 3));
        EXPECT_EQ(QStringList{refusal}, messages);
        EXPECT_TRUE(paper(3).contains("|300,00|")) << paper(3).toStdString();
    }
}

TEST_F(ChequeCardWindow, AFailedSaveWritesNothingAndIsTold)
{
    // SQLite's raise(abort, ...) aborts every insert into CekSenet with the text "disk dolu",
    // which the single message must carry.
    db().exec("create trigger Refuse before insert on CekSenet begin select raise(abort,'disk dolu'); end");
    pickerChooses(AliVeli);
    inCard([&](TFormCekSenet& w) {
        EXPECT_EQ("Kendi Senedimiz", w.Edit2->text());
        click(w.Edit1);
        EXPECT_EQ("Kendi Senedimiz", w.Edit2->text()) << "an own paper keeps its drawer";
        // Due today: picked away and back, as the picker shows today.
        w.DateTimePicker9->setDate(Today.addDays(-3));
        EXPECT_EQ("-3", w.Edit9->text());
        w.DateTimePicker9->setDate(Today);
        EXPECT_EQ("0", w.Edit9->text());
        typeNumber(w.DBEdit1, "250");
        click(w.BitBtn2);
        EXPECT_TRUE(w.isVisible()) << "the card stays open for another try";
        EXPECT_TRUE(w.BitBtn2->isEnabled());
    });
    // Opened for account 1 as a Senet Çıkışı; the default drawer "Kendi Senedimiz" survives
    // picking an account through Edit1.
    EXPECT_EQ(std::nullopt, OpenChequeCard(*main, 1, ChequeKind::SenetCikisi));
    ASSERT_EQ(1, messages.size());
    EXPECT_TRUE(messages.front().contains("disk dolu")) << messages.front().toStdString();
    EXPECT_EQ(3, db().scalarInt("select count(*) from CekSenet"));
    // The failed save leaves the paper count at 3 and the Kod counter at the 4 set in SetUp; no
    // money rows are written.
    EXPECT_EQ(4, db().scalarInt("select SonEklenenCekSenetKod from Kontrol"));
    EXPECT_EQ(0, moneyRows());
}
