#pragma once

#include "store/Money.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace ferlo {

class Database;

// The editing rules of the till's shortcut buttons (HSKisayol) and their
// groups (StokGrup). Within a group the buttons stand in the order of
// SiraNo, ties by ID: "the list's order". Every write is one posting,
// committed at once.

namespace ShortcutText {
inline const QString StockPlaceholder = QStringLiteral("Kısayola Eklenecek Stok Seç");
inline const QString GroupPlaceholder = QStringLiteral("Hangi Gruba Ekleneceğini Seç");
inline const QString PictureTooLargeOnChoice =
    QStringLiteral("Seçilen Kısayol Resmi Çok Büyük. Lütfen Daha Hızlı Bir Sıralama İçin Küçük Resim "
                   "Seçiniz(En Fazla 10KB).");
inline const QString PictureTooLargeOnSave =
    QStringLiteral("Seçilen Kısayol Resimi Çok Büyük. Lütfen Daha Hızlı Bir Sıralama İçin Küçük Resim "
                   "Seçiniz(En Fazla 10KB).");
inline const QString PicturePathTooLong = QStringLiteral("Resim Yolu Çok Uzun.");
inline const QString NoStock = QStringLiteral("Stok Seçilmemiş.");
inline const QString NoGroup = QStringLiteral("Grup Adı Seçilmemiş.");
inline const QString FinishPending = QStringLiteral("Öncelikle Bekleyen İşlemi Sonlandırınız.");
inline const QString DeleteShortcut = QStringLiteral("Bu Kısayol Silinecek?");
inline const QString GroupNameEmpty = QStringLiteral("Grup Adı Boş Olamaz.");
inline const QString GroupNameTooLong = QStringLiteral("Grup Adı En Fazla 30 Karekter Olabilir.");
inline const QString GroupNameUsed = QStringLiteral("Bu Grup Adı Kullanılmış. Başka Bir Ad Kullanınız.");
inline const QString DeleteGroup = QStringLiteral("Bu Grup Kısayolları İle Beraber Silinecek?");
} // namespace ShortcutText

// A picture file above this size is refused: the till loads every button's
// picture when it builds its panel.
inline constexpr qint64 MaxShortcutPictureBytes = 10000;
inline constexpr int MaxShortcutPicturePath = 250;
inline constexpr int MaxGroupName = 30;

// True when `path` names a file larger than MaxShortcutPictureBytes. A file
// that cannot be found counts as no picture (the till shows none for it).
bool ShortcutPictureTooLarge(const QString& path);

// What the shortcut editor's save holds.
struct ShortcutDraft {
    bool adding = true;     // "Yeni Kayıt"; false: "Kayıt Değiştir"
    QString stockText;      // what the stock box shows
    qint64 stokNo = 0;      // the chosen stock; 0 none
    QString StokAdi;
    Money SatisFiyati;
    QString GrupAdi;        // empty: the placeholder is still chosen
    QString ResimYolu;      // empty: no picture
};

// Why the save is refused, in the order the checks run.
struct ShortcutRefusal {
    bool warning = false; // the picture checks warn; the others inform
    QString text;
};
std::optional<ShortcutRefusal> CheckShortcutDraft(const ShortcutDraft& draft);

// The group of a shortcut that already sells `stokNo`; nothing when none.
std::optional<QString> GroupOfShortcutStock(Database& db, qint64 stokNo);
// The question asked before a second shortcut of the same stock.
QString DuplicateShortcutQuestion(const QString& grupAdi);

// A new shortcut at the end of its group: the last SiraNo + 1, 1 in an
// empty group. Returns its ID.
qint64 AddShortcut(Database& db, const ShortcutDraft& draft);
// Changes shortcut `id`. In the same group it keeps its SiraNo; moved to
// another group it goes to that group's end and the group it left is
// numbered 1..n again in its order.
void ChangeShortcut(Database& db, qint64 id, const ShortcutDraft& draft);
// Deletes shortcut `id`; those after it in its group move up by one.
void DeleteShortcut(Database& db, qint64 id);
// Swaps shortcut `id` with the one before (`step` -1) or after (+1) it in its
// group's order, whatever their SiraNo. False at either end (nothing done).
bool MoveShortcut(Database& db, qint64 id, int step);

// The group names in the file's order.
QStringList ShortcutGroupNames(Database& db);

// The button sizes a group may have: "100 x 100" to "500 x 500" by 10.
QStringList GroupSizeEntries();
inline int GroupSizeOfEntry(int entry) { return 100 + 10 * entry; }
inline int GroupEntryOfSize(int size) { return (size - 100) / 10; }

struct GroupDraft {
    QString GrupAdi;
    int ButEbat = 100;
    int ZeminRenk = 0xFFFFFF; // red in the lowest byte
};

// The group editor's checks of the trimmed name; `oldName` is the name of
// the group being changed (empty when adding). The refusal's text.
std::optional<QString> CheckGroupName(Database& db, const QString& name, const QString& oldName);
// Returns the new group's ID.
qint64 AddShortcutGroup(Database& db, const GroupDraft& group);
// Changes group `id`; its shortcuts follow a new name in the same posting.
void ChangeShortcutGroup(Database& db, qint64 id, const QString& oldName, const GroupDraft& group);
// Deletes group `id` and every shortcut of it.
void DeleteShortcutGroup(Database& db, qint64 id, const QString& name);

} // namespace ferlo
