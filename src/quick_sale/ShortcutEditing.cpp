/*
 * Edits shortcut buttons kept in list order within each group (SiraNo, then ID), with each write
 * wrapped in runPosting. Adds go to the group's end through nextSiraNo. A change that moves a
 * shortcut to another group renumbers the group it left. A delete shifts the later buttons down by
 * one. A move swaps SiraNo with the neighbour in list order, renumbering first when the two share
 * a value. Shortcuts refer to their group by name text, so group renames and deletes also update
 * HSKisayol by that name.
 */
#include "quick_sale/ShortcutEditing.h"

#include "store/Database.h"
#include "store/Posting.h"
#include "store/StoreError.h"

#include <QFileInfo>
#include <vector>

namespace ferlo {

namespace {

struct ShortcutPlace {
    QString GrupAdi;
    qint64 SiraNo = 0;
};

// Throws StoreError when the ID is absent, which makes the enclosing posting fail.
ShortcutPlace placeOf(Database& db, qint64 id)
{
    Query q = db.query("select GrupAdi, SiraNo from HSKisayol where ID=:ID");
    q.bind(":ID", id);
    if (!q.next())
        throw StoreError(QStringLiteral("Kısayol bulunamadı: ") + QString::number(id));
    return {q.text("GrupAdi"), q.integer("SiraNo")};
}

// The SiraNo a shortcut added to `group` takes: after its last one.
qint64 nextSiraNo(Database& db, const QString& group)
{
    // coalesce makes an empty group give 1; SiraNo values 1, 2, 5 give 6.
    Query q = db.query("select coalesce(max(SiraNo), 0) + 1 as Sira from HSKisayol where GrupAdi=:GrupAdi");
    q.bind(":GrupAdi", group);
    q.next();
    return q.integer("Sira");
}

void setSiraNo(Database& db, qint64 id, qint64 siraNo)
{
    Query q = db.query("UPDATE HSKisayol SET SiraNo=:SiraNo WHERE ID=:ID");
    q.bind(":SiraNo", siraNo).bind(":ID", id);
    q.exec();
}

// The group's shortcuts numbered 1..n in their order.
void renumberGroup(Database& db, const QString& group)
{
    std::vector<qint64> ids;
    {
        // The ID tie-break fixes the order. SiraNo values 2, 2, 7 on IDs 9, 4, 3 become ID 4 → 1,
        // ID 9 → 2 and ID 3 → 3.
        Query q = db.query("select ID from HSKisayol where GrupAdi=:GrupAdi Order By SiraNo ASC, ID ASC");
        q.bind(":GrupAdi", group);
        while (q.next())
            ids.push_back(q.integer("ID"));
    }
    // The IDs are gathered and the select closed before any update runs.
    for (size_t i = 0; i < ids.size(); ++i)
        setSiraNo(db, ids[i], qint64(i) + 1);
}

void bindShortcut(Query& q, const ShortcutDraft& draft)
{
    q.bind(":stokNo", draft.stokNo)
        .bind(":StokAdi", draft.StokAdi)
        .bind(":SatisFiyati", draft.SatisFiyati)
        .bind(":GrupAdi", draft.GrupAdi)
        .bind(":ResimYolu", draft.ResimYolu);
}

void bindGroup(Query& q, const GroupDraft& group)
{
    q.bind(":GrupAdi", group.GrupAdi).bind(":ButEbat", group.ButEbat).bind(":ZeminRenk", group.ZeminRenk);
}

} // namespace

bool ShortcutPictureTooLarge(const QString& path)
{
    const QFileInfo file(path);
    // A missing path or a directory counts as not too large.
    return file.isFile() && file.size() > MaxShortcutPictureBytes;
}

std::optional<ShortcutRefusal> CheckShortcutDraft(const ShortcutDraft& draft)
{
    using namespace ShortcutText;
    // The checks run in order: picture size, path length, the stock placeholder, the group, and
    // finally a zero stokNo, which is checked only when adding.
    if (!draft.ResimYolu.isEmpty() && ShortcutPictureTooLarge(draft.ResimYolu))
        return ShortcutRefusal{true, PictureTooLargeOnSave};
    if (draft.ResimYolu.size() > MaxShortcutPicturePath)
        return ShortcutRefusal{true, PicturePathTooLong};
    if (draft.stockText == StockPlaceholder)
        return ShortcutRefusal{false, NoStock};
    if (draft.GrupAdi.isEmpty())
        return ShortcutRefusal{false, NoGroup};
    if (draft.adding && draft.stokNo == 0)
        return ShortcutRefusal{false, NoStock};
    return std::nullopt;
}

std::optional<QString> GroupOfShortcutStock(Database& db, qint64 stokNo)
{
    Query q = db.query("select * from HSKisayol where stokNo=:stokNo");
    q.bind(":stokNo", stokNo);
    // Only the first matching row's group is reported.
    if (!q.next())
        return std::nullopt;
    return q.text("GrupAdi");
}

QString DuplicateShortcutQuestion(const QString& grupAdi)
{
    return QStringLiteral("Bu Stok Zaten \" ") + grupAdi + QStringLiteral(" \" Grubuna Eklenmiş Durumda. Yine de Eklensin mi?");
}

qint64 AddShortcut(Database& db, const ShortcutDraft& draft)
{
    return runPosting(db, [&] {
        Query q = db.query("INSERT INTO HSKisayol (SiraNo, stokNo, StokAdi, SatisFiyati, GrupAdi, ResimYolu) VALUES "
                           "(:SiraNo, :stokNo, :StokAdi, :SatisFiyati, :GrupAdi, :ResimYolu)");
        // The next SiraNo is read inside the same posting as the insert.
        q.bind(":SiraNo", nextSiraNo(db, draft.GrupAdi));
        bindShortcut(q, draft);
        q.exec();
        return db.lastInsertId();
    });
}

void ChangeShortcut(Database& db, qint64 id, const ShortcutDraft& draft)
{
    runPosting(db, [&] {
        const ShortcutPlace was = placeOf(db, id);
        const bool moved = was.GrupAdi != draft.GrupAdi;
        Query q = db.query("UPDATE HSKisayol SET stokNo=:stokNo, StokAdi=:StokAdi, SatisFiyati=:SatisFiyati, "
                           "GrupAdi=:GrupAdi, ResimYolu=:ResimYolu, SiraNo=:SiraNo WHERE ID=:ID");
        bindShortcut(q, draft);
        // nextSiraNo runs before the update, while the row is still in its old group, so the new
        // group's maximum excludes it.
        q.bind(":SiraNo", moved ? nextSiraNo(db, draft.GrupAdi) : was.SiraNo).bind(":ID", id);
        q.exec();
        // Runs after the update, so the moved row is no longer part of the renumbered group.
        if (moved)
            renumberGroup(db, was.GrupAdi);
    });
}

void DeleteShortcut(Database& db, qint64 id)
{
    runPosting(db, [&] {
        const ShortcutPlace was = placeOf(db, id);
        Query del = db.query("DELETE FROM HSKisayol WHERE ID=:ID");
        del.bind(":ID", id);
        del.exec();
        // Those after it in the group's order, gaps kept as they were.
        Query q = db.query("UPDATE HSKisayol SET SiraNo=SiraNo-1 WHERE GrupAdi=:GrupAdi and "
                           "(SiraNo > :SiraNo or (SiraNo = :SiraNo and ID > :ID))");
        q.bind(":GrupAdi", was.GrupAdi).bind(":SiraNo", was.SiraNo).bind(":ID", id);
        q.exec();
    });
}

bool MoveShortcut(Database& db, qint64 id, int step)
{
    return runPosting(db, [&] {
        const ShortcutPlace was = placeOf(db, id);
        qint64 neighbour = 0;
        qint64 neighbourSiraNo = 0;
        {
            // Any negative step looks backward; zero or positive looks forward. The nearest row in
            // that direction of list order is picked.
            Query q = db.query(step < 0 ? "select ID, SiraNo from HSKisayol where GrupAdi=:GrupAdi and "
                                          "(SiraNo < :SiraNo or (SiraNo = :SiraNo and ID < :ID)) "
                                          "Order By SiraNo DESC, ID DESC limit 1"
                                        : "select ID, SiraNo from HSKisayol where GrupAdi=:GrupAdi and "
                                          "(SiraNo > :SiraNo or (SiraNo = :SiraNo and ID > :ID)) "
                                          "Order By SiraNo ASC, ID ASC limit 1");
            q.bind(":GrupAdi", was.GrupAdi).bind(":SiraNo", was.SiraNo).bind(":ID", id);
            if (!q.next())
                return false;
            neighbour = q.integer("ID");
            neighbourSiraNo = q.integer("SiraNo");
        }
        // After renumbering, every SiraNo in the group is distinct, so the repeated call cannot
        // tie again.
        if (neighbourSiraNo == was.SiraNo) {
            // Two buttons on one place (from elsewhere): the group numbered
            // afresh first, so that the swap changes their order.
            renumberGroup(db, was.GrupAdi);
            return MoveShortcut(db, id, step);
        }
        // For example, with own SiraNo 3 and neighbour 5, the neighbour gets 3 and this shortcut
        // gets 5.
        setSiraNo(db, neighbour, was.SiraNo);
        setSiraNo(db, id, neighbourSiraNo);
        return true;
    });
}

QStringList ShortcutGroupNames(Database& db)
{
    QStringList names;
    Query q = db.query("select * from StokGrup");
    while (q.next())
        names << q.text("GrupAdi");
    return names;
}

QStringList GroupSizeEntries()
{
    QStringList entries;
    // 41 entries, from 100 up to 500 in steps of 10.
    for (int entry = 0; entry <= 40; ++entry) {
        const QString side = QString::number(GroupSizeOfEntry(entry));
        entries << side + QStringLiteral(" x ") + side;
    }
    return entries;
}

std::optional<QString> CheckGroupName(Database& db, const QString& name, const QString& oldName)
{
    if (name.isEmpty())
        return ShortcutText::GroupNameEmpty;
    if (name.size() > MaxGroupName)
        return ShortcutText::GroupNameTooLong;
    // An unchanged name skips the lookup, so a group can be saved under its own name.
    if (name != oldName) {
        Query q = db.query("select GrupAdi from StokGrup where GrupAdi=:GrupAdi");
        q.bind(":GrupAdi", name);
        if (q.next())
            return ShortcutText::GroupNameUsed;
    }
    return std::nullopt;
}

qint64 AddShortcutGroup(Database& db, const GroupDraft& group)
{
    return runPosting(db, [&] {
        Query q = db.query("INSERT INTO StokGrup (GrupAdi, ButEbat, ZeminRenk) VALUES (:GrupAdi, :ButEbat, :ZeminRenk)");
        bindGroup(q, group);
        q.exec();
        return db.lastInsertId();
    });
}

void ChangeShortcutGroup(Database& db, qint64 id, const QString& oldName, const GroupDraft& group)
{
    runPosting(db, [&] {
        Query q = db.query("UPDATE StokGrup SET GrupAdi=:GrupAdi, ButEbat=:ButEbat, ZeminRenk=:ZeminRenk where ID=:ID");
        bindGroup(q, group);
        q.bind(":ID", id);
        q.exec();
        // Shortcuts follow the group by the old name text; with an unchanged name they keep their
        // group.
        Query follow = db.query("UPDATE HSKisayol SET GrupAdi=:GrupAdi WHERE GrupAdi=:EskiGrupAdi");
        follow.bind(":GrupAdi", group.GrupAdi).bind(":EskiGrupAdi", oldName);
        follow.exec();
    });
}

void DeleteShortcutGroup(Database& db, qint64 id, const QString& name)
{
    runPosting(db, [&] {
        // Shortcuts are removed by group name, the group row by ID, both in one posting.
        Query shortcuts = db.query("DELETE FROM HSKisayol where GrupAdi=:GrupAdi");
        shortcuts.bind(":GrupAdi", name);
        shortcuts.exec();
        Query q = db.query("DELETE FROM StokGrup WHERE ID=:ID");
        q.bind(":ID", id);
        q.exec();
    });
}

} // namespace ferlo
