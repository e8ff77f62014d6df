/*
 * Holds the built-in SQL texts, one JSON object of numbered keys per Object, in an array indexed
 * by the Object value. LoadSqlCatalogue parses each text in kTexts into its slot and marks the
 * catalogue loaded only after all of them succeed. lookup answers nothing until then, so callers
 * must load first.
 */
#include "session/SqlCatalogue.h"

#include "store/StoreError.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace ferlo {

namespace {

// The built-in texts, in the order they are parsed.
struct BuiltIn {
    // The slot this text fills. The position in kTexts decides only the parse order.
    SqlCatalogue::Object object;
    const char* json;
};

// An Object without an entry here keeps an empty QJsonObject, so every lookup on it gives nothing.
const BuiltIn kTexts[] = {
    {SqlCatalogue::Invoices, R"json({"1":"select * from Fatura"})json"},
    {SqlCatalogue::Stock,
     R"json({"2":"insert into Stok (Tarih,StokTuru,StokAdi,Tedarikci,TedarikciAdr,TedarikciTel,TedarikciWeb,AlisFiyati,AlisKDV,SatisFiyati,SatisKDV,Birim,KdvOrani,Barkod,KritikAdet,SNot,Giren,Cikan,Kalan) values(:tarih,:stokturu,:stokadi,:tedarikci,:tedarikciadr,:tedarikcitel,:tedarikciweb,:alisfiyati,:aliskdv,:satisfiyati,:satiskdv,:birim,:kdvorani,:barkod,:kritikadet,:snot,:giren,:cikan,:kalan)"})json"},
    {SqlCatalogue::CashBoxes, R"json({"1":"select * from Kasa","2":"Select * from Kasa where ID=:ID"})json"},
    {SqlCatalogue::CashMovements, R"json({"1":"Select * from KasaData where KasaID=:ID"})json"},
    {SqlCatalogue::Banks,
     R"json({"1":"select ID,BankaAdi,HesapAdi,Giren,Cikan,Kalan from Banka","2":"Select ID,BankaAdi from Banka where ID=:ID"})json"},
    {SqlCatalogue::BankMovements, R"json({"1":"Select * from BankaData where BankaID=:BankaID"})json"},
    {SqlCatalogue::DispatchNotes, R"json({"1":"select * from Irsaliye"})json"},
    {SqlCatalogue::Orders, R"json({"1":"select * from Siparis"})json"},
    {SqlCatalogue::Quotations, R"json({"1":"select * from Teklif"})json"},
    {SqlCatalogue::Cheques, R"json({"1":"select * from CekSenet"})json"},
};

} // namespace

void SqlCatalogue::LoadSqlCatalogue()
{
    for (const BuiltIn& text : kTexts) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text.json), &error);
        // Raises on the first bad text. Objects parsed before it stay in m_objects, but m_loaded
        // stays false, so lookup still refuses.
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            throw StoreError(QStringLiteral("SQL kataloğu okunamadı: %1").arg(error.errorString()));
        m_objects[text.object] = doc.object();
    }
    m_loaded = true;
}

std::optional<QString> SqlCatalogue::lookup(Object object, const QString& key) const
{
    // The range check keeps the array index inside its ObjectCount slots.
    if (!m_loaded || object < 0 || object >= ObjectCount)
        return std::nullopt;
    const QJsonValue value = m_objects[object].value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // A key whose value is not a string gives an empty QString here, not nothing.
    return value.toString();
}

} // namespace ferlo
