/*
 * Tests the due-cheque warning: how a settings index maps to a number of warning days, and which
 * due date the file reports for papers that are still waiting.
 */
#include "TestSupport.h"

#include "cheques_instalments/DueCheques.h"
#include "store/Posting.h"

using namespace ferlo;
using ferlo::test::CompanyFileTest;

TEST(DueCheques, TheWarningIndexInDays)
{
    // Indices up to 5 give the same number of days, 6 to 8 step by five (10, 15, 20), 9 gives no
    // warning at all, and 12 gives 12.
    const std::pair<int, std::optional<int>> cases[] = {{0, 0}, {2, 2}, {5, 5}, {6, 10}, {7, 15},
                                                        {8, 20}, {9, std::nullopt}, {12, 12}};
    for (auto [index, days] : cases)
        EXPECT_EQ(days, DueWarningDays(index)) << index;
}

TEST_F(CompanyFileTest, OnlyWaitingPapersDueWithinTheWarningAreAnnounced)
{
    const QDate today(2026, 12, 12);
    EXPECT_EQ(std::nullopt, DueChequeWarningDate(db(), today)) << "no papers";

    auto paper = [&](const char* state, int daysAhead) {
        runPosting(db(), [&] {
            Query q = db().query("insert into CekSenet (Durum,Vade) values (:Durum,:Vade)");
            q.bind(":Durum", state).bind(":Vade", today.addDays(daysAhead));
            q.exec();
        });
    };
    // A paper that is already collected is never announced, even when it is due today.
    paper("Tahsil Edildi", 0);
    paper("Bekliyor", 3);
    EXPECT_EQ(std::nullopt, DueChequeWarningDate(db(), today)) << "a new file warns 2 days ahead";
    paper("Bekliyor", 2);
    // The waiting paper two days ahead falls inside the warning, so its own due date is reported.
    EXPECT_EQ(today.addDays(2), DueChequeWarningDate(db(), today));

    // Index 9 switches the warning off, so the paper that was announced above no longer is.
    runPosting(db(), [&] { db().query("update CekSenetAyarlar set UyariKalanGun=9").exec(); });
    EXPECT_EQ(std::nullopt, DueChequeWarningDate(db(), today)) << "9: no warning";
}
