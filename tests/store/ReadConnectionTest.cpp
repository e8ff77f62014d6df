// The read-only connection of long reads and its thread: it reads the keyed
// file and writes nothing, holds no lock between reads, stops a long read
// at once, gives results back in order on the owner's thread, drops a
// cancelled read, and while paused stops the read under way and holds the
// next ones back.

#include "TestSupport.h"

#include "store/BackgroundReader.h"
#include "store/Posting.h"
#include "store/ReadConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <thread>

using namespace ferlo;
using ferlo::test::FileLockHolder;

namespace {

// Runs until it is stopped: every quadruple of 300 cash boxes, none of
// which matches.
const BoundSql kEndless{QStringLiteral("select k1.ID from Kasa k1, Kasa k2, Kasa k3, Kasa k4 "
                                       "where k1.Giren + k2.Giren + k3.Giren + k4.Giren < 0"),
                        {}};

BoundSql boxes(qint64 from, qint64 to)
{
    return {QStringLiteral("select ID, KasaAdi from Kasa where ID between :a and :b order by ID"),
            {{":a", from}, {":b", to}}};
}

class ReadConnectionTest : public test::CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        // Boxes 2..300 beside box 1, one lira in each.
        runPosting(db(), [&] {
            Query q = db().query("insert into Kasa (KasaAdi,Giren) values (:KasaAdi,:Giren)");
            for (int i = 2; i <= 300; ++i) {
                q.bind(":KasaAdi", QStringLiteral("KUTU%1").arg(i));
                q.bind(":Giren", Money::fromParts(1, 0));
                q.exec();
            }
        });
        db().exec("update Kasa set Giren=1 where ID=1");
    }

    // Whether some connection holds the file: a lock of any kind keeps
    // another program from taking it whole.
    bool fileHeld() const { return !FileLockHolder(path(), "BEGIN EXCLUSIVE").held; }

    // Waits, processing events, until `done`; false when it did not come.
    static bool waitFor(const std::function<bool()>& done)
    {
        const QDeadlineTimer deadline(10000);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        return true;
    }
};

} // namespace

TEST_F(ReadConnectionTest, ReadsTheKeyedFileWithBoundValuesAndWritesNothing)
{
    auto reader = ReadConnection::open(path());
    const std::atomic<bool> stop{false};
    const ReadRows rows = reader->read(boxes(2, 4), stop);
    EXPECT_EQ(QStringList({"ID", "KasaAdi"}), rows.columns);
    ASSERT_EQ(3u, rows.rows.size());
    EXPECT_EQ(QVariant(qint64(2)), rows.rows[0][0]);
    EXPECT_EQ(QVariant(QStringLiteral("KUTU4")), rows.rows[2][1]);

    try {
        reader->read({QStringLiteral("insert into Kasa (KasaAdi) values ('YAZILMAZ')"), {}}, stop);
        ADD_FAILURE() << "wrote on the read connection";
    } catch (const StoreError& e) {
        EXPECT_FALSE(e.isInterrupted()) << e.what();
    }
    EXPECT_EQ(300, count("select count(*) from Kasa"));
}

TEST_F(ReadConnectionTest, HoldsNoLockBetweenReads)
{
    auto reader = ReadConnection::open(path());
    struct Case {
        const char* what;
        BoundSql statement;
        bool stopped;
    };
    const Case cases[] = {
        {"a read to its end", boxes(1, 300), false},
        {"a page of a longer list", {QStringLiteral("select * from Kasa order by ID limit 5"), {}}, false},
        {"a read that failed", {QStringLiteral("select Yok from Kasa"), {}}, false},
        {"a stopped read", kEndless, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<bool> stop{c.stopped};
        try {
            reader->read(c.statement, stop);
        } catch (const StoreError&) {
        }
        EXPECT_FALSE(fileHeld());
        // A posting of the main connection commits without waiting.
        test::BusyTimeout noWait(0);
        reopen();
        EXPECT_NO_THROW(runPosting(db(), [&] { db().exec("update Kasa set KasaAdi='KASA1' where ID=1"); }));
    }
}

TEST_F(ReadConnectionTest, AStopEndsALongReadAtOnce)
{
    auto reader = ReadConnection::open(path());
    std::atomic<bool> stop{false};
    std::atomic<bool> interrupted{false};
    std::thread reading([&] {
        try {
            reader->read(kEndless, stop);
        } catch (const StoreError& e) {
            interrupted = e.isInterrupted();
        }
    });
    // The read is under way once it holds the file.
    ASSERT_TRUE(waitFor([&] { return fileHeld(); }));
    stop = true;
    reader->interrupt();
    reading.join();
    EXPECT_TRUE(interrupted);
    EXPECT_FALSE(fileHeld());
}

TEST_F(ReadConnectionTest, ResultsComeBackInOrderOnTheOwnersThreadAndACancelledOneNever)
{
    int argc = 1;
    char name[] = "store_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QObject context;
    BackgroundReader reader(path());

    QList<qint64> firstIds;
    bool otherThread = false;
    auto done = [&](BackgroundReader::Result r) {
        otherThread = otherThread || QThread::currentThread() != app.thread();
        ASSERT_FALSE(r.error);
        ASSERT_FALSE(r.interrupted);
        firstIds << r.rows.rows.front().front().toLongLong();
    };
    reader.read(boxes(1, 2), &context, done);
    // A long read, dropped while it runs or waits: it gives nothing.
    const BackgroundReader::Ticket dropped = reader.read(kEndless, &context, done);
    reader.read(boxes(7, 9), &context, done);
    reader.cancel(dropped);
    ASSERT_TRUE(waitFor([&] { return firstIds.size() == 2; }));
    EXPECT_EQ(QList<qint64>({1, 7}), firstIds);
    EXPECT_FALSE(otherThread);

    // A read whose context is gone gives nothing either.
    {
        QObject gone;
        reader.read(boxes(3, 3), &gone, done);
        reader.waitUntilIdle();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(2, firstIds.size());
}

TEST_F(ReadConnectionTest, WhilePausedTheReadUnderWayStopsAndTheNextOnesWait)
{
    int argc = 1;
    char name[] = "store_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QObject context;
    BackgroundReader reader(path());

    std::vector<BackgroundReader::Result> results;
    auto done = [&](BackgroundReader::Result r) { results.push_back(std::move(r)); };
    // Once a first read is done the connection is open: from then on the
    // file is held only by a read under way.
    reader.read(boxes(1, 1), &context, done);
    ASSERT_TRUE(waitFor([&] { return results.size() == 1; }));
    results.clear();

    const BackgroundReader::Ticket endless = reader.read(kEndless, &context, done);
    ASSERT_TRUE(waitFor([&] { return fileHeld(); }));
    reader.pause();
    ASSERT_TRUE(waitFor([&] { return results.size() == 1; }));
    EXPECT_EQ(endless, results[0].ticket);
    EXPECT_TRUE(results[0].interrupted);
    EXPECT_FALSE(results[0].error);

    // Asked for while paused: it waits, and the main connection writes.
    const BackgroundReader::Ticket waiting = reader.read(boxes(5, 6), &context, done);
    {
        test::BusyTimeout noWait(0);
        reopen();
        EXPECT_NO_THROW(runPosting(db(), [&] { db().exec("update Kasa set KasaAdi='YENİ' where ID=5"); }));
    }
    reader.waitUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(1u, results.size()) << "nothing read while paused";

    reader.resume();
    ASSERT_TRUE(waitFor([&] { return results.size() == 2; }));
    EXPECT_EQ(waiting, results[1].ticket);
    ASSERT_EQ(2u, results[1].rows.rows.size());
    EXPECT_EQ(QVariant(QStringLiteral("YENİ")), results[1].rows.rows[0][1]) << "what was committed meanwhile";
}
