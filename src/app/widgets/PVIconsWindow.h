#pragma once

#include <QWidget>

#include <memory>

class FKIconGridView;
class PVIconsController;

// The icon window: a parentless window with the icon grid. It shows the icon of the record an editor
// announces and tells which icon the user chose; it never becomes the active window.
class PVIconsWindow : public QWidget {
    Q_OBJECT
public:
    PVIconsWindow();
    ~PVIconsWindow() override;

    FKIconGridView* grid() const { return _grid; }

public slots:
    // Brings the window to the front, leaving the active window as it is.
    void showIcons();

signals:
    void iconChosen(int index);

private:
    FKIconGridView* _grid;
    std::unique_ptr<PVIconsController> _controller;
};
