/*
 * Builds an account's yearly chart data, the chart's year step, and an HTML account summary that
 * can be saved to a file. FillYearlyMovements runs two period sums per month, one over Data and
 * one over Taksitler. BuildAccountSummaryHtml reads the own company, the card and the card's Data
 * rows into one string, which WriteAccountSummaryFile stores through QSaveFile. The totals under
 * the table are the card's stored columns, which also count Taksitler rows, while the table itself
 * lists only Data rows.
 */
#include "accounts/AccountSummary.h"

#include "session/ProgramAddresses.h"
#include "session/ProgramInfo.h"
#include "store/Database.h"
#include "store/Values.h"

#include <QDir>
#include <QSaveFile>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace ferlo {

namespace {

// The debit and credit sums of one table's rows of the account in a period.
std::pair<std::optional<Money>, std::optional<Money>> periodSums(Query q, qint64 cariId, const QDate& first,
                                                                 const QDate& last)
{
    // Both dates are inclusive bounds, so rows on the first and the last day of the month both
    // count.
    q.bind(":Tarih1", first).bind(":Tarih2", last).bind(":CariID", cariId);
    if (!q.next())
        return {};
    // The aliases Borcc and Alacakk must match the `as` names in both period statements.
    return {q.optMoney("Borcc"), q.optMoney("Alacakk")};
}

// A text from the file, cut and escaped for the page.
QString escaped(const QString& value, int limit = -1)
{
    // A negative limit keeps the whole text. The cut happens before escaping, so an entity such as
    // &amp; is never split.
    return (limit >= 0 ? value.left(limit) : value).toHtmlEscaped();
}

QString cell(const QString& text)
{
    return QStringLiteral("<td>") + text + QStringLiteral("</td>");
}

} // namespace

std::vector<MonthMovement> FillYearlyMovements(Database& db, qint64 cariId, int year)
{
    std::vector<MonthMovement> months;
    months.reserve(12);
    for (int month = 1; month <= 12; ++month) {
        // daysInMonth gives the month's last day. Example: February 2024 runs from the 1st to the
        // 29th.
        const QDate first(year, month, 1);
        const QDate last(year, month, first.daysInMonth());
        const auto [dataBorc, dataAlacak] =
            periodSums(db.query("select SUM(Borc) as Borcc,SUM(Alacak) as Alacakk from Data "
                                "where Tarih >=:Tarih1 and Tarih<=:Tarih2 and CariID=:CariID"),
                       cariId, first, last);
        const auto [planBorc, planAlacak] =
            periodSums(db.query("select SUM(Borc) as Borcc,SUM(Alacak) as Alacakk from Taksitler "
                                "where Tarih >=:Tarih1 and Tarih<=:Tarih2 and CariID=:CariID"),
                       cariId, first, last);
        // A missing sum counts as zero. Each entry carries the month's last day and its number, 1
        // to 12.
        months.push_back({last, dataBorc.value_or(Money()) + planBorc.value_or(Money()),
                          dataAlacak.value_or(Money()) + planAlacak.value_or(Money()), month});
    }
    return months;
}

int NextChartYear(int chartYear, int currentYear)
{
    // Example: with current year 2024, chart year 2023 moves to 2024, and 2024 stays 2024.
    return chartYear < currentYear ? chartYear + 1 : chartYear;
}

QString BuildAccountSummaryHtml(Database& db, qint64 cariId, const QString& currency, const QDate& today)
{
    const QString money = escaped(currency);
    // Each amount is the grouped text, a space and the escaped currency.
    auto amount = [&](Money value) { return value.toGroupedText() + QLatin1Char(' ') + money; };

    QString out = QStringLiteral(
        "<!DOCTYPE html><html lang=\"tr\"><html><head><meta charset=\"utf-8\"><style>table {font-family: arial, "
        "sans-serif;border-collapse: collapse;width: 100%;}th {border: 2px solid #dddddd;text-align: center;padding: "
        "8px;}td {border: 1px solid #dddddd;text-align: center;padding: 8px;}tr:nth-child(even) {background-color: "
        "#dddddd;}</style></head><body>");

    // The own company's header.
    {
        Query q = db.query("select Unvan, Gsm, Tel, Adres, Web from Sirket");
        // Only the first Sirket row is used. Without any row, every header field is empty.
        const bool any = q.next();
        auto field = [&](const char* column) { return any ? escaped(q.text(column), 255) : QString(); };
        out += QStringLiteral("<h5>") + field("Unvan") + QStringLiteral("</h4>") + QStringLiteral("<h4>") +
               QStringLiteral(" Gsm   : ") + field("Gsm") + QStringLiteral(" - Tel   : ") + field("Tel") +
               QStringLiteral("</h4>") + QStringLiteral("<h4>") + QStringLiteral(" Adres : ") + field("Adres") +
               QStringLiteral("</h4>") + QStringLiteral("<h4>") + QStringLiteral(" Web   : ") + field("Web") +
               QStringLiteral("</h4>");
    }

    QString title;
    Money borc, alacak, bakiye;
    {
        Query q = db.query("select Unvan,Borc,Alacak,Bakiye from Cari where ID=:ID");
        q.bind(":ID", cariId);
        // A missing card throws here, and the HTML built so far is discarded.
        if (!q.next())
            throw std::runtime_error("no account card with ID " + std::to_string(cariId));
        title = q.text("Unvan");
        borc = q.money("Borc");
        alacak = q.money("Alacak");
        bakiye = q.money("Bakiye");
    }
    out += QStringLiteral("<hr/><h2>Hesap Özeti</h2><h4> Cari Ünvan : ") + escaped(title) + QStringLiteral("</h4>") +
           values::shortDate(today);

    out += QStringLiteral("<table><tr><th>İşlem NO</th><th>Tarih</th><th>Saat</th><th>İşlem Türü</th>"
                          "<th>Borcu</th><th>Alacağı</th></tr>");
    {
        Query q = db.query("select ID,Tarih,Saat,Tur,Borc,Alacak from Data where CariID=:CariID order by ID");
        q.bind(":CariID", cariId);
        while (q.next()) {
            const QTime saat = q.time("Saat");
            out += QStringLiteral("<tr>") + cell(QString::number(q.integer("ID"))) +
                   cell(values::shortDate(q.date("Tarih"))) +
                   cell(saat.isValid() ? saat.toString(QStringLiteral("HH:mm:ss")) : QString()) +
                   cell(escaped(q.text("Tur"))) + cell(amount(q.money("Borc"))) + cell(amount(q.money("Alacak"))) +
                   QStringLiteral("</tr>");
        }
    }

    // Four empty cells place the two totals under the Borcu and Alacağı headings. Five empty cells
    // place the Bakiye under Alacağı.
    out += QStringLiteral("<tr>") + QStringLiteral("<td></td>").repeated(4) + QStringLiteral("<td><B>Toplam = ") +
           amount(borc) + QStringLiteral("</B></td><td><B>Toplam = ") + amount(alacak) + QStringLiteral("</B></td>");
    out += QStringLiteral("<tr>") + QStringLiteral("<td></td>").repeated(5) + QStringLiteral("<td><B>Bakiye = ") +
           amount(bakiye) + QStringLiteral("</B></td></tr>");
    out += QStringLiteral("</table><div><a href=\"") + escaped(QString::fromLatin1(ProgramWebAddress)) +
           QStringLiteral("\"><B> Ferlo Pro </B></a></div></body></html>");
    return out;
}

QString WriteAccountSummaryFile(const QString& folder, const QString& html)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(AccountSummaryFileName));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves any earlier summary in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(("cannot write " + path + ": " + file.errorString()).toStdString());
    const QByteArray bytes = html.toUtf8();
    // A short write and a failed commit both throw. An uncommitted QSaveFile is discarded when it
    // goes out of scope.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(("cannot write " + path + ": " + file.errorString()).toStdString());
    return path;
}

} // namespace ferlo
