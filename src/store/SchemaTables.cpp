/*
 * Describes a company file as data. buildTables lists the 35 tables with their columns in creation
 * order. companyIndexes and speedIndexes list the indexes, each with its columns and an optional
 * WHERE. Each list is built once into a function-local static and returned by reference, so
 * callers share one copy and can keep pointers into it. Schema.cpp turns these entries into CREATE
 * texts for a new file, SchemaAdditions.cpp turns them into IF NOT EXISTS additions for older
 * files, and isCompanyTable checks names against the same table list.
 */
#include "store/Schema.h"

#include <vector>

namespace ferlo::schema {

namespace {

// Declared types, written exactly as the file declares them so that files
// created earlier read the same way.
constexpr const char* kId = "integer PRIMARY KEY AUTOINCREMENT NOT NULL";
// Under SQLite's affinity rules, a declared type containing INT gets INTEGER affinity. kInt,
// kInteger, kSmallInt, kTinyInt and kId therefore store values alike and differ only in the text
// kept in sqlite_master.
constexpr const char* kInt = "integer";
constexpr const char* kInteger = "Integer";
constexpr const char* kSmallInt = "SMALLINT";
constexpr const char* kTinyInt = "TINYINT";
// boolean, date, time, Money and DECIMAL(10,2) contain none of SQLite's INT, CHAR, CLOB, TEXT,
// BLOB, REAL, FLOA or DOUB patterns, so they get NUMERIC affinity. Text that reads as a number is
// stored as a number in these columns.
constexpr const char* kBool = "boolean";
constexpr const char* kDate = "date";
constexpr const char* kTime = "time";
constexpr const char* kMoney = "Money";
// SQLite does not enforce the (10,2): it limits neither the digits nor the decimals stored.
constexpr const char* kQty = "DECIMAL(10,2)";
// text and every char(n) column get TEXT affinity. SQLite ignores n, so a char(25) column also
// holds longer strings.
constexpr const char* kText = "text";

// Document headers: Fatura, Irsaliye, Siparis, Teklif differ only in the
// width of Tur.
std::vector<Column> documentHeader(const char* turType)
{
    // Returns a new vector of 13 columns on each call, so each of the four header tables owns its
    // list and only Tur's type comes from the argument. Because ID is declared integer PRIMARY KEY
    // it is the rowid, and AUTOINCREMENT keeps SQLite from handing out an ID again after its row
    // is deleted.
    return {
        {"ID", kId},
        {"Kod", kInt},
        {"OzelKod", "char(25)"},
        {"Tarih", kDate},
        {"Saat", kTime},
        {"Tur", turType},
        {"Unvan", "char(100)"},
        {"Aciklama", "char(100)"},
        {"Tutar", kMoney},
        {"Durum", "char(13)"},
        {"Vade", kDate},
        {"CariID", kInt},
        {"FistID", kSmallInt},
    };
}

// Document lines: AnaData, AnaDataSi, AnaDataTe.
std::vector<Column> documentLines()
{
    // Twelve columns, copied fresh for AnaData, AnaDataSi and AnaDataTe. Miktar and Indirim use
    // the quantity type DECIMAL(10,2), while BirimFiyat uses Money.
    return {
        {"ID", kId},
        {"Kod", kInt},
        {"StokID", kInt},
        {"Miktar", kQty},
        {"BirimAdi", "char(10)"},
        {"BirimFiyat", kMoney},
        {"Indirim", kQty},
        {"KDV", "char(5)"},
        {"SatisKDV", "char(5)"},
        {"Tevkifat", kBool},
        {"Pay", kSmallInt},
        {"Payda", kSmallInt},
    };
}

// Saved voucher descriptions: TempBanka, TempStok, TempKasa.
std::vector<Column> savedDescriptions()
{
    // Only an ID and a description. Each of the three tables using this shape gets a one-column
    // index on Aciklama in companyIndexes.
    return {
        {"ID", kId},
        {"Aciklama", "char(100)"},
    };
}

std::vector<Table> buildTables()
{
    // The order of the push_back calls below is the order in which CreateCompanyDatabase creates
    // the tables and isCompanyTable searches them. reserve(35) matches the number pushed.
    std::vector<Table> t;
    t.reserve(35);

    // The eleven columns after ID are the ones InsertFirstCompanyRow fills with "YOK", so a change
    // here has to be matched there.
    t.push_back({"Sirket",
                 {
                     {"ID", kId},
                     {"Unvan", "char(100)"},
                     {"Yetkili", "char(100)"},
                     {"Gsm", "char(20)"},
                     {"Tel", "char(20)"},
                     {"Adres", "char(250)"},
                     {"il", "char(20)"},
                     {"ilce", "char(20)"},
                     {"VergiDaire", "char(25)"},
                     {"VergiNo", "char(25)"},
                     {"EPosta", "char(50)"},
                     {"Web", "char(100)"},
                 }});

    // Named with a capital T here, while TempIndex names its table "temp"; SQL matches the two
    // without case.
    t.push_back({"Temp",
                 {
                     {"ID", kId},
                     {"TurID", kInt},
                     {"Aciklama", "char(150)"},
                 }});

    // Bakiye, Borc, Alacak and Hesap are the columns HizCariToplam covers, so the account list's
    // count and totals need not read these wide rows.
    t.push_back({"Cari",
                 {
                     {"ID", kId},
                     {"OzelKod", "char(25)"},
                     {"Tarih", kDate},
                     {"Unvan", "char(100)"},
                     {"Yetkili", "char(100)"},
                     {"Gsm", "char(20)"},
                     {"Tel", "char(20)"},
                     {"Fax", "char(20)"},
                     {"Adres", "char(250)"},
                     {"il", "char(20)"},
                     {"ilce", "char(20)"},
                     {"VergiDaire", "char(25)"},
                     {"VergiNo", "char(25)"},
                     {"EPosta", "char(50)"},
                     {"Web", "char(100)"},
                     {"CLimit", kMoney},
                     {"Hesap", "char(5)"},
                     {"CNot", kText},
                     {"STarih", kDate},
                     {"Grup", "char(10)"},
                     {"Borc", kMoney},
                     {"Alacak", kMoney},
                     {"Bakiye", kMoney},
                 }});

    // In the ledger rows, CariID with Borc and Alacak makes up HizDataCari, so a card's sums come
    // from the index alone. FistKod and VadeTarihi each have their own speed index, the latter a
    // partial one.
    t.push_back({"Data",
                 {
                     {"ID", kId},
                     {"Kod", kInt},
                     {"Tarih", kDate},
                     {"Saat", kTime},
                     {"Tur", "char(17)"},
                     {"Aciklama", "char(150)"},
                     {"Borc", kMoney},
                     {"Alacak", kMoney},
                     {"VadeTarihi", kDate},
                     {"CariID", kInt},
                     {"VirCariID", kInt},
                     {"FistKod", kInt},
                     {"CekSenKod", kInt},
                     {"CiroCekSenID", kInt},
                     {"BankaKod", kInt},
                     {"KasaKod", kInt},
                 }});

    // Fatura and Irsaliye declare Tur as char(30), and Siparis and Teklif as char(20). The other
    // 12 columns are the same for all four.
    t.push_back({"Fatura", documentHeader("char(30)")});
    t.push_back({"Irsaliye", documentHeader("char(30)")});
    t.push_back({"Siparis", documentHeader("char(20)")});
    t.push_back({"Teklif", documentHeader("char(20)")});

    // FistKod and CariID appear in CekSenetIndex and also each lead a speed index of their own.
    t.push_back({"CekSenet",
                 {
                     {"ID", kId},
                     {"Kod", kInt},
                     {"PortfoyNo", "char(25)"},
                     {"OzelKod", "char(25)"},
                     {"Tarih", kDate},
                     {"Saat", kTime},
                     {"Tur", "char(20)"},
                     {"Unvan", "char(100)"},
                     {"Borclu", "char(100)"},
                     {"Aciklama", "char(100)"},
                     {"Tutar", kMoney},
                     {"Durum", "char(13)"},
                     {"Vade", kDate},
                     {"GunSayisi", "char(5)"},
                     {"CiroKod", kInt},
                     {"FistKod", kInt},
                     {"CariID", kInt},
                     {"KasaID", kInt},
                     {"BankaID", kInt},
                 }});

    // The four first banks get only Tarih and BankaAdi from insertFirstRows, so every other column
    // of those rows starts NULL.
    t.push_back({"Banka",
                 {
                     {"ID", kId},
                     {"Tarih", kDate},
                     {"HesapAdi", "char(100)"},
                     {"BankaAdi", "char(25)"},
                     {"Sube", "char(100)"},
                     {"Yetkili", "char(100)"},
                     {"Tel", "char(20)"},
                     {"HNo", "char(25)"},
                     {"Adres", "char(250)"},
                     {"BNot", kText},
                     {"Giren", kMoney},
                     {"Cikan", kMoney},
                     {"Kalan", kMoney},
                 }});

    // BankaID leads two speed indexes: one with Giren and Cikan for a bank's sums, and one alone
    // for pages in ID order.
    t.push_back({"BankaData",
                 {
                     {"ID", kId},
                     {"Kod", kInt},
                     {"OzelKod", "char(25)"},
                     {"Tarih", kDate},
                     {"Saat", kTime},
                     {"Tur", "char(24)"},
                     {"Aciklama", "char(100)"},
                     {"Giren", kMoney},
                     {"Cikan", kMoney},
                     {"BankaID", kInt},
                     {"VirBankaID", kInt},
                     {"CariID", kInt},
                     {"CekSenKod", kInt},
                     {"KasaID", kInt},
                     {"KasaKod", kInt},
                     {"FistKod", kInt},
                     {"TaksitlerKod", kInt},
                 }});

    t.push_back({"TempBanka", savedDescriptions()});

    // The three line tables share documentLines, and each has a one-column Kod index in
    // companyIndexes.
    t.push_back({"AnaData", documentLines()});
    t.push_back({"AnaDataSi", documentLines()});
    t.push_back({"AnaDataTe", documentLines()});

    // Keeps StokID, Miktar, BirimAdi and BirimFiyat as documentLines does, but adds three rate
    // columns declared Money.
    t.push_back({"Mustahsil",
                 {
                     {"ID", kId},
                     {"Kod", kInt},
                     {"StokID", kInt},
                     {"Miktar", kQty},
                     {"BirimAdi", "char(10)"},
                     {"BirimFiyat", kMoney},
                     {"StopajOran", kMoney},
                     {"SgkOran", kMoney},
                     {"BorsaOran", kMoney},
                 }});

    t.push_back({"StokSayimFisi",
                 {
                     {"ID", kId},
                     {"Kod", kInt},
                     {"Tarih", kDate},
                     {"Saat", kTime},
                     {"StokID", kInt},
                     {"Kalan", kQty},
                     {"Fark", kQty},
                     {"BirimAdi", "char(10)"},
                 }});

    // Already carries KampanyaID, the column EnsureCampaignSchema adds to older files, so on a new
    // file that addition finds it present.
    t.push_back({"Stok",
                 {
                     {"ID", kId},
                     {"OzelKod", "char(25)"},
                     {"Tarih", kDate},
                     {"StokTuru", "char(25)"},
                     {"StokAdi", "char(100)"},
                     {"Tedarikci", "char(100)"},
                     {"TedarikciAdr", "char(100)"},
                     {"TedarikciTel", "char(20)"},
                     {"TedarikciWeb", "char(50)"},
                     {"AlisFiyati", kMoney},
                     {"AlisKDV", "char(5)"},
                     {"SatisFiyati", kMoney},
                     {"SatisKDV", "char(5)"},
                     {"Birim", "char(10)"},
                     {"Birim2", "char(10)"},
                     {"Birim3", "char(10)"},
                     {"Birim2Mik", kQty},
                     {"Birim3Mik", kQty},
                     {"KdvOrani", kSmallInt},
                     {"indAlis", kSmallInt},
                     {"indSatis", kSmallInt},
                     {"Barkod", "char(50)"},
                     {"KritikAdet", kInt},
                     {"SNot", kText},
                     {"Hesap", "char(5)"},
                     {"Giren", kQty},
                     {"Cikan", kQty},
                     {"Kalan", kQty},
                     {"KampanyaID", kInt},
                 }});

    // Giren and Cikan here are quantities in DECIMAL(10,2), while the cash and bank ledgers
    // declare the same names as Money.
    t.push_back({"StokData",
                 {
                     {"ID", kId},
                     {"Tarih", kDate},
                     {"Saat", kTime},
                     {"Tur", "char(30)"},
                     {"Aciklama", "char(100)"},
                     {"Giren", kQty},
                     {"Cikan", kQty},
                     {"StokID", kInt},
                     {"CariID", kInt},
                     {"FistID", kInt},
                     {"FistKod", kInt},
                 }});

    t.push_back({"TempStok", savedDescriptions()});

    // Must stay before KampanyaData, because CreateCompanyDatabase creates both campaign indexes
    // as soon as it reaches KampanyaData.
    t.push_back({"Kampanya",
                 {
                     {"ID", kId},
                     {"stokNo", kInt},
                     {"StokAdi", "char(100)"},
                     {"Aciklama", "char(100)"},
                 }});

    // stokNo is spelled with a small s here, KampanyaDataIndex lists it as "StokNo", and SQL
    // matches the two without case.
    t.push_back({"KampanyaData",
                 {
                     {"ID", kId},
                     {"KampanyaID", kInt},
                     {"stokNo", kInt},
                     {"StokAdi", "char(100)"},
                     {"Miktar", kQty},
                     {"SatisFiyati", kMoney},
                 }});

    // The single first cash box, KASA1, gets only Tarih and KasaAdi from insertFirstRows, so
    // Aciklama, Giren, Cikan and Kalan start NULL.
    t.push_back({"Kasa",
                 {
                     {"ID", kId},
                     {"Tarih", kDate},
                     {"KasaAdi", "char(25)"},
                     {"Aciklama", "char(150)"},
                     {"Giren", kMoney},
                     {"Cikan", kMoney},
                     {"Kalan", kMoney},
                 }});

    // KasaID leads three speed indexes: with Giren and Cikan for sums, alone for pages in ID
    // order, and HizKasaDataKasa's sibling HizKasaDataKasaSira.
    t.push_back({"KasaData",
                 {
                     {"ID", kId},
                     {"Kod", kInt},
                     {"OzelKod", "char(25)"},
                     {"Tarih", kDate},
                     {"Saat", kTime},
                     {"Tur", "char(24)"},
                     {"Aciklama", "char(100)"},
                     {"Giren", kMoney},
                     {"Cikan", kMoney},
                     {"KasaID", kInt},
                     {"VirKasaID", kInt},
                     {"CariID", kInt},
                     {"CekSenKod", kInt},
                     {"BankaID", kInt},
                     {"BankaKod", kInt},
                     {"FistKod", kInt},
                     {"TaksitlerKod", kInt},
                 }});

    t.push_back({"TempKasa", savedDescriptions()});

    // Has no Kod column. TaksitIndex covers CariID and FistKod.
    t.push_back({"Taksit",
                 {
                     {"ID", kId},
                     {"Tarih", kDate},
                     {"Saat", kTime},
                     {"Aciklama", "char(150)"},
                     {"TakSayisi", kInt},
                     {"Borc", kMoney},
                     {"Alacak", kMoney},
                     {"CariID", kInt},
                     {"FistKod", kInt},
                 }});

    // TaksitlerIndex covers only TaksitID, while HizTaksitlerCari pairs CariID with Borc and
    // Alacak for the card's sums.
    t.push_back({"Taksitler",
                 {
                     {"ID", kId},
                     {"Kod", kInt},
                     {"TaksitNo", kInt},
                     {"Tarih", kDate},
                     {"Saat", kTime},
                     {"Tur", "char(17)"},
                     {"Aciklama", "char(150)"},
                     {"Borc", kMoney},
                     {"Alacak", kMoney},
                     {"Vade", kDate},
                     {"CariID", kInt},
                     {"TaksitID", kInt},
                     {"BankaKod", kInt},
                     {"KasaKod", kInt},
                 }});

    t.push_back({"CariGrup",
                 {
                     {"ID", kId},
                     {"GrupAdi", "char(30)"},
                     {"KayitAdedi", kInt},
                 }});

    t.push_back({"StokGrup",
                 {
                     {"ID", kId},
                     {"GrupAdi", "char(30)"},
                     {"ZeminRenk", kInt},
                     {"ButEbat", kInt},
                 }});

    // EnsureShortcutTable also creates this table, from this same entry, when an older file lacks
    // it.
    t.push_back({"HSKisayol",
                 {
                     {"ID", kId},
                     {"SiraNo", kInt},
                     {"stokNo", kInt},
                     {"StokAdi", "char(100)"},
                     {"SatisFiyati", kMoney},
                     {"GrupAdi", "char(20)"},
                     {"ResimYolu", "char(250)"},
                 }});

    // One-row tables (Ayarlar, Kontrol, TeraziAyarlar, CekSenetAyarlar) have
    // no ID.
    t.push_back({"Ayarlar",
                 {
                     {"YoneticiSifre", "char(15)"},
                     {"Sifre", "char(15)"},
                     {"KendiUnvanim", "char(100)"},
                     {"Bekle", kInt},
                     {"OdemeOto", kBool},
                     {"ParaBirimi", "char(3)"},
                     {"KurusBirimi", "char(4)"},
                     {"FistImlecKonum", kInteger},
                     {"VarsayilanKasa", kInteger},
                     {"VarsayilanBanka", kInteger},
                     {"VarsayilanYazici", kInteger},
                     {"MakbuzYaz", kInteger},
                     {"EKilidi", kTinyInt},
                 }});

    // Seven counters, all set by the single row insertFirstRows adds. Its column list has to match
    // that insert's seven names.
    t.push_back({"Kontrol",
                 {
                     {"SonEklenenFistKod", kInt},
                     {"SonEklenenBankaKod", kInt},
                     {"SonEklenenKasaKod", kInt},
                     {"SonEklenenCekSenetKod", kInt},
                     {"SonEklenenTaksitID", kInt},
                     {"SonEklenenTaksitlerKod", kInt},
                     {"SonEklenenCariKod", kInt},
                 }});

    // GirişYetkisi holds a non-ASCII letter; quoted passes its UTF-8 bytes unchanged into the
    // CREATE text.
    t.push_back({"Kullanicilar",
                 {
                     {"ID", kId},
                     {"KullaniciAdi", "char(15)"},
                     {"KullaniciSifresi", "char(15)"},
                     {"AdSoyad", "char(25)"},
                     {"Tur", "char(15)"},
                     {"Fatura", kTinyInt},
                     {"Irsaliye", kTinyInt},
                     {"Siparis", kTinyInt},
                     {"Teklif", kTinyInt},
                     {"CekSenet", kTinyInt},
                     {"Cari", kTinyInt},
                     {"CariHesap", kTinyInt},
                     {"Stok", kTinyInt},
                     {"StokHesap", kTinyInt},
                     {"Banka", kTinyInt},
                     {"BankaHesap", kTinyInt},
                     {"Kasa", kTinyInt},
                     {"KasaHesap", kTinyInt},
                     {"Rapor", kTinyInt},
                     {"Istatistik", kTinyInt},
                     {"Personel", kTinyInt},
                     {"GirişYetkisi", kTinyInt},
                 }});

    // Eight columns, but a new file's first row fills only six. The two Dorduncu columns start
    // NULL.
    t.push_back({"TeraziAyarlar",
                 {
                     {"BirinciTeraziBayrakKod", kInteger},
                     {"ikinciTeraziBayrakKod", kInteger},
                     {"UcuncuTeraziBayrakKod", kInteger},
                     {"DorduncuTeraziBayrakKod", kInteger},
                     {"BirinciKarsilik", kInteger},
                     {"ikinciKarsilik", kInteger},
                     {"UcuncuKarsilik", kInteger},
                     {"DorduncuKarsilik", kInteger},
                 }});

    // Unlike TeraziAyarlar, the first row of a new file fills every column here.
    t.push_back({"CekSenetAyarlar",
                 {
                     {"VarsayilanAlinanGun", kInteger},
                     {"VarsayilanVerilenGun", kInteger},
                     {"UyariKalanGun", kInteger},
                 }});

    return t;
}

// Folds only A to Z, so the bytes of a UTF-8 letter such as İ must match exactly. Example: "stok"
// and "Stok" are equal, while "Stok" and "StokData" differ at the fifth byte, the terminating zero
// against 'D'. Both pointers must be non-null.
bool asciiEqualNoCase(const char* a, const char* b)
{
    const auto fold = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
    };
    // A shorter string shows up as its terminating zero against another byte, so the mismatch
    // check returns false before the end check is reached.
    for (;; ++a, ++b) {
        const unsigned char ca = fold(static_cast<unsigned char>(*a));
        const unsigned char cb = fold(static_cast<unsigned char>(*b));
        if (ca != cb)
            return false;
        if (ca == '\0')
            return true;
    }
}

} // namespace

const std::vector<Table>& companyTables()
{
    // Built on the first call under C++11's thread-safe initialization of local statics, and kept
    // for the program's life, so references into it stay valid.
    static const std::vector<Table> tables = buildTables();
    return tables;
}

// Every entry leaves where at its null default, so all 24 are full indexes. CreateCompanyDatabase
// follows this order after the campaign pair.
const std::vector<Index>& companyIndexes()
{
    // Table and column names are kept as every company file has them
    // ("temp", "StokNo"); SQL matches them without case.
    static const std::vector<Index> indexes = {
        {"KampanyaIndex", "Kampanya", {"stokNo"}},
        {"KampanyaDataIndex", "KampanyaData", {"KampanyaID", "StokNo"}},
        {"FaturaIndex", "Fatura",
         {"Tarih", "Tur", "Unvan", "Aciklama", "Durum", "Tutar", "Kod", "Vade", "CariID"}},
        {"IrsaliyeIndex", "Irsaliye", {"Tarih", "Tur", "Unvan", "Aciklama", "Durum", "CariID"}},
        {"SiparisIndex", "Siparis", {"Tarih", "Tur", "Unvan", "Aciklama", "Durum", "CariID"}},
        {"TeklifIndex", "Teklif", {"Tarih", "Tur", "Unvan", "Aciklama", "Durum", "CariID"}},
        {"CariIndex", "Cari",
         {"Tarih", "Unvan", "Yetkili", "Gsm", "Adres", "il", "ilce", "Hesap", "Borc", "Alacak"}},
        {"DataIndex", "Data",
         {"Tarih", "Tur", "Aciklama", "VadeTarihi", "CariID", "FistKod", "BankaKod", "KasaKod",
          "CekSenKod"}},
        {"TempIndex", "temp", {"TurID", "Aciklama"}},
        {"CekSenetIndex", "CekSenet",
         {"Kod", "Tarih", "Tur", "Unvan", "Borclu", "Aciklama", "Tutar", "Durum", "FistKod",
          "CariID"}},
        {"BankaDataIndex", "BankaData",
         {"Kod", "Tarih", "Tur", "Aciklama", "CariID", "CekSenKod", "KasaKod", "FistKod",
          "TaksitlerKod"}},
        {"AnaDataIndex", "AnaData", {"Kod"}},
        {"AnaDataSiIndex", "AnaDataSi", {"Kod"}},
        {"AnaDataTeIndex", "AnaDataTe", {"Kod"}},
        {"MustahsilIndex", "Mustahsil", {"Kod"}},
        {"StokSayimFisiIndex", "StokSayimFisi", {"Kod"}},
        {"StokIndex", "Stok",
         {"Tarih", "StokTuru", "StokAdi", "Tedarikci", "TedarikciAdr", "TedarikciTel", "Barkod",
          "Birim", "KritikAdet"}},
        {"StokDataIndex", "StokData", {"Tarih", "Tur", "Aciklama", "FistKod", "CariID"}},
        {"TempStokIndex", "TempStok", {"Aciklama"}},
        {"KasaDataIndex", "KasaData",
         {"Kod", "Tarih", "Tur", "Aciklama", "CekSenKod", "BankaKod", "FistKod", "TaksitlerKod",
          "CariID"}},
        {"TempKasaIndex", "TempKasa", {"Aciklama"}},
        {"TempBankaIndex", "TempBanka", {"Aciklama"}},
        {"TaksitIndex", "Taksit", {"CariID", "FistKod"}},
        {"TaksitlerIndex", "Taksitler", {"TaksitID"}},
    };
    return indexes;
}

// ID, declared integer PRIMARY KEY, is each table's rowid, and SQLite ends every index entry with
// the rowid. That is why a one-column index such as HizKasaDataKasaSira lists one KasaID's rows in
// ID order.
const std::vector<Index>& speedIndexes()
{
    // Look-ups behind the ledgers, the barcode search, the document-number
    // searches, the deletion census and the list totals.
    static const std::vector<Index> indexes = {
        // Each ledger by its card, with both amounts: a card's totals are
        // summed from the index alone, without reading its rows.
        {"HizDataCari", "Data", {"CariID", "Borc", "Alacak"}},
        {"HizTaksitlerCari", "Taksitler", {"CariID", "Borc", "Alacak"}},
        {"HizStokDataStok", "StokData", {"StokID", "Giren", "Cikan"}},
        {"HizKasaDataKasa", "KasaData", {"KasaID", "Giren", "Cikan"}},
        {"HizBankaDataBanka", "BankaData", {"BankaID", "Giren", "Cikan"}},
        {"HizStokBarkod", "Stok", {"Barkod"}},
        {"HizFaturaKod", "Fatura", {"Kod"}},
        {"HizIrsaliyeKod", "Irsaliye", {"Kod"}},
        {"HizSiparisKod", "Siparis", {"Kod"}},
        {"HizTeklifKod", "Teklif", {"Kod"}},
        {"HizCekSenetCariID", "CekSenet", {"CariID"}},
        // The rows of an account or a stock card in every other table that
        // refers to it: the census before a card is deleted asks each of
        // them, and a renamed account's title is carried to its documents.
        {"HizFaturaCari", "Fatura", {"CariID"}},
        {"HizIrsaliyeCari", "Irsaliye", {"CariID"}},
        {"HizSiparisCari", "Siparis", {"CariID"}},
        {"HizTeklifCari", "Teklif", {"CariID"}},
        {"HizStokDataCari", "StokData", {"CariID"}},
        {"HizBankaDataCari", "BankaData", {"CariID"}},
        {"HizKasaDataCari", "KasaData", {"CariID"}},
        {"HizAnaDataStok", "AnaData", {"StokID"}},
        {"HizMustahsilStok", "Mustahsil", {"StokID"}},
        {"HizStokSayimFisiStok", "StokSayimFisi", {"StokID"}},
        // The rows a document made, by its code: a document's change,
        // delete and conversion find them without reading the whole ledger.
        {"HizDataFistKod", "Data", {"FistKod"}},
        {"HizStokDataFistKod", "StokData", {"FistKod"}},
        {"HizKasaDataFistKod", "KasaData", {"FistKod"}},
        {"HizBankaDataFistKod", "BankaData", {"FistKod"}},
        {"HizCekSenetFistKod", "CekSenet", {"FistKod"}},
        // The cash-box and bank lists: one place's rows in the order of
        // their ID (an index keeps its rows in ID order after its columns),
        // so that a page, also of a description search, is read without
        // sorting the place's rows; one day's rows of every place likewise;
        // and the rows of a cheque or note the go-to looks for.
        {"HizKasaDataKasaSira", "KasaData", {"KasaID"}},
        {"HizBankaDataBankaSira", "BankaData", {"BankaID"}},
        {"HizKasaDataTarih", "KasaData", {"Tarih"}},
        {"HizBankaDataTarih", "BankaData", {"Tarih"}},
        {"HizKasaDataCekSenKod", "KasaData", {"CekSenKod"}},
        {"HizBankaDataCekSenKod", "BankaData", {"CekSenKod"}},
        // The account tab's lists likewise: one account's statement in ID
        // order, one day's movements of every account, and the rows under
        // due-date tracking (also read in the order of their due date; only
        // those rows, so a scan never passes the many rows without one).
        {"HizDataCariSira", "Data", {"CariID"}},
        {"HizDataTarih", "Data", {"Tarih"}},
        {"HizDataVade", "Data", {"VadeTarihi"}, "VadeTarihi IS NOT NULL"},
        // The account list's count and totals, and the debit and credit
        // sums of active and passive accounts, read from this narrow index
        // instead of the wide account rows. Bakiye leads: the list's
        // searches (by Hesap, Borc>0, Alacak>0) keep their plans and their
        // order of rows; only the list sorted by Bakiye reads it in order.
        {"HizCariToplam", "Cari", {"Bakiye", "Borc", "Alacak", "Hesap"}},
    };
    // Only HizDataVade carries a WHERE; every other speed index covers all rows of its table.
    return indexes;
}

bool isCompanyTable(const char* name)
{
    // A null name counts as no table, since asciiEqualNoCase needs both pointers non-null.
    if (name == nullptr)
        return false;
    // A linear scan of the 35 entries with ASCII-only case folding, so "kampanya" counts and
    // "KampanyaIndex" does not. ReindexDatabase relies on this to word its error.
    for (const Table& table : companyTables()) {
        if (asciiEqualNoCase(table.name, name))
            return true;
    }
    return false;
}

} // namespace ferlo::schema
