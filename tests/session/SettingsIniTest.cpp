// settings.ini: defaults, typed round trips, names without case, values that
// do not parse, the other lines kept as they were, CR LF files, and refused
// writes.

#include "TestSupport.h"

#include "session/SettingsIni.h"

#include <QDir>

#include <climits>
#include <stdexcept>

using ferlo::SettingsIni;

namespace {

// Each test gets a fresh empty temporary folder as the program home. The settings file is always
// settings.ini inside it.
class SettingsIniTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    QString home() const { return m_home.path(); }
    QString iniPath() const { return QDir(home()).filePath(QStringLiteral("settings.ini")); }

    // An ASSERT in this void helper ends only the helper, not the calling test.
    void writeFile(const QByteArray& bytes) const
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(bytes.size(), f.write(bytes));
    }

    // A missing file reads as an empty array.
    QByteArray fileText() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_home;
};

TEST_F(SettingsIniTest, MissingFileGivesDefaultsAndReadsDoNotCreateIt)
{
    const SettingsIni ini(home());
    EXPECT_EQ(iniPath(), ini.path());

    // None of these reads may create the file, as the check after them shows.
    EXPECT_EQ(1, ini.ReadSettingInt("KSR", "S", 1));
    EXPECT_EQ(1210, ini.ReadSettingInt("KLV", "Width", 1210));
    EXPECT_TRUE(ini.ReadSettingBool("GRS", "R", true));
    EXPECT_FALSE(ini.ReadSettingBool("GRS", "R", false));
    EXPECT_EQ(QStringLiteral("COM1"), ini.ReadSettingStr("HS", "YP", "COM1"));
    EXPECT_FALSE(QFile::exists(iniPath()));

    // A missing key in an existing file reads as the default too.
    ini.WriteSettingInt("KSR", "S", 0);
    // The file now exists with only KSR/S, so a missing key in an existing section still gives the
    // default.
    EXPECT_EQ(7, ini.ReadSettingInt("KSR", "T", 7));
    EXPECT_EQ(QStringLiteral("COM2"), ini.ReadSettingStr("HS", "TP", "COM2"));
}

TEST_F(SettingsIniTest, EachTypeRoundTripsThroughANewObject)
{
    // Every read goes through a new SettingsIni, so each value must come back from the file and
    // not from the writer's state.
    const SettingsIni writer(home());

    // INT_MIN comes last, so RU holds -2147483648 in the final file.
    const int ints[] = {0, 1, -1, 16777215, INT_MAX, INT_MIN};
    for (int value : ints) {
        writer.WriteSettingInt("GRS", "RU", value);
        EXPECT_EQ(value, SettingsIni(home()).ReadSettingInt("GRS", "RU", 12345)) << value;
    }

    // The sequence ends on true, so R=1 remains.
    for (bool value : {true, false, true}) {
        writer.WriteSettingBool("GRS", "R", value);
        EXPECT_EQ(value, SettingsIni(home()).ReadSettingBool("GRS", "R", !value)) << value;
    }

    // The cases include a non-ASCII path and a value containing =, which must split only at the
    // first =. The empty string comes last and reads back as empty, not as the default, and is
    // written as o=.
    const QString strings[] = {
        QStringLiteral("COM1"),
        QStringLiteral("/home/dükkan/Çığ Şube/Yedek"),
        QStringLiteral("a=b"),
        QString(),
    };
    for (const QString& value : strings) {
        writer.WriteSettingStr("YDK", "o", value);
        EXPECT_EQ(value, SettingsIni(home()).ReadSettingStr("YDK", "o", "varsayılan")) << value.toStdString();
    }

    // Each key was written once, whatever the number of writes.
    EXPECT_EQ(QByteArray("[GRS]\nRU=-2147483648\nR=1\n[YDK]\no=\n"), fileText());
}

TEST_F(SettingsIniTest, SectionsAndKeysMatchWithoutCase)
{
    const SettingsIni ini(home());
    // The first spelling, KLV and Width, is stored. Later reads and writes in any case find the
    // same line.
    ini.WriteSettingInt("KLV", "Width", 1000);

    EXPECT_EQ(1000, ini.ReadSettingInt("klv", "WIDTH", 0));
    EXPECT_EQ(1000, ini.ReadSettingInt("Klv", "width", 0));

    ini.WriteSettingInt("klv", "WIDTH", 800);
    ini.WriteSettingInt("kLv", "wIdTh", 900);
    EXPECT_EQ(900, ini.ReadSettingInt("KLV", "Width", 0));
    // One section, one line, the spelling first written kept.
    EXPECT_EQ(QByteArray("[KLV]\nWidth=900\n"), fileText());
}

// Only an optional sign and decimal digits within 32-bit range, with outer blanks, parse. Hex,
// decimals, inner blanks, trailing letters, empty text and overflow give the default -5.
TEST_F(SettingsIniTest, IntValuesThatDoNotParseGiveTheDefault)
{
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"42", 42},
        {"  -42  ", -42},
        {"+7", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"abc", -5},
        {"12abc", -5},
        {"", -5},
        {"1.5", -5},
        {"0x10", -5},
        {"1 000", -5},
        {"2147483648", -5},
        {"-2147483649", -5},
        {"99999999999", -5},
    };
    for (const Case& c : cases) {
        // The file is overwritten for each case and read through a fresh object.
        writeFile(QByteArray("[HS]\nF=") + c.text + "\n");
        EXPECT_EQ(c.expected, SettingsIni(home()).ReadSettingInt("HS", "F", -5)) << '"' << c.text << '"';
    }
}

// Writes are always 1 or 0. Reads accept true or false in any case and 1 or 0 after trimming. Any
// other text, such as yes, 2, -1, 10 or empty, gives whatever default was passed.
TEST_F(SettingsIniTest, BoolsAreWrittenAsOneAndZeroAndReadLeniently)
{
    const SettingsIni ini(home());
    ini.WriteSettingBool("GRS", "R", true);
    EXPECT_EQ(QByteArray("[GRS]\nR=1\n"), fileText());
    ini.WriteSettingBool("GRS", "R", false);
    EXPECT_EQ(QByteArray("[GRS]\nR=0\n"), fileText());

    struct Case {
        const char* text;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    };
    const Case cases[] = {
        {"1", true, true},
        {"0", false, false},
        {" 1 ", true, true},
        {"true", true, true},
        {"TRUE", true, true},
        {"False", false, false},
        {"yes", false, true},
        {"2", false, true},
        {"-1", false, true},
        {"10", false, true},
        {"", false, true},
    };
    // The same ini object sees each rewritten file, so reads take the file's current content.
    for (const Case& c : cases) {
        writeFile(QByteArray("[GRS]\nR=") + c.text + "\n");
        EXPECT_EQ(c.whenDefaultFalse, ini.ReadSettingBool("GRS", "R", false)) << '"' << c.text << '"';
        EXPECT_EQ(c.whenDefaultTrue, ini.ReadSettingBool("GRS", "R", true)) << '"' << c.text << '"';
    }
}

TEST_F(SettingsIniTest, WritesKeepEveryOtherLineAsItWas)
{
    // The file holds comment lines starting with ; and #, blanks around keys, = and values, and
    // empty lines. All of them must survive writes.
    const QByteArray original =
        "; elle yazılmış not\n"
        "[Frm1]\n"
        "Width = 1024\n"
        "  Height=768  \n"
        "# yorum\n"
        "\n"
        "[HS]\n"
        "YP=COM3\n"
        "P = COM1\n"
        "\n"
        "[Guncelle]\n"
        "den_ad=1\n";
    writeFile(original);
    const SettingsIni ini(home());

    // A value read back with its blanks trimmed.
    EXPECT_EQ(768, ini.ReadSettingInt("Frm1", "Height", 0));
    EXPECT_EQ(QStringLiteral("COM1"), ini.ReadSettingStr("HS", "P", ""));

    // Changing an existing key changes its line only.
    ini.WriteSettingStr("hs", "p", "/dev/ttyUSB0");
    // Only the matched line is rewritten, as key=value without blanks and with the file's own
    // spelling P.
    QByteArray expected = original;
    expected.replace("P = COM1\n", "P=/dev/ttyUSB0\n");
    EXPECT_EQ(expected, fileText());

    // A new key goes after the last key of its section.
    ini.WriteSettingInt("Frm1", "Top", 1);
    // The new key goes right after the last key line, Height, and not after the # comment or the
    // empty line that follow it.
    expected.replace("  Height=768  \n", "  Height=768  \nTop=1\n");
    EXPECT_EQ(expected, fileText());

    // A new section goes at the end of the file.
    ini.WriteSettingInt("KAMP", "P", 250);
    expected += "[KAMP]\nP=250\n";
    EXPECT_EQ(expected, fileText());

    EXPECT_EQ(1024, ini.ReadSettingInt("Frm1", "Width", 0));
    EXPECT_EQ(1, ini.ReadSettingInt("Guncelle", "den_ad", 0));
}

TEST_F(SettingsIniTest, TheFirstOfADuplicateKeyCounts)
{
    // F and f are the same key in HS, and the later section has its own F.
    writeFile("[HS]\nF=2\nf=0\n[Other]\nF=5\n");
    const SettingsIni ini(home());
    EXPECT_EQ(2, ini.ReadSettingInt("HS", "F", -1));

    ini.WriteSettingInt("HS", "F", 1);
    // The first F is rewritten. The duplicate f and the other section's F stay unchanged.
    EXPECT_EQ(QByteArray("[HS]\nF=1\nf=0\n[Other]\nF=5\n"), fileText());
    EXPECT_EQ(5, ini.ReadSettingInt("Other", "F", -1));
}

TEST_F(SettingsIniTest, CrLfFileIsReadAndRewrittenWithLf)
{
    // Every line, including the empty one, ends in CR LF.
    writeFile("[YDK]\r\ny=0\r\no=C:\\Ferlo\\Yedek\r\n\r\n[GRS]\r\nR=true\r\nRU=65535\r\n");
    const SettingsIni ini(home());
    EXPECT_EQ(0, ini.ReadSettingInt("YDK", "y", 1));
    EXPECT_EQ(QStringLiteral("C:\\Ferlo\\Yedek"), ini.ReadSettingStr("YDK", "o", ""));
    EXPECT_TRUE(ini.ReadSettingBool("GRS", "R", false));
    EXPECT_EQ(65535, ini.ReadSettingInt("GRS", "RU", 0));

    ini.WriteSettingInt("GRS", "RA", 255);
    // One write rewrites the whole file with LF line ends, including the lines it did not change.
    EXPECT_EQ(QByteArray("[YDK]\ny=0\no=C:\\Ferlo\\Yedek\n\n[GRS]\nR=true\nRU=65535\nRA=255\n"), fileText());
}

TEST_F(SettingsIniTest, ValueWithALineBreakIsRefusedAndTheFileKept)
{
    const SettingsIni ini(home());
    ini.WriteSettingStr("HS", "YP", "COM1");
    // A CR or LF anywhere in the value, even at the end, throws invalid_argument before the file
    // changes.
    for (const char* value : {"COM1\n[KSR]\nS=0", "a\rb", "sonda\n"}) {
        EXPECT_THROW(ini.WriteSettingStr("HS", "YP", value), std::invalid_argument) << value;
    }
    EXPECT_EQ(QByteArray("[HS]\nYP=COM1\n"), fileText());
}

TEST_F(SettingsIniTest, FailedWriteRaisesAndReadsGiveDefaults)
{
    // A program folder that is a regular file cannot hold settings.ini,
    // whoever runs the test.
    const QString notAFolder = QDir(home()).filePath(QStringLiteral("dosya"));
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const SettingsIni ini(notAFolder);

    // Fails the test if the write returns normally. Any exception other than runtime_error escapes
    // to the test framework as an error.
    const auto expectRefused = [&](auto write) {
        try {
            write();
            ADD_FAILURE() << "write did not raise";
        } catch (const std::runtime_error& e) {
            // The message is a fixed prefix followed by the full settings path.
            EXPECT_EQ(QStringLiteral("Ayar dosyası yazılamadı: ") + ini.path(), QString::fromUtf8(e.what()));
        }
    };
    expectRefused([&] { ini.WriteSettingInt("KSR", "S", 0); });
    expectRefused([&] { ini.WriteSettingBool("GRS", "R", false); });
    expectRefused([&] { ini.WriteSettingStr("HS", "YP", "COM2"); });

    EXPECT_EQ(1, ini.ReadSettingInt("KSR", "S", 1));
    // The regular file standing in for the folder stays empty after the refused writes.
    EXPECT_EQ(0, QFile(notAFolder).size());
}

} // namespace
