/*
 * Shows the document's file name over a read-only list of accounts. The document itself is used
 * just for its path; the list gets its rows from an accounts model of its own.
 */
#include "FKDocumentPlaceholder.h"

#include "FKAccountsModel.h"
#include "FKDesktopDocument.h"

#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

FKDocumentPlaceholder::FKDocumentPlaceholder(FKDesktopDocument& document, QWidget* parent) : QWidget(parent) {
    setObjectName("documentPlaceholder");
    auto* layout = new QVBoxLayout(this);
    auto* title =
        new QLabel(tr("Accounts of %1").arg(QFileInfo(QString::fromStdString(document.path())).fileName()));
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    auto* accounts = new QListView;
    accounts->setObjectName("accountsList");
    // A view doesn't own its model, so the list is made the model's parent and the two go
    // together.
    accounts->setModel(new FKAccountsModel(accounts));
    accounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(accounts);
}
