#include "store/Transaction.h"

#include "store/Database.h"

namespace ferlo {

void Transaction::begin()
{
    if (m_active)
        return;
    if (m_writing)
        m_writing(true);
    // The write lock is taken at once, waiting (the busy timeout) for
    // another program that holds the file: a deferred transaction that has
    // read first cannot wait for the lock later and fails at once.
    try {
        m_db.exec("BEGIN IMMEDIATE");
    } catch (...) {
        if (m_writing)
            m_writing(false);
        throw;
    }
    m_active = true;
}

void Transaction::commit()
{
    if (!m_active)
        return;
    m_db.exec("COMMIT");
    m_active = false;
    if (m_writing)
        m_writing(false);
    if (m_committed)
        m_committed();
}

void Transaction::rollback() noexcept
{
    if (m_active) {
        m_active = false;
        try {
            m_db.exec("ROLLBACK");
        } catch (...) {
            // SQLite may already have rolled back by itself (a full disk, an
            // I/O error); there is nothing further to undo.
        }
        if (m_writing)
            m_writing(false);
    }
    if (m_postings > 0)
        m_failed = true;
}

void Transaction::require(const char* what) const
{
    if (!m_active)
        throw StoreError(
            QStringLiteral("%1 yalnız açık bir işlemin içinde çalışır.").arg(QString::fromUtf8(what)));
}

void Transaction::throwIfFailed(const char* statement) const
{
    if (!m_failed)
        return;
    const QString text = QStringLiteral("Kayıt işlemi daha önce başarısız oldu ve geri alındı.");
    if (!statement)
        throw StoreError(text);
    throw StoreError(
        QStringLiteral("%1 Komut çalıştırılmadı: %2").arg(text, QString::fromUtf8(statement).left(200)));
}

namespace detail {

PostingScope::PostingScope(Transaction& tx) : m_tx(tx), m_began(!tx.isActive())
{
    m_tx.begin();
    ++m_tx.m_postings;
}

PostingScope::~PostingScope()
{
    if (--m_tx.m_postings == 0)
        m_tx.m_failed = false;
}

void PostingScope::fail() noexcept
{
    m_tx.rollback();
}

void PostingScope::finish()
{
    m_tx.throwIfFailed();
    if (m_began)
        m_tx.commit();
}

} // namespace detail

} // namespace ferlo
