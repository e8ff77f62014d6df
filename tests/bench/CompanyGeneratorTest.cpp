/*
 * Checks that the generator builds a company file under a temporary name and moves it to the real
 * path only when the whole run has committed. Each test runs in its own temporary folder with a
 * small option set. The afterBatch hook, called after each committed transaction, is used to count
 * transactions, watch the two paths mid-run, or throw to simulate a failure. expectComplete then
 * opens the result and compares row counts and stored totals with sums of the ledger rows.
 */
#include "CompanyGenerator.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace ferlo {
namespace {

using test::fileBytes;

// Thrown from the hook to stop a run the way a failure would.
struct StopHere {};

// Administrator account written into every generated file.
const AdministratorAccount kAdmin{QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("Yönetici")};

// A few rows in small transactions, so that a run has many of them.
GeneratorOptions tinyCompany()
{
    GeneratorOptions o;
    o.accounts = 25;
    o.stock = 25;
    o.movements = 60;
    o.cashBoxes = 3;
    // Batches of 10 against these row counts give many transactions; the tests below require more
    // than five.
    o.batchSize = 10;
    return o;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper returns from the helper only, not from the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class CompanyGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_path = companyFilePath(m_home.path());
        // Temporary name the generator builds under before the file appears at m_path.
        m_partial = partialCompanyFilePath(m_path);
    }

    void generate(const GeneratorOptions& options = tinyCompany())
    {
        CreateGeneratedCompanyFile(m_path, kAdmin, options);
    }

    // Every file in the folder of the company file.
    QStringList dataFiles() const
    {
        // Hidden files are listed too, so a leftover journal or partial file is seen.
        return QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The company file holds every generated row, and each stored total
    // equals the sum of its ledger; nothing but the company file is left.
    void expectComplete()
    {
        // Only Pfm.pmd may remain: no partial file and no side files.
        EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("Pfm.pmd")});
        std::unique_ptr<Database> db = Database::open(m_path);
        const GeneratorOptions o = tinyCompany();
        EXPECT_EQ(db->scalarInt("select count(*) from Cari"), o.accounts);
        EXPECT_EQ(db->scalarInt("select count(*) from Stok"), o.stock);
        EXPECT_EQ(db->scalarInt("select count(*) from Kasa"), o.cashBoxes);
        EXPECT_EQ(db->scalarInt("select count(*) from Data"), o.movements);
        EXPECT_EQ(db->scalarInt("select count(*) from StokData"), o.movements);
        EXPECT_EQ(db->scalarInt("select count(*) from KasaData"), o.movements);
        EXPECT_EQ(db->scalarInt("select count(*) from Kullanicilar where KullaniciAdi='admin' and Tur='Yönetici'"), 1);
        // Each account balance must equal the debits minus credits of its own Data rows within a
        // small tolerance; a NULL balance counts as a mismatch, and the stock and cash checks
        // below follow the same pattern.
        EXPECT_EQ(db->scalarInt("select count(*) from Cari c where Bakiye is null or abs(Bakiye - "
                                "(select coalesce(sum(Borc),0) - coalesce(sum(Alacak),0) from Data d "
                                "where d.CariID = c.ID)) > 0.00005"),
                  0);
        EXPECT_EQ(db->scalarInt("select count(*) from Stok s where Kalan is null or abs(Kalan - "
                                "(select coalesce(sum(Giren),0) - coalesce(sum(Cikan),0) from StokData d "
                                "where d.StokID = s.ID)) > 0.0005"),
                  0);
        EXPECT_EQ(db->scalarInt("select count(*) from Kasa k where Kalan is null or abs(Kalan - "
                                "(select coalesce(sum(Giren),0) - coalesce(sum(Cikan),0) from KasaData d "
                                "where d.KasaID = k.ID)) > 0.00005"),
                  0);
        // The totals are not all zero: the comparison above saw real sums.
        EXPECT_GT(db->scalarInt("select count(*) from Cari where Bakiye <> 0"), 0);
        EXPECT_GT(db->scalarInt("select count(*) from Stok where Kalan <> 0"), 0);
    }

    QTemporaryDir m_home;
    QString m_path;
    QString m_partial;
};

TEST_F(CompanyGeneratorTest, CompleteRunLeavesTotalsEqualToTheLedgers)
{
    bool targetSeenWhileBuilding = false;
    int transactions = 0;
    GeneratorOptions o = tinyCompany();
    // Runs after every committed transaction; the flag turns true if the target already exists, or
    // the partial file is missing, at any point mid-run.
    o.afterBatch = [&] {
        ++transactions;
        targetSeenWhileBuilding = targetSeenWhileBuilding || QFile::exists(m_path) || !QFile::exists(m_partial);
    };
    generate(o);
    EXPECT_GT(transactions, 5);
    EXPECT_FALSE(targetSeenWhileBuilding);
    expectComplete();
}

// Stopped after the first batch, after the last one before the totals are
// recomputed, or after any other transaction: no company file, and nothing
// left under the temporary name.
TEST_F(CompanyGeneratorTest, StoppedRunLeavesNoCompanyFileAndNextRunCompletes)
{
    int transactions = 0;
    {
        // A full run in a throwaway folder only counts the transactions, so the loop below can
        // stop at each one in turn, from the first to the last.
        QTemporaryDir other;
        GeneratorOptions o = tinyCompany();
        o.afterBatch = [&] { ++transactions; };
        CreateGeneratedCompanyFile(companyFilePath(other.path()), kAdmin, o);
    }
    ASSERT_GT(transactions, 5);
    for (int stop = 1; stop <= transactions; ++stop) {
        SCOPED_TRACE(stop);
        int seen = 0;
        GeneratorOptions o = tinyCompany();
        o.afterBatch = [&] {
            // Lets the earlier transactions commit and stops at number stop.
            if (++seen < stop)
                return;
            // What is committed so far lies under the temporary name only.
            EXPECT_TRUE(QFile::exists(m_partial));
            EXPECT_FALSE(QFile::exists(m_path));
            // The exception leaves through the generator, which must remove the partial file
            // before it escapes.
            throw StopHere{};
        };
        EXPECT_THROW(generate(o), StopHere);
        EXPECT_FALSE(QFile::exists(m_path));
        // Nothing at all is left in the folder, neither the partial file nor any side file.
        EXPECT_EQ(dataFiles(), QStringList());
    }
    // The same folder, after every kind of stop, still yields a complete file.
    generate();
    expectComplete();
}

TEST_F(CompanyGeneratorTest, LeftoverOfAKilledRunDoesNotStopTheNextRun)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    // A partial file holding only a database header followed by filler, plus a journal beside it,
    // as a run killed mid-write might leave; the generator must replace both and finish.
    writeBytes(m_partial, QByteArray("SQLite format 3").append(4000, '\x5a'));
    writeBytes(m_partial + QStringLiteral("-journal"), QByteArray(2000, '\x11'));

    generate();
    expectComplete();
}

TEST_F(CompanyGeneratorTest, ExistingCompanyFileIsRefusedAndLeftAsItWas)
{
    // The first run creates the file; the second must be refused before any transaction.
    generate();
    const QByteArray before = fileBytes(m_path);
    ASSERT_FALSE(before.isEmpty());

    int transactions = 0;
    GeneratorOptions o = tinyCompany();
    o.afterBatch = [&] { ++transactions; };
    try {
        generate(o);
        FAIL() << "an existing company file was not refused";
    } catch (const OpenError& e) {
        EXPECT_EQ(e.reason(), OpenError::Reason::AlreadyExists);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Kayıtlı Firma Dosyası Zaten Mevcut")));
    }
    // No batch ran and the existing file's bytes are unchanged.
    EXPECT_EQ(transactions, 0);
    EXPECT_EQ(fileBytes(m_path), before);
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("Pfm.pmd")});
}

TEST_F(CompanyGeneratorTest, OpenGeneratedCompanyGeneratesOnceThenOpens)
{
    // OpenGeneratedCompany works on the subfolder k of the home folder, so the file lands at the
    // company path inside it.
    const QString path = companyFilePath(QDir(m_home.path()).filePath(QStringLiteral("k")));
    int transactions = 0;
    GeneratorOptions o = tinyCompany();
    o.afterBatch = [&] { ++transactions; };
    // The first call generates; reset closes the database, so the second call must reopen the file
    // from disk.
    OpenGeneratedCompany(m_home.path(), QStringLiteral("k"), o).reset();
    const int firstRun = transactions;
    EXPECT_GT(firstRun, 0);
    EXPECT_FALSE(QFile::exists(partialCompanyFilePath(path)));

    std::unique_ptr<Database> db = OpenGeneratedCompany(m_home.path(), QStringLiteral("k"), o);
    // The second call opens the existing file without running any batch.
    EXPECT_EQ(transactions, firstRun);
    EXPECT_EQ(db->path(), path);
    EXPECT_EQ(db->scalarInt("select count(*) from Cari"), o.accounts);
}

} // namespace
} // namespace ferlo
