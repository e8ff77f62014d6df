/*
 * Provides the fixture for till tests: a company file seeded with seven stock cards, one campaign
 * and scale settings, plus helpers that parse money and quantities from text. TillTest::SetUp
 * inserts the cards through addStock, links the breakfast bundle to its items through addCampaign,
 * rewrites TeraziAyarlar and then loads the scale settings into till, so till.scale reflects the
 * rows just written. The stock numbers are kept in members for the tests to use.
 */
#pragma once

// A company file with the stock of a small shop: bread and milk sold by the
// piece, cheese by the kilo, a bundle of three items, a bundle without
// items, and the scale prefixes 21 (weight) and 27 (price).

#include "TestSupport.h"

#include "quick_sale/Till.h"
#include "store/Posting.h"

#include <stdexcept>

namespace ferlo {
// PrintTo overloads in the types' own namespace are found by googletest, so failed comparisons
// show Money as grouped text and Quantity as displayed, not as raw bytes.
inline void PrintTo(const Money& m, std::ostream* os)
{
    *os << m.toGroupedText().toStdString();
}
inline void PrintTo(const Quantity& q, std::ostream* os)
{
    *os << q.toDisplay().toStdString();
}
} // namespace ferlo

namespace ferlo::test {

inline Money money(const char* text)
{
    // Text that Money::parse rejects throws invalid_argument, so a mistyped literal fails the test
    // instead of passing on a default Money.
    Money m;
    if (!Money::parse(QString::fromUtf8(text), &m))
        throw std::invalid_argument(text);
    return m;
}

inline Quantity qty(const char* text)
{
    Quantity q;
    // Same rule as money(): text the parser rejects throws.
    if (!Quantity::parse(QString::fromUtf8(text), &q))
        throw std::invalid_argument(text);
    return q;
}

struct StockSpec {
    // Only name, price, unit and barcode are required; stock on hand, critical count and the
    // bundle flag have defaults.
    StockSpec(QString name, Money price, QString unit, QString barcode, std::optional<Quantity> kalan = std::nullopt,
              qint64 kritik = 0, bool campaign = false)
        : name(std::move(name)), price(price), unit(std::move(unit)), barcode(std::move(barcode)), kalan(kalan),
          kritik(kritik), campaign(campaign)
    {
    }
    QString name;
    Money price;
    QString unit;
    QString barcode;
    std::optional<Quantity> kalan;
    qint64 kritik = 0;
    bool campaign = false;
};

class TillTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        bread = addStock({QStringLiteral("EKMEK"), money("5"), QStringLiteral("Adet"), QStringLiteral("8690000000011")});
        milk = addStock({QStringLiteral("SÜT 1 LT"), money("3.25"), QStringLiteral("Adet"), QStringLiteral("8690000000028")});
        cheese = addStock({QStringLiteral("BEYAZ PEYNİR"), money("120"), QStringLiteral("Kg"), QStringLiteral("2100012")});
        eggs = addStock({QStringLiteral("YUMURTA"), money("2"), QStringLiteral("Adet"), QStringLiteral("2100013")});
        melon = addStock({QStringLiteral("KAVUN"), money("40"), QStringLiteral("Adet"), QStringLiteral("2700015")});
        bundle = addStock({QStringLiteral("KAHVALTI PAKETİ"), money("99"), QStringLiteral("Adet"),
                           QStringLiteral("8690000000035"), std::nullopt, 0, true});
        emptyBundle = addStock({QStringLiteral("BOŞ PAKET"), money("10"), QStringLiteral("Adet"),
                                QStringLiteral("8690000000042"), std::nullopt, 0, true});
        // The breakfast bundle: 2 breads at 4,50, a milk at 3, 0,5 kg cheese at 100.
        const qint64 campaign = addCampaign(bundle, {{bread, "2", "4.50"}, {milk, "1", "3"}, {cheese, "0.5", "100"}});
        Q_UNUSED(campaign);
        // The table is emptied before the single row is inserted, so LoadScaleSettings reads
        // exactly these values.
        runPosting(db(), [&] {
            db().exec("delete from TeraziAyarlar");
            db().exec("insert into TeraziAyarlar (BirinciTeraziBayrakKod,ikinciTeraziBayrakKod,UcuncuTeraziBayrakKod,"
                      "BirinciKarsilik,ikinciKarsilik,UcuncuKarsilik) values (0,1,7,0,1,0)");
        });
        // This must come after the posting above; loaded earlier, till.scale would not hold the
        // values just written.
        till.scale = LoadScaleSettings(db());
    }

    qint64 addStock(const StockSpec& s)
    {
        return runPosting(db(), [&] {
            // Every card gets VAT rate 8 with sales VAT 'Dahil'; the new ID is read inside the
            // same posting.
            Query q = db().query("insert into Stok (StokAdi,SatisFiyati,SatisKDV,Birim,KdvOrani,Barkod,KritikAdet,"
                                 "Kalan,KampanyaID) values (:StokAdi,:Fiyat,'Dahil',:Birim,8,:Barkod,:Kritik,:Kalan,"
                                 ":Kampanya)");
            q.bind(":StokAdi", s.name).bind(":Fiyat", s.price).bind(":Birim", s.unit).bind(":Barkod", s.barcode);
            // The bundle flag is stored as KampanyaID 1 when set and 0 otherwise.
            q.bind(":Kritik", s.kritik).bind(":Kalan", s.kalan).bind(":Kampanya", qint64(s.campaign ? 1 : 0));
            q.exec();
            return db().lastInsertId();
        });
    }

    struct Item {
        qint64 stokNo;
        const char* miktar;
        const char* fiyat;
    };
    qint64 addCampaign(qint64 bundleStokNo, const std::vector<Item>& items)
    {
        // The header row comes first because each KampanyaData row needs its new ID; header and
        // items are written in one posting.
        return runPosting(db(), [&] {
            Query k = db().query("insert into Kampanya (stokNo,StokAdi) values (:stokNo,'PAKET')");
            k.bind(":stokNo", bundleStokNo);
            k.exec();
            const qint64 id = db().lastInsertId();
            for (const Item& item : items) {
                Query q = db().query("insert into KampanyaData (KampanyaID,stokNo,Miktar,SatisFiyati) "
                                     "values (:K,:S,:M,:F)");
                q.bind(":K", id).bind(":S", item.stokNo).bind(":M", qty(item.miktar)).bind(":F", money(item.fiyat));
                q.exec();
            }
            return id;
        });
    }

    // The till under test; SetUp fills only its scale settings.
    Till till;
    // Stock numbers of the fixture's cards, 0 until SetUp has run.
    qint64 bread = 0, milk = 0, cheese = 0, eggs = 0, melon = 0, bundle = 0, emptyBundle = 0;
};

} // namespace ferlo::test
