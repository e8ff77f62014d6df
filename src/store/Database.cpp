#include "store/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <atomic>
#include <sqlcipher/sqlite3.h>

namespace ferlo {

namespace {

QString sqliteMessage(sqlite3* db, int rc)
{
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

void closeHandle(sqlite3* db)
{
    if (db)
        sqlite3_close_v2(db);
}

// Read by the read connection's thread as it opens.
std::atomic<int> g_busyTimeoutMs{Database::DefaultBusyTimeoutMs};

// Keys a freshly opened handle and sets what every connection needs.
void keyHandle(sqlite3* db)
{
    const QByteArray& key = Database::companyKey();
    if (sqlite3_key(db, key.constData(), key.size()) != SQLITE_OK)
        throw OpenError(OpenError::Reason::NotReadable,
                        QStringLiteral("Firma dosyası anahtarlanamadı: %1").arg(sqliteMessage(db, 0)));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, g_busyTimeoutMs);
}

// Why the first read of a file failed. SQLite tells a file it cannot
// decrypt only as "not a database"; an encrypted page looks like noise (most
// byte values occur), while a plain SQLite file starts with its header and a
// text file repeats few byte values.
OpenError unreadableFile(const QString& path, int rc, const QString& sqliteText)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return OpenError(OpenError::Reason::InUse,
                         QStringLiteral("Firma dosyası başka bir program tarafından kullanılıyor: %1").arg(file), rc);
    case SQLITE_CORRUPT:
        return OpenError(OpenError::Reason::Damaged,
                         QStringLiteral("Firma dosyası bozuk (%1): %2").arg(sqliteText, file), rc);
    case SQLITE_NOTADB: {
        QFile f(path);
        const QByteArray page = f.open(QIODevice::ReadOnly) ? f.read(1024) : QByteArray();
        QSet<char> values;
        for (char c : page)
            values.insert(c);
        const bool plainSqlite = page.startsWith(QByteArray("SQLite format 3", 16));
        if (!plainSqlite && QFileInfo(path).size() % 512 == 0 && values.size() >= 200)
            return OpenError(OpenError::Reason::OtherKey,
                             QStringLiteral("Firma dosyası başka bir anahtarla şifrelenmiş: %1").arg(file), rc);
        break;
    }
    default:
        break;
    }
    return OpenError(OpenError::Reason::NotCompanyFile,
                     QStringLiteral("Dosya bir firma dosyası değil (%1): %2").arg(sqliteText, file), rc);
}

} // namespace

OpenError OpenError::alreadyExists(const QString& path)
{
    return OpenError(Reason::AlreadyExists,
                     QStringLiteral("Kayıtlı Firma Dosyası Zaten Mevcut: %1").arg(QDir::toNativeSeparators(path)));
}

bool StoreError::isBusy() const
{
    const int primary = m_code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool StoreError::isInterrupted() const
{
    return (m_code & 0xff) == SQLITE_INTERRUPT;
}

void Database::setBusyTimeout(int milliseconds)
{
    g_busyTimeoutMs = milliseconds;
}

int Database::busyTimeout()
{
    return g_busyTimeoutMs;
}

const QByteArray& Database::companyKey()
{
    static const QByteArray key("k8Xm2Pzr6Lwq?Tvc4Hns");
    return key;
}

QString Database::cipherVersion()
{
    sqlite3* db = nullptr;
    QString version;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            version = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    closeHandle(db);
    return version;
}

Database::Database(sqlite3* db, const QString& path) : m_db(db), m_path(path), m_transaction(*this) {}

Database::~Database()
{
    m_transaction.rollback();
    qDeleteAll(m_statements);
    m_statements.clear();
    closeHandle(m_db);
}

std::unique_ptr<Database> Database::open(const QString& path)
{
    return openExisting(path, false);
}

std::unique_ptr<Database> Database::openReadOnly(const QString& path)
{
    return openExisting(path, true);
}

std::unique_ptr<Database> Database::openExisting(const QString& path, bool readOnly)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw OpenError(OpenError::Reason::Missing,
                        QStringLiteral("Firma dosyası bulunamadı: %1").arg(QDir::toNativeSeparators(path)));
    if (info.size() == 0)
        throw OpenError(OpenError::Reason::Empty,
                        QStringLiteral("Firma dosyası boş (0 bayt): %1").arg(QDir::toNativeSeparators(path)));

    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE: a file that vanished in between is not
    // silently made anew.
    const int mode = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = sqliteMessage(db, rc);
        closeHandle(db);
        throw OpenError(OpenError::Reason::NotReadable, QStringLiteral("Firma dosyası açılamadı: %1").arg(msg), rc);
    }
    try {
        keyHandle(db);
        // The first read proves the key: a plain SQLite file, another
        // program's file, a file keyed otherwise, a damaged one or one held
        // by another program fails here, before anything is written.
        rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw unreadableFile(path, rc, sqliteMessage(db, rc));
    } catch (...) {
        closeHandle(db);
        throw;
    }
    std::unique_ptr<Database> result(new Database(db, path));
    // Decrypted pages stay in memory (up to 64 MiB): searches that read a
    // whole table, like a "contains" search of the stock list, do not pay
    // for the decryption again each time.
    result->exec("PRAGMA cache_size = -65536");
    // Rollback journal: a backup copies the company file alone.
    if (!readOnly && result->scalarText("PRAGMA journal_mode") != QLatin1String("delete"))
        result->exec("PRAGMA journal_mode = DELETE");
    return result;
}

std::unique_ptr<Database> Database::create(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        throw OpenError::alreadyExists(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw OpenError(OpenError::Reason::CannotCreate,
                        QStringLiteral("Klasör oluşturulamadı: %1").arg(QDir::toNativeSeparators(info.absolutePath())));

    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = sqliteMessage(db, rc);
        closeHandle(db);
        throw OpenError(OpenError::Reason::CannotCreate, QStringLiteral("Firma dosyası oluşturulamadı: %1").arg(msg), rc);
    }
    try {
        keyHandle(db);
        // Free pages go back to the file system. Set before anything is
        // written: once the file has its first page it cannot change, and a
        // posting takes its write lock (and fixes the layout) at once.
        if (sqlite3_exec(db, "PRAGMA auto_vacuum = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw OpenError(OpenError::Reason::CannotCreate,
                            QStringLiteral("Firma dosyası hazırlanamadı: %1").arg(sqliteMessage(db, 0)));
    } catch (...) {
        closeHandle(db);
        QFile::remove(path);
        throw;
    }
    return std::unique_ptr<Database>(new Database(db, path));
}

void Database::close()
{
    if (!m_db)
        return;
    m_transaction.setCommitListener({});
    m_transaction.commit();
    qDeleteAll(m_statements);
    m_statements.clear();
    closeHandle(m_db);
    m_db = nullptr;
}

void Database::fail(int rc, const QString& what) const
{
    throw StoreError(QStringLiteral("%1: %2").arg(what, sqliteMessage(m_db, rc)), rc);
}

void Database::exec(const char* sql)
{
    if (!m_db)
        throw StoreError(QStringLiteral("Firma dosyası kapalı."));
    m_transaction.throwIfFailed(sql);
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw StoreError(QStringLiteral("%1 (%2)").arg(msg, QString::fromUtf8(sql).left(200)), rc);
    }
}

qint64 Database::scalarInt(const char* sql)
{
    Query q = query(sql);
    return q.next() ? q.integer(0) : 0;
}

QString Database::scalarText(const char* sql)
{
    Query q = query(sql);
    return q.next() ? q.text(0) : QString();
}

detail::PreparedStatement* Database::cached(const QByteArray& sql)
{
    if (!m_db)
        throw StoreError(QStringLiteral("Firma dosyası kapalı."));
    auto it = m_statements.constFind(sql);
    if (it != m_statements.constEnd() && !it.value()->inUse)
        return it.value();

    auto* prepared = new detail::PreparedStatement;
    prepared->sql = sql;
    const int rc = sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &prepared->stmt, nullptr);
    if (rc != SQLITE_OK) {
        delete prepared;
        fail(rc, QString::fromUtf8(sql).left(200));
    }
    if (it == m_statements.constEnd()) {
        m_statements.insert(sql, prepared);
        return prepared;
    }
    // The kept statement is in use further up the stack: this one is
    // returned uncached and freed by its Query.
    prepared->owned = true;
    return prepared;
}

Query Database::query(const char* sql)
{
    return query(QByteArray(sql));
}

Query Database::query(const QString& sql)
{
    return query(sql.toUtf8());
}

Query Database::query(const BoundSql& bound)
{
    Query q = query(bound.sql);
    q.bindAll(bound.params);
    return q;
}

Query Database::query(const QByteArray& sql)
{
    return Query(this, cached(sql));
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

bool Database::tableExists(const QString& table)
{
    Query q = query("select count(*) from sqlite_master where type='table' and lower(name)=lower(:name)");
    q.bind(":name", table);
    return q.next() && q.integer(0) > 0;
}

bool Database::columnExists(const QString& table, const QString& column)
{
    if (!tableExists(table))
        return false;
    // The table name cannot be bound in a PRAGMA; it is checked above to be
    // an existing table and quoted here.
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    Query q = query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
    while (q.next()) {
        if (q.text("name").compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace ferlo
