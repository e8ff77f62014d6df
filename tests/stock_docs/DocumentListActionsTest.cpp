// The delete actions' rules: the question that names an invoice's linked
// rows, and the delete of a converted order or quotation.

#include "TestSupport.h"

#include "stock_docs/DocumentListActions.h"
#include "store/Posting.h"

using namespace ferlo;

namespace {

// Runs against a company file through CompanyFileTest; count returns the single integer that a
// query such as a count(*) yields.
class DocumentListActionsTest : public ferlo::test::CompanyFileTest {
protected:
    qint64 count(const char* sql) { return db().scalarInt(sql); }
};

// Builds the text InvoiceLinksQuestion is expected to give. There is one labelled line per linked
// table, separated by carriage returns, and each argument is the marker shown after its label. An
// empty line and the closing question follow. The Taksit line always has nothing after its label.
QString question(const QString& cheque, const QString& account, const QString& stock, const QString& bank,
                 const QString& cash)
{
    return QStringLiteral("Çek-Senet    : ") + cheque + QStringLiteral("\rCari Hesabı  : ") + account +
           QStringLiteral("\rTaksit            : \rStok Hesabı : ") + stock + QStringLiteral("\rBanka           : ") +
           bank + QStringLiteral("\rKasa              : ") + cash +
           QStringLiteral("\r\rBulunan Bağlantılı Kayıtlar Silinecek ?");
}

} // namespace

TEST_F(DocumentListActionsTest, TheInvoiceQuestionNamesTheTablesWithRowsOfItsCode)
{
    const QString var = QStringLiteral("VAR");
    // Code 40 has rows in Data and KasaData, so its question marks the account and cash lines.
    // Code 41 has rows in Data, CekSenet, StokData and BankaData, so every line but the cash one
    // is marked.
    runPosting(db(), [&] {
        // Invoice 40 paid in cash; 41 by cheque, with stock and a transfer.
        db().exec("insert into Data (ID,FistKod,CariID) values (1,40,2),(2,41,2)");
        db().exec("insert into KasaData (ID,FistKod) values (1,40)");
        db().exec("insert into CekSenet (ID,FistKod) values (1,41)");
        db().exec("insert into StokData (ID,FistKod,StokID) values (1,41,1)");
        db().exec("insert into BankaData (ID,FistKod) values (1,41)");
    });
    EXPECT_EQ(question({}, var, {}, {}, var), InvoiceLinksQuestion(db(), 40));
    EXPECT_EQ(question(var, var, var, var, {}), InvoiceLinksQuestion(db(), 41));
    // Code 42 has no rows in any table, so the labels and the question remain with every marker
    // empty.
    EXPECT_EQ(question({}, {}, {}, {}, {}), InvoiceLinksQuestion(db(), 42));
}

TEST_F(DocumentListActionsTest, AConvertedOrderOrQuotationGoesWithItsLinesOnly)
{
    struct Case {
        DocumentTable table;
        const char* header;
        const char* lines;
    };
    // Both converted kinds run the same steps against their own header and line tables. Fatura and
    // StokData are shared between the two runs.
    for (const Case& c : {Case{DocumentTable::Siparis, "Siparis", "AnaDataSi"},
                          Case{DocumentTable::Teklif, "Teklif", "AnaDataTe"}}) {
        SCOPED_TRACE(c.header);
        const QString h = QString::fromLatin1(c.header), l = QString::fromLatin1(c.lines);
        runPosting(db(), [&] {
            // Header 70 is already invoiced and 71 still waits. Two lines belong to 70 and one to
            // 71, so a delete that reached beyond code 70 would show in the counts below.
            db().exec(QStringLiteral("insert into %1 (ID,Kod,Durum,CariID) values (1,70,'Faturalı',2),"
                                     "(2,71,'Bekliyor',2)").arg(h).toUtf8().constData());
            db().exec(QStringLiteral("insert into %1 (ID,Kod,StokID,Miktar) values (1,70,1,2),(2,70,1,1),(3,71,1,1)")
                          .arg(l).toUtf8().constData());
            db().exec("insert into Fatura (ID,Kod,Durum) values (1,70,'Nakit')");
            db().exec("insert into StokData (ID,FistKod,StokID,Cikan) values (1,70,1,3)");
        });
        // The arguments 70, 1 and 2 are the Kod, ID and CariID of header row 1.
        runPosting(db(), [&] { DeleteConvertedDocument(db(), c.table, 70, 1, 2); });
        EXPECT_EQ(1, db().scalarInt(QStringLiteral("select count(*) from %1").arg(h).toUtf8().constData()));
        EXPECT_EQ(1, db().scalarInt(QStringLiteral("select count(*) from %1").arg(l).toUtf8().constData()));
        EXPECT_EQ(1, count("select count(*) from Fatura where Kod=70")) << "its invoice stays";
        EXPECT_EQ(1, count("select count(*) from StokData")) << "no stock moves";
        // The row gone: nothing deleted, the posting fails.
        EXPECT_ANY_THROW(runPosting(db(), [&] { DeleteConvertedDocument(db(), c.table, 70, 1, 2); }));
        // Emptied again so that the second case starts from the same rows and IDs as the first.
        runPosting(db(), [&] {
            db().exec(QStringLiteral("delete from %1").arg(h).toUtf8().constData());
            db().exec(QStringLiteral("delete from %1").arg(l).toUtf8().constData());
            db().exec("delete from Fatura");
            db().exec("delete from StokData");
        });
    }
    // A Fatura table is not a converted document, so the call is rejected with invalid_argument.
    EXPECT_THROW(DeleteConvertedDocument(db(), DocumentTable::Fatura, 70, 1, 2), std::invalid_argument);
}
