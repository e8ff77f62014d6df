#pragma once

#include "store/CompanyFile.h"
#include "store/Database.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace ferlo::test {

// A fresh company file in a temporary program folder, as the first run
// makes it (administrator "admin"/"admin").
class CompanyFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_path = companyFilePath(m_home.path());
        m_db = CreateCompanyFile(m_path, {QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("Yönetici")});
    }

    Database& db() { return *m_db; }
    const QString& path() const { return m_path; }
    QString home() const { return m_home.path(); }

    // Closes and opens the file again, to see what was really written.
    void reopen()
    {
        m_db.reset();
        m_db = Database::open(m_path);
    }

    qint64 count(const char* sql)
    {
        return m_db->scalarInt(sql);
    }

    // The IDs of the rows `bound` selects, in the order they come.
    QList<qint64> selectedIds(const BoundSql& bound)
    {
        Query q = m_db->query(bound);
        QList<qint64> found;
        while (q.next())
            found << q.integer("ID");
        return found;
    }

    QTemporaryDir m_home;
    QString m_path;
    std::unique_ptr<Database> m_db;
};

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace ferlo::test
