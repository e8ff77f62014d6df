/*
 * Reads the account totals grouped by account state and shows them in the totals window. With no
 * cards the sums are empty and one box stays blank while the net box shows 0,00. With four cards
 * the boxes hold grouped Turkish amounts.
 */
#include "TestSupport.h"

#include "accounts/windows/AccountTotalsWindow.h"
#include "store/Posting.h"

#include <QLineEdit>

using namespace ferlo;
using ferlo::test::CompanyFileTest;

TEST_F(CompanyFileTest, TheAccountTotalsByState)
{
    AccountGroupTotals none = ReadAccountGroupTotals(db());
    EXPECT_EQ(std::nullopt, none.allBorc) << "no cards: no sums";
    AccountTotalsWindow empty(none);
    EXPECT_TRUE(empty.Edit18->text().isEmpty());
    EXPECT_EQ(QStringLiteral("0,00"), empty.Edit20->text());

    runPosting(db(), [&] {
        db().exec("insert into Cari (Unvan,Hesap,Borc,Alacak) values ('A','Aktif',100.5,0),"
                  "('B','Aktif',0,1250),('C','Pasif',0,0),('D','Pasif',NULL,NULL)");
    });
    const AccountGroupTotals t = ReadAccountGroupTotals(db());
    AccountTotalsWindow window(t);
    EXPECT_EQ(QStringLiteral("Genel Toplam"), window.windowTitle());
    EXPECT_EQ(QStringLiteral("100,50"), window.Edit6->text());
    EXPECT_EQ(QStringLiteral("1.250,00"), window.Edit7->text());
    EXPECT_EQ(QStringLiteral("0,00"), window.Edit16->text());
    EXPECT_EQ(QStringLiteral("100,50"), window.Edit18->text());
    // Net 100,50 - 1.250,00 = -1.149,50; the test expects the negative net to be shown in red.
    EXPECT_EQ(QStringLiteral("-1.149,50"), window.Edit20->text());
    EXPECT_TRUE(window.Edit20->styleSheet().contains("red")) << "the company owes: red";
}
