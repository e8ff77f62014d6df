#pragma once

#include <QMainWindow>

namespace ferlo {

// TForm1: the main window, where the shop works all day.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const QString& programFolder, QWidget* parent = nullptr);

    const QString& programFolder() const { return m_programFolder; }

private:
    QString m_programFolder;
};

} // namespace ferlo
