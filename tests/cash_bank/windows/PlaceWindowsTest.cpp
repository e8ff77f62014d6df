// The picker's cash-box and bank modes and the two card windows on a
// started main window: choosing and cancelling, the cards' boxes, saving a
// new and a changed card, the limit, a failed save, a save inside an open
// posting, and deleting from the picker.

#include "app/MainWindowFixture.h"

#include "cash_bank/windows/PlacePickers.h"
#include "store/Posting.h"
#include "ui/Gradient.h"
#include "ui/Shell.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Cash box 2 "ŞUBE" with totals and a movement, cash box 3 "YEDEK" without;
// bank 5 "DENİZ" with a note.
class PlaceWindows : public Startup {
protected:
    // Adds cash boxes 2 and 3 and bank 5 to the company file. The cash box count becomes 3, the
    // baseline that later tests compare against.
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            db.exec("insert into Kasa (ID,Tarih,KasaAdi,Aciklama,Giren,Cikan,Kalan) "
                    "values (2,'2024-01-02','ŞUBE','arka oda',1234.5,234.5,1000)");
            db.exec("insert into Kasa (ID,KasaAdi) values (3,'YEDEK')");
            // This movement makes cash box 2 a used box, which is why deleting it is refused
            // further down.
            db.exec("insert into KasaData (KasaID,Tur,Giren) values (2,'Giriş',1234.5)");
            db.exec("insert into Banka (ID,Tarih,BankaAdi,HesapAdi,Tel,BNot) "
                    "values (5,'2024-01-02','DENİZ','TİCARİ','0212','şifre zarfta')");
        });
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        messages.clear();
    }

    Database& db() { return *main->session().db(); }
    PlaceSelection& places() { return main->session().places; }
    QString text(const char* sql) { return db().scalarText(sql); }

    // Sends the Escape press and release straight to the given widget, so the key reaches that box
    // without moving focus.
    static void pressEscape(QWidget* box)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    }

    // Reads the picker's column headers in column order.
    static QStringList captions(const TFormCariStokGoster& w)
    {
        QStringList result;
        for (int c = 0; c < w.model()->columnCount(); ++c)
            result << w.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return result;
    }

    std::unique_ptr<TForm1> main;
};

} // namespace

TEST_F(PlaceWindows, APickedPlaceIsStoredAndACancelKeepsTheOneBefore)
{
    // For each mode, the case gives the pick routine, the expected title, columns and row to
    // choose, and a reader for the Selected* id and name of that mode.
    struct Case {
        const char* mode;
        std::function<std::optional<PaymentPlace>(Shell&)> pick;
        QString caption;
        QStringList columns;
        qint64 id;
        QString name;
        std::function<std::pair<qint64, QString>(PlaceSelection&)> selected;
    };
    const Case cases[] = {
        {"cash", &PickCashBox, QStringLiteral("KAYITLI KASALAR"),
         {"Kasa No", "Kayıt Tarihi", "Kasa Adı", "Açıklama", "Giren", "Çıkan", "Kalan"}, 2, QStringLiteral("ŞUBE"),
         [](PlaceSelection& p) { return std::make_pair(p.SelectedCashBoxID, p.SelectedCashBoxName); }},
        {"bank", &PickBank, QStringLiteral("KAYITLI BANKALAR"),
         {"Banka No", "Banka Adı", "Hesap Adı", "Giren", "Çıkan", "Kalan"}, 5, QStringLiteral("DENİZ"),
         [](PlaceSelection& p) { return std::make_pair(p.SelectedBankID, p.SelectedBankName); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        places() = PlaceSelection{};
        // The value 9 and "ÖNCEKİ" act as the earlier choice; a cancel must leave them as they
        // are.
        places().SelectedCashBoxID = places().SelectedBankID = 9;
        places().SelectedCashBoxName = places().SelectedBankName = QStringLiteral("ÖNCEKİ");

        // Closing without a choice changes nothing.
        whenShownActive<TFormCariStokGoster>([&](TFormCariStokGoster& w) {
            EXPECT_EQ(c.caption, w.windowTitle());
            EXPECT_EQ(c.columns, captions(w));
            EXPECT_TRUE(w.BitBtn2->isVisible()) << "delete shown";
            EXPECT_EQ(nullptr, w.searchBar());
            EXPECT_EQ(w.grid(), QApplication::focusWidget());
            QTest::keyClick(w.grid(), Qt::Key_Escape);
            EXPECT_EQ(QDialog::Rejected, w.result());
        });
        EXPECT_FALSE(c.pick(*main));
        EXPECT_EQ(std::make_pair(qint64(9), QStringLiteral("ÖNCEKİ")), c.selected(places()));

        whenShownActive<TFormCariStokGoster>([&](TFormCariStokGoster& w) {
            ASSERT_TRUE(w.locateId(c.id));
            QTest::keyClick(w.grid(), Qt::Key_F1);
        });
        // A choice is returned and also written into the Selected* fields of that mode.
        const std::optional<PaymentPlace> picked = c.pick(*main);
        ASSERT_TRUE(picked);
        EXPECT_EQ(c.id, picked->id);
        EXPECT_EQ(c.name, picked->name);
        EXPECT_EQ(std::make_pair(c.id, c.name), c.selected(places()));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    }
    // The bank case ran last and left the cash box's 9 untouched.
    EXPECT_EQ(9, places().SelectedCashBoxID) << "a bank choice leaves the cash box";
}

TEST_F(PlaceWindows, TheCashBoxGridShowsItsTotalsInTheCurrencyFormat)
{
    whenShown<TFormCariStokGoster>([&](TFormCariStokGoster& w) {
        ASSERT_TRUE(w.locateId(2));
        const int row = w.currentRow();
        auto shown = [&](int column) { return w.model()->data(w.model()->index(row, column)).toString(); };
        // The amounts use a dot for thousands, a comma for decimals and the lira sign: 1234.5 is
        // shown as "1.234,50 ₺". The description in column 3 is shown as stored.
        EXPECT_EQ(QStringLiteral("1.234,50 ₺"), shown(4));
        EXPECT_EQ(QStringLiteral("234,50 ₺"), shown(5));
        EXPECT_EQ(QStringLiteral("1.000,00 ₺"), shown(6));
        EXPECT_EQ(QStringLiteral("arka oda"), shown(3));
        w.reject();
    });
    PickCashBox(*main);
}

TEST_F(PlaceWindows, ANewCashBoxTakesCapitalsAndDoubleQuotesAndSavesTrimmed)
{
    whenShown<TFormKasaEkle>([&](TFormKasaEkle& w) {
        EXPECT_EQ(TFormKasaEkle::NewCaption, w.windowTitle());
        // The card's date starts at the system date, not at a session clock, since this fixture
        // does not pin one.
        EXPECT_EQ(QDate::currentDate(), w.DateTimePicker1->date());
        EXPECT_EQ(QStringLiteral("İptal"), w.BitBtn1->text());
        EXPECT_EQ(QStringLiteral("Kaydet"), w.BitBtn2->text());
        for (const QPushButton* button : w.findChildren<QPushButton*>())
            EXPECT_TRUE(button->text() != QStringLiteral("Not") || button->isHidden()) << "a cash box has no note";

        // The date is picked only: typed keys and the arrows change nothing.
        typeKeys(w.DateTimePicker1, QStringLiteral("1"));
        QTest::keyClick(w.DateTimePicker1, Qt::Key_Up);
        EXPECT_EQ(QDate::currentDate(), w.DateTimePicker1->date());

        // The name is capitalized with the Turkish dotted İ. The leading space stays in the box
        // and is trimmed only on save.
        typeKeys(w.Edit1, QStringLiteral(" iş yeri"));
        EXPECT_EQ(QStringLiteral(" İŞ YERİ"), w.Edit1->text());
        // The description keeps lowercase, but both the apostrophes and the "!" come out as double
        // quotes.
        typeKeys(w.Edit2, QStringLiteral("ön 'kasa'!"));
        EXPECT_EQ(QStringLiteral("ön \"kasa\"\""), w.Edit2->text());
        EXPECT_EQ(25, w.Edit1->maxLength());
        EXPECT_EQ(150, w.Edit2->maxLength());
        w.BitBtn2->click();
        EXPECT_EQ(QDialog::Accepted, w.result());
    });
    // Opened in new mode on a file holding IDs 1 to 3, the saved card gets ID 4, which is
    // returned.
    const std::optional<qint64> saved = OpenCashBoxCard(*main, 1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(4, *saved);
    EXPECT_EQ(QStringLiteral("İŞ YERİ"), text("select KasaAdi from Kasa where ID=4"));
    EXPECT_EQ(QStringLiteral("ön \"kasa\"\""), text("select Aciklama from Kasa where ID=4"));
    // No transaction is left open after the save, so the card was committed.
    EXPECT_FALSE(db().transaction().isActive()) << "committed";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(PlaceWindows, AnEmptyNameIsWarnedAndEscapeCancelsWithoutSaving)
{
    whenShown<TFormKasaEkle>([&](TFormKasaEkle& w) {
        // A name of spaces counts as empty.
        w.Edit1->setText(QStringLiteral("   "));
        w.Edit2->setText(QStringLiteral("yazılan"));
        w.BitBtn2->click();
        // The warning leaves the window open with Kaydet still enabled and the description kept.
        EXPECT_EQ(QStringList{PlaceCardText::CashBoxNameRequired}, messages);
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        EXPECT_NE(QDialog::Accepted, w.result());
        EXPECT_EQ(QStringLiteral("yazılan"), w.Edit2->text()) << "what was typed stays";
        pressEscape(w.Edit2);
        EXPECT_EQ(QDialog::Rejected, w.result());
    });
    // A cancelled card returns no ID and adds no row.
    EXPECT_FALSE(OpenCashBoxCard(*main, 1));
    EXPECT_EQ(3, db().scalarInt("select count(*) from Kasa"));
}

TEST_F(PlaceWindows, ABankCardShowsItsNoteAndSavesToTheCardItWasOpenedWith)
{
    whenShown<TFormBanka>([&](TFormBanka& w) {
        // Opening with an existing ID (5) gives the change caption and fills the fields from that
        // card.
        EXPECT_EQ(TFormBanka::ChangeCaption, w.windowTitle());
        EXPECT_EQ(500, w.width());
        EXPECT_EQ(QStringLiteral("DENİZ"), w.Edit2->text());
        EXPECT_TRUE(w.BitBtn2->property("hasNote").toBool()) << "the marker of a stored note";
        EXPECT_EQ(QStringLiteral("şifre zarfta"), w.Memo1->toPlainText());

        // "Not" shows the note in place of the fields, and back.
        EXPECT_FALSE(w.Panel1->isHidden());
        EXPECT_TRUE(w.Panel2->isHidden());
        w.BitBtn2->click();
        EXPECT_TRUE(w.Panel1->isHidden());
        EXPECT_FALSE(w.Panel2->isHidden());
        w.BitBtn2->click();
        EXPECT_FALSE(w.Panel1->isHidden());
        EXPECT_TRUE(w.Panel2->isHidden());

        // Only the digits of "5a-5" are appended to the stored "0212".
        typeKeys(w.Edit5, QStringLiteral("5a-5"));
        EXPECT_EQ(QStringLiteral("021255"), w.Edit5->text()) << "digits only";
        w.Edit2->clear();
        typeKeys(w.Edit2, QStringLiteral("deniz'in!"));
        EXPECT_EQ(QStringLiteral("DENİZ\"İN\""), w.Edit2->text());
        // The account number field maps the apostrophe to a double quote but keeps lowercase.
        typeKeys(w.Edit7, QStringLiteral("tr'1"));
        EXPECT_EQ(QStringLiteral("tr\"1"), w.Edit7->text()) << "no capitals in the account number";
        w.Memo1->setPlainText(QStringLiteral("  yeni not "));
        w.BitBtn3->click();
    });
    // The save goes to card 5 and returns its ID. The account name left untouched is kept, and the
    // count of 5 shows no row was added.
    EXPECT_EQ(5, OpenBankCard(*main, 2, 5).value_or(0));
    EXPECT_EQ(QStringLiteral("DENİZ\"İN\""), text("select BankaAdi from Banka where ID=5"));
    EXPECT_EQ(QStringLiteral("021255"), text("select Tel from Banka where ID=5"));
    EXPECT_EQ(QStringLiteral("yeni not"), text("select BNot from Banka where ID=5"));
    EXPECT_EQ(QStringLiteral("TİCARİ"), text("select HesapAdi from Banka where ID=5"));
    EXPECT_EQ(5, db().scalarInt("select count(*) from Banka"));

    // A card without a note: no marker.
    whenShown<TFormBanka>([&](TFormBanka& w) {
        EXPECT_FALSE(w.BitBtn2->property("hasNote").toBool());
        w.BitBtn1->click();
    });
    EXPECT_FALSE(OpenBankCard(*main, 2, 1));
    // An ID with no card returns no value.
    EXPECT_FALSE(OpenBankCard(*main, 2, 77)) << "no window for a card that is gone";
}

TEST_F(PlaceWindows, A127thCardIsRefusedWithoutAWindow)
{
    // Both tables are filled to 125 rows inside one posting, reusing the two prepared inserts.
    runPosting(db(), [&] {
        Query kasa = db().query("insert into Kasa (KasaAdi) values ('DOLGU')");
        Query banka = db().query("insert into Banka (BankaAdi) values ('DOLGU')");
        while (db().scalarInt("select count(*) from Kasa") < 125)
            kasa.exec();
        while (db().scalarInt("select count(*) from Banka") < 125)
            banka.exec();
    });
    // 125 cards: the window opens.
    whenShown<TFormKasaEkle>([](TFormKasaEkle& w) { w.closeCard(); });
    whenShown<TFormBanka>([](TFormBanka& w) { w.closeCard(); });
    OpenCashBoxCard(*main, 1);
    OpenBankCard(*main, 1);
    EXPECT_TRUE(messages.isEmpty());

    // At 126 rows each, opening a card is refused before any window shows, with one limit message
    // per ledger.
    db().exec("insert into Kasa (KasaAdi) values ('DOLGU')");
    db().exec("insert into Banka (BankaAdi) values ('DOLGU')");
    EXPECT_FALSE(OpenCashBoxCard(*main, 1)); // no window is expected
    EXPECT_FALSE(OpenBankCard(*main, 1));
    EXPECT_EQ(QStringList({PlaceCardText::CashBoxLimit, PlaceCardText::BankLimit}), messages);
}

TEST_F(PlaceWindows, AFailedSaveKeepsTheWindowOpenWithKaydetEnabled)
{
    // The trigger makes every insert into Kasa fail with the given text, so the save itself fails.
    db().exec("create trigger KasaRefuses before insert on Kasa begin select raise(abort,'disk dolu'); end");
    whenShown<TFormKasaEkle>([&](TFormKasaEkle& w) {
        w.Edit1->setText(QStringLiteral("YENİ"));
        w.BitBtn2->click();
        ASSERT_EQ(1, messages.size());
        // The failure message starts with the shell's failure lead and carries the database error
        // text.
        EXPECT_TRUE(messages[0].startsWith(Shell::FailureLead)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("disk dolu")));
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        EXPECT_NE(QDialog::Accepted, w.result());
        EXPECT_EQ(QStringLiteral("YENİ"), w.Edit1->text());
        w.BitBtn1->click();
    });
    EXPECT_FALSE(OpenCashBoxCard(*main, 1));
    // After the failed save no transaction is left open and no row is added.
    EXPECT_FALSE(db().transaction().isActive());
    EXPECT_EQ(3, db().scalarInt("select count(*) from Kasa"));
}

TEST_F(PlaceWindows, ASaveInsideAnOpenPostingGoesWithThatPosting)
{
    // Opens a new cash box card and saves it under the given name.
    auto saveNamed = [this](const QString& name) {
        whenShown<TFormKasaEkle>([name](TFormKasaEkle& w) {
            w.Edit1->setText(name);
            w.BitBtn2->click();
        });
        return OpenCashBoxCard(*main, 1);
    };
    // The document fails after the card was saved: the card goes with it.
    EXPECT_THROW(runPosting(db(),
                            [&] {
                                EXPECT_TRUE(saveNamed(QStringLiteral("ÖDEME KASASI")));
                                EXPECT_EQ(4, db().scalarInt("select count(*) from Kasa"));
                                EXPECT_TRUE(db().transaction().isActive()) << "not committed by the card";
                                throw std::runtime_error("belge kaydedilemedi");
                            }),
                 std::runtime_error);
    EXPECT_EQ(3, db().scalarInt("select count(*) from Kasa"));

    // The document is saved: the card is kept with it.
    runPosting(db(), [&] { saveNamed(QStringLiteral("ÖDEME KASASI")); });
    EXPECT_EQ(QStringLiteral("ÖDEME KASASI"), text("select KasaAdi from Kasa order by ID desc limit 1"));
}

TEST_F(PlaceWindows, ThePickerAddsChangesAndDeletesUnderTheUsersRights)
{
    whenShown<TFormCariStokGoster>([&](TFormCariStokGoster& w) {
        // Without the cash-box right no card opens.
        main->session().currentUser().Kasa = QStringLiteral("0");
        w.BitBtn18->click();
        w.BitBtn1->click();
        main->session().currentUser().Kasa = QStringLiteral("1");

        whenShown<TFormKasaEkle>([](TFormKasaEkle& card) {
            card.Edit1->setText(QStringLiteral("yeni kasa"));
            card.BitBtn2->click();
        });
        // Right "1" allows adding. After the save the picker list reloads onto the new card, whose
        // name is stored capitalized.
        w.BitBtn18->click();
        EXPECT_EQ(4, w.model()->rowCount()) << "the list reopened";
        EXPECT_EQ(4, w.currentId()) << "on the new card";
        EXPECT_EQ(QStringLiteral("YENİ KASA"), w.model()->value(w.currentRow(), "KasaAdi").toString());

        ASSERT_TRUE(w.locateId(2));
        whenShown<TFormKasaEkle>([](TFormKasaEkle& card) {
            EXPECT_EQ(TFormKasaEkle::ChangeCaption, card.windowTitle());
            EXPECT_EQ(QStringLiteral("ŞUBE"), card.Edit1->text());
            card.Edit1->setText(QStringLiteral("ŞUBE 2"));
            card.BitBtn2->click();
        });
        // Changing card 2 reloads the list and keeps the selection on card 2.
        w.BitBtn1->click();
        EXPECT_EQ(2, w.currentId()) << "on the changed card";
        EXPECT_EQ(QStringLiteral("ŞUBE 2"), w.model()->value(w.currentRow(), "KasaAdi").toString());

        // Deleting needs the delete right (2).
        ASSERT_TRUE(w.locateId(4));
        // Right "1" is not enough to delete. The click does nothing and shows no message.
        w.BitBtn2->click();
        EXPECT_TRUE(messages.isEmpty()) << "refused silently";
        main->session().currentUser().Kasa = QStringLiteral("2");

        struct Case {
            qint64 id;
            QStringList messages;
        };
        // Even with right "2", card 1 is refused as the main cash box, and card 2 as a box that
        // has movements.
        const Case refused[] = {
            {1, {PlaceCardText::MainCashBox}},
            {2, {PlaceCardText::CashBoxUsed}},
        };
        for (const Case& c : refused) {
            ASSERT_TRUE(w.locateId(c.id));
            messages.clear();
            w.BitBtn2->click();
            EXPECT_EQ(c.messages, messages);
        }
        ASSERT_TRUE(w.locateId(4));
        messages.clear();
        // Answering Cancel to the delete question keeps the card. Answering Yes removes it from
        // the list.
        confirmAnswer = false;
        w.BitBtn2->click();
        EXPECT_EQ(QStringList{PlaceCardText::CashBoxDeleteQuestion}, messages);
        EXPECT_EQ(4, w.model()->rowCount()) << "Cancel keeps the card";
        confirmAnswer = true;
        w.BitBtn2->click();
        EXPECT_EQ(3, w.model()->rowCount());
        EXPECT_EQ(-1, w.model()->locateId(4));
        w.reject();
    });
    // The picker's add and delete leave no transaction open: the count is back to 3, and card 2
    // keeps its new name.
    PickCashBox(*main);
    EXPECT_FALSE(db().transaction().isActive());
    EXPECT_EQ(3, db().scalarInt("select count(*) from Kasa"));
    EXPECT_EQ(QStringLiteral("ŞUBE 2"), text("select KasaAdi from Kasa where ID=2"));
}

TEST_F(PlaceWindows, DeletingTheCurrentPlaceMovesTheTabsToTheDefaultOrTheMainCard)
{
    struct Case {
        const char* what;
        Ledger ledger;
        qint64 defaultId, expected;
    };
    // When the current place is deleted, the current place moves to the configured default while
    // that card still exists, and to card 1 when the default is the deleted card itself.
    const Case cases[] = {
        {"cash, default kept", Ledger::Cash, 2, 2},
        {"cash, default deleted", Ledger::Cash, 3, 1},
        {"bank, default kept", Ledger::Bank, 5, 5},
        {"bank, default deleted", Ledger::Bank, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool cash = c.ledger == Ledger::Cash;
        runPosting(db(), [&] {
            // The card is recreated each round because the previous case deleted it. The default
            // is written inside a posting.
            db().exec(cash ? "insert or replace into Kasa (ID,KasaAdi) values (3,'YEDEK')"
                           : "insert or replace into Banka (ID,BankaAdi) values (6,'YEDEK')");
            Query q = db().query(cash ? "update Ayarlar set VarsayilanKasa=:ID" : "update Ayarlar set VarsayilanBanka=:ID");
            q.bind(":ID", c.defaultId);
            q.exec();
        });
        qint16& current = cash ? places().CurrentCashBoxID : places().CurrentBankID;
        // The card about to be deleted is made the current place.
        current = cash ? 3 : 6;
        EXPECT_TRUE(cash ? DeleteCashBox(*main, 3, main.get()) : DeleteBank(*main, 6, main.get()));
        EXPECT_EQ(c.expected, current);
    }
    // Deleting another card leaves the current one.
    places().CurrentCashBoxID = 2;
    db().exec("insert into Kasa (ID,KasaAdi) values (3,'YEDEK')");
    EXPECT_TRUE(DeleteCashBox(*main, 3, main.get()));
    EXPECT_EQ(2, places().CurrentCashBoxID);
}
