// A newly created company file, read back from disk and compared with the
// layout every company file must have: tables and columns with their declared
// types, indexes, header PRAGMAs, first rows, and the encryption of the file.
//
// The expected layout below is written out by hand on purpose: it must not be
// derived from the schema code it checks.

#include "store/CompanyFile.h"
#include "store/Database.h"
#include "store/Statement.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// ---------------------------------------------------------------------------
// Expected tables, in creation order. Each column is "Name declaredType";
// "PK" marks the ID column (integer PRIMARY KEY AUTOINCREMENT NOT NULL).
// ---------------------------------------------------------------------------
struct TableSpec {
    const char* name;
    // Column definitions in declaration order, separated by "|"; each entry is "Name type" with an
    // optional third word "PK". Types are compared as literal text, so their case counts:
    // "Integer" and "integer" differ.
    const char* columns;
};

const TableSpec kTables[] = {
    {"Sirket", "ID integer PK | Unvan char(100) | Yetkili char(100) | Gsm char(20) | Tel char(20) | "
               "Adres char(250) | il char(20) | ilce char(20) | VergiDaire char(25) | VergiNo char(25) | "
               "EPosta char(50) | Web char(100)"},
    {"Temp", "ID integer PK | TurID integer | Aciklama char(150)"},
    {"Cari", "ID integer PK | OzelKod char(25) | Tarih date | Unvan char(100) | Yetkili char(100) | "
             "Gsm char(20) | Tel char(20) | Fax char(20) | Adres char(250) | il char(20) | ilce char(20) | "
             "VergiDaire char(25) | VergiNo char(25) | EPosta char(50) | Web char(100) | CLimit Money | "
             "Hesap char(5) | CNot text | STarih date | Grup char(10) | Borc Money | Alacak Money | "
             "Bakiye Money"},
    {"Data", "ID integer PK | Kod integer | Tarih date | Saat time | Tur char(17) | Aciklama char(150) | "
             "Borc Money | Alacak Money | VadeTarihi date | CariID integer | VirCariID integer | "
             "FistKod integer | CekSenKod integer | CiroCekSenID integer | BankaKod integer | KasaKod integer"},
    {"Fatura", "ID integer PK | Kod integer | OzelKod char(25) | Tarih date | Saat time | Tur char(30) | "
               "Unvan char(100) | Aciklama char(100) | Tutar Money | Durum char(13) | Vade date | "
               "CariID integer | FistID SMALLINT"},
    {"Irsaliye", "ID integer PK | Kod integer | OzelKod char(25) | Tarih date | Saat time | Tur char(30) | "
                 "Unvan char(100) | Aciklama char(100) | Tutar Money | Durum char(13) | Vade date | "
                 "CariID integer | FistID SMALLINT"},
    {"Siparis", "ID integer PK | Kod integer | OzelKod char(25) | Tarih date | Saat time | Tur char(20) | "
                "Unvan char(100) | Aciklama char(100) | Tutar Money | Durum char(13) | Vade date | "
                "CariID integer | FistID SMALLINT"},
    {"Teklif", "ID integer PK | Kod integer | OzelKod char(25) | Tarih date | Saat time | Tur char(20) | "
               "Unvan char(100) | Aciklama char(100) | Tutar Money | Durum char(13) | Vade date | "
               "CariID integer | FistID SMALLINT"},
    {"CekSenet", "ID integer PK | Kod integer | PortfoyNo char(25) | OzelKod char(25) | Tarih date | "
                 "Saat time | Tur char(20) | Unvan char(100) | Borclu char(100) | Aciklama char(100) | "
                 "Tutar Money | Durum char(13) | Vade date | GunSayisi char(5) | CiroKod integer | "
                 "FistKod integer | CariID integer | KasaID integer | BankaID integer"},
    {"Banka", "ID integer PK | Tarih date | HesapAdi char(100) | BankaAdi char(25) | Sube char(100) | "
              "Yetkili char(100) | Tel char(20) | HNo char(25) | Adres char(250) | BNot text | "
              "Giren Money | Cikan Money | Kalan Money"},
    {"BankaData", "ID integer PK | Kod integer | OzelKod char(25) | Tarih date | Saat time | Tur char(24) | "
                  "Aciklama char(100) | Giren Money | Cikan Money | BankaID integer | VirBankaID integer | "
                  "CariID integer | CekSenKod integer | KasaID integer | KasaKod integer | FistKod integer | "
                  "TaksitlerKod integer"},
    {"TempBanka", "ID integer PK | Aciklama char(100)"},
    {"AnaData", "ID integer PK | Kod integer | StokID integer | Miktar DECIMAL(10,2) | BirimAdi char(10) | "
                "BirimFiyat Money | Indirim DECIMAL(10,2) | KDV char(5) | SatisKDV char(5) | "
                "Tevkifat boolean | Pay SMALLINT | Payda SMALLINT"},
    {"AnaDataSi", "ID integer PK | Kod integer | StokID integer | Miktar DECIMAL(10,2) | BirimAdi char(10) | "
                  "BirimFiyat Money | Indirim DECIMAL(10,2) | KDV char(5) | SatisKDV char(5) | "
                  "Tevkifat boolean | Pay SMALLINT | Payda SMALLINT"},
    {"AnaDataTe", "ID integer PK | Kod integer | StokID integer | Miktar DECIMAL(10,2) | BirimAdi char(10) | "
                  "BirimFiyat Money | Indirim DECIMAL(10,2) | KDV char(5) | SatisKDV char(5) | "
                  "Tevkifat boolean | Pay SMALLINT | Payda SMALLINT"},
    {"Mustahsil", "ID integer PK | Kod integer | StokID integer | Miktar DECIMAL(10,2) | BirimAdi char(10) | "
                  "BirimFiyat Money | StopajOran Money | SgkOran Money | BorsaOran Money"},
    {"StokSayimFisi", "ID integer PK | Kod integer | Tarih date | Saat time | StokID integer | "
                      "Kalan DECIMAL(10,2) | Fark DECIMAL(10,2) | BirimAdi char(10)"},
    {"Stok", "ID integer PK | OzelKod char(25) | Tarih date | StokTuru char(25) | StokAdi char(100) | "
             "Tedarikci char(100) | TedarikciAdr char(100) | TedarikciTel char(20) | TedarikciWeb char(50) | "
             "AlisFiyati Money | AlisKDV char(5) | SatisFiyati Money | SatisKDV char(5) | Birim char(10) | "
             "Birim2 char(10) | Birim3 char(10) | Birim2Mik DECIMAL(10,2) | Birim3Mik DECIMAL(10,2) | "
             "KdvOrani SMALLINT | indAlis SMALLINT | indSatis SMALLINT | Barkod char(50) | "
             "KritikAdet integer | SNot text | Hesap char(5) | Giren DECIMAL(10,2) | Cikan DECIMAL(10,2) | "
             "Kalan DECIMAL(10,2) | KampanyaID integer"},
    {"StokData", "ID integer PK | Tarih date | Saat time | Tur char(30) | Aciklama char(100) | "
                 "Giren DECIMAL(10,2) | Cikan DECIMAL(10,2) | StokID integer | CariID integer | "
                 "FistID integer | FistKod integer"},
    {"TempStok", "ID integer PK | Aciklama char(100)"},
    {"Kampanya", "ID integer PK | stokNo integer | StokAdi char(100) | Aciklama char(100)"},
    {"KampanyaData", "ID integer PK | KampanyaID integer | stokNo integer | StokAdi char(100) | "
                     "Miktar DECIMAL(10,2) | SatisFiyati Money"},
    {"Kasa", "ID integer PK | Tarih date | KasaAdi char(25) | Aciklama char(150) | Giren Money | "
             "Cikan Money | Kalan Money"},
    {"KasaData", "ID integer PK | Kod integer | OzelKod char(25) | Tarih date | Saat time | Tur char(24) | "
                 "Aciklama char(100) | Giren Money | Cikan Money | KasaID integer | VirKasaID integer | "
                 "CariID integer | CekSenKod integer | BankaID integer | BankaKod integer | FistKod integer | "
                 "TaksitlerKod integer"},
    {"TempKasa", "ID integer PK | Aciklama char(100)"},
    {"Taksit", "ID integer PK | Tarih date | Saat time | Aciklama char(150) | TakSayisi integer | "
               "Borc Money | Alacak Money | CariID integer | FistKod integer"},
    {"Taksitler", "ID integer PK | Kod integer | TaksitNo integer | Tarih date | Saat time | Tur char(17) | "
                  "Aciklama char(150) | Borc Money | Alacak Money | Vade date | CariID integer | "
                  "TaksitID integer | BankaKod integer | KasaKod integer"},
    {"CariGrup", "ID integer PK | GrupAdi char(30) | KayitAdedi integer"},
    {"StokGrup", "ID integer PK | GrupAdi char(30) | ZeminRenk integer | ButEbat integer"},
    {"HSKisayol", "ID integer PK | SiraNo integer | stokNo integer | StokAdi char(100) | SatisFiyati Money | "
                  "GrupAdi char(20) | ResimYolu char(250)"},
    {"Ayarlar", "YoneticiSifre char(15) | Sifre char(15) | KendiUnvanim char(100) | Bekle integer | "
                "OdemeOto boolean | ParaBirimi char(3) | KurusBirimi char(4) | FistImlecKonum Integer | "
                "VarsayilanKasa Integer | VarsayilanBanka Integer | VarsayilanYazici Integer | "
                "MakbuzYaz Integer | EKilidi TINYINT"},
    {"Kontrol", "SonEklenenFistKod integer | SonEklenenBankaKod integer | SonEklenenKasaKod integer | "
                "SonEklenenCekSenetKod integer | SonEklenenTaksitID integer | SonEklenenTaksitlerKod integer | "
                "SonEklenenCariKod integer"},
    {"Kullanicilar", "ID integer PK | KullaniciAdi char(15) | KullaniciSifresi char(15) | AdSoyad char(25) | "
                     "Tur char(15) | Fatura TINYINT | Irsaliye TINYINT | Siparis TINYINT | Teklif TINYINT | "
                     "CekSenet TINYINT | Cari TINYINT | CariHesap TINYINT | Stok TINYINT | StokHesap TINYINT | "
                     "Banka TINYINT | BankaHesap TINYINT | Kasa TINYINT | KasaHesap TINYINT | Rapor TINYINT | "
                     "Istatistik TINYINT | Personel TINYINT | GirişYetkisi TINYINT"},
    {"TeraziAyarlar", "BirinciTeraziBayrakKod Integer | ikinciTeraziBayrakKod Integer | "
                      "UcuncuTeraziBayrakKod Integer | DorduncuTeraziBayrakKod Integer | "
                      "BirinciKarsilik Integer | ikinciKarsilik Integer | UcuncuKarsilik Integer | "
                      "DorduncuKarsilik Integer"},
    {"CekSenetAyarlar", "VarsayilanAlinanGun Integer | VarsayilanVerilenGun Integer | UyariKalanGun Integer"},
};

// ---------------------------------------------------------------------------
// Expected indexes, in creation order: the two campaign indexes are created
// right after KampanyaData, the rest after the last table. None is unique.
// ---------------------------------------------------------------------------
struct IndexSpec {
    const char* name;
    // Table the index is on. It is compared ignoring case, so "temp" here matches the Temp table.
    const char* table;
    // Indexed columns in key order, separated by commas. They are compared ignoring case, so
    // "StokNo" matches the column stokNo.
    const char* columns;
};

// The first two entries must stay the two campaign indexes. The order test places exactly those
// two after KampanyaData and appends the rest from index 2 onward.
const IndexSpec kIndexes[] = {
    {"KampanyaIndex", "Kampanya", "stokNo"},
    {"KampanyaDataIndex", "KampanyaData", "KampanyaID, StokNo"},
    {"FaturaIndex", "Fatura", "Tarih, Tur, Unvan, Aciklama, Durum, Tutar, Kod, Vade, CariID"},
    {"IrsaliyeIndex", "Irsaliye", "Tarih, Tur, Unvan, Aciklama, Durum, CariID"},
    {"SiparisIndex", "Siparis", "Tarih, Tur, Unvan, Aciklama, Durum, CariID"},
    {"TeklifIndex", "Teklif", "Tarih, Tur, Unvan, Aciklama, Durum, CariID"},
    {"CariIndex", "Cari", "Tarih, Unvan, Yetkili, Gsm, Adres, il, ilce, Hesap, Borc, Alacak"},
    {"DataIndex", "Data", "Tarih, Tur, Aciklama, VadeTarihi, CariID, FistKod, BankaKod, KasaKod, CekSenKod"},
    {"TempIndex", "temp", "TurID, Aciklama"},
    {"CekSenetIndex", "CekSenet", "Kod, Tarih, Tur, Unvan, Borclu, Aciklama, Tutar, Durum, FistKod, CariID"},
    {"BankaDataIndex", "BankaData",
     "Kod, Tarih, Tur, Aciklama, CariID, CekSenKod, KasaKod, FistKod, TaksitlerKod"},
    {"AnaDataIndex", "AnaData", "Kod"},
    {"AnaDataSiIndex", "AnaDataSi", "Kod"},
    {"AnaDataTeIndex", "AnaDataTe", "Kod"},
    {"MustahsilIndex", "Mustahsil", "Kod"},
    {"StokSayimFisiIndex", "StokSayimFisi", "Kod"},
    {"StokIndex", "Stok",
     "Tarih, StokTuru, StokAdi, Tedarikci, TedarikciAdr, TedarikciTel, Barkod, Birim, KritikAdet"},
    {"StokDataIndex", "StokData", "Tarih, Tur, Aciklama, FistKod, CariID"},
    {"TempStokIndex", "TempStok", "Aciklama"},
    {"KasaDataIndex", "KasaData",
     "Kod, Tarih, Tur, Aciklama, CekSenKod, BankaKod, FistKod, TaksitlerKod, CariID"},
    {"TempKasaIndex", "TempKasa", "Aciklama"},
    {"TempBankaIndex", "TempBanka", "Aciklama"},
    {"TaksitIndex", "Taksit", "CariID, FistKod"},
    {"TaksitlerIndex", "Taksitler", "TaksitID"},
};

// Indexes this program may add for speed carry this prefix.
const QString kSpeedIndexPrefix = QStringLiteral("Hiz");

// One parsed column: its name, its declared type text, and whether it is the primary-key ID
// column.
struct ColumnSpec {
    QString name;
    QString type;
    bool pk = false;
};

// Splits on "|", trims each entry and splits it on single spaces: word 0 is the name, word 1 the
// type, and word 2 equal to "PK" sets pk. For example, "ID integer PK" gives {ID, integer, true}.
// "Miktar DECIMAL(10,2)" gives {Miktar, DECIMAL(10,2), false}, because the type contains no space.
// QStringList::value returns an empty string for a missing word instead of failing.
std::vector<ColumnSpec> parseColumns(const char* definition)
{
    std::vector<ColumnSpec> columns;
    for (const QString& part : QString::fromUtf8(definition).split(QLatin1Char('|'))) {
        const QStringList words = part.trimmed().split(QLatin1Char(' '));
        ColumnSpec c;
        c.name = words.value(0);
        c.type = words.value(1);
        c.pk = words.size() > 2 && words.at(2) == QLatin1String("PK");
        columns.push_back(c);
    }
    return columns;
}

// Splits on commas and trims each item, so "KampanyaID, StokNo" gives the two names ["KampanyaID",
// "StokNo"].
QStringList parseList(const char* list)
{
    QStringList items;
    for (const QString& item : QString::fromUtf8(list).split(QLatin1Char(',')))
        items << item.trimmed();
    return items;
}

// SQLite matches identifiers without regard to case, so index tables and index columns are
// compared this way.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Marks a value that must be today's date, as stored ("yyyy-MM-dd").
const QString kToday = QStringLiteral("<today>");
// Text used on both sides of a row comparison for an SQL NULL: for the actual value when the
// column is NULL, and for the expected value when a Row does not name the column.
const QString kNull = QStringLiteral("NULL");

using Row = std::map<QString, QString>;

// Each test gets its own freshly created company file in its own temporary directory, reopened
// through a new connection.
class NewCompanyFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Aborts SetUp if the temporary directory could not be created, since every later step
        // writes inside it.
        ASSERT_TRUE(m_dir.isValid());
        // The Data subdirectory is not made here, so creating the company file has to cope with a
        // directory that does not exist yet.
        m_path = m_dir.path() + QStringLiteral("/Data/Pfm.pmd");
        // The date is read both before and after creation. A date stored during creation that
        // crosses midnight still matches one of the two.
        m_dayBefore = QDate::currentDate();
        {
            // The inner scope destroys the creating handle before the file is reopened below.
            auto created = ferlo::CreateCompanyFile(m_path, m_admin);
            ASSERT_TRUE(created);
            // The creation commits its one transaction; dropping the
            // connection would roll back anything left open.
            EXPECT_FALSE(created->transaction().isActive());
        }
        m_dayAfter = QDate::currentDate();
        // The file is read back through a separate connection, so the tests see only what creation
        // left on disk.
        m_db = ferlo::Database::open(m_path);
        ASSERT_TRUE(m_db);
    }

    // Runs sql and collects the text of the named column from each result row, in result order.
    QStringList texts(const QString& sql, const char* column)
    {
        QStringList out;
        ferlo::Query q = m_db->query(sql);
        while (q.next())
            out << q.text(column);
        return out;
    }

    // Row count of one table, with the name quoted as an identifier.
    qint64 count(const QString& table)
    {
        const QByteArray sql = ("select count(*) from " + quoted(table)).toUtf8();
        return m_db->scalarInt(sql.constData());
    }

    // Every row of `sql` (a "select *"), compared column by column with
    // `expected`: a column that `expected` does not name must be NULL.
    // Values are compared as their stored text.
    void expectRows(const QString& sql, const std::vector<Row>& expected)
    {
        // Failure messages carry the query, and below it the 1-based row number, so a failing
        // column can be located.
        SCOPED_TRACE(sql.toStdString());
        // Dates in ISO form, "yyyy-MM-dd", which is how kToday says dates are stored.
        const QString todayBefore = m_dayBefore.toString(Qt::ISODate);
        const QString todayAfter = m_dayAfter.toString(Qt::ISODate);
        ferlo::Query q = m_db->query(sql);
        size_t row = 0;
        for (; q.next(); ++row) {
            // Surplus rows are not compared but are still counted, so the final row-count check
            // reports them.
            if (row >= expected.size())
                continue;
            SCOPED_TRACE("row " + std::to_string(row + 1));
            const Row& want = expected[row];
            // Collects the actual column names so that an expected name the query never returned
            // is reported after the loop.
            QSet<QString> seen;
            for (int i = 0; i < q.columnCount(); ++i) {
                const QString name = q.columnName(i);
                const QByteArray key = name.toUtf8();
                seen.insert(name);
                // NULL is checked first, so a NULL column becomes kNull and never reaches the text
                // conversion.
                const QString actual = q.isNull(key.constData()) ? kNull : q.text(key.constData());
                const auto it = want.find(name);
                // A column the expected Row does not name must be NULL; this is how unset columns
                // are checked without listing them.
                const QString wanted = it == want.end() ? kNull : it->second;
                // kToday accepts the date from either side of creation, for example "2024-03-01"
                // or "2024-03-02" if midnight passed in between.
                if (wanted == kToday && (actual == todayBefore || actual == todayAfter))
                    continue;
                // When kToday matches neither date, the failure shows the later date as the
                // expected value.
                EXPECT_EQ(wanted == kToday ? todayAfter : wanted, actual) << "column " << key.constData();
            }
            // Catches expected names that match no returned column, which would otherwise only
            // ever be compared against NULL. Lookup is exact, so the case must match too.
            for (const auto& [name, value] : want)
                EXPECT_TRUE(seen.contains(name)) << "no column " << name.toStdString();
        }
        // The count of returned rows must equal the count of expected rows, in both directions.
        EXPECT_EQ(expected.size(), row) << "number of rows";
    }

    // Declared before m_db, so it is destroyed after it: the connection is closed before the
    // temporary directory and the file in it are removed.
    QTemporaryDir m_dir;
    QString m_path;
    // The account passed to creation; FirstRows compares the first Kullanicilar row against these
    // values.
    const ferlo::AdministratorAccount m_admin{QStringLiteral("admin"), QStringLiteral("gizli12"),
                                              QStringLiteral("Ayşe Yılmaz")};
    // Today's date just before the file was created; one of the two dates kToday accepts.
    QDate m_dayBefore;
    // Today's date just after creation; also used as the expected value when a kToday check fails.
    QDate m_dayAfter;
    // The connection opened on the created file and used by every test.
    std::unique_ptr<ferlo::Database> m_db;
};

TEST_F(NewCompanyFile, EveryTableHasItsColumnsWithTheirDeclaredTypes)
{
    for (const TableSpec& table : kTables) {
        SCOPED_TRACE(table.name);
        // The expected columns, in declaration order, for the table under test.
        const std::vector<ColumnSpec> want = parseColumns(table.columns);

        ferlo::Query q = m_db->query("PRAGMA table_info(" + quoted(QString::fromUtf8(table.name)) + ")");
        // Counts the actual columns, so that a missing column is caught after the loop.
        size_t i = 0;
        for (; q.next(); ++i) {
            const QString name = q.text("name");
            // Extra columns beyond the expected list are reported by name instead of being indexed
            // out of range.
            if (i >= want.size()) {
                ADD_FAILURE() << "unexpected column " << name.toStdString();
                continue;
            }
            SCOPED_TRACE(want[i].name.toStdString());
            EXPECT_EQ(want[i].name, name);
            EXPECT_EQ(want[i].type, q.text("type"));
            // pk is the column's 1-based position within the primary key, so the single ID key
            // column reports 1 and every other column reports 0.
            EXPECT_EQ(want[i].pk ? 1 : 0, q.integer("pk"));
            // Only the ID column is expected to be NOT NULL.
            EXPECT_EQ(want[i].pk ? 1 : 0, q.integer("notnull"));
            EXPECT_TRUE(q.isNull("dflt_value")) << "a column has no default";
        }
        // Catches columns the table lacks; extra columns were already reported inside the loop.
        EXPECT_EQ(want.size(), i) << "number of columns";

        // Any row from foreign_key_list is a foreign key, so the first call to next() must find
        // none.
        ferlo::Query fk = m_db->query("PRAGMA foreign_key_list(" + quoted(QString::fromUtf8(table.name)) + ")");
        EXPECT_FALSE(fk.next()) << "a table has no foreign keys";
    }
}

// The expected list holds every table and index as "type name", in the order they are created.
TEST_F(NewCompanyFile, TablesAndIndexesAreCreatedInOrderAndNothingElse)
{
    // Creation order as sqlite_master records it: the tables up to
    // KampanyaData, the two campaign indexes, the remaining tables, then the
    // other indexes. sqlite_sequence and speed indexes may sit anywhere.
    QStringList want;
    // The campaign indexes are slotted in right after KampanyaData, so the expected order follows
    // the order in which creation adds them.
    for (const TableSpec& table : kTables) {
        want << QStringLiteral("table ") + QString::fromUtf8(table.name);
        if (QString::fromUtf8(table.name) == QLatin1String("KampanyaData"))
            want << QStringLiteral("index KampanyaIndex") << QStringLiteral("index KampanyaDataIndex");
    }
    // Starts at 2 because the two campaign indexes were already placed after KampanyaData.
    for (size_t i = 2; i < std::size(kIndexes); ++i)
        want << QStringLiteral("index ") + QString::fromUtf8(kIndexes[i].name);

    QStringList actual;
    // Entries are taken in rowid order, which for a newly created file follows the order in which
    // they were added.
    ferlo::Query q = m_db->query("select type, name from sqlite_master order by rowid");
    while (q.next()) {
        const QString type = q.text("type");
        const QString name = q.text("name");
        // SQLite creates sqlite_sequence itself for the first AUTOINCREMENT table, so it is not
        // part of the expected list.
        if (type == QLatin1String("table") && name == QLatin1String("sqlite_sequence"))
            continue;
        // Speed indexes are optional and may sit anywhere, so they are left out of the comparison.
        if (type == QLatin1String("index") && name.startsWith(kSpeedIndexPrefix))
            continue;
        actual << type + QLatin1Char(' ') + name;
    }
    // Comparing whole lists shows a missing, extra or misordered entry in a single failure
    // message.
    EXPECT_EQ(want, actual);
}

TEST_F(NewCompanyFile, EveryIndexIsOnItsTableWithItsColumnsAndNoneIsUnique)
{
    for (const IndexSpec& index : kIndexes) {
        SCOPED_TRACE(index.name);
        const QString name = QString::fromUtf8(index.name);
        // The index name is spliced into a string literal; none of the names in kIndexes contains
        // a quote.
        const QStringList tables = texts(
            "select tbl_name from sqlite_master where type='index' and name='" + name + "'",
            "tbl_name");
        // ASSERT ends this test when the index is missing, because tables.first() below needs one
        // row.
        ASSERT_EQ(1, tables.size()) << "index missing";
        // Compared ignoring case, because the spec can name a table in a different case from the
        // one stored, as with temp.
        EXPECT_TRUE(sameName(QString::fromUtf8(index.table), tables.first()))
            << "on table " << tables.first().toStdString();

        QStringList columns;
        ferlo::Query info = m_db->query("PRAGMA index_info(" + quoted(name) + ")");
        while (info.next())
            columns << info.text("name");
        const QStringList want = parseList(index.columns);
        // A size mismatch is reported with the actual column list; the loop below still checks the
        // common prefix.
        EXPECT_EQ(want.size(), columns.size()) << columns.join(", ").toStdString();
        // std::min keeps the loop within both lists when their lengths differ.
        for (int i = 0; i < std::min(want.size(), columns.size()); ++i)
            EXPECT_TRUE(sameName(want[i], columns[i])) << "column " << i + 1 << ": " << columns[i].toStdString();
    }

    // Per table: only the listed indexes and speed indexes, none unique.
    for (const TableSpec& table : kTables) {
        SCOPED_TRACE(table.name);
        // index_list returns every index on the table, including any that SQLite creates
        // automatically for a constraint; such an index would fail the listed check below.
        ferlo::Query q = m_db->query("PRAGMA index_list(" + quoted(QString::fromUtf8(table.name)) + ")");
        while (q.next()) {
            const QString name = q.text("name");
            bool listed = false;
            // An index counts as listed only when both its name and its table match one entry, so
            // a listed index found on the wrong table is still reported.
            for (const IndexSpec& index : kIndexes)
                listed = listed
                    || (name == QString::fromUtf8(index.name)
                        && sameName(QString::fromUtf8(index.table), QString::fromUtf8(table.name)));
            EXPECT_TRUE(listed || name.startsWith(kSpeedIndexPrefix)) << "unexpected index " << name.toStdString();
            // The unique column is 1 for a UNIQUE index; every index here must report 0.
            EXPECT_EQ(0, q.integer("unique")) << "unique index " << name.toStdString();
        }
    }
}

TEST_F(NewCompanyFile, HeaderPragmasReadBack)
{
    EXPECT_EQ(1, m_db->scalarInt("PRAGMA auto_vacuum")); // FULL
    // Both header values are compared with fixed numbers written directly in the test.
    EXPECT_EQ(23400001, m_db->scalarInt("PRAGMA user_version"));
    EXPECT_EQ(1189021115, m_db->scalarInt("PRAGMA application_id"));
}

TEST_F(NewCompanyFile, FirstRows)
{
    // Each text column of the single Sirket row holds this placeholder; ID is 1.
    const QString yok = QStringLiteral("YOK");
    expectRows("select * from Sirket",
               {{{"ID", "1"}, {"Unvan", yok}, {"Yetkili", yok}, {"Gsm", yok}, {"Tel", yok}, {"Adres", yok},
                 {"il", yok}, {"ilce", yok}, {"VergiDaire", yok}, {"VergiNo", yok}, {"EPosta", yok},
                 {"Web", yok}}});

    // The rows are ordered by ID so that the four banks are compared in ID order. Besides ID,
    // Tarih and BankaAdi, every column must be NULL.
    expectRows("select * from Banka order by ID",
               {{{"ID", "1"}, {"Tarih", kToday}, {"BankaAdi", "ZİRAAT BANKASI"}},
                {{"ID", "2"}, {"Tarih", kToday}, {"BankaAdi", "TÜRKİYE İŞ BANKASI"}},
                {{"ID", "3"}, {"Tarih", kToday}, {"BankaAdi", "VAKIF BANK"}},
                {{"ID", "4"}, {"Tarih", kToday}, {"BankaAdi", "HALK BANK"}}});

    // One cash-box row, named KASA1 and dated today; its totals and description must be NULL.
    expectRows("select * from Kasa", {{{"ID", "1"}, {"Tarih", kToday}, {"KasaAdi", "KASA1"}}});

    // Every counter starts at 0 except SonEklenenTaksitID, which starts at 1.
    expectRows("select * from Kontrol",
               {{{"SonEklenenFistKod", "0"}, {"SonEklenenBankaKod", "0"}, {"SonEklenenKasaKod", "0"},
                 {"SonEklenenCekSenetKod", "0"}, {"SonEklenenTaksitID", "1"}, {"SonEklenenTaksitlerKod", "0"},
                 {"SonEklenenCariKod", "0"}}});

    // The fourth scale stays NULL.
    expectRows("select * from TeraziAyarlar",
               {{{"BirinciTeraziBayrakKod", "1"}, {"ikinciTeraziBayrakKod", "2"}, {"UcuncuTeraziBayrakKod", "3"},
                 {"BirinciKarsilik", "0"}, {"ikinciKarsilik", "0"}, {"UcuncuKarsilik", "0"}}});

    // Default day counts for the cheque and bill settings.
    expectRows("select * from CekSenetAyarlar",
               {{{"VarsayilanAlinanGun", "12"}, {"VarsayilanVerilenGun", "45"}, {"UyariKalanGun", "2"}}});

    // Values are compared as stored text, so the boolean OdemeOto reads as "1". The unnamed
    // columns, including both passwords, Bekle and VarsayilanYazici, must be NULL.
    expectRows("select * from Ayarlar",
               {{{"OdemeOto", "1"}, {"ParaBirimi", "₺"}, {"KurusBirimi", "kr"}, {"FistImlecKonum", "3"},
                 {"VarsayilanKasa", "1"}, {"VarsayilanBanka", "1"}, {"MakbuzYaz", "0"}, {"EKilidi", "0"}}});

    // The administrator: every area right 2 ("Oku / Yaz / Sil"); Personel
    // is never written.
    Row admin{{"ID", "1"}, {"KullaniciAdi", m_admin.userName}, {"KullaniciSifresi", m_admin.password},
              {"AdSoyad", m_admin.fullName}, {"Tur", "Yönetici"}, {"Rapor", "1"}, {"Istatistik", "1"},
              {"GirişYetkisi", "0"}};
    // Sets the 13 area columns to "2". Rapor and Istatistik stay at "1", GirişYetkisi at "0", and
    // Personel is absent, so it must be NULL.
    for (const char* area : {"Fatura", "Irsaliye", "Siparis", "Teklif", "CekSenet", "Cari", "CariHesap", "Stok",
                             "StokHesap", "Banka", "BankaHesap", "Kasa", "KasaHesap"})
        admin[QString::fromUtf8(area)] = QStringLiteral("2");
    // The user table must hold exactly this one administrator row.
    expectRows("select * from Kullanicilar", {admin});

    // Every other table starts empty.
    const QSet<QString> withRows{"Sirket", "Banka", "Kasa", "Kontrol", "TeraziAyarlar", "CekSenetAyarlar",
                                 "Ayarlar", "Kullanicilar"};
    // Any table outside withRows must have a row count of 0, which also covers the tables whose
    // rows were checked above.
    for (const TableSpec& table : kTables) {
        const QString name = QString::fromUtf8(table.name);
        if (!withRows.contains(name)) {
            EXPECT_EQ(0, count(name)) << table.name;
        }
    }
}

TEST_F(NewCompanyFile, CannotBeReadWithoutTheKey)
{
    // Closes the fixture's connection before the file's bytes are read and a keyless connection is
    // opened.
    m_db.reset();

    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A plain SQLite file starts with the 16-byte text "SQLite format 3" followed by a NUL byte;
    // this reads those first 16 bytes.
    const QByteArray header = file.read(16);
    file.close();
    ASSERT_EQ(16, header.size());
    // The explicit length of 16 keeps the terminating NUL in the comparison value.
    EXPECT_NE(QByteArray("SQLite format 3\0", 16), header);

    sqlite3* raw = nullptr;
    const QByteArray path = QFile::encodeName(m_path);
    // sqlite3_open does not read the file's pages, so it is expected to succeed here. An
    // unreadable file only shows up when prepare or step reads the file.
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.constData(), &raw));
    sqlite3_stmt* stmt = nullptr;
    // rc holds the prepare result, or the step result when prepare succeeds, so a failure at
    // either stage passes.
    int rc = sqlite3_prepare_v2(raw, "select count(*) from sqlite_master", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    // A returned row would mean the schema was readable without the key.
    EXPECT_NE(SQLITE_ROW, rc) << "the file was read without the key";
    EXPECT_NE(SQLITE_OK, rc);
    // sqlite3_finalize accepts a null statement, which is what stmt still holds when prepare
    // failed.
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

} // namespace
