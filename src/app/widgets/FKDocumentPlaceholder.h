#pragma once

#include <QWidget>

class FKDesktopDocument;

// What an open document shows until its main window exists: its accounts, following every change.
class FKDocumentPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit FKDocumentPlaceholder(FKDesktopDocument& document, QWidget* parent = nullptr);
};
