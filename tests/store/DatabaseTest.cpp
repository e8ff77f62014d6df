// The connection: which files it refuses (and leaves untouched), statements
// with named parameters, typed reads by column name, and the conversions of
// money, quantities, dates, times and flags.

#include "TestSupport.h"

#include "store/Posting.h"
#include "store/RecordColumns.h"
#include "store/Values.h"

#include <QDir>
#include <functional>
#include <iomanip>
#include <sqlcipher/sqlite3.h>

using namespace ferlo;
using ferlo::test::CompanyFileTest;
using ferlo::test::fileBytes;

namespace {

// Writes an SQLite file with one table, keyed with `key` (none when empty).
void writeSqliteFile(const QString& path, const QByteArray& key)
{
    // sqlite3_open creates the file when it is missing, so the helper both makes and fills it; the
    // table and its row make the file a valid SQLite database whatever key is used.
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.toUtf8().constData(), &db));
    if (!key.isEmpty()) {
        // The key is set before the first statement, so every page the create and insert write is
        // encrypted with it; with an empty key this step is skipped and the file stays plain
        // SQLite.
        ASSERT_EQ(SQLITE_OK, sqlite3_key(db, key.constData(), int(key.size())));
    }
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "create table Cari (ID integer primary key, Unvan text);"
                                          "insert into Cari (Unvan) values ('X');",
                                      nullptr, nullptr, nullptr));
    // Closing writes everything out, so the file is complete before the test snapshots its bytes.
    sqlite3_close(db);
}

// An empty array leaves a zero-length file; the QFile is closed when it goes out of scope, so the
// bytes are on disk when the helper returns.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A company file with rows, cut to half its pages.
void writeTruncatedCompanyFile(const QString& path)
{
    {
        // The inner scope destroys the Database before the file is resized. Two hundred rows with
        // 200-character addresses spread the data over many pages, so halving the file cuts
        // through stored rows and not just the header.
        auto db = CreateCompanyFile(path);
        runPosting(*db, [&] {
            Query q = db->query("insert into Cari (Unvan,Adres) values (:u,:a)");
            for (int i = 0; i < 200; ++i)
                q.bind(":u", QStringLiteral("CARİ %1").arg(i)).bind(":a", QString(200, QLatin1Char('a'))).exec();
        });
        db->close();
    }
    QFile f(path);
    // Integer division: an odd size loses the extra byte too; the file is truncated in place
    // without being opened.
    ASSERT_TRUE(f.resize(f.size() / 2));
}

// Writes each of `written` into `column` of a new row of `table` (empty
// before), opens the company file again and reads them back in order with
// `read`: each must come back as itself.
template <class T>
void expectReadBackUnchanged(const std::vector<T>& written, const char* table, const char* column,
                             T (Query::*read)(int) const, const std::function<Database&()>& db,
                             const std::function<void()>& reopen)
{
    // Both inserts and selects use arg(names[0], names[1]), so %1 is always the table and %2 the
    // column, even where %2 comes first in the text.
    const QString names[] = {QString::fromLatin1(table), QString::fromLatin1(column)};
    // One statement is bound and run once per value, all inside a single posting.
    runPosting(db(), [&] {
        Query q = db().query(QStringLiteral("insert into %1 (%2) values (:Value)").arg(names[0], names[1]));
        for (const T& value : written) {
            q.bind(":Value", value);
            q.exec();
        }
    });
    // Reopening means the values are read back through a new connection to the stored file.
    reopen();

    Query q = db().query(QStringLiteral("select %2 from %1 order by ID").arg(names[0], names[1]));
    // Every mismatch is counted but only the first five are reported. Equal values never reach the
    // increment, because && stops at the first false operand.
    size_t mismatches = 0;
    for (const T& value : written) {
        ASSERT_TRUE(q.next());
        const T back = (q.*read)(0);
        if (back != value && ++mismatches <= 5)
            ADD_FAILURE() << std::setprecision(17) << value.toDouble() << " read back as " << back.toDouble();
    }
    EXPECT_EQ(0u, mismatches);
    // The table was empty before, so any further row would be one the loop did not write.
    EXPECT_FALSE(q.next());
}

} // namespace

// Each case builds its file, then open must throw with the expected reason and a non-empty
// message, leave the bytes unchanged and leave no rollback journal beside the file.
TEST(DatabaseOpen, RefusesFilesItCannotUseAndLeavesThemAsTheyWere)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        void (*make)(const QString& path);
        OpenError::Reason reason;
    };
    // "missing" writes nothing and "a folder" makes a directory at the path; both must be reported
    // as Missing.
    const Case cases[] = {
        {"missing", [](const QString&) {}, OpenError::Reason::Missing},
        {"empty", [](const QString& p) { writeBytes(p, QByteArray()); }, OpenError::Reason::Empty},
        {"plain SQLite", [](const QString& p) { writeSqliteFile(p, QByteArray()); }, OpenError::Reason::NotCompanyFile},
        {"other key", [](const QString& p) { writeSqliteFile(p, "another key"); }, OpenError::Reason::OtherKey},
        {"not SQLite", [](const QString& p) { writeBytes(p, QByteArray(5000, 'x')); }, OpenError::Reason::NotCompanyFile},
        {"a text of whole pages", [](const QString& p) { writeBytes(p, QByteArray(4096, 'x')); },
         OpenError::Reason::NotCompanyFile},
        {"truncated", [](const QString& p) { writeTruncatedCompanyFile(p); }, OpenError::Reason::Damaged},
        {"a folder", [](const QString& p) { QDir().mkpath(p); }, OpenError::Reason::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Spaces become underscores, so "plain SQLite" is tried at plain_SQLite.pmd.
        const QString path = dir.filePath(QString::fromLatin1(c.what).replace(' ', '_') + ".pmd");
        c.make(path);
        // The snapshot is taken after the case has built its file, so the comparison below covers
        // only what open did.
        const QByteArray before = fileBytes(path);
        try {
            Database::open(path);
            ADD_FAILURE() << "opened";
        } catch (const OpenError& e) {
            EXPECT_EQ(int(c.reason), int(e.reason())) << e.what();
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_EQ(before, fileBytes(path));
        // SQLite names its rollback journal after the database with "-journal" appended; none may
        // remain after a refused open.
        EXPECT_FALSE(QFile::exists(path + "-journal"));
    }
    // Checked once more after the loop: a refused open of a missing path must not create it.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.pmd"))) << "a missing file must not be created";
}

TEST(DatabaseOpen, AFileHeldByAnotherProgramIsRefusedAsInUseUntilItIsLetGo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pfm.pmd");
    CreateCompanyFile(path)->close();
    test::BusyTimeout timeout(100);
    // The holder keeps an exclusive transaction open on the file; if it could not take it, the
    // test could not show anything, so it stops.
    test::FileLockHolder other(path, "BEGIN EXCLUSIVE");
    ASSERT_TRUE(other.held);
    try {
        Database::open(path);
        ADD_FAILURE() << "opened";
    } catch (const OpenError& e) {
        EXPECT_EQ(int(OpenError::Reason::InUse), int(e.reason())) << e.what();
        EXPECT_TRUE(e.isBusy());
    }
    // Once the other holder lets go, the same open must succeed, which shows the refusal came only
    // from the lock.
    other.release();
    EXPECT_NO_THROW(Database::open(path));
}

TEST(DatabaseCreate, RefusesAnExistingFileAndLeavesItAlone)
{
    QTemporaryDir dir;
    const QString path = companyFilePath(dir.path());
    // reset() destroys the first Database, so the file is no longer held when its bytes are
    // snapshotted.
    auto first = CreateCompanyFile(path, {"admin", "admin", ""});
    first.reset();
    const QByteArray before = fileBytes(path);

    // The unary + turns each captureless lambda into a plain function pointer, so both share one
    // type and fit in a single initializer list.
    for (auto attempt : {+[](const QString& p) { Database::create(p); },
                         +[](const QString& p) { CreateCompanyFile(p, {"x", "y", ""}); }}) {
        try {
            attempt(path);
            ADD_FAILURE() << "created over an existing file";
        } catch (const OpenError& e) {
            EXPECT_EQ(int(OpenError::Reason::AlreadyExists), int(e.reason()));
        }
        // Each attempt is checked on its own: neither may change a single byte of the existing
        // file.
        EXPECT_EQ(before, fileBytes(path));
    }
}

TEST(DatabaseCreate, RefusesAnAdministratorWithoutNameOrPasswordBeforeWritingAFile)
{
    QTemporaryDir dir;
    const QString path = companyFilePath(dir.path());
    // A name or password that is only spaces throws StoreError; the last check shows the file was
    // never written.
    EXPECT_THROW(CreateCompanyFile(path, {"  ", "pw", ""}), StoreError);
    EXPECT_THROW(CreateCompanyFile(path, {"admin", " ", ""}), StoreError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(CompanyFileTest, ANewFileOpensAgainWithARollbackJournal)
{
    // The file is opened again, so the journal mode and the tables below are read from the stored
    // file.
    reopen();
    EXPECT_EQ(QStringLiteral("delete"), db().scalarText("PRAGMA journal_mode"));
    EXPECT_EQ(1, count("select count(*) from Kullanicilar"));
    EXPECT_TRUE(db().tableExists("Cari"));
    // tableExists and columnExists are case-insensitive, and a missing table makes columnExists
    // return false rather than throw.
    EXPECT_TRUE(db().tableExists("stok")); // SQL names are case-insensitive
    EXPECT_FALSE(db().tableExists("Cari2"));
    EXPECT_TRUE(db().columnExists("Ayarlar", "EKilidi"));
    EXPECT_FALSE(db().columnExists("Ayarlar", "Yok"));
    EXPECT_FALSE(db().columnExists("Yok", "ID"));
}

TEST_F(CompanyFileTest, ValuesRoundTripThroughTheirColumns)
{
    const QDate date(2026, 2, 28);
    const QTime time(23, 59, 7);
    runPosting(db(), [&] {
        Query q = db().query("insert into Data (Tarih,Saat,Tur,Aciklama,Borc,Alacak,VadeTarihi,CariID) "
                             "values (:Tarih,:Saat,:Tur,:Aciklama,:Borc,:Alacak,:VadeTarihi,:CariID)");
        // bind returns the query, so calls can be chained; parameters are matched by name, not by
        // position.
        q.bind(":Tarih", date).bind(":Saat", time).bind(":Tur", "Borç Dekontu");
        q.bind(":Aciklama", QStringLiteral("İğneli çuval 'x' \"y\"")); // quotes are values, not SQL
        q.bind(":Borc", Money::fromParts(1234, 56)).bind(":Alacak", null);
        // An invalid QDate is stored as NULL, as the reads of VadeTarihi below check.
        q.bind(":VadeTarihi", QDate()).bind(":CariID", 7);
        q.exec();
    });

    Query q = db().query("select * from Data");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(date, q.date("Tarih"));
    EXPECT_EQ(time, q.time("Saat"));
    EXPECT_EQ(QStringLiteral("Borç Dekontu"), q.text("Tur"));
    EXPECT_EQ(QStringLiteral("İğneli çuval 'x' \"y\""), q.text("aciklama")) << "names are read without case";
    EXPECT_EQ(Money::fromParts(1234, 56), q.money("Borc"));
    EXPECT_TRUE(q.isNull("Alacak")) << "the empty side is NULL, never 0";
    EXPECT_EQ(std::nullopt, q.optMoney("Alacak"));
    EXPECT_TRUE(q.isNull("VadeTarihi"));
    EXPECT_FALSE(q.date("VadeTarihi").isValid());
    EXPECT_EQ(7, q.integer("CariID"));
    EXPECT_FALSE(q.next());

    // Stored forms: text dates and times, REAL money, flags as 0 and 1.
    Query raw = db().query("select typeof(Tarih), Tarih, Saat, typeof(Borc) from Data");
    ASSERT_TRUE(raw.next());
    EXPECT_EQ(QStringLiteral("text"), raw.text(0));
    EXPECT_EQ(QStringLiteral("2026-02-28"), raw.text(1));
    EXPECT_EQ(QStringLiteral("23:59:07"), raw.text(2));
    EXPECT_EQ(QStringLiteral("real"), raw.text(3));
    // A new company file has OdemeOto set to 1 in Ayarlar, and boolean() reads that 1 as true.
    EXPECT_EQ(1, db().scalarInt("select OdemeOto from Ayarlar"));
    Query flag = db().query("select OdemeOto from Ayarlar");
    ASSERT_TRUE(flag.next());
    EXPECT_TRUE(flag.boolean("OdemeOto"));
}

TEST_F(CompanyFileTest, RowsAreReadIntoRecordsByColumnName)
{
    struct Row {
        qint64 id = 0;
        std::optional<qint64> kod;
        QString tur;
        QDate tarih;
        QTime saat;
        Money borc;
        std::optional<Money> alacak;
        std::optional<QDate> vadeTarihi;
        Quantity miktar;
        std::optional<Quantity> eksik;
    };
    runPosting(db(), [&] {
        db().exec("insert into Data (Kod,Tarih,Saat,Tur,Borc,Alacak,VadeTarihi,CariID) "
                  "values (5,'2026-02-28','23:59:07','Borç Dekontu',12.5,NULL,NULL,1)");
        db().exec("insert into Data (Kod,Tarih,Saat,Tur,Borc,Alacak,VadeTarihi,CariID) "
                  "values (NULL,NULL,NULL,'Alacak Dekontu',NULL,0,'2026-03-31',1)");
    });
    // Each entry ties a column name to a Row member; "kod" is lowercase on purpose, to match Kod
    // without regard to case.
    const ColumnField<Row> fields[] = {
        {"ID", &Row::id}, {"kod", &Row::kod}, {"Tur", &Row::tur}, {"Tarih", &Row::tarih}, {"Saat", &Row::saat},
        {"Borc", &Row::borc}, {"Alacak", &Row::alacak}, {"VadeTarihi", &Row::vadeTarihi},
        {"Miktar", &Row::miktar}, {"Eksik", &Row::eksik},
    };
    // Miktar and Eksik are not table columns but computed aliases; nextRecord finds fields by
    // result column name, so aliases work like stored columns.
    Query q = db().query("select *, 2.5 as Miktar, NULL as Eksik from Data order by ID");

    // nextRecord returns nullopt once the rows run out, and a filled Row otherwise.
    const std::optional<Row> first = nextRecord(q, fields);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(1, first->id);
    EXPECT_EQ(std::optional<qint64>(5), first->kod) << "names are read without case";
    EXPECT_EQ(QStringLiteral("Borç Dekontu"), first->tur);
    EXPECT_EQ(QDate(2026, 2, 28), first->tarih);
    EXPECT_EQ(QTime(23, 59, 7), first->saat);
    EXPECT_EQ(Money::fromParts(12, 50), first->borc);
    EXPECT_EQ(std::nullopt, first->alacak);
    EXPECT_EQ(std::nullopt, first->vadeTarihi);
    EXPECT_EQ(Quantity::fromThousandths(2500), first->miktar);
    EXPECT_EQ(std::nullopt, first->eksik);

    // NULL into a plain member reads as 0 or invalid; 0 into an optional one
    // is a value.
    const std::optional<Row> second = nextRecord(q, fields);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(std::nullopt, second->kod);
    EXPECT_FALSE(second->tarih.isValid());
    EXPECT_FALSE(second->saat.isValid());
    // A NULL read into a plain Money member becomes Money(), which is indistinguishable from a
    // stored zero.
    EXPECT_EQ(Money(), second->borc);
    // The stored 0 in Alacak gives a present zero in the optional member, not nullopt.
    EXPECT_EQ(std::optional<Money>(Money()), second->alacak);
    EXPECT_EQ(std::optional<QDate>(QDate(2026, 3, 31)), second->vadeTarihi);

    EXPECT_EQ(std::nullopt, nextRecord(q, fields)) << "no further row";

    // A column the row does not have raises rather than leaving a field empty.
    const ColumnField<Row> misspelt[] = {{"ID", &Row::id}, {"Turr", &Row::tur}};
    Query again = db().query("select * from Data");
    EXPECT_THROW(nextRecord(again, misspelt), StoreError);
}

TEST_F(CompanyFileTest, SumsOfMoneyInSqlReadBackExactly)
{
    runPosting(db(), [&] {
        Query q = db().query("insert into Data (CariID,Borc) values (1,:Borc)");
        // The parts are whole units and hundredths: 3334 becomes fromParts(33, 34). The five
        // values add up to 10003 hundredths, the 100.03 expected below.
        for (int hundredths : {3333, 3333, 3334, 1, 2}) {
            q.bind(":Borc", Money::fromParts(hundredths / 100, hundredths % 100));
            q.exec();
        }
        Query qty = db().query("insert into StokData (StokID,Giren) values (1,:Giren)");
        for (int i = 0; i < 10; ++i) {
            // Ten REAL values of 0.1 summed in binary come close to 1 but not exactly to it;
            // quantity(0) must round to the thousandth to give exactly 1.
            qty.bind(":Giren", Quantity::fromThousandths(100)); // 0.10 ten times
            qty.exec();
        }
    });
    Query sum = db().query("select Sum(Borc) from Data where CariID=:CariID");
    sum.bind(":CariID", 1);
    ASSERT_TRUE(sum.next());
    EXPECT_EQ(Money::fromParts(100, 3), sum.money(0));
    EXPECT_EQ(Quantity::fromInt(1), [&] {
        Query q = db().query("select Sum(Giren) from StokData");
        // The row is not checked here; a sum with no matching rows would still give one row.
        q.next();
        return q.quantity(0);
    }());
}

// Below 2^39 currency units every amount comes back from its REAL as itself:
// at the top of the range, and from 2^38 units on, where each REAL lies up to
// 0,3 of a 1/10000 from the amount it was written from.
TEST_F(CompanyFileTest, AmountsUpToTheLimitReadBackUnchanged)
{
    // 2^38 whole currency units, counted in the smallest units Money keeps.
    constexpr std::int64_t TwoTo38 = (std::int64_t{1} << 38) * Money::Scale;
    struct Range {
        std::int64_t last; // 1,001 counts from last - 1000 up to last
        const char* what;
    };
    // Each range covers 1,001 counts ending at last. The second one therefore starts at -MaxUnits,
    // and the third starts exactly at 2^38 units.
    const Range ranges[] = {
        {Money::MaxUnits, "549.755.813.887,9999 and below"},
        {-Money::MaxUnits + 1000, "-549.755.813.887,9999 and above"},
        {TwoTo38 + 1000, "274.877.906.944 and above"},
        {-TwoTo38, "-274.877.906.944 and below"},
    };
    // Four ranges of 1,001 counts give 4,004 amounts, all written and read back in one pass.
    std::vector<Money> written;
    for (const Range& r : ranges)
        for (std::int64_t u = r.last - 1000; u <= r.last; ++u)
            written.push_back(Money::fromUnits(u));
    // The database is passed as a function, so db() is called again after reopen() and reaches the
    // connection in use at that time.
    expectReadBackUnchanged(written, "Data", "Borc", &Query::money, [this]() -> Database& { return db(); },
                            [this] { reopen(); });
}

// A quantity keeps three decimals through the company file (a scale label
// weighs in grams), up to the same limit as an amount; a sum in SQL and a
// quantity stored as text read back to the thousandth too.
TEST_F(CompanyFileTest, QuantitiesWithThreeDecimalsReadBackUnchanged)
{
    constexpr std::int64_t Top = Quantity::MaxUnits;
    constexpr std::int64_t TwoTo38 = (std::int64_t{1} << 38) * Quantity::Scale;
    std::vector<Quantity> written;
    // A few ordinary values first: 1255 thousandths is 1.255, and -1 and 1 are the smallest steps
    // on either side of zero.
    for (std::int64_t t : {std::int64_t{1255}, std::int64_t{-1}, std::int64_t{1}, std::int64_t{999},
                           std::int64_t{-2500}, std::int64_t{123'456'789}})
        written.push_back(Quantity::fromThousandths(t));
    // 1,001 counts below each of these.
    for (std::int64_t last : {Top, -Top + 1000, TwoTo38 + 1000, -TwoTo38})
        for (std::int64_t t = last - 1000; t <= last; ++t)
            written.push_back(Quantity::fromThousandths(t));
    expectReadBackUnchanged(written, "StokData", "Giren", &Query::quantity, [this]() -> Database& { return db(); },
                            [this] { reopen(); });

    // Text, two thousandths summed, and a half of a thousandth to the even one.
    runPosting(db(), [&] {
        // '1,255' is stored as text with a decimal comma; 0.0125 is twelve and a half thousandths.
        db().exec("insert into StokData (StokID,Cikan) values (2,'1,255'),(2,0.001),(2,0.001),(2,0.0125)");
    });
    Query cikan = db().query("select Cikan from StokData where StokID=2 order by ID");
    std::vector<std::int64_t> read;
    while (cikan.next())
        read.push_back(cikan.quantity("Cikan").thousandths());
    // The text reads as 1255, and 12.5 thousandths rounds to 12, the even neighbour.
    EXPECT_EQ((std::vector<std::int64_t>{1255, 1, 1, 12}), read);
    EXPECT_EQ(Quantity::fromThousandths(14), [&] { // 0,0145 to the even thousandth
        // The typeof filter leaves out the text row, so the sum is 0.001 + 0.001 + 0.0125 =
        // 0.0145, or 14.5 thousandths, which goes to the even 14.
        Query sum = db().query("select Sum(Cikan) from StokData where StokID=2 and typeof(Cikan)='real'");
        sum.next();
        return sum.quantity(0);
    }());
}

// A stored value no amount or quantity can hold is a damaged value: reading
// it raises with the column's name instead of giving some other number.
TEST_F(CompanyFileTest, ADamagedAmountOrQuantityRaisesWithItsColumn)
{
    runPosting(db(), [&] {
        db().exec("insert into Data (CariID,Borc,Alacak) values (1,1e16,-549755813888)");
        db().exec("insert into StokData (StokID,Giren,Cikan) values (1,1e16,'1e300')");
    });
    struct Case {
        const char* sql;
        const char* column;
        bool quantity;
        const char* message;
    };
    const Case cases[] = {
        {"select Borc from Data", "Borc", false, "Bozuk tutar değeri: Borc"},
        {"select Alacak from Data", "Alacak", false, "Bozuk tutar değeri: Alacak"},
        {"select Giren from StokData", "Giren", true, "Bozuk miktar değeri: Giren"},
        {"select Cikan from StokData", "Cikan", true, "Bozuk miktar değeri: Cikan"},
        {"select sum(Borc) from Data", "sum(Borc)", false, "Bozuk tutar değeri: sum(Borc)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        Query q = db().query(c.sql);
        ASSERT_TRUE(q.next());
        try {
            if (c.quantity)
                q.quantity(c.column);
            else
                q.money(c.column);
            ADD_FAILURE() << "read without an error";
        } catch (const StoreError& e) {
            // The whole message is compared, so both the kind of value and the column name must be
            // in it.
            EXPECT_EQ(QString::fromUtf8(c.message), e.message());
        }
    }
}

TEST_F(CompanyFileTest, AStatementIsReusedAndCanBeNestedWithinItself)
{
    // The same SQL text is used by the outer and inner queries; the inner one is prepared while
    // the outer still stands on a row, and the outer loop must still go on undisturbed.
    const char* sql = "select ID,BankaAdi from Banka where ID>=:ID order by ID";
    Query outer = db().query(sql);
    outer.bind(":ID", 3);
    QStringList seen;
    while (outer.next()) {
        // The same text while the outer loop still stands on a row.
        Query inner = db().query(sql);
        // Binding the outer row's ID and taking the first row gives the same bank again, so seen
        // lists the rows with ID 3 and above in order.
        inner.bind(":ID", outer.integer("ID"));
        ASSERT_TRUE(inner.next());
        seen << inner.text("BankaAdi");
    }
    EXPECT_EQ(QStringList({"VAKIF BANK", "HALK BANK"}), seen);

    // A new use after the end starts clean: no values left bound.
    Query again = db().query(sql);
    // A query that has not yet called next() has no current row, so reading a column throws.
    EXPECT_THROW(again.text("BankaAdi"), StoreError) << "no row before next()";
    again.bind(":ID", 1);
    int rows = 0;
    while (again.next())
        ++rows;
    EXPECT_EQ(4, rows);
    // After the last row, next() keeps returning false and does not start over.
    EXPECT_FALSE(again.next()) << "stays at its end";
    // Binding new values resets the finished query, so the next next() runs it from the start.
    again.bind(":ID", 4); // new values run it again
    ASSERT_TRUE(again.next());
    EXPECT_EQ(QStringLiteral("HALK BANK"), again.text("BankaAdi"));
}

TEST_F(CompanyFileTest, MistakesInStatementsRaise)
{
    // An unknown table throws already when the statement is prepared, not on the first next().
    EXPECT_THROW(db().query("select * from Yok"), StoreError);
    Query q = db().query("select ID from Kasa where ID=:ID");
    // A parameter name the statement does not contain throws rather than being ignored.
    EXPECT_THROW(q.bind(":Kod", 1), StoreError);
    q.bind(":ID", 1);
    ASSERT_TRUE(q.next());
    // KasaAdi is not in the select list, so reading it by name throws even though the row exists.
    EXPECT_THROW(q.text("KasaAdi"), StoreError);
}

TEST(Values, DatesAndTimesRoundTripAndRefuseOtherText)
{
    for (const QDate& d : {QDate(2026, 1, 1), QDate(2024, 2, 29), QDate(1999, 12, 31)})
        EXPECT_EQ(d, values::dateFromText(values::dateToText(d)));
    for (const QTime& t : {QTime(0, 0, 0), QTime(9, 5, 3), QTime(23, 59, 59)})
        EXPECT_EQ(t, values::timeFromText(values::timeToText(t)));
    // Text after the date is ignored, and seconds may be left out of a time.
    EXPECT_EQ(QDate(2026, 3, 4), values::dateFromText("2026-03-04 10:11:12"));
    EXPECT_EQ(QTime(10, 11), values::timeFromText("10:11"));
    // Only year-month-day text counts; a day-first dotted date, month 13 and plain words all give
    // an invalid date.
    for (const char* bad : {"", "04.03.2026", "2026-13-01", "yarın"})
        EXPECT_FALSE(values::dateFromText(bad).isValid()) << bad;
    for (const char* bad : {"", "25:00:00", "öğle"})
        EXPECT_FALSE(values::timeFromText(bad).isValid()) << bad;
}

TEST(CompanyFileSize, AsTheStartUpChecksIt)
{
    QTemporaryDir dir;
    const std::pair<qint64, const char*> cases[] = {
        {0, "0"}, {1023, "1023"}, {1024, "1 Kb"}, {1024 * 1024 - 1, "1023 Kb"}, {5 * 1024 * 1024 + 7, "5 Mb"}};
    for (auto [size, text] : cases) {
        const QString path = dir.filePath(QString::number(size));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
        f.close();
        EXPECT_EQ(QString::fromUtf8(text), CompanyFileSizeText(path)) << size;
    }
    // A path with no file gives this fixed text instead of a size.
    EXPECT_EQ(QStringLiteral("Geçersiz Dosya"), CompanyFileSizeText(dir.filePath("yok")));
}

TEST_F(CompanyFileTest, AKeptStatementReadsTheColumnsOfTheSchemaAfterAChange)
{
    // Each call prepares the same text again, so a statement kept from the first call can serve
    // the second.
    auto readTitle = [&] {
        Query q = db().query("select * from Sirket");
        EXPECT_TRUE(q.next());
        return q.text("Web");
    };
    EXPECT_EQ(QStringLiteral("YOK"), readTitle());
    // An older file gets a column added in front of the one read by name.
    runPosting(db(), [&] {
        // The replacement table puts Ek before Web, so Web sits at another position; reading by
        // name must follow the new layout and give 'www'.
        db().exec("create table Yeni (ID integer primary key, Ek text, Web char(100))");
        db().exec("insert into Yeni (Ek, Web) values ('ek', 'www')");
        db().exec("drop table Sirket");
        db().exec("alter table Yeni rename to Sirket");
    });
    EXPECT_EQ(QStringLiteral("www"), readTitle());
}
