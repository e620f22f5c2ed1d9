#pragma once

#include "PVComboBoxView.h"

#include <QComboBox>

class PVModelDataSource;

// An editable combo box over a data source that completes what is typed with the first value
// beginning with it, in the value's own spelling (Qt's completer would keep the typed case).
class PVCompletingComboBox : public QComboBox, public PVComboBoxView {
    Q_OBJECT
public:
    // The data source is not owned.
    PVCompletingComboBox(PVModelDataSource& dataSource, QWidget* parent = nullptr);

    void reloadData() override;

private:
    void complete(const QString& typed);

    PVModelDataSource& _dataSource;
    QString _previous;
};
