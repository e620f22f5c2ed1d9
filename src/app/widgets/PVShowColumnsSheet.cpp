/*
 * Shows a grid of check boxes, one per title, and converts between their states and a list of
 * column tags. A title's position in the list is its tag and its button id.
 */
#include "PVShowColumnsSheet.h"

#include "ui_ShowColumns.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>

#include <algorithm>

namespace {
constexpr int kRows = 5;
}

PVShowColumnsSheet::PVShowColumnsSheet(QWidget* mainWindow, const QStringList& titles,
                                       FKWorkInProgress* guard)
    : PVSheet(mainWindow, nullptr, guard), _ui(std::make_unique<Ui::ShowColumns>()),
      _columns(new QButtonGroup(this)) {
    _ui->setupUi(this);
    setObjectName("showColumns");
    // A button group is exclusive by default, which would let only one column be checked.
    _columns->setExclusive(false);
    for (int tag = 0; tag < titles.size(); ++tag) {
        auto* box = new QCheckBox(titles[tag]);
        _columns->addButton(box, tag);
        // Fills downwards, five boxes to a column: tag 7 lands in row 2, column 1, counting from
        // 0.
        _ui->columns->addWidget(box, tag % kRows, tag / kRows);
    }
    _ui->layout->addWidget(makeButtonBox());
}

PVShowColumnsSheet::~PVShowColumnsSheet() = default;

void PVShowColumnsSheet::setCheckedTags(const std::vector<int>& tags) {
    // Boxes whose tag is not listed are unchecked, and tags without a box are ignored.
    for (QAbstractButton* box : _columns->buttons())
        box->setChecked(std::find(tags.begin(), tags.end(), _columns->id(box)) != tags.end());
}

std::vector<int> PVShowColumnsSheet::checkedTags() const {
    std::vector<int> tags;
    for (QAbstractButton* box : _columns->buttons())
        if (box->isChecked()) tags.push_back(_columns->id(box));
    std::sort(tags.begin(), tags.end());
    return tags;
}
