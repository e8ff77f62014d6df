#include "app/windows/MainWindow.h"

#include "app/ProgramInfo.h"

#include <QTabWidget>

namespace ferlo {

TForm1::TForm1(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), m_programFolder(programFolder)
{
    setWindowTitle(QString::fromUtf8(ProgramTitle));
    setCentralWidget(new QTabWidget(this));
    resize(1200, 800);
}

} // namespace ferlo
