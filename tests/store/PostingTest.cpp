// The one transaction and the number sequences: a failed posting leaves
// nothing behind and consumes no number; a document and its payment share
// one transaction; each family counts on its own.

#include "TestSupport.h"

#include "store/Posting.h"
#include "store/Sequences.h"

#include <functional>
#include <stdexcept>
#include <utility>

using namespace ferlo;
using ferlo::test::CompanyFileTest;
using ferlo::test::fileBytes;

namespace {

// A small document posting: header, one line, the sequence write-back.
qint64 postDocument(Database& db, bool failAfterFirstInsert = false)
{
    // runPosting hands back whatever the lambda returns, so postDocument returns the number it
    // took: 1 for the first document of a new file, 2 for the next.
    return runPosting(db, [&] {
        // takeNumber both returns the family's next number and stores it in Kontrol inside this
        // transaction. A rollback therefore also undoes the stored number, and the next posting
        // gets the same one again.
        const qint64 kod = takeNumber(db, Sequence::Fist);
        Query header = db.query("insert into Fatura (Kod,Tarih,Tur,Tutar,FistID) values (:Kod,:Tarih,:Tur,:Tutar,:FistID)");
        header.bind(":Kod", kod).bind(":Tarih", QDate::currentDate()).bind(":Tur", "Perakende Satış Faturası");
        header.bind(":Tutar", Money::fromParts(10, 0)).bind(":FistID", 3);
        header.exec();
        // Throwing only after the header row is written makes the rollback undo a real insert and
        // a taken number, not just a posting that wrote nothing.
        if (failAfterFirstInsert)
            throw std::runtime_error("kağıt sıkıştı");
        Query line = db.query("insert into AnaData (Kod,StokID,Miktar) values (:Kod,:StokID,:Miktar)");
        line.bind(":Kod", kod).bind(":StokID", 1).bind(":Miktar", Quantity::fromInt(1));
        line.exec();
        return kod;
    });
}

} // namespace

TEST_F(CompanyFileTest, AFailedPostingLeavesNoRowAndConsumesNoNumber)
{
    // nextNumber gives the number the next posting would take: Kontrol holds 0 in a new file, so
    // it reports 1.
    EXPECT_EQ(1, nextNumber(db(), Sequence::Fist));
    EXPECT_THROW(postDocument(db(), true), std::runtime_error);
    // The failure must close the transaction, not leave it open for the next statement.
    EXPECT_FALSE(db().transaction().isActive());
    EXPECT_EQ(0, count("select count(*) from Fatura"));
    EXPECT_EQ(0, count("select SonEklenenFistKod from Kontrol"));

    // Kontrol still holds 0 after the failed attempt, so this posting takes 1 again.
    EXPECT_EQ(1, postDocument(db())) << "the next record gets the same number";
    EXPECT_EQ(2, postDocument(db()));
    // Reopening reads what reached the file rather than what the old connection saw.
    reopen();
    EXPECT_EQ(2, count("select count(*) from Fatura"));
    EXPECT_EQ(2, count("select SonEklenenFistKod from Kontrol"));
}

TEST_F(CompanyFileTest, AStatementErrorInsideAPostingRollsTheWholePostingBack)
{
    EXPECT_THROW(runPosting(db(),
                            [&] {
                                takeNumber(db(), Sequence::Kasa);
                                db().query("insert into KasaData (Kod,KasaID) values (1,1)").exec();
                                // Column Yok does not exist, so this statement fails. The
                                // StoreError passes out of runPosting, and the earlier row and the
                                // taken Kasa number go with the rollback.
                                db().query("insert into KasaData (Yok) values (1)").exec();
                            }),
                 StoreError);
    reopen();
    EXPECT_EQ(0, count("select count(*) from KasaData"));
    EXPECT_EQ(0, count("select SonEklenenKasaKod from Kontrol"));
}

TEST_F(CompanyFileTest, APostingWaitsForAnotherProgramAndFailsWholeWhenItWaitsTooLong)
{
    struct Case {
        const char* what;
        const char* begin; // how the other program holds the file
    };
    // Each lock kind runs twice: once released within the wait, once held past it.
    const Case cases[] = {
        {"write lock", "BEGIN IMMEDIATE"},                           // our posting waits to begin
        {"read lock", "BEGIN; SELECT count(*) FROM sqlite_master"}, // our commit waits
    };
    auto post = [this] {
        runPosting(db(), [&] {
            takeNumber(db(), Sequence::Kasa);
            db().query("insert into KasaData (KasaID,Giren) values (1,5)").exec();
        });
    };
    // A running total across both cases, because the rows stay in the file. After the first lock
    // kind one row is expected, after the second two.
    qint64 posted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Let go of within the timeout: the posting waits and is written.
            test::BusyTimeout timeout(5000);
            reopen();
            test::FileLockHolder other(path(), c.begin);
            ASSERT_TRUE(other.held);
            // 200 ms lies well inside the 5000 ms wait, so the posting gets through once the other
            // side lets go.
            other.releaseAfter(200);
            post();
            ++posted;
        }
        {
            // Held past the timeout: nothing written, the error says busy.
            test::BusyTimeout timeout(100);
            reopen();
            test::FileLockHolder other(path(), c.begin);
            ASSERT_TRUE(other.held);
            try {
                post();
                ADD_FAILURE() << "posted while the file was held";
            } catch (const StoreError& e) {
                // isBusy tells a lock timeout apart from other store errors.
                EXPECT_TRUE(e.isBusy()) << e.what();
            }
            EXPECT_FALSE(db().transaction().isActive());
            other.release();
        }
        reopen();
        EXPECT_EQ(posted, count("select count(*) from KasaData"));
        // Only successful postings took Kasa numbers 1, 2, so the stored last number equals the
        // row count.
        EXPECT_EQ(posted, count("select SonEklenenKasaKod from Kontrol")) << "a failed posting takes no number";
    }
}

TEST_F(CompanyFileTest, ADocumentAndItsPaymentShareOneTransaction)
{
    // The payment books inside the document's open transaction; only the
    // opener commits, and a failed payment discards the whole document.
    auto documentWithPayment = [&](bool paymentFails) {
        runPosting(db(), [&] {
            // postDocument's own runPosting runs inside the open transaction and joins it instead
            // of committing.
            postDocument(db());
            EXPECT_TRUE(db().transaction().isActive()) << "the inner posting must not commit";
            runPosting(db(), [&] {
                const qint64 kod = takeNumber(db(), Sequence::Kasa);
                Query q = db().query("insert into KasaData (Kod,KasaID,Giren) values (:Kod,1,:Giren)");
                q.bind(":Kod", kod).bind(":Giren", Money::fromParts(10, 0));
                q.exec();
                // Throwing in the innermost posting must undo the document written two levels up
                // as well.
                if (paymentFails)
                    throw StoreError("ödeme yazılamadı");
            });
        });
    };

    EXPECT_THROW(documentWithPayment(true), StoreError);
    reopen();
    EXPECT_EQ(0, count("select count(*) from Fatura"));
    EXPECT_EQ(0, count("select count(*) from KasaData"));
    // Both sequences are back at 1: the taken numbers went with the rollback.
    EXPECT_EQ(1, nextNumber(db(), Sequence::Fist));
    EXPECT_EQ(1, nextNumber(db(), Sequence::Kasa));

    documentWithPayment(false);
    reopen();
    EXPECT_EQ(1, count("select count(*) from Fatura"));
    EXPECT_EQ(1, count("select count(*) from KasaData"));
}

namespace {

// A payment posting that writes a cash row and then fails.
void failingPayment(Database& db)
{
    runPosting(db, [&] {
        db.query("insert into KasaData (Kod,KasaID) values (1,1)").exec();
        throw std::runtime_error("ödeme yazılamadı");
    });
}

} // namespace

TEST_F(CompanyFileTest, AFailedNestedPostingFailsTheWholeOuterPosting)
{
    postDocument(db()); // committed before: it must stay
    // The file is compared byte for byte later, so not even an uncommitted page may reach it.
    const QByteArray before = fileBytes(path());

    bool furtherWriteRaised = false;
    // The outer code swallows the payment's failure and writes on.
    auto swallowAndWrite = [&](bool passOnTheWriteError) {
        postDocument(db());
        try {
            failingPayment(db());
        } catch (const std::runtime_error&) {
        }
        // After a nested failure, further statements raise StoreError until the outermost posting
        // ends.
        try {
            db().query("insert into Cari (Unvan) values ('SONRA')").exec();
        } catch (const StoreError&) {
            furtherWriteRaised = true;
            if (passOnTheWriteError)
                throw;
        }
    };
    struct Case {
        const char* name;
        std::function<void()> outer;
        bool raisesStoreError; // else the payment's own error comes through
    };
    // In the first case the payment's runtime_error passes straight out. In the other two the
    // outer posting ends in StoreError. In the third this happens even though the lambda returns
    // normally, because the failed transaction cannot be committed.
    const Case cases[] = {
        {"the outer code lets the error through",
         [&] {
             postDocument(db());
             failingPayment(db());
         },
         false},
        {"the outer code swallows it, and its further write raises", [&] { swallowAndWrite(true); }, true},
        {"the outer code swallows both and returns", [&] { swallowAndWrite(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, since the first case never reaches the further write.
        furtherWriteRaised = false;
        try {
            runPosting(db(), c.outer);
            ADD_FAILURE() << "the outer posting returned";
        } catch (const StoreError&) {
            EXPECT_TRUE(c.raisesStoreError);
            EXPECT_TRUE(furtherWriteRaised);
        } catch (const std::runtime_error&) {
            EXPECT_FALSE(c.raisesStoreError);
        }
        EXPECT_FALSE(db().transaction().isActive());
        // hasFailed must be cleared when the outermost posting ends, or the next posting would
        // start failed.
        EXPECT_FALSE(db().transaction().hasFailed()) << "the failure ends with the outermost posting";
        EXPECT_EQ(before, fileBytes(path())) << "the file changed";
    }

    // The next posting starts clean.
    EXPECT_EQ(2, postDocument(db()));
    reopen();
    // Only the document posted before the cases and the one just posted remain. That is why the
    // number taken just before is 2.
    EXPECT_EQ(2, count("select count(*) from Fatura"));
    EXPECT_EQ(0, count("select count(*) from KasaData"));
    EXPECT_EQ(0, count("select count(*) from Cari where Unvan='SONRA'"));
}

TEST_F(CompanyFileTest, AfterANestedFailureEveryStatementRaisesUntilTheOutermostPostingEnds)
{
    const QByteArray before = fileBytes(path());
    // Each kind of statement, a nested posting included, is checked for raising while the
    // transaction is marked failed.
    const std::pair<const char*, std::function<void()>> statements[] = {
        {"Query::next", [&] { db().query("select count(*) from Cari").next(); }},
        {"Query::exec", [&] { db().query("insert into Cari (Unvan) values ('SONRA')").exec(); }},
        {"Database::exec", [&] { db().exec("delete from Kontrol"); }},
        {"scalarInt", [&] { db().scalarInt("select count(*) from Cari"); }},
        {"scalarText", [&] { db().scalarText("PRAGMA journal_mode"); }},
        {"tableExists", [&] { db().tableExists(QStringLiteral("Cari")); }},
        {"another posting", [&] { runPosting(db(), [&] { takeNumber(db(), Sequence::Fist); }); }},
    };
    // The outer posting raises StoreError as it ends, because the nested failure marked the whole
    // transaction.
    EXPECT_THROW(runPosting(db(),
                            [&] {
                                postDocument(db());
                                EXPECT_THROW(failingPayment(db()), std::runtime_error);
                                EXPECT_TRUE(db().transaction().hasFailed());
                                for (const auto& [name, run] : statements)
                                    EXPECT_THROW(run(), StoreError) << name;
                            }),
                 StoreError);
    EXPECT_EQ(before, fileBytes(path()));
    // Statements run again once the posting has ended.
    EXPECT_EQ(0, count("select count(*) from Fatura"));
}

TEST_F(CompanyFileTest, EachFamilyCountsOnItsOwn)
{
    struct Case {
        // Each case gives the number the family's first take returns and the value Kontrol holds
        // afterwards.
        Sequence family;
        qint64 firstNumber;
        qint64 storedAfter;
    };
    // Every family of a new file starts at 1; instalment plans keep the next
    // ID itself (a new file holds 1) and store it plus one.
    const Case cases[] = {
        {Sequence::Fist, 1, 1},      {Sequence::Kasa, 1, 1},     {Sequence::Banka, 1, 1},
        {Sequence::CekSenet, 1, 1},  {Sequence::Cari, 1, 1},     {Sequence::TaksitID, 1, 2},
        {Sequence::Taksitler, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sequenceColumn(c.family));
        // Each family is taken in its own posting, so the stored values below come from committed
        // writes.
        EXPECT_EQ(c.firstNumber, runPosting(db(), [&] { return takeNumber(db(), c.family); }));
    }
    reopen();
    for (const Case& c : cases) {
        SCOPED_TRACE(sequenceColumn(c.family));
        // sequenceColumn names the Kontrol column that holds the family's number.
        Query q = db().query(QStringLiteral("select %1 from Kontrol").arg(sequenceColumn(c.family)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(c.storedAfter, q.integer(0)) << "one family's number moved another's";
    }
    // The second Banka take returns 2, while Kasa, taken once, still offers 2: one family's take
    // did not move the other.
    EXPECT_EQ(2, runPosting(db(), [&] { return takeNumber(db(), Sequence::Banka); }));
    EXPECT_EQ(2, nextNumber(db(), Sequence::Kasa));
}

TEST_F(CompanyFileTest, ANumberIsWrittenBackOnlyInsideATransaction)
{
    // Writing a number back outside any transaction raises StoreError instead of writing.
    EXPECT_THROW(writeBackNumber(db(), Sequence::Fist, 5), StoreError);
    EXPECT_EQ(0, count("select SonEklenenFistKod from Kontrol"));
}

TEST_F(CompanyFileTest, TheNearestEarlierRowAfterADelete)
{
    // Cash boxes 1..6, then 3, 4 and 5 deleted.
    runPosting(db(), [&] {
        // The file already holds box 1, so these inserts make boxes 2 to 6. After the delete, IDs
        // 1, 2 and 6 are left.
        Query q = db().query("insert into Kasa (KasaAdi) values (:KasaAdi)");
        for (int i = 2; i <= 6; ++i) {
            q.bind(":KasaAdi", QStringLiteral("KASA%1").arg(i));
            q.exec();
        }
        db().query("delete from Kasa where ID in (3,4,5)").exec();
    });
    // The nearest remaining ID below 5 is 2, since 3 and 4 are gone.
    EXPECT_EQ(2, nearestEarlierId(db(), "Kasa", 5));
    EXPECT_EQ(2, nearestEarlierId(db(), "kasa", 4)); // table names without case
    EXPECT_EQ(1, nearestEarlierId(db(), "Kasa", 2));
    EXPECT_EQ(0, nearestEarlierId(db(), "Kasa", 1)) << "nothing before the lowest ID";
    // A table argument that is not a plain table name raises StoreError.
    EXPECT_THROW(nearestEarlierId(db(), "Kasa; drop table Cari", 5), StoreError);
}

TEST_F(CompanyFileTest, AWindowsPostingIsCommittedByItsOpenerAfterTheWindow)
{
    // Saved on its own before the window's save: committed at once.
    runPosting(db(), [&] { db().exec("insert into Kasa (KasaAdi) values ('ÖNCE')"); });
    {
        // The opener begins nothing itself; the first posting run through it opens the
        // transaction.
        OpenerPosting opener(db());
        EXPECT_FALSE(db().transaction().isActive()) << "nothing is open before the save";
        opener.run([&] { postDocument(db()); }); // a posting inside joins
        EXPECT_TRUE(db().transaction().isActive()) << "the save leaves it open";
        opener.commit();
    }
    EXPECT_FALSE(db().transaction().isActive());
    reopen();
    EXPECT_EQ(1, count("select count(*) from Fatura"));
    // Box 1 plus ÖNCE, which committed on its own before the window.
    EXPECT_EQ(2, count("select count(*) from Kasa"));
}

TEST_F(CompanyFileTest, AWindowsPostingThatFailsOrIsNotCommittedLeavesNothing)
{
    const std::vector<std::pair<const char*, std::function<void(OpenerPosting&)>>> endings = {
        {"the save raised", [&](OpenerPosting& opener) {
             // The document throws after its header insert, so run passes the error on and the
             // opener is left with nothing open.
             EXPECT_THROW(opener.run([&] { postDocument(db(), true); }), std::runtime_error);
             EXPECT_FALSE(opener.isOpen());
             // Committing with nothing open does not raise.
             opener.commit(); // nothing left to commit
         }},
        {"the opener did not commit", [&](OpenerPosting& opener) { opener.run([&] { postDocument(db()); }); }},
        {"the opener rolled back", [&](OpenerPosting& opener) {
             opener.run([&] { postDocument(db()); });
             opener.rollback();
         }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        {
            OpenerPosting opener(db());
            end(opener);
        }
        // Each ending must leave no transaction, no Fatura row and no stored Fist number.
        EXPECT_FALSE(db().transaction().isActive());
        EXPECT_EQ(0, count("select count(*) from Fatura"));
        EXPECT_EQ(0, count("select SonEklenenFistKod from Kontrol"));
    }
}

// The session stops its searches while a transaction is open: it hears
// every begin and every end, however the transaction ends.
TEST_F(CompanyFileTest, TheWriteListenerHearsEveryTransactionBeginAndItsEnd)
{
    QList<bool> heard;
    // The listener gets true when a transaction begins and false when it ends.
    auto listen = [&] { db().transaction().setWriteListener([&](bool writing) { heard << writing; }); };
    auto write = [&] { db().exec("update Kasa set KasaAdi='YENİ' where ID=1"); };
    struct Case {
        const char* what;
        std::function<void()> post;
    };
    const Case cases[] = {
        {"committed, a nested posting joining", [&] { runPosting(db(), [&] { runPosting(db(), write); }); }},
        {"rolled back",
         [&] {
             EXPECT_THROW(runPosting(db(),
                                     [&] {
                                         write();
                                         throw std::runtime_error("durdu");
                                     }),
                          std::runtime_error);
         }},
        {"committed by its opener",
         [&] {
             OpenerPosting posting(db());
             posting.run(write);
             // Only the begin has been heard so far, because the opener has not yet committed.
             EXPECT_EQ(QList<bool>({true}), heard) << "still open";
             posting.commit();
         }},
        {"refused at its begin: another program holds the file",
         [&] {
             test::FileLockHolder other(path(), "BEGIN IMMEDIATE");
             ASSERT_TRUE(other.held);
             // Even a begin refused by the other program's lock is heard as a begin and then an
             // end.
             EXPECT_THROW(runPosting(db(), write), StoreError);
         }},
    };
    // With no wait, the refused begin fails at once.
    test::BusyTimeout noWait(0);
    reopen();
    // The listener is set once, after reopening, and serves every case; heard is cleared before
    // each one.
    listen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        c.post();
        EXPECT_EQ(QList<bool>({true, false}), heard);
    }
}
