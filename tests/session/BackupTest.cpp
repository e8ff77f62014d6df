#include "TestSupport.h"

#include "session/Backup.h"
#include "store/Posting.h"

#include <QDir>

using namespace ferlo;
using ferlo::test::CompanyFileTest;
using ferlo::test::fileBytes;

TEST(BackupName, IsTheDayWithTheBackupExtension)
{
    EXPECT_EQ(QStringLiteral("05.03.2024.pmdyedek"), backupFileName(QDate(2024, 3, 5)));
    EXPECT_EQ(QStringLiteral("31.12.2026.pmdyedek"), backupFileName(QDate(2026, 12, 31)));
}

TEST_F(CompanyFileTest, ABackupIsTheFileByteForByteOnePerDay)
{
    const QString folder = QDir(home()).filePath("Yedek");
    const QDate day(2026, 12, 12);
    BackupResult r = BackupDatabase(db(), home(), folder, day);
    ASSERT_EQ(int(BackupResult::Kind::Done), int(r.kind)) << r.detail.toStdString();
    EXPECT_EQ(QDir(folder).filePath("12.12.2026.pmdyedek"), r.targetPath);
    EXPECT_EQ(fileBytes(path()), fileBytes(r.targetPath));

    // A second copy the same day replaces the first.
    runPosting(db(), [&] { db().query("insert into Cari (Unvan) values ('YENİ')").exec(); });
    r = BackupDatabase(db(), home(), folder, day);
    ASSERT_EQ(int(BackupResult::Kind::Done), int(r.kind));
    EXPECT_EQ(fileBytes(path()), fileBytes(r.targetPath));
    EXPECT_EQ(QStringList({"12.12.2026.pmdyedek"}), QDir(folder).entryList(QDir::Files));

    // The copy opens as a company file.
    auto copy = Database::open(r.targetPath);
    EXPECT_EQ(1, copy->scalarInt("select count(*) from Cari"));
}

TEST_F(CompanyFileTest, AMissingFolderOrAFailedCopyIsNeverReportedAsDone)
{
    const QDate day(2026, 12, 12);
    // A missing folder: nothing copied, but "Yedek" is made in the program folder.
    BackupResult r = BackupDatabase(db(), home(), QDir(home()).filePath("silindi"), day);
    EXPECT_EQ(int(BackupResult::Kind::FolderMissing), int(r.kind));
    EXPECT_TRUE(QDir(home()).exists("Yedek"));

    // A good copy of the day, then one that cannot be written: the good one stays.
    const QString folder = QDir(home()).filePath("Yedek");
    ASSERT_EQ(int(BackupResult::Kind::Done), int(BackupDatabase(db(), home(), folder, day).kind));
    const QByteArray good = fileBytes(QDir(folder).filePath(backupFileName(day)));
    // A folder where the partial copy should go makes the copy fail.
    QDir(folder).mkpath(backupFileName(day) + ".kopyalaniyor/engel");
    r = BackupDatabase(db(), home(), folder, day);
    EXPECT_EQ(int(BackupResult::Kind::Failed), int(r.kind));
    EXPECT_EQ(good, fileBytes(QDir(folder).filePath(backupFileName(day))));

    // Inside a posting: the file on disk would be half of it.
    runPosting(db(), [&] {
        EXPECT_EQ(int(BackupResult::Kind::Failed), int(BackupDatabase(db(), home(), home(), day).kind));
    });
}
