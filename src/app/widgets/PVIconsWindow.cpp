#include "PVIconsWindow.h"

#include "FKIconGridView.h"
#include "PVIconsController.h"

#include <QVBoxLayout>

PVIconsWindow::PVIconsWindow() : _grid(new FKIconGridView(this)) {
    setObjectName("iconWindow");
    setWindowTitle(tr("Icons"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(_grid);
    connect(_grid, &FKIconGridView::iconChosen, this, &PVIconsWindow::iconChosen);
    _controller = std::make_unique<PVIconsController>([this](int index) { _grid->setSelectedIndex(index); });
}

PVIconsWindow::~PVIconsWindow() = default;

void PVIconsWindow::showIcons() {
    show();
    raise();
    activateWindow();
}
