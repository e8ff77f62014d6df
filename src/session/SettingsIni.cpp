#include "session/SettingsIni.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace ferlo {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// One line of the file as the parser sees it.
struct IniLine {
    enum Kind { Other, Section, Key } kind = Other;
    QString name;  // section or key name, trimmed
    QString value; // key value, trimmed
};

IniLine parseLine(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
        return {};
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0)
            return {IniLine::Section, t.mid(1, close - 1).trimmed(), {}};
        return {};
    }
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return {};
    return {IniLine::Key, t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
}

// The file as lines without their line ends (LF or CR LF). A missing file
// has no lines.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Ayar dosyası okunamadı: %1").arg(path).toStdString());
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

// Where a key is in the file: the line of its first occurrence, and the line
// after which a new key of the section goes (its last key, or its header).
// -1 when there is no such line.
struct KeyPlace {
    qsizetype keyLine = -1;
    qsizetype sectionEnd = -1;
};

KeyPlace findKey(const QStringList& lines, const QString& section, const QString& key)
{
    KeyPlace place;
    bool inSection = false;
    bool firstSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const IniLine line = parseLine(lines[i]);
        if (line.kind == IniLine::Section) {
            inSection = sameName(line.name, section);
            firstSection = inSection && place.sectionEnd < 0;
            if (firstSection)
                place.sectionEnd = i;
        } else if (line.kind == IniLine::Key && inSection) {
            if (place.keyLine < 0 && sameName(line.name, key))
                place.keyLine = i;
            if (firstSection)
                place.sectionEnd = i;
        }
    }
    return place;
}

std::optional<QString> readValue(const QString& path, const QString& section, const QString& key)
{
    const QStringList lines = readLines(path);
    const KeyPlace place = findKey(lines, section, key);
    if (place.keyLine < 0)
        return std::nullopt;
    return parseLine(lines[place.keyLine]).value;
}

void writeValue(const QString& path, const QString& section, const QString& key, const QString& value)
{
    // A line break would end the line early and turn the rest into other lines.
    for (const QString* text : {&section, &key, &value}) {
        if (text->contains(u'\n') || text->contains(u'\r'))
            throw std::invalid_argument(
                QStringLiteral("Ayar değeri satır sonu içeremez: [%1] %2").arg(section, key).toStdString());
    }

    QStringList lines = readLines(path);
    const KeyPlace place = findKey(lines, section, key);
    if (place.keyLine >= 0) {
        lines[place.keyLine] = parseLine(lines[place.keyLine]).name + u'=' + value;
    } else if (place.sectionEnd >= 0) {
        lines.insert(place.sectionEnd + 1, key + u'=' + value);
    } else {
        lines << u'[' + section + u']' << key + u'=' + value;
    }

    const QByteArray bytes = (lines.join(u'\n') + u'\n').toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("Ayar dosyası yazılamadı: %1").arg(path).toStdString());
}

} // namespace

SettingsIni::SettingsIni(const QString& programFolder)
    : m_path(QDir(programFolder).filePath(QStringLiteral("settings.ini")))
{
}

void SettingsIni::WriteSettingInt(const QString& section, const QString& key, int value) const
{
    writeValue(m_path, section, key, QString::number(value));
}

void SettingsIni::WriteSettingBool(const QString& section, const QString& key, bool value) const
{
    writeValue(m_path, section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsIni::WriteSettingStr(const QString& section, const QString& key, const QString& value) const
{
    writeValue(m_path, section, key, value);
}

int SettingsIni::ReadSettingInt(const QString& section, const QString& key, int defaultValue) const
{
    const std::optional<QString> text = readValue(m_path, section, key);
    if (!text)
        return defaultValue;
    bool ok = false;
    const int value = text->toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool SettingsIni::ReadSettingBool(const QString& section, const QString& key, bool defaultValue) const
{
    const std::optional<QString> text = readValue(m_path, section, key);
    if (!text)
        return defaultValue;
    // 1 and 0 are what this program writes; true and false come from hand
    // edits and older writers.
    if (*text == u"1" || sameName(*text, QStringLiteral("true")))
        return true;
    if (*text == u"0" || sameName(*text, QStringLiteral("false")))
        return false;
    return defaultValue;
}

QString SettingsIni::ReadSettingStr(const QString& section, const QString& key, const QString& defaultValue) const
{
    return readValue(m_path, section, key).value_or(defaultValue);
}

} // namespace ferlo
