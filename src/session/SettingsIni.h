#pragma once

#include <QString>

namespace ferlo {

// settings.ini in the program folder: this machine's options and window
// layouts, read and written one key at a time. Every call opens the file,
// reads or writes its key and closes it again, so a value written by one
// window is seen by the next read anywhere; nothing is cached.
//
// Sections and keys are matched without regard to case. Integers are written
// in decimal, flags as 1 and 0, texts as they are. A missing key, or a value
// that does not parse, reads as the caller's default. The file is made by the
// first write. A failed write (a read-only file or folder) raises
// std::runtime_error to the caller.
class SettingsIni {
public:
    explicit SettingsIni(const QString& programFolder);

    const QString& path() const { return m_path; }

    void WriteSettingInt(const QString& section, const QString& key, int value) const;
    void WriteSettingBool(const QString& section, const QString& key, bool value) const;
    void WriteSettingStr(const QString& section, const QString& key, const QString& value) const;

    int ReadSettingInt(const QString& section, const QString& key, int defaultValue) const;
    bool ReadSettingBool(const QString& section, const QString& key, bool defaultValue) const;
    QString ReadSettingStr(const QString& section, const QString& key, const QString& defaultValue) const;

private:
    QString m_path;
};

} // namespace ferlo
