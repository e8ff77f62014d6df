/*
 * Saves new cash or bank vouchers, reads stored rows back into a voucher and saves the changes
 * made to one. VoucherPageOfKind gives each kind a page, and the page decides which rows exist: an
 * own-place row alone; that row plus a Data account entry; that row plus a counter-row in the
 * other ledger; or an out and in pair of a transfer. Every page except own place shares one Kod
 * taken from the ledger's sequence, and the linked rows are found again through it. Both save
 * paths refuse invalid input first, then write inside runPosting, recompute the balance of every
 * place and account involved, and store the description template. OpenPlaceVoucher yields the
 * OpenedVoucher that SaveChangedPlaceVoucher needs as its starting state.
 */
#include "cash_bank/PlaceVoucher.h"

#include "accounts/AccountLedger.h"
#include "accounts/AccountVoucher.h"
#include "cash_bank/PlaceCards.h"
#include "session/ErrorReport.h"
#include "store/Database.h"
#include "store/DescriptionTemplates.h"
#include "store/Posting.h"
#include "store/Sequences.h"

#include <set>
#include <utility>

namespace ferlo {

namespace {

// The names that set one ledger's vouchers apart. Statements are written
// once with placeholders and filled from these fixed names only.
struct VoucherNames {
    const char* rows;     // "KasaData"
    const char* own;      // "KasaID"
    const char* transfer; // "VirKasaID"
    const char* other;    // the place in the other ledger: "BankaID"
    const char* otherKod; // the other ledger's voucher code: "BankaKod"
    const char* dataKod;  // the account entry's link to this ledger's code: Data.KasaKod
    // The sequence that numbers the Kod of this ledger's linked vouchers.
    Sequence sequence;
    // The message shown when this ledger's place is not chosen; it is used by PlaceVoucherRefusal.
    const QString* emptyPlace;
    const QString* samePlace;
    const char* noun;     // in messages: "kasa"
};

// The initialisers follow the field order: rows, own, transfer, other, otherKod, dataKod,
// sequence, emptyPlace, samePlace, noun.
const VoucherNames kCash{"KasaData", "KasaID", "VirKasaID", "BankaID", "BankaKod", "KasaKod", Sequence::Kasa,
                         &PlaceVoucherText::CashBoxEmpty, &PlaceVoucherText::SameCashBox, "kasa"};
const VoucherNames kBank{"BankaData", "BankaID", "VirBankaID", "KasaID", "KasaKod", "BankaKod", Sequence::Banka,
                         &PlaceVoucherText::BankEmpty, &PlaceVoucherText::SameBank, "banka"};

const VoucherNames& namesOf(Ledger ledger)
{
    return ledger == Ledger::Cash ? kCash : kBank;
}

QByteArray columnOf(CashDirection direction)
{
    // Any direction other than Giren writes the Cikan column.
    return direction == CashDirection::Giren ? "Giren" : "Cikan";
}

CashDirection opposite(CashDirection direction)
{
    return direction == CashDirection::Giren ? CashDirection::Cikan : CashDirection::Giren;
}

// Money in on the place is the account's Alacak; money out its Borc.
AccountSide accountSideOf(CashDirection direction)
{
    return direction == CashDirection::Giren ? AccountSide::Alacak : AccountSide::Borc;
}

// The kind of the account entry of an account-page voucher.
const QString& accountEntryKind(Ledger ledger, CashDirection direction)
{
    using namespace AccountMovementType;
    // Cash vouchers make NakitTahsilat or NakitOdeme entries; bank vouchers make BankadanTahsilat
    // or BankadanOdeme.
    if (ledger == Ledger::Cash)
        return direction == CashDirection::Giren ? NakitTahsilat : NakitOdeme;
    return direction == CashDirection::Giren ? BankadanTahsilat : BankadanOdeme;
}

// The kind of the other ledger's row of an other-place voucher: whichever of
// the two cash-bank kinds fills `direction` there.
const QString& counterKind(Ledger otherSide, CashDirection direction)
{
    const QString& deposit = PlaceMovementKind::BankayaYatirilan;
    // BankayaYatirilan is used when that kind fills `direction` in the other ledger, otherwise
    // BankadanCekilen, so the counter-row's kind agrees with the column it fills.
    return kindDirection(otherSide, deposit) == direction ? deposit : PlaceMovementKind::BankadanCekilen;
}

// `pattern` with its placeholders replaced by fixed names.
QByteArray statement(const char* pattern, std::initializer_list<std::pair<const char*, QByteArray>> names)
{
    QByteArray text(pattern);
    for (const auto& [placeholder, name] : names)
        text.replace(placeholder, name);
    return text;
}

void recompute(Database& db, Ledger ledger, qint64 id)
{
    // IDs of 0 or below mean no place and are skipped.
    if (id <= 0)
        return;
    if (ledger == Ledger::Cash)
        RecomputeCashBoxBalance(db, id);
    else
        RecomputeBankBalance(db, id);
}

// Each of the IDs once, in order.
void recomputeEach(Database& db, Ledger ledger, std::initializer_list<qint64> ids)
{
    // The set drops duplicates and orders them ascending, so {5, 3, 5} recomputes 3 and then 5.
    // This covers an unchanged place given both as old and new.
    for (qint64 id : std::set<qint64>(ids))
        recompute(db, ledger, id);
}

void recomputeAccounts(Database& db, std::initializer_list<qint64> ids, const QDate& today)
{
    for (qint64 id : std::set<qint64>(ids))
        if (id > 0)
            RecomputeAccountBalance(db, id, today);
}

QString suffix(const QString& name)
{
    // The " ( name ) " form is what TextBeforeChar cuts at '(' when a row is opened again.
    return QStringLiteral(" ( ") + name + QStringLiteral(" ) ");
}

void refuse(const PlaceVoucher& v)
{
    // Both checks throw before any transaction is opened, so a refused voucher writes nothing. An
    // amount of zero passes.
    if (const std::optional<QString> refusal = PlaceVoucherRefusal(v))
        throw StoreError(*refusal);
    if (v.amount < Money())
        throw StoreError(AccountSlipText::AmountNegative);
}

void storeTemplate(Database& db, const PlaceVoucher& v)
{
    if (v.saveTemplate)
        SaveDescriptionTemplate(db, VoucherTemplateTable(v.ledger), v.aciklama.trimmed());
}

} // namespace

QString VoucherTemplateTable(Ledger ledger)
{
    return ledger == Ledger::Cash ? QStringLiteral("TempKasa") : QStringLiteral("TempBanka");
}

std::optional<VoucherPage> VoucherPageOfKind(Ledger ledger, const QString& tur)
{
    struct KindPage {
        const QString* kind;
        VoucherPage page;
    };
    using P = VoucherPage;
    namespace C = CashMovementKind;
    namespace B = BankMovementKind;
    // The kinds the bank ledger stores without a name of their own here.
    static const QString bankCard = QStringLiteral("K.Kartı");
    static const QString bankWire = QStringLiteral("Havale/Eft");
    static const KindPage cash[] = {
        {&C::Giris, P::OwnPlace}, {&C::Cikis, P::OwnPlace}, {&C::AcilisBorc, P::OwnPlace},
        {&C::AcilisAlacak, P::OwnPlace}, {&C::NakitTahsilat, P::Account}, {&C::NakitOdeme, P::Account},
        {&C::NakitKKartiIleTahsilat, P::Account}, {&C::NakitKKartiIleOdeme, P::Account},
        {&C::BankayaYatirilan, P::OtherPlace}, {&C::BankadanCekilen, P::OtherPlace},
        {&C::VirmanGirisi, P::Transfer}, {&C::VirmanCikisi, P::Transfer},
    };
    static const KindPage bank[] = {
        {&B::Giris, P::OwnPlace}, {&B::Cikis, P::OwnPlace}, {&bankCard, P::OwnPlace}, {&bankWire, P::OwnPlace},
        {&B::AcilisBorcCikisi, P::OwnPlace}, {&B::AcilisAlacakGirisi, P::OwnPlace}, {&B::CekTahsilat, P::OwnPlace},
        {&B::SenetTahsilat, P::OwnPlace}, {&B::CekOdeme, P::OwnPlace}, {&B::SenetOdeme, P::OwnPlace},
        {&B::GelenHavaleEft, P::Account}, {&B::GonHavaleEft, P::Account}, {&B::KKartiIleTahsilat, P::Account},
        {&B::KKartiIleOdemeDekont, P::Account}, {&B::KKartiIleOdeme, P::Account},
        {&B::HavaleEftIleTahsilat, P::Account}, {&B::HavaleEftIleOdeme, P::Account},
        {&B::NakitKKartiIleTahsilat, P::Account}, {&B::NakitKKartiIleOdeme, P::Account},
        {&B::BankayaYatirilan, P::OtherPlace}, {&B::BankadanCekilen, P::OtherPlace},
        {&B::VirmanGirisi, P::Transfer}, {&B::VirmanCikisi, P::Transfer},
    };
    // A linear search by text equality; an unknown kind gives no page.
    const auto find = [&](const auto& table) -> std::optional<VoucherPage> {
        for (const KindPage& k : table)
            if (tur == *k.kind)
                return k.page;
        return std::nullopt;
    };
    return ledger == Ledger::Cash ? find(cash) : find(bank);
}

std::optional<QString> PlaceVoucherRefusal(const PlaceVoucher& v)
{
    const QString& ownEmpty = *namesOf(v.ledger).emptyPlace;
    const QString& otherEmpty = *namesOf(otherLedger(v.ledger)).emptyPlace;
    switch (v.page) {
    case VoucherPage::Account:
        if (!v.account.chosen())
            return PlaceVoucherText::AccountEmpty;
        if (!v.place.chosen())
            return ownEmpty;
        break;
    case VoucherPage::OtherPlace:
        if (!v.other.chosen())
            return otherEmpty;
        if (!v.place.chosen())
            return ownEmpty;
        break;
    case VoucherPage::OwnPlace:
        if (!v.place.chosen())
            return ownEmpty;
        break;
    case VoucherPage::Transfer:
        // If either transfer side is missing, the own-place message is returned; the same place on
        // both sides is refused next.
        if (!v.place.chosen() || !v.target.chosen())
            return ownEmpty;
        if (v.place.id == v.target.id)
            return *namesOf(v.ledger).samePlace;
        break;
    }
    return std::nullopt;
}

QString VoucherRowDescription(const PlaceVoucher& v, bool counterRow, bool cutAtParenthesis)
{
    QString text = v.aciklama.trimmed();
    // Cutting at the first '(' drops names appended by an earlier save before they are added
    // again.
    if (cutAtParenthesis)
        text = TextBeforeChar(QLatin1Char('('), text);
    // Own-place rows never get names appended.
    if (!v.appendNames || v.page == VoucherPage::OwnPlace)
        return text;
    switch (v.page) {
    case VoucherPage::Account:
        // The counter row (the account entry, the other ledger's row, or the transfer's in-row)
        // names this voucher's place, and the own row names its partner. For example, "Kira" paid
        // to account X from box Merkez gives "Kira ( X ) " on the cash row and "Kira ( Merkez ) "
        // on the entry.
        return text + suffix(counterRow ? v.place.name : v.account.name);
    case VoucherPage::OtherPlace:
        return text + suffix(counterRow ? v.place.name : v.other.name);
    case VoucherPage::Transfer:
        // The source's row names the target, the target's row the source.
        return text + suffix(counterRow ? v.place.name : v.target.name);
    case VoucherPage::OwnPlace:
        break;
    }
    return text;
}

std::optional<qint64> SaveNewPlaceVoucher(Database& db, const PlaceVoucher& v, const QDate& today)
{
    refuse(v);
    return runPosting(db, [&]() -> std::optional<qint64> {
        PlaceMovement own;
        own.tarih = v.tarih;
        own.saat = v.saat;
        own.tur = v.kind;
        own.aciklama = VoucherRowDescription(v, false);
        own.direction = v.direction;
        own.amount = v.amount;
        own.placeId = v.place.id;

        std::optional<qint64> kod;
        // Own-place vouchers take no number and return nothing. The other pages take one Kod that
        // the own row and its linked rows share.
        if (v.page != VoucherPage::OwnPlace)
            own.kod = kod = takeNumber(db, namesOf(v.ledger).sequence);

        switch (v.page) {
        case VoucherPage::OwnPlace:
            InsertPlaceMovement(db, v.ledger, own);
            recompute(db, v.ledger, v.place.id);
            break;
        case VoucherPage::Account: {
            own.cariId = v.account.id;
            InsertPlaceMovement(db, v.ledger, own);
            recompute(db, v.ledger, v.place.id);
            AccountMovement entry;
            entry.tarih = v.tarih;
            entry.saat = v.saat;
            entry.tur = accountEntryKind(v.ledger, v.direction);
            entry.aciklama = VoucherRowDescription(v, true);
            entry.side = accountSideOf(v.direction);
            entry.amount = v.amount;
            entry.cariId = v.account.id;
            (v.ledger == Ledger::Cash ? entry.kasaKod : entry.bankaKod) = kod;
            InsertAccountMovement(db, entry);
            RecomputeAccountBalance(db, v.account.id, today);
            break;
        }
        case VoucherPage::OtherPlace: {
            own.otherPlaceId = v.other.id;
            InsertPlaceMovement(db, v.ledger, own);
            recompute(db, v.ledger, v.place.id);
            const Ledger otherSide = otherLedger(v.ledger);
            PlaceMovement counter;
            counter.tarih = v.tarih;
            counter.saat = v.saat;
            // Money leaving one ledger enters the other, so the counter-row fills the opposite
            // column.
            counter.direction = opposite(v.direction);
            counter.tur = counterKind(otherSide, counter.direction);
            counter.aciklama = VoucherRowDescription(v, true);
            counter.amount = v.amount;
            counter.placeId = v.other.id;
            counter.otherPlaceId = v.place.id;
            // The counter-row stores this voucher's Kod in its otherKod column, which is how a
            // change or delete finds it.
            counter.otherKod = kod;
            InsertPlaceMovement(db, otherSide, counter);
            recompute(db, otherSide, v.other.id);
            break;
        }
        case VoucherPage::Transfer: {
            // Both rows copy own, so they share Kod, date, amount and description. The out-row
            // stays at the source and points to the target.
            PlaceMovement out = own;
            out.tur = PlaceMovementKind::VirmanCikisi;
            out.direction = CashDirection::Cikan;
            out.transferPlaceId = v.target.id;
            InsertPlaceMovement(db, v.ledger, out);
            PlaceMovement in = own;
            in.tur = PlaceMovementKind::VirmanGirisi;
            in.direction = CashDirection::Giren;
            in.aciklama = VoucherRowDescription(v, true);
            in.placeId = v.target.id;
            in.transferPlaceId = v.place.id;
            InsertPlaceMovement(db, v.ledger, in);
            // Both balances are recomputed after both rows exist.
            recompute(db, v.ledger, v.place.id);
            recompute(db, v.ledger, v.target.id);
            break;
        }
        }
        storeTemplate(db, v);
        return kod;
    });
}

std::optional<OpenedRow> OpenPlaceVoucher(Database& db, Ledger ledger, qint64 rowId)
{
    const VoucherNames& n = namesOf(ledger);
    // The table name comes from VoucherNames only.
    Query q = db.query(statement("select * from {rows} where ID=:ID", {{"{rows}", n.rows}}).constData());
    q.bind(":ID", rowId);
    if (!q.next())
        return std::nullopt;

    OpenedRow result;
    OpenedVoucher& o = result.opened;
    PlaceVoucher& v = o.voucher;
    o.rowId = rowId;
    o.kod = q.optInteger("Kod");
    o.fistKod = q.optInteger("FistKod");
    v.ledger = ledger;
    v.kind = q.text("Tur");
    v.tarih = q.date("Tarih");
    v.saat = q.time("Saat");
    // Giren is taken whenever it holds a value, and also when both columns are null; Cikan is
    // taken only when Giren is null and Cikan is not.
    const bool in = !q.isNull("Giren") || q.isNull("Cikan");
    v.direction = in ? CashDirection::Giren : CashDirection::Cikan;
    v.amount = q.money(in ? "Giren" : "Cikan");
    const QString stored = q.text("Aciklama");
    const qint64 placeId = q.integer(n.own);
    const qint64 transferId = q.integer(n.transfer);
    const qint64 otherId = q.integer(n.other);
    const qint64 cariId = q.integer("CariID");

    const std::optional<VoucherPage> page = VoucherPageOfKind(ledger, v.kind);
    // An unknown kind returns with pageFound false, and with only the common fields and the row
    // keys filled.
    if (!page)
        return result;
    result.pageFound = true;
    v.page = *page;

    auto placeOf = [&](Ledger side, qint64 id) {
        return PaymentPlace{id, StoredPlaceName(db, side, id).value_or(QString())};
    };
    v.place = placeOf(ledger, placeId);
    // The names appended on save are cut off. Own-place rows keep their whole text, because no
    // names were appended to them.
    v.aciklama = TextBeforeChar(QLatin1Char('('), stored);
    switch (v.page) {
    case VoucherPage::OwnPlace:
        v.aciklama = stored;
        break;
    case VoucherPage::Account:
        v.account = PaymentPlace{cariId, ReadAccountUnvan(db, cariId).value_or(QString())};
        break;
    case VoucherPage::OtherPlace:
        v.other = placeOf(otherLedger(ledger), otherId);
        break;
    case VoucherPage::Transfer:
        // The source is the place the money leaves, whichever row was opened.
        if (v.kind == PlaceMovementKind::VirmanGirisi) {
            // The opened in-row's place is the target, and its transfer column holds the source.
            v.target = v.place;
            v.place = placeOf(ledger, transferId);
        } else {
            v.target = placeOf(ledger, transferId);
        }
        break;
    }
    return result;
}

void SaveChangedPlaceVoucher(Database& db, const OpenedVoucher& opened, const PlaceVoucher& changed,
                             const QDate& today)
{
    const PlaceVoucher& was = opened.voucher;
    // A document's payment keeps the document's account and amount.
    PlaceVoucher now = changed;
    // The document's account and amount overwrite whatever the user changed, so the refusal check
    // and the writes use the document's values.
    if (opened.byDocument()) {
        now.account = was.account;
        now.amount = was.amount;
    }
    refuse(now);
    if (now.ledger != was.ledger || now.page != was.page)
        throw StoreError(QStringLiteral("Dekontun sayfası değiştirilemez."));
    const Ledger ledger = now.ledger;
    const VoucherNames& n = namesOf(ledger);
    const auto gone = [&] {
        return StoreError(QStringLiteral("Değiştirilecek %1 kaydı bulunamadı (ID %2).")
                              .arg(QLatin1String(n.noun))
                              .arg(opened.rowId));
    };
    // Only a voucher's own code finds its counter-rows: a row without one
    // would match every document entry, whose codes are 0.
    const bool linked = opened.kod && *opened.kod > 0;

    runPosting(db, [&] {
        // The own row is written in the column of the new direction.
        const QByteArray col = columnOf(now.direction);
        // Binds the fields every update writes and runs it; the number of rows changed.
        const auto run = [&](const QByteArray& sql, const QString& description, auto&& bindMore) {
            Query q = db.query(sql.constData());
            q.bind(":Tarih", now.tarih).bind(":Saat", now.saat).bind(":Aciklama", description);
            bindMore(q);
            // Returns the number of rows the statement changed.
            return q.exec();
        };
        const auto ownRow = [&](const char* pattern, auto&& bindMore) {
            const QByteArray sql = statement(pattern, {{"{rows}", n.rows}, {"{own}", n.own}, {"{col}", col},
                                                       {"{other}", n.other}, {"{transfer}", n.transfer}});
            // A zero count on the own row means it was deleted meanwhile. StoreError is thrown,
            // and runPosting is left to undo what was written.
            if (run(sql, VoucherRowDescription(now, false), [&](Query& q) {
                    q.bind(":ID", opened.rowId).bind(":Place", now.place.id);
                    bindMore(q);
                }) == 0)
                throw gone();
        };

        switch (now.page) {
        case VoucherPage::OwnPlace:
            ownRow("update {rows} set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,{col}=:Amount,{own}=:Place "
                   "where ID=:ID",
                   [&](Query& q) { q.bind(":Amount", now.amount); });
            // The old and new places are both recomputed, so moving a row corrects both balances.
            recomputeEach(db, ledger, {was.place.id, now.place.id});
            break;

        case VoucherPage::Account: {
            const QByteArray dataKod = n.dataKod;
            const QString entryDescription = VoucherRowDescription(now, true);
            if (opened.byDocument()) {
                // A document's payment: its amount and account belong to the
                // document; only the date, time, description and place move.
                run(statement("update Data set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama "
                              "where {dataKod}=0 and FistKod=:FistKod",
                              {{"{dataKod}", dataKod}}),
                    entryDescription, [&](Query& q) { q.bind(":FistKod", *opened.fistKod); });
                ownRow("update {rows} set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,{own}=:Place where ID=:ID",
                       [](Query&) {});
            } else {
                // Without a code there is no entry to update, but the accounts are still
                // recomputed.
                if (linked) {
                    // Money coming in is written to Alacak and money going out to Borc, matching
                    // accountSideOf.
                    const QByteArray acol = accountSideOf(now.direction) == AccountSide::Borc ? "Borc" : "Alacak";
                    run(statement("update Data set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,{acol}=:Amount,"
                                  "CariID=:CariID where {dataKod}=:Kod",
                                  {{"{acol}", acol}, {"{dataKod}", dataKod}}),
                        entryDescription, [&](Query& q) {
                            q.bind(":Amount", now.amount).bind(":CariID", now.account.id).bind(":Kod", *opened.kod);
                        });
                }
                // The old and new accounts are both recomputed, so an entry moved to another
                // account leaves both balances right.
                recomputeAccounts(db, {was.account.id, now.account.id}, today);
                ownRow("update {rows} set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,{col}=:Amount,{own}=:Place,"
                       "CariID=:CariID where ID=:ID",
                       [&](Query& q) { q.bind(":Amount", now.amount).bind(":CariID", now.account.id); });
            }
            recomputeEach(db, ledger, {was.place.id, now.place.id});
            break;
        }

        case VoucherPage::OtherPlace: {
            const Ledger otherSide = otherLedger(ledger);
            const VoucherNames& o = namesOf(otherSide);
            // The counter-row is found by its column for this ledger's code. It is given the
            // opposite direction's column, the new other place, and this voucher's place as its
            // partner.
            if (linked)
                run(statement("update {rows} set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,{col}=:Amount,"
                              "{own}=:Other,{other}=:Place where {otherKod}=:Kod",
                              {{"{rows}", o.rows}, {"{col}", columnOf(opposite(now.direction))}, {"{own}", o.own},
                               {"{other}", o.other}, {"{otherKod}", o.otherKod}}),
                    VoucherRowDescription(now, true), [&](Query& q) {
                        q.bind(":Amount", now.amount).bind(":Other", now.other.id).bind(":Place", now.place.id);
                        q.bind(":Kod", *opened.kod);
                    });
            recomputeEach(db, otherSide, {was.other.id, now.other.id});
            ownRow("update {rows} set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,{col}=:Amount,{own}=:Place,"
                   "{other}=:Other where ID=:ID",
                   [&](Query& q) { q.bind(":Amount", now.amount).bind(":Other", now.other.id); });
            recomputeEach(db, ledger, {was.place.id, now.place.id});
            break;
        }

        case VoucherPage::Transfer: {
            // The pair is found by its code and by which column each row
            // fills, so a transfer saved with amount 0 is found as well.
            const std::optional<TransferPair> pair = linked ? FindTransferPair(db, ledger, *opened.kod) : std::nullopt;
            if (!pair)
                throw gone();
            const QByteArray pattern = "update {rows} set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,{col}=:Amount,"
                                       "{own}=:Place,{transfer}=:Transfer where ID=:ID";
            // Writes one row of the pair by its ID: its own column, its place and its transfer
            // partner. Its description is cut at '(' and then gets its names again.
            const auto side = [&](CashDirection direction, qint64 id, qint64 place, qint64 transfer, bool counter) {
                run(statement(pattern.constData(), {{"{rows}", n.rows}, {"{col}", columnOf(direction)},
                                                    {"{own}", n.own}, {"{transfer}", n.transfer}}),
                    VoucherRowDescription(now, counter, true), [&](Query& q) {
                        q.bind(":Amount", now.amount).bind(":Place", place).bind(":Transfer", transfer);
                        q.bind(":ID", id);
                    });
            };
            // The out-row sits at the source and points to the target; the in-row below is its
            // mirror.
            side(CashDirection::Cikan, pair->outRowId, now.place.id, now.target.id, false);
            side(CashDirection::Giren, pair->inRowId, now.target.id, now.place.id, true);
            // All four places are recomputed, each once, so changing either end of a transfer
            // corrects both the old and the new balances.
            recomputeEach(db, ledger, {was.place.id, now.place.id, was.target.id, now.target.id});
            break;
        }
        }
        // The template is stored inside the same posting, after all updates have succeeded.
        storeTemplate(db, now);
    });
}

} // namespace ferlo
