// The cards of cash boxes and bank accounts: trimmed saves to the card they
// were opened with, the limit of 126 cards, the deletion checks, the save
// and delete inside a posting that is already open, and the current place
// after a deletion.

#include "TestSupport.h"

#include "cash_bank/PlaceCards.h"
#include "store/Posting.h"

#include <stdexcept>

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

// The date every card saved here carries; the change in the first test moves it one day on, so the
// loaded date shows whether the update rewrote it.
const QDate kDay(2024, 3, 5);

// Each test starts from a fresh company file, and the expected IDs and names depend on what it
// holds: cash box 1 named KASA1 and four banks, so a new cash box gets ID 2 and a new bank ID 5.
class PlaceCards : public CompanyFileTest {
protected:
    static const char* table(Ledger ledger) { return ledger == Ledger::Cash ? "Kasa" : "Banka"; }

    // Counts the rows of the ledger's card table; the limit, refusal and rollback tests compare
    // this count before and after each call.
    qint64 cards(Ledger ledger)
    {
        return count(ledger == Ledger::Cash ? "select count(*) from Kasa" : "select count(*) from Banka");
    }

    // A new card of the ledger named `name`, through the ledger's own save.
    qint64 saveNew(Ledger ledger, const QString& name)
    {
        // A cash box gets an empty description and a bank only its date and name, with every other
        // field left at its default, so the name is the only text the refusal cases change.
        if (ledger == Ledger::Cash)
            return SaveNewCashBox(db(), CashBoxCard{kDay, name, QString()});
        BankCard card;
        card.Tarih = kDay;
        card.BankaAdi = name;
        return SaveNewBank(db(), card);
    }

    // Fills the ledger's table up to `total` cards, directly.
    void fillTo(Ledger ledger, qint64 total)
    {
        // Runs inside one posting and repeats the same prepared insert until the count reaches
        // `total`, with each filler row named DOLGU; it writes straight to the table, so the
        // 126-card limit of the save functions is not checked while filling, and a table already
        // at `total` gets no rows.
        runPosting(db(), [&] {
            Query q = db().query(ledger == Ledger::Cash ? "insert into Kasa (KasaAdi) values ('DOLGU')"
                                                        : "insert into Banka (BankaAdi) values ('DOLGU')");
            while (cards(ledger) < total)
                q.exec();
        });
    }

    // One incoming movement of 10 against `placeId`; a movement row like this is what makes a card
    // count as used when its deletion is checked.
    void addMovement(Ledger ledger, qint64 placeId)
    {
        runPosting(db(), [&] {
            Query q = db().query(ledger == Ledger::Cash ? "insert into KasaData (KasaID,Giren) values (:ID,10)"
                                                        : "insert into BankaData (BankaID,Giren) values (:ID,10)");
            q.bind(":ID", placeId);
            q.exec();
        });
    }
};

// Runs each TEST_P once per ledger; the ledgers are supplied by the instantiation further down.
class PlaceCardsByLedger : public PlaceCards, public ::testing::WithParamInterface<Ledger> {};

} // namespace

TEST_F(PlaceCards, ANewCashBoxIsStoredTrimmedInCapitalsAndAChangeRewritesOnlyItsOwnCard)
{
    // The name loses its leading blanks and trailing tab and is capitalised by Turkish rules, so
    // "kasası" becomes "KASASI"; the description keeps its inner quotes and its lower case.
    const qint64 id = SaveNewCashBox(db(), CashBoxCard{kDay, QStringLiteral("  şube kasası \t"),
                                                      QStringLiteral("  gün sonu \"ara\" kasa  ")});
    // ID 2, because the fresh file already holds cash box 1.
    EXPECT_EQ(2, id);
    std::optional<CashBoxCard> saved = LoadCashBoxCard(db(), id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(kDay, saved->Tarih);
    EXPECT_EQ(QStringLiteral("ŞUBE KASASI"), saved->KasaAdi);
    EXPECT_EQ(QStringLiteral("gün sonu \"ara\" kasa"), saved->Aciklama) << "trimmed, never capitalised";
    // In SQLite each `is null` gives 1 or 0, so a sum of 3 means all three totals are NULL.
    EXPECT_EQ(3, count("select (Giren is null)+(Cikan is null)+(Kalan is null) from Kasa where ID=2"))
        << "a new card's totals stay NULL";

    // The totals and the other cards stay as they are after a change.
    db().exec("update Kasa set Giren=50,Cikan=20,Kalan=30 where ID=2");
    // A description of a single blank trims to nothing and loads back equal to a null QString.
    UpdateCashBox(db(), id, CashBoxCard{kDay.addDays(1), QStringLiteral(" ikinci kasa "), QStringLiteral(" ")});
    saved = LoadCashBoxCard(db(), id);
    EXPECT_EQ(QStringLiteral("İKİNCİ KASA"), saved->KasaAdi);
    EXPECT_EQ(QString(), saved->Aciklama);
    EXPECT_EQ(kDay.addDays(1), saved->Tarih);
    // Kalan is still 30, so the update rewrote only the card's own fields and left its totals.
    EXPECT_EQ(30, count("select Kalan from Kasa where ID=2"));
    EXPECT_EQ(QStringLiteral("KASA1"), LoadCashBoxCard(db(), 1)->KasaAdi);

    // A missing ID gives StoreError, which is a different exception from the CardRefused of an
    // invalid card.
    EXPECT_THROW(UpdateCashBox(db(), 99, CashBoxCard{kDay, QStringLiteral("YOK"), QString()}), StoreError);
    EXPECT_FALSE(LoadCashBoxCard(db(), 99));
}

TEST_F(PlaceCards, ABankCardStoresItsNamesInCapitalsAndEveryTextTrimmed)
{
    BankCard card;
    card.Tarih = kDay;
    // HesapAdi, BankaAdi, Sube, Yetkili and Adres are expected in capitals; Tel, HNo and BNot are
    // only trimmed, so the lower-case "tr12-ab" stays lower case.
    card.HesapAdi = QStringLiteral(" ticari hesap ");
    card.BankaAdi = QStringLiteral("  iş bankası");
    card.Sube = QStringLiteral("çarşı ");
    card.Yetkili = QStringLiteral(" ayşe yılmaz ");
    card.Tel = QStringLiteral(" 02125550000 ");
    card.HNo = QStringLiteral(" tr12-ab ");
    card.Adres = QStringLiteral(" istiklal cad. ");
    // Leading and trailing newlines count as blanks and are trimmed, like spaces.
    card.BNot = QStringLiteral("\n kredi kartı pos'u burada \n");
    const qint64 id = SaveNewBank(db(), card);
    // 5, because the fresh company file already holds banks 1 to 4.
    EXPECT_EQ(5, id) << "after the four banks of a new company file";

    const std::optional<BankCard> saved = LoadBankCard(db(), id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(QStringLiteral("TİCARİ HESAP"), saved->HesapAdi);
    EXPECT_EQ(QStringLiteral("İŞ BANKASI"), saved->BankaAdi);
    EXPECT_EQ(QStringLiteral("ÇARŞI"), saved->Sube);
    EXPECT_EQ(QStringLiteral("AYŞE YILMAZ"), saved->Yetkili);
    EXPECT_EQ(QStringLiteral("02125550000"), saved->Tel);
    EXPECT_EQ(QStringLiteral("tr12-ab"), saved->HNo);
    EXPECT_EQ(QStringLiteral("İSTİKLAL CAD."), saved->Adres);
    EXPECT_EQ(QStringLiteral("kredi kartı pos'u burada"), saved->BNot);

    // The same card object is saved again, so the update rewrites every field with the new name
    // and the emptied note.
    card.BankaAdi = QStringLiteral("halk");
    card.BNot.clear();
    UpdateBank(db(), id, card);
    EXPECT_EQ(QStringLiteral("HALK"), LoadBankCard(db(), id)->BankaAdi);
    EXPECT_EQ(QString(), LoadBankCard(db(), id)->BNot);
    // Bank 1 keeps its seeded name, so the update wrote only card `id`.
    EXPECT_EQ(QStringLiteral("ZİRAAT BANKASI"), LoadBankCard(db(), 1)->BankaAdi);
}

TEST_P(PlaceCardsByLedger, AnEmptyNameIsRefusedAndNothingIsWritten)
{
    const Ledger ledger = GetParam();
    const QString expected =
        ledger == Ledger::Cash ? PlaceCardText::CashBoxNameRequired : PlaceCardText::BankNameRequired;
    const qint64 before = cards(ledger);
    // A null name and a whitespace-only name are both refused with the ledger's own message.
    for (const QString& name : {QString(), QStringLiteral(" \t ")}) {
        try {
            saveNew(ledger, name);
            // Reached only if the save returned instead of throwing.
            ADD_FAILURE() << "saved an empty name";
        } catch (const CardRefused& refused) {
            EXPECT_EQ(expected, refused.message());
        }
    }
    // Updates are refused the same way; BankCard{} has an empty name, and the cash box name is a
    // single blank.
    if (ledger == Ledger::Cash)
        EXPECT_THROW(UpdateCashBox(db(), 1, CashBoxCard{kDay, QStringLiteral(" "), QString()}), CardRefused);
    else
        EXPECT_THROW(UpdateBank(db(), 1, BankCard{}), CardRefused);
    EXPECT_EQ(before, cards(ledger));
    // The refused calls leave no transaction open and add no card.
    EXPECT_FALSE(db().transaction().isActive());
}

TEST_P(PlaceCardsByLedger, The126thCardIsTheLast)
{
    const Ledger ledger = GetParam();
    const QString limit = ledger == Ledger::Cash ? PlaceCardText::CashBoxLimit : PlaceCardText::BankLimit;
    // At 125 cards NewPlaceCardRefusal returns an empty optional, and the 126th save goes through.
    fillTo(ledger, 125);
    EXPECT_FALSE(NewPlaceCardRefusal(db(), ledger)) << "125 cards take one more";
    saveNew(ledger, QStringLiteral("YÜZ YİRMİ ALTI"));
    EXPECT_EQ(126, cards(ledger));

    // At 126 it returns the limit text; value_or turns a missing refusal into an empty string,
    // which fails the comparison.
    EXPECT_EQ(limit, NewPlaceCardRefusal(db(), ledger).value_or(QString()));
    try {
        // The save of a 127th card throws CardRefused with the same limit text, and the count
        // stays at 126.
        saveNew(ledger, QStringLiteral("FAZLA"));
        ADD_FAILURE() << "a 127th card was saved";
    } catch (const CardRefused& refused) {
        EXPECT_EQ(limit, refused.message());
    }
    EXPECT_EQ(126, cards(ledger));
}

TEST_P(PlaceCardsByLedger, TheMainCardAndACardWithMovementsAreNeverDeleted)
{
    const Ledger ledger = GetParam();
    const bool cash = ledger == Ledger::Cash;
    // A spare card given one movement, so it is refused as used and not as the main card.
    const qint64 id = saveNew(ledger, QStringLiteral("YEDEK"));
    addMovement(ledger, id);
    const qint64 before = cards(ledger);

    struct Case {
        qint64 id;
        QString refusal;
    };
    // Card 1 is refused as the main card, and the spare card is refused because it has a movement.
    const Case refused[] = {
        {1, cash ? PlaceCardText::MainCashBox : PlaceCardText::MainBank},
        {id, cash ? PlaceCardText::CashBoxUsed : PlaceCardText::BankUsed},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.id);
        // PlaceDeletionRefusal reports the reason, and DeletePlaceCard throws CardRefused for that
        // same card.
        EXPECT_EQ(c.refusal, PlaceDeletionRefusal(db(), ledger, c.id).value_or(QString()));
        EXPECT_THROW(DeletePlaceCard(db(), ledger, c.id), CardRefused);
    }
    // The main card is refused first, even with movements of its own.
    addMovement(ledger, 1);
    // Card 1 now has a movement too, yet it still gets the main-card message, so the main-card
    // check comes before the movement check.
    EXPECT_EQ(refused[0].refusal, PlaceDeletionRefusal(db(), ledger, 1).value_or(QString()));
    EXPECT_EQ(before, cards(ledger));

    // Once its movement is gone the card can be deleted.
    db().exec(cash ? "delete from KasaData where KasaID<>1" : "delete from BankaData where BankaID<>1");
    EXPECT_FALSE(PlaceDeletionRefusal(db(), ledger, id));
    // The confirmation question depends only on the ledger and reads no data.
    EXPECT_EQ(cash ? PlaceCardText::CashBoxDeleteQuestion : PlaceCardText::BankDeleteQuestion,
              PlaceDeletionQuestion(ledger));
    DeletePlaceCard(db(), ledger, id);
    EXPECT_EQ(before - 1, cards(ledger));
    // After the delete, StoredPlaceName finds no card with that ID.
    EXPECT_FALSE(StoredPlaceName(db(), ledger, id));
    EXPECT_FALSE(db().transaction().isActive()) << "committed";
}

TEST_P(PlaceCardsByLedger, InsideAnOpenPostingSavesAndDeletesAreKeptOrDiscardedWithIt)
{
    const Ledger ledger = GetParam();
    // A spare card to delete inside the posting.
    const qint64 spare = saveNew(ledger, QStringLiteral("YEDEK"));
    const qint64 before = cards(ledger);

    // The document's posting fails after the card was saved and another
    // deleted: both are undone with it.
    EXPECT_THROW(runPosting(db(),
                            [&] {
                                // This save and this delete both run inside the posting opened
                                // around them.
                                saveNew(ledger, QStringLiteral("ÖDEMEDEN"));
                                DeletePlaceCard(db(), ledger, spare);
                                // The transaction is still open here, so the save and the delete
                                // joined the outer posting and did not commit on their own.
                                EXPECT_TRUE(db().transaction().isActive()) << "joined, not committed";
                                // The exception leaves runPosting, and everything done inside the
                                // posting is discarded with it.
                                throw std::runtime_error("belge kaydedilemedi");
                            }),
                 std::runtime_error);
    // The checks run after reopen(), so they see what the file kept.
    reopen();
    EXPECT_EQ(before, cards(ledger));
    // The spare card is back, so its deletion was undone with the failed posting.
    EXPECT_TRUE(StoredPlaceName(db(), ledger, spare));

    // A refused save inside the posting writes nothing and leaves the
    // posting going: what it writes afterwards is committed with it.
    runPosting(db(), [&] {
        // EXPECT_THROW catches each refusal, so the lambda goes on; the refused save and the
        // refused delete of the main card write nothing.
        EXPECT_THROW(saveNew(ledger, QStringLiteral("  ")), CardRefused);
        EXPECT_THROW(DeletePlaceCard(db(), ledger, 1), CardRefused);
        // This save is committed with the posting, which the count of before + 1 shows after the
        // reopen.
        saveNew(ledger, QStringLiteral("ÖDEMEDEN"));
    });
    reopen();
    EXPECT_EQ(before + 1, cards(ledger));
}

INSTANTIATE_TEST_SUITE_P(BothLedgers, PlaceCardsByLedger, ::testing::Values(Ledger::Cash, Ledger::Bank),
                         [](const ::testing::TestParamInfo<Ledger>& info) {
                             // The test names end in Kasa or Banka, after the ledger.
                             return info.param == Ledger::Cash ? "Kasa" : "Banka";
                         });

TEST_F(PlaceCards, StoredPlaceNameReadsTheCardAsItIsNow)
{
    // The names are read from the cards as stored in the fresh file.
    EXPECT_EQ(QStringLiteral("KASA1"), StoredPlaceName(db(), Ledger::Cash, 1).value_or(QString()));
    EXPECT_EQ(QStringLiteral("TÜRKİYE İŞ BANKASI"), StoredPlaceName(db(), Ledger::Bank, 2).value_or(QString()));
    // Cash box 2 and bank 5 are not in a fresh file, so both lookups give an empty optional.
    EXPECT_FALSE(StoredPlaceName(db(), Ledger::Cash, 2));
    EXPECT_FALSE(StoredPlaceName(db(), Ledger::Bank, 5));
}

// A plain TEST with no company file, because CurrentPlaceAfterDeletion works on the three IDs
// alone.
TEST(CurrentPlaceAfterDeletion, MovesOnlyOffADeletedCard)
{
    struct Case {
        qint64 current, defaultId, deleted, expected;
    };
    // Fields are current, default, deleted and expected; for example, current 3 with default 3 and
    // 3 deleted falls back to card 1, since both the current card and the default are gone.
    const Case cases[] = {
        {3, 2, 4, 3}, // another card was deleted
        {3, 2, 3, 2}, // the current one: the default
        {3, 3, 3, 1}, // the current one was the default: the main card
        {2, 3, 3, 2}, // the default alone was deleted: the current stays
    };
    // On a failure the three inputs are printed, so the failing row can be found.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CurrentPlaceAfterDeletion(c.current, c.defaultId, c.deleted))
            << c.current << " " << c.defaultId << " " << c.deleted;
}
