#include "FKApplicationWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>

FKApplicationWindow::FKApplicationWindow(QWidget* parent)
    : QMainWindow(parent), _pages(new QStackedWidget(this)) {
    setWindowTitle(tr("Fenmark Desktop"));
    resize(900, 600);
    _pages->addWidget(makeNoDatabasePage());
    setCentralWidget(_pages);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    _quit = file->addAction(tr("&Quit"));
    _quit->setObjectName("terminate");
    _quit->setShortcut(
        QKeySequence(Qt::CTRL | Qt::Key_Q)); // not every platform theme binds QKeySequence::Quit
    _quit->setMenuRole(QAction::QuitRole);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    _userGuide = help->addAction(tr("Fenmark Desktop &User Guide"));
    _userGuide->setObjectName("showHelp");
    _userGuide->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    _about = help->addAction(tr("&About Fenmark Desktop"));
    _about->setObjectName("about");
    _about->setMenuRole(QAction::AboutRole);
}

void FKApplicationWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closing();
}

QWidget* FKApplicationWindow::makeNoDatabasePage() {
    auto* label = new QLabel(tr("No database is open"));
    label->setObjectName("noDatabasePage");
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    label->setFont(font);
    label->setEnabled(false);
    return label;
}
