/*
 * Checks how programFolder picks the program's folder. With no --home it returns the executable
 * folder it is passed. A --home value, given apart or after '=', is cleaned, the last one wins,
 * and a relative one is resolved against the current folder. A --home with no folder gives an
 * empty result and an error text.
 */
#include "platform/ProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using ferlo::platform::programFolder;

TEST(ProgramFolder, TheExecutableFolderUnlessHomeIsGiven)
{
    const QString exe = QDir::cleanPath(QDir::tempPath() + "/program");
    struct Case {
        QStringList args;
        QString expected;
    };
    // In the last case, göz/../dükkan cleans down to dükkan under the current folder.
    const Case cases[] = {
        {{"ferlopro"}, exe},
        {{"ferlopro", "--home", "/srv/dukkan"}, "/srv/dukkan"},
        {{"ferlopro", "--home=/srv/dukkan/"}, "/srv/dukkan"},
        {{"ferlopro", "--home", "/srv/a", "--home", "/srv/b"}, "/srv/b"},
        {{"ferlopro", "--home", "göz/../dükkan"}, QDir::cleanPath(QDir::current().absoluteFilePath("dükkan"))},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(c.expected.toStdString(), programFolder(c.args, exe, &error).toStdString()) << c.args.join(' ').toStdString();
        EXPECT_TRUE(error.isEmpty());
    }
}

TEST(ProgramFolder, HomeWithoutAFolderIsRefused)
{
    for (const QStringList& args : {QStringList{"ferlopro", "--home"}, QStringList{"ferlopro", "--home="},
                                    QStringList{"ferlopro", "--home", ""}}) {
        QString error;
        EXPECT_TRUE(programFolder(args, "/x", &error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
}
