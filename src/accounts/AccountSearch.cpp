/*
 * Supplies the fixed item lists of the account search boxes. It turns a field, position, state and
 * balance choice plus the typed text into one statement on Cari with bound values. The lists are
 * built once, on first use, and shared. BuildAccountListQuery compares its arguments against these
 * same texts, so an item changed in one place must change in the other.
 */
#include "accounts/AccountSearch.h"

namespace ferlo {

namespace AccountSearch {

const QStringList& fields()
{
    // The function-local static is built once on the first call, and every later call returns the
    // same list.
    static const QStringList f = {"Cari NO ya Göre", "Ünvana Göre", "Yetkiliye Göre", "GSM ye Göre",
                                  "Adrese Göre",     "İle Göre",    "İlçeye Göre"};
    return f;
}

const QStringList& positions()
{
    static const QStringList p = {"Baş Kısmında Ara", "İç Kısmında Ara", "Sonunda Ara"};
    return p;
}

const QStringList& states()
{
    static const QStringList s = {"Tümü", "Aktif Hesaplar", "Pasif Hesaplar"};
    return s;
}

const QStringList& balances()
{
    static const QStringList b = {"Tümü", "Sadece Borçlular", "Sadece Alacaklılar"};
    return b;
}

} // namespace AccountSearch

BoundSql BuildAccountListQuery(const QString& field, const QString& position, const QString& status,
                               const QString& balance, const QString& text)
{
    const BoundSql all{QStringLiteral("select * from Cari"), {}};
    if (field == QStringLiteral("Cari NO ya Göre")) {
        if (text.isEmpty())
            return all;
        // toLongLong leaves `number` false for a text such as "12a". That text is then bound as
        // is, and it equals no integer ID.
        bool number = false;
        const qint64 id = text.toLongLong(&number);
        // A text that is no number finds nothing (it is still only a value).
        return BoundSql{QStringLiteral("select * from Cari where ID=:ID"),
                        {{":ID", number ? ParamValue(id) : ParamValue(text)}}};
    }
    // The column name comes only from this table. The typed text never reaches the %1 placeholder.
    static const std::pair<const char*, const char*> columns[] = {
        {"Ünvana Göre", "Unvan"}, {"Yetkiliye Göre", "Yetkili"}, {"GSM ye Göre", "Gsm"},
        {"Adrese Göre", "Adres"}, {"İle Göre", "il"},            {"İlçeye Göre", "ilce"}};
    const char* column = nullptr;
    for (const auto& [name, col] : columns)
        if (field == QString::fromUtf8(name))
            column = col;
    if (!column)
        return all;

    // An unknown position leaves the pattern as the bare text, so Like needs a whole match.
    // Example: "Ali" with "İç Kısmında Ara" gives "%Ali%".
    QString pattern = text;
    if (position == QStringLiteral("Baş Kısmında Ara"))
        pattern = text + QLatin1Char('%');
    else if (position == QStringLiteral("İç Kısmında Ara"))
        pattern = QLatin1Char('%') + text + QLatin1Char('%');
    else if (position == QLatin1String("Sonunda Ara"))
        pattern = QLatin1Char('%') + text;

    QString sql = QStringLiteral("select * from Cari where %1 Like :Ara").arg(QString::fromLatin1(column));
    // The state and balance filters apply only on this branch. "Tümü", or any other text, adds
    // nothing.
    if (status == QLatin1String("Aktif Hesaplar"))
        sql += QStringLiteral(" and Hesap='Aktif'");
    else if (status == QLatin1String("Pasif Hesaplar"))
        sql += QStringLiteral(" and Hesap='Pasif'");
    // These filters test the card's stored totals, not its ledger rows.
    if (balance == QStringLiteral("Sadece Borçlular"))
        sql += QStringLiteral(" and Borc>0");
    else if (balance == QStringLiteral("Sadece Alacaklılar"))
        sql += QStringLiteral(" and Alacak>0");
    return BoundSql{sql, {{":Ara", pattern}}};
}

} // namespace ferlo
