#pragma once

#include <QMainWindow>

class QAction;
class QStackedWidget;

// The application's main window: the open document's content, or a page saying that no database is
// open. Closing it quits the application.
class FKApplicationWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit FKApplicationWindow(QWidget* parent = nullptr);

    QAction* quitAction() const { return _quit; }
    QAction* userGuideAction() const { return _userGuide; }
    QAction* aboutAction() const { return _about; }
    QStackedWidget* pages() const { return _pages; }

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeNoDatabasePage();

    QStackedWidget* _pages;
    QAction* _quit;
    QAction* _userGuide;
    QAction* _about;
};
