#include "PVIconsWindow.h"

#include "FKIconGridView.h"
#include "FKWindowPlacement.h"
#include "PVIconsController.h"

#include <QVBoxLayout>

PVIconsWindow::PVIconsWindow() : _grid(new FKIconGridView(this)) {
    setObjectName("iconWindow");
    setWindowTitle(tr("Icons"));
    // Choosing an icon leaves the editor it is for the active window, which is how the editor knows.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(_grid);
    connect(_grid, &FKIconGridView::iconChosen, this, &PVIconsWindow::iconChosen);
    _controller = std::make_unique<PVIconsController>([this](int index) { _grid->setSelectedIndex(index); });
}

PVIconsWindow::~PVIconsWindow() = default;

// In front but not active: the editor the icon is for stays the active window.
void PVIconsWindow::showIcons() {
    FKWindowPlacement::placeOnce(*this);
    show();
    raise();
}
