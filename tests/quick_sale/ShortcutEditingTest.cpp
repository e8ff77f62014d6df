/*
 * Tests the editing of quick-sale shortcuts (HSKisayol rows) and their groups (StokGrup rows) on
 * the company file that TillTest prepares. Helpers write rows straight into the tables inside
 * runPosting, with chosen SiraNo values that may include gaps and duplicates. A group is read back
 * as "name:SiraNo" strings, ordered by SiraNo and then ID. Each case calls one editing function,
 * then compares the whole group and an untouched neighbouring group, so any renumbering outside
 * the intended rows shows up. The draft and group-name checks return a refusal or nothing and are
 * driven by tables of cases.
 */
#include "TillFixture.h"

#include "quick_sale/ShortcutEditing.h"

#include <QDir>
#include <QFile>

namespace ferlo::test {
namespace {

// The shortcuts of a group as "NAME:SiraNo" in the group's order.
using Places = QStringList;

// The helpers build each test's starting state by writing to db() directly, so the editing
// functions under test never prepare their own input.
class ShortcutEditingTest : public TillTest {
protected:
    // Colour and size are fixed here because these tests only need the group's name to exist; the
    // rename and delete tests look the row up by GrupAdi.
    void addGroup(const char* name)
    {
        runPosting(db(), [&] {
            Query q = db().query("insert into StokGrup (GrupAdi,ZeminRenk,ButEbat) values (:G,16777215,100)");
            q.bind(":G", QString::fromUtf8(name));
            q.exec();
        });
    }
    // A shortcut as it may stand in a file, SiraNo given.
    qint64 put(const char* group, const char* name, int siraNo)
    {
        // Every shortcut made here points at the bread card with price 1 and no picture, so only
        // the name and SiraNo tell the rows apart in places(). The new row's ID is read inside the
        // same posting.
        return runPosting(db(), [&] {
            Query q = db().query("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi,ResimYolu) "
                                 "values (:S,:N,:A,1,:G,'')");
            q.bind(":S", siraNo).bind(":N", bread).bind(":A", QString::fromUtf8(name)).bind(":G", QString::fromUtf8(group));
            q.exec();
            return db().lastInsertId();
        });
    }
    // Puts "A", "B", ... at the given places; returns their IDs.
    std::vector<qint64> fill(const char* group, std::initializer_list<int> places)
    {
        std::vector<qint64> ids;
        // A one-letter C string whose letter is advanced after each insert, so places {1, 2, 5}
        // become A:1, B:2, C:5.
        char name[2] = {'A', 0};
        for (int siraNo : places) {
            ids.push_back(put(group, name, siraNo));
            ++name[0];
        }
        return ids;
    }
    Places places(const char* group)
    {
        Places found;
        // Rows sharing a SiraNo are ordered by ID, so duplicates keep their insertion order and
        // the expected lists are deterministic.
        Query q = db().query("select StokAdi, SiraNo from HSKisayol where GrupAdi=:G Order By SiraNo ASC, ID ASC");
        q.bind(":G", QString::fromUtf8(group));
        while (q.next())
            found << q.text("StokAdi") + u':' + QString::number(q.integer("SiraNo"));
        return found;
    }
    ShortcutDraft draft(const char* group, qint64 stokNo, const char* name)
    {
        // Fields not set here keep ShortcutDraft's defaults; the price is always 5, which the
        // first test reads back.
        ShortcutDraft d;
        d.stockText = QString::fromUtf8(name);
        d.stokNo = stokNo;
        d.StokAdi = QString::fromUtf8(name);
        d.SatisFiyati = money("5");
        d.GrupAdi = QString::fromUtf8(group);
        return d;
    }
    QString pictureOf(qint64 bytes)
    {
        // Naming the file after its size gives the small and the large picture different paths
        // under home().
        const QString path = QDir(home()).filePath(QStringLiteral("resim%1.png").arg(bytes));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file holds exactly `bytes` bytes, so the two pictures sit on either side of
        // MaxShortcutPictureBytes.
        file.write(QByteArray(int(bytes), 'x'));
        return path;
    }
};

TEST_F(ShortcutEditingTest, AddedShortcutsGoToTheEndOfTheirGroup)
{
    // The first ID is kept to read the stored row back at the end of the test.
    const qint64 first = AddShortcut(db(), draft("MANAV", bread, "EKMEK"));
    AddShortcut(db(), draft("MANAV", milk, "SÜT"));
    AddShortcut(db(), draft("KASAP", cheese, "PEYNİR"));
    // Each group numbers from its own highest place: EKMEK 1 and SÜT 2 in MANAV, PEYNİR 1 in
    // KASAP.
    EXPECT_EQ((Places{"EKMEK:1", "SÜT:2"}), places("MANAV"));
    EXPECT_EQ((Places{"PEYNİR:1"}), places("KASAP")) << "each group counts its own";

    // After a gap the new one follows the last, whatever the count.
    fill("ŞARKÜTERİ", {1, 2, 5});
    // The group has three rows but its highest place is 5, so YUMURTA gets 6, not 4.
    AddShortcut(db(), draft("ŞARKÜTERİ", eggs, "YUMURTA"));
    EXPECT_EQ((Places{"A:1", "B:2", "C:5", "YUMURTA:6"}), places("ŞARKÜTERİ"));

    // Checks that the draft's stock number and price were stored and that the picture path is
    // empty when none was given.
    Query q = db().query("select * from HSKisayol where ID=:ID");
    q.bind(":ID", first);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(bread, q.integer("stokNo"));
    EXPECT_EQ(money("5"), q.money("SatisFiyati"));
    EXPECT_EQ(QString(), q.text("ResimYolu"));
}

TEST_F(ShortcutEditingTest, DeletingMovesTheFollowingShortcutsUp)
{
    struct Case {
        std::initializer_list<int> before;
        int deleted; // index into the group's order
        Places after;
    };
    // Last case traced: places 1, 2, 4, 5; deleting index 1 (B:2) lowers C from 4 to 3 and D from
    // 5 to 4, while A:1 stays put.
    const Case cases[] = {
        {{1, 2, 3, 4}, 1, {"A:1", "C:2", "D:3"}},
        {{1, 2, 3, 4}, 0, {"B:1", "C:2", "D:3"}},
        {{1, 2, 3, 4}, 3, {"A:1", "B:2", "C:3"}},
        {{1}, 0, {}},
        // A gap left by a deleted stock card stays a gap.
        {{1, 2, 4, 5}, 1, {"A:1", "C:3", "D:4"}},
    };
    for (const Case& c : cases) {
        // Emptying the table each round keeps the IDs returned by fill() aligned with this case
        // only.
        runPosting(db(), [&] { db().exec("delete from HSKisayol"); });
        fill("MANAV", {5}); // another group is left alone
        const std::vector<qint64> ids = fill("KASAP", c.before);
        // ids follows the order of c.before, which is also the group's order, so `deleted` picks a
        // row by its rank in the group.
        DeleteShortcut(db(), ids[size_t(c.deleted)]);
        EXPECT_EQ(c.after, places("KASAP")) << "deleting index " << c.deleted;
        EXPECT_EQ((Places{"A:5"}), places("MANAV"));
    }
}

TEST_F(ShortcutEditingTest, UpAndDownSwapWithTheNeighbourInTheGroupsOrder)
{
    struct Case {
        const char* what;
        std::initializer_list<int> before;
        int moved;
        int step;
        bool done;
        Places after;
    };
    // The "two on one place" row expects the same result as first renumbering A, B, C to 1, 2, 3
    // and then swapping B with A; an over-the-gap move swaps the two SiraNo values, 2 and 4.
    const Case cases[] = {
        {"up in the middle", {1, 2, 3}, 1, -1, true, {"B:1", "A:2", "C:3"}},
        {"down in the middle", {1, 2, 3}, 1, +1, true, {"A:1", "C:2", "B:3"}},
        {"up at the top", {1, 2, 3}, 0, -1, false, {"A:1", "B:2", "C:3"}},
        {"down at the bottom", {1, 2, 3}, 2, +1, false, {"A:1", "B:2", "C:3"}},
        {"up over a gap", {1, 2, 4}, 2, -1, true, {"A:1", "C:2", "B:4"}},
        {"down over a gap", {1, 2, 4}, 1, +1, true, {"A:1", "C:2", "B:4"}},
        {"the last one down, after a gap", {1, 3}, 1, +1, false, {"A:1", "B:3"}},
        {"two on one place", {1, 1, 2}, 1, -1, true, {"B:1", "A:2", "C:3"}},
    };
    for (const Case& c : cases) {
        runPosting(db(), [&] { db().exec("delete from HSKisayol"); });
        fill("MANAV", {1, 2});
        const std::vector<qint64> ids = fill("KASAP", c.before);
        // MoveShortcut returns false, and changes nothing, when there is no neighbour on the
        // requested side, even if the bottom shortcut sits after a gap.
        EXPECT_EQ(c.done, MoveShortcut(db(), ids[size_t(c.moved)], c.step)) << c.what;
        EXPECT_EQ(c.after, places("KASAP")) << c.what;
        EXPECT_EQ((Places{"A:1", "B:2"}), places("MANAV")) << c.what;
        // The move must already be committed when MoveShortcut returns; no transaction may stay
        // open.
        EXPECT_FALSE(db().transaction().isActive()) << c.what << ": committed at once";
    }
}

TEST_F(ShortcutEditingTest, AChangeKeepsItsPlaceUnlessItMovesToAnotherGroup)
{
    const std::vector<qint64> manav = fill("MANAV", {1, 2, 3});
    fill("KASAP", {1, 4});

    // Staying in MANAV, the second shortcut keeps place 2 while its stock and name change.
    ChangeShortcut(db(), manav[1], draft("MANAV", milk, "SÜT"));
    EXPECT_EQ((Places{"A:1", "SÜT:2", "C:3"}), places("MANAV"));

    // To the end of the other group; the group it left closes up.
    ChangeShortcut(db(), manav[0], draft("KASAP", cheese, "PEYNİR"));
    // A:1 leaves MANAV, so SÜT and C move from 2 and 3 to 1 and 2; KASAP's highest place is 4, so
    // PEYNİR lands on 5.
    EXPECT_EQ((Places{"SÜT:1", "C:2"}), places("MANAV"));
    EXPECT_EQ((Places{"A:1", "B:4", "PEYNİR:5"}), places("KASAP"));
    EXPECT_EQ(cheese, db().scalarInt("select stokNo from HSKisayol where StokAdi='PEYNİR'"));
}

TEST_F(ShortcutEditingTest, TheSaveIsCheckedInItsOrder)
{
    const QString small = pictureOf(MaxShortcutPictureBytes);
    const QString large = pictureOf(MaxShortcutPictureBytes + 1);
    // A file of exactly the limit passes and one byte more is refused; a path to a file that does
    // not exist is not refused by this check.
    EXPECT_FALSE(ShortcutPictureTooLarge(small));
    EXPECT_TRUE(ShortcutPictureTooLarge(large));
    EXPECT_FALSE(ShortcutPictureTooLarge(QDir(home()).filePath(QStringLiteral("yok.png"))));

    // Each case starts from a complete draft and changes only what it names, so the refusal shows
    // which check comes first.
    const auto with = [&](std::function<void(ShortcutDraft&)> change) {
        ShortcutDraft d = draft("MANAV", bread, "EKMEK");
        change(d);
        return CheckShortcutDraft(d);
    };
    using namespace ShortcutText;
    struct Case {
        const char* what;
        std::function<void(ShortcutDraft&)> change;
        std::optional<QString> refusal;
        bool warning;
    };
    // The third case breaks picture, stock and group together and still gets the picture refusal,
    // so picture size is checked first. Only the two picture refusals are warnings. A missing
    // stock beats a missing group, and a missing stock number is refused only while adding.
    const Case cases[] = {
        {"complete", [](ShortcutDraft&) {}, std::nullopt, false},
        {"a picture of 10000 bytes", [&](ShortcutDraft& d) { d.ResimYolu = small; }, std::nullopt, false},
        {"a picture of 10001 bytes, before all else",
         [&](ShortcutDraft& d) {
             d.ResimYolu = large;
             d.stockText = StockPlaceholder;
             d.GrupAdi.clear();
         },
         PictureTooLargeOnSave, true},
        {"a path of 251 characters", [](ShortcutDraft& d) { d.ResimYolu = QString(251, u'a'); }, PicturePathTooLong,
         true},
        {"no stock chosen, no group",
         [](ShortcutDraft& d) {
             d.stockText = StockPlaceholder;
             d.GrupAdi.clear();
         },
         NoStock, false},
        {"no group", [](ShortcutDraft& d) { d.GrupAdi.clear(); }, NoGroup, false},
        {"a new one without a stock number", [](ShortcutDraft& d) { d.stokNo = 0; }, NoStock, false},
        {"a change keeps what it has",
         [](ShortcutDraft& d) {
             d.adding = false;
             d.stokNo = 0;
         },
         std::nullopt, false},
    };
    for (const Case& c : cases) {
        const std::optional<ShortcutRefusal> refusal = with(c.change);
        // Asserting that both sides either have or lack a refusal comes first, so both
        // dereferences below are only reached when both sides hold a value.
        ASSERT_EQ(c.refusal.has_value(), refusal.has_value()) << c.what;
        if (refusal) {
            EXPECT_EQ(*c.refusal, refusal->text) << c.what;
            EXPECT_EQ(c.warning, refusal->warning) << c.what;
        }
    }
}

TEST_F(ShortcutEditingTest, ASecondShortcutOfAStockNamesTheGroupOfTheFirst)
{
    // A stock without a shortcut has no group; once added, its first group's name is returned for
    // the duplicate question.
    EXPECT_FALSE(GroupOfShortcutStock(db(), bread));
    AddShortcut(db(), draft("MANAV", bread, "EKMEK"));
    ASSERT_EQ(std::optional<QString>(QStringLiteral("MANAV")), GroupOfShortcutStock(db(), bread));
    EXPECT_EQ(QStringLiteral("Bu Stok Zaten \" MANAV \" Grubuna Eklenmiş Durumda. Yine de Eklensin mi?"),
              DuplicateShortcutQuestion(QStringLiteral("MANAV")));
}

TEST_F(ShortcutEditingTest, GroupNamesAreCheckedAndSizesRunFrom100To500)
{
    addGroup("MANAV");
    using namespace ShortcutText;
    // The order of checks is empty first, then length (30 characters pass, 31 do not), then taken.
    // The third argument is the group's current name, and a name equal to it does not count as
    // taken.
    EXPECT_EQ(GroupNameEmpty, CheckGroupName(db(), QString(), QString()));
    EXPECT_EQ(GroupNameTooLong, CheckGroupName(db(), QString(31, u'A'), QString()));
    EXPECT_FALSE(CheckGroupName(db(), QString(30, u'A'), QString()));
    EXPECT_EQ(GroupNameUsed, CheckGroupName(db(), QStringLiteral("MANAV"), QString()));
    EXPECT_EQ(GroupNameUsed, CheckGroupName(db(), QStringLiteral("MANAV"), QStringLiteral("KASAP")));
    EXPECT_FALSE(CheckGroupName(db(), QStringLiteral("MANAV"), QStringLiteral("MANAV"))) << "its own name";

    // Entry i is size 100 + 10 × i, so 100 to 500 gives (500 − 100) / 10 + 1 = 41 entries, entry
    // 40 is 500, and size 140 is entry 4.
    const QStringList sizes = GroupSizeEntries();
    ASSERT_EQ(41, sizes.size());
    EXPECT_EQ(QStringLiteral("100 x 100"), sizes.first());
    EXPECT_EQ(QStringLiteral("110 x 110"), sizes[1]);
    EXPECT_EQ(QStringLiteral("500 x 500"), sizes.last());
    EXPECT_EQ(500, GroupSizeOfEntry(40));
    EXPECT_EQ(4, GroupEntryOfSize(140));
}

TEST_F(ShortcutEditingTest, ARenamedGroupTakesItsShortcutsAlong)
{
    addGroup("MANAV");
    addGroup("KASAP");
    const qint64 manav = db().scalarInt("select ID from StokGrup where GrupAdi='MANAV'");
    fill("MANAV", {1, 2});
    fill("KASAP", {1});

    // Renames MANAV to SEBZE with size 150 and colour 0x00FF00, which the query below reads back
    // in decimal as 65280.
    ChangeShortcutGroup(db(), manav, QStringLiteral("MANAV"), {QStringLiteral("SEBZE"), 150, 0x00FF00});
    // Names come in the order the groups were added, not alphabetically: SEBZE stays before KASAP.
    EXPECT_EQ((QStringList{"SEBZE", "KASAP"}), ShortcutGroupNames(db()));
    EXPECT_EQ(QStringLiteral("150|65280"), db().scalarText("select ButEbat||'|'||ZeminRenk from StokGrup where ID=1"));
    EXPECT_EQ((Places{"A:1", "B:2"}), places("SEBZE"));
    EXPECT_TRUE(places("MANAV").isEmpty());
    EXPECT_EQ((Places{"A:1"}), places("KASAP"));

    // One posting: when the shortcuts cannot follow, the group keeps its name.
    runPosting(db(), [&] { db().exec("drop table HSKisayol"); });
    EXPECT_ANY_THROW(ChangeShortcutGroup(db(), manav, QStringLiteral("SEBZE"), {QStringLiteral("MEYVE"), 150, 0}));
    EXPECT_EQ((QStringList{"SEBZE", "KASAP"}), ShortcutGroupNames(db()));
    // The failed rename leaves no open transaction behind.
    EXPECT_FALSE(db().transaction().isActive());
}

TEST_F(ShortcutEditingTest, ADeletedGroupTakesItsShortcutsAlong)
{
    addGroup("MANAV");
    addGroup("KASAP");
    fill("MANAV", {1, 2});
    fill("KASAP", {1});
    // The returned ID matches the row found by size 200 and colour 0xFFFFFF, which is 16777215.
    const qint64 added = AddShortcutGroup(db(), {QStringLiteral("ŞARKÜTERİ"), 200, 0xFFFFFF});
    EXPECT_EQ(added, db().scalarInt("select ID from StokGrup where ButEbat=200 and ZeminRenk=16777215"));

    // The group is deleted by ID and name together; its shortcuts go with it, and KASAP's shortcut
    // stays.
    DeleteShortcutGroup(db(), db().scalarInt("select ID from StokGrup where GrupAdi='MANAV'"), QStringLiteral("MANAV"));
    EXPECT_EQ((QStringList{"KASAP", "ŞARKÜTERİ"}), ShortcutGroupNames(db()));
    EXPECT_TRUE(places("MANAV").isEmpty());
    EXPECT_EQ((Places{"A:1"}), places("KASAP"));
}

} // namespace
} // namespace ferlo::test
